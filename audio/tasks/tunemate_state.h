#pragma once
// The audio application's state: the variables every disc application shares, the Finalize
// flag of the applications that write discs, and the option globals of its settings file
// ("OptionsA.mbf"; what each means and how it is read is settings_file.h's). gTempFolder is
// here the folder the ripped tracks go to, empty while none is chosen.
// Thread: UI.
#include <cstdint>

#include "framework/app_state.h"

namespace audio {

struct TunemateState final : framework::AppState, framework::BurnFlags {
  std::int16_t gAudioWriteMethod = 0;  // 0 Track-At-Once, 1 Session-At-Once, 2 Disc-At-Once
  std::int16_t gAudioFileFormat = 0;   // 0 WAV, 1 MP3, 2 WMA, 3 OGG
  std::int16_t gAudioReadMode = 0;     // 0 Fast, 1 Synch, 2 Secure, 3 Paranoid
  std::int16_t gAudioErrorRetry = 1;   // read attempts on a read or synch error, 0 to 10
  std::int16_t gAudioErrorAction = 0;  // 0 STOP, 1 SILENCE, 2 CUT
  std::int16_t gMP3SampleRate = 6;     // positions in the sample-rate list (6: 44100 Hz)
  std::int16_t gMP3Channel = 1;
  std::int16_t gMP3Bitrate = 9;        // bitrate slider positions (9: 128 kbit/s)
  std::int16_t gMP3Quality = 5;
  std::int16_t gOGGSampleRate = 6;
  std::int16_t gOGGChannel = 1;
  std::int16_t gOGGBitrate = 9;
  std::int16_t gOGGQuality = 5;
  bool gOGGQualityEnabled = false;     // OGG by quality instead of bitrate
  std::int16_t gWMAFormat = 23;        // position in the WMA encoder's list of formats
};

}  // namespace audio
