#pragma once
// How long a burn title is on a CD: the sectors its tracks take as the audio-CD writer will
// count them when it burns the title, measured from the track files.
// Thread: any. Blocks while each track's file is opened and its length read.
#include <QString>

#include "audiolib/write_backend.h"

namespace audio {

/// The whole seconds, rounded up, by which the tracks of `trackEntryList` written with
/// `method` are longer than a blank 80-minute CD-R holds; 0 when they fit. Each track counts
/// as long as its file plays (audiolib::audioCdSectors); a track whose file cannot be read
/// (gone, no regular file, no audio) as long as the list records.
int SecondsBeyondCd80(const QString& trackEntryList, audiolib::WriteMethod method);

}  // namespace audio
