#pragma once
// What the plug-in tells the robot manager about itself, and the firmware and printer names it
// answers to. Plain constants; any thread.
namespace robotplugin {

/// The plug-in's name: the controller's window title without its two trailing spaces.
inline constexpr char kPluginName[] = "Mirabant Controller";
inline constexpr char kPluginType[] = "NeroCDRobo";
inline constexpr int kPluginVersion = 0x10000;
inline constexpr int kPluginInterfaceVersion = 5;

/// The word, two spaces, "1.0".
inline constexpr char kFirmwareName[] = "Mirabant  1.0";
inline constexpr char kPrinterName[] = "Mirabant Robo Printer";

}  // namespace robotplugin
