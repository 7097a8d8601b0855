// mbsim: simulated disc loaders for trying the suite without hardware. Builds a system root
// with the loaders asked for, prints the environment to use and serves until SIGINT/SIGTERM.
#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/medium_declaration.h"
#include "sim/demo_session.h"
#include "sim/protocol.h"
#include "sim/simulator.h"

namespace {

// What the command line asked for, with the defaults where it said nothing. The profile and image
// describe the counted discs of --tank only; given discs bring their own medium and content. An
// empty image means blank discs.
struct Options {
  int loaders = 1;
  std::optional<int> discsPerTank;  // default: 5, or none behind given discs
  int profile = 0x11;
  std::filesystem::path image;
  std::vector<sim::Disc> givenDiscs;
  bool demo = false;
  bool help = false;
};

constexpr int kDefaultDiscsPerTank = 5;
constexpr int kMostLoaders = 23;  // one drive letter each, D: to Z:
/// A desktop loader's tank holds some tens of discs. Each simulated disc is a file written (a
/// copy of --iso's image, when given) before the loaders serve: a hundred take a second or two,
/// tens of thousands minutes.
constexpr int kMostDiscsPerTank = 100;

constexpr const char* kUsage =
    "usage: mbsim [--loaders N] [--tank COUNT[:KIND]] [--iso FILE] [--disc FILE]... [--demo]\n"
    "  --loaders N        number of loaders, 1 to 23 (default 1)\n"
    "  --tank COUNT:KIND  discs in each input tank, 0 to 100, and their medium (default\n"
    "                     5:DVD-R, or none behind --disc; kinds: CD-R, CD-RW, DVD-R, DVD-RW,\n"
    "                     DVD+R, DVD+RW, DVD+R-DL, ...)\n"
    "  --iso FILE         put a copy of this image on those discs (default: blank discs)\n"
    "  --disc FILE        put this disc on top of each tank, the first given on top: a disc\n"
    "                     a simulated drive has written, as its file was left in a tub\n"
    "                     (<root>/sim/loaderN/tub), with FILE.medium and, for an audio CD,\n"
    "                     FILE.cue beside it; may be given again for more discs\n"
    "  --demo             play a short session on loader 1 and describe what happens\n"
    "  --help             print this and end\n";

// The whole text must be one number within the limits, both included. "5x" fails because parsing
// stops before the end, an empty text or an overflowing number because from_chars reports an
// error, and "-1" at the range check.
std::optional<int> parseCount(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
    return std::nullopt;
  return value;
}

// Each name adds a trailing ", ", which leads straight into the closing phrase.
std::string knownKinds() {
  std::string kinds = "kinds: ";
  for (const std::string_view name : platform::knownProfileNames()) (kinds += name) += ", ";
  return kinds + "or an MMC profile number such as 0x11";
}

/// Says which value of which option is refused and why; parsing ends there.
std::nullopt_t refuse(std::string_view option, std::string_view value, const std::string& why) {
  std::cerr << "mbsim: " << option << ' ' << value << ": " << why << '\n';
  return std::nullopt;
}

// Reads the arguments from left to right and stops at the first one refused, with its message
// already printed. A repeated option overrides the earlier one, except --disc, which adds a disc
// each time. --help only sets a flag, so a bad argument after it is still refused.
std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but stands last matches none of the branches that test this and
    // lands in the final else, which tells it from an unknown option. The next argument is taken
    // as the value even if it starts with dashes.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--loaders" && hasValue) {
      const std::string_view value = argv[++i];
      const auto count = parseCount(value, 1, kMostLoaders);
      if (!count)
        return refuse(arg, value,
                      "the number of loaders is a whole number from 1 to " +
                          std::to_string(kMostLoaders) + " (drive letters D: to Z:)");
      options.loaders = *count;
    } else if (arg == "--tank" && hasValue) {
      const std::string_view value = argv[++i];
      const auto colon = value.find(':');
      // Without a colon find gives npos, and substr then takes the whole text. "3:CD-R" splits
      // into the count 3 and the kind CD-R; a plain "3" leaves the profile as it was.
      const auto count = parseCount(value.substr(0, colon), 0, kMostDiscsPerTank);
      if (!count)
        return refuse(arg, value,
                      "the number of discs is a whole number from 0 to " +
                          std::to_string(kMostDiscsPerTank));
      options.discsPerTank = *count;
      if (colon != std::string_view::npos) {
        const std::string_view kind = value.substr(colon + 1);
        options.profile = platform::profileFromName(kind);
        if (options.profile == 0)
          return refuse(arg, value,
                        '"' + std::string(kind) + "\" is no disc kind; " + knownKinds());
      }
    } else if (arg == "--disc" && hasValue) {
      const std::string_view value = argv[++i];
      const std::filesystem::path file = value;
      const auto disc = sim::discOfFile(file);
      if (!disc)
        return refuse(arg, value,
                      "not a disc file with its medium declared in " +
                          platform::mediumDeclarationPath(file).string());
      options.givenDiscs.push_back(*disc);
    } else if (arg == "--iso" && hasValue) {
      const std::string_view value = argv[++i];
      options.image = value;
      std::error_code ec;
      // With the error code a missing or unreachable path gives false instead of an exception,
      // which nothing would catch: parsing runs outside main's try block.
      if (!std::filesystem::is_regular_file(options.image, ec))
        return refuse(arg, value, "not a readable file");
    } else {
      const bool known = arg == "--loaders" || arg == "--tank" || arg == "--disc" || arg == "--iso";
      std::cerr << "mbsim: " << (known ? "a value is missing after " : "unknown option ") << arg
                << '\n';
      return std::nullopt;
    }
  }
  return options;
}

const char* armText(sim::ArmPosition arm) {
  switch (arm) {
    case sim::ArmPosition::Up: return "up";
    case sim::ArmPosition::GoodDisc: return "down (good)";
    case sim::ArmPosition::RejectDisc: return "down (reject)";
  }
  return "?";
}

const char* lampText(sim::Lamp lamp) {
  switch (lamp) {
    case sim::Lamp::Off: return "off";
    case sim::Lamp::Red: return "red";
    case sim::Lamp::Green: return "green";
    case sim::Lamp::RedFlashing: return "red flashing";
    case sim::Lamp::GreenFlashing: return "green flashing";
  }
  return "?";
}

// Each part is fetched by a call of its own, so while the session thread is driving the loader one
// line may mix two moments.
std::string describe(const sim::SimulatedLoader& loader) {
  std::ostringstream text;
  text << "tank " << loader.tankCount() << " | tray " << loader.trayDisc().value_or("-")
       << " | tub " << loader.tubDiscs().size() << " | reject " << loader.rejectDiscs().size()
       << " | door " << (loader.doorOpen() ? "open" : "closed") << " | arm "
       << armText(loader.armPosition()) << " | lamp " << lampText(loader.lamp());
  return text.str();
}

/// Prints each loader's new frames with the state they left behind.
class FrameWatcher {
 public:
  // One counter per loader, sized once here: the number of loaders must not grow while the watcher
  // lives.
  explicit FrameWatcher(sim::SimulatedSystem& system)
      : system_(system), seen_(system.loaderCount(), 0) {}

  void printNew() {
    for (std::size_t i = 0; i < system_.loaderCount(); ++i) {
      auto& loader = system_.loader(i);
      const auto frames = loader.receivedFrames();
      if (frames.size() == seen_[i]) continue;
      // receivedFrames gives the whole list so far, and seen_ counts the frames already printed:
      // with 3 seen and 5 received, frames 3 and 4 are printed. The state line follows once for
      // the batch, not after each frame.
      for (std::size_t f = seen_[i]; f < frames.size(); ++f) {
        const auto command = sim::commandOfFrame(frames[f]);
        std::cout << "loader " << i + 1 << " <- " << frames[f] << ' '
                  << (command ? sim::nameOf(*command) : "(unknown, not answered)") << '\n';
      }
      std::cout << "loader " << i + 1 << ": " << describe(loader) << std::endl;
      seen_[i] = frames.size();
    }
  }

 private:
  sim::SimulatedSystem& system_;
  std::vector<std::size_t> seen_;
};

/// Blocks SIGINT and SIGTERM in every thread (the serving threads inherit the mask), so that
/// only waitForStop takes them.
sigset_t blockStopSignals() {
  // A shell starts background jobs with SIGINT ignored; an ignored signal never becomes pending.
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  // Output piped into a reader that quits early must not end us before the root is removed.
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  return stop;
}

// True when one of the signals in `stop` was taken, false after a timeout. The wait goes entirely
// into the nanosecond field, which must stay below one second, so `milliseconds` has to be under
// 1000; 100 gives 100,000,000 ns.
bool stopSignalWithin(const sigset_t& stop, int milliseconds) {
  const timespec wait{0, milliseconds * 1'000'000L};
  return sigtimedwait(&stop, nullptr, &wait) > 0;
}

/// The simulated machine asked for: its loaders, each tank holding the given discs on top of the
/// others.
sim::SystemSpec specOf(const Options& options) {
  // With neither option a tank gets 5 discs, with --disc alone only the given ones, and with
  // "--tank 2" and one --disc three, the given one on top.
  const int discsPerTank =
      options.discsPerTank.value_or(options.givenDiscs.empty() ? kDefaultDiscsPerTank : 0);
  auto spec = sim::loadersWithDiscs(options.loaders, discsPerTank, options.profile, options.image);
  for (auto& loader : spec.loaders)
    loader.tank.insert(loader.tank.begin(), options.givenDiscs.begin(), options.givenDiscs.end());
  // A person watches the loaders: the programs pause as long as with real ones.
  spec.pausePercent = 100;
  return spec;
}

// `discs` is the tank's total, given discs included, as specOf builds it. With two given discs and
// "--tank 3" it is 5, and the text names 2 given and 3 others.
std::string tankText(const Options& options, std::size_t discs) {
  const std::string kind = platform::profileName(options.profile) + " disc(s)";
  if (options.givenDiscs.empty()) return std::to_string(discs) + ' ' + kind;
  return std::to_string(options.givenDiscs.size()) + " given disc(s) and " +
         std::to_string(discs - options.givenDiscs.size()) + ' ' + kind;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parseOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  if (options->help) {
    std::cout << kUsage;
    return 0;
  }
  // Must come before the system is built: a thread takes over the signal mask of its creator when
  // it starts, and one started earlier could still receive SIGINT and end the process with the
  // root left behind.
  const sigset_t stop = blockStopSignals();
  try {
    sim::SimulatedSystem system(specOf(*options));
    std::cout << "MIRABANT_SYSROOT=" << system.root().string() << '\n';
    for (std::size_t i = 0; i < system.loaderCount(); ++i) {
      const auto& loader = system.loader(i);
      std::cout << "loader " << i + 1 << ": drive " << loader.driveLetter() << ":, port "
                << loader.portNumber() << ", " << tankText(*options, loader.tankCount())
                << " in the tank\n";
    }
    // The program now keeps running, so without a flush a reader behind a pipe would not see the
    // root and ports until much later.
    std::cout << std::flush;

    FrameWatcher watcher(system);
    std::atomic<bool> stopped{false};
    // Set by the session thread as its last step, also when the port could not be opened, so that
    // the loop below ends either way.
    std::atomic<bool> sessionOver{!options->demo};
    std::thread session;
    if (options->demo) {
      ::setenv("MIRABANT_SYSROOT", system.root().c_str(), 1);
      session = std::thread([&] {
        if (!sim::playDemoSession(system.loader(0), [&] { return !stopped.load(); }))
          std::cerr << "mbsim: cannot open the port of loader 1\n";
        sessionOver = true;
      });
    }
    // Without --demo only a signal ends this loop. The wait of up to 100 ms for that signal also
    // sets the pace at which new frames are printed.
    while (!stopped && !(options->demo && sessionOver)) {
      if (stopSignalWithin(stop, 100)) stopped = true;
      if (options->demo) watcher.printNew();
    }
    // Makes keepGoing return false, so that a session still running ends at its next question and
    // the join returns. The join must come before the system and the flags it refers to go out of
    // scope.
    stopped = true;
    if (session.joinable()) session.join();
    // Prints the frames that arrived after the loop's last look, such as the closing LedOff.
    if (options->demo) watcher.printNew();
  } catch (const std::exception& e) {
    std::cerr << "mbsim: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
