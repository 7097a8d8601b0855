/*
 * Maps a page number to the function that runs its whole task; a number without a task, such as
 * the start page's, does nothing.
 */
#include "audio/mainwindow/task_engines.h"

#include "audio/tasks/burn_audio_cd.h"
#include "audio/tasks/erase_cdrw.h"
#include "audio/tasks/rip_audio_cd.h"

namespace tunemate {

void TunemateTaskEngines::runTask(audio::TunemateHost& host, int page) {
  switch (page) {
    case audio::kPageBurn: audio::doBurnAudioCD(host); break;
    case audio::kPageRip: audio::doRipAudioCD(host); break;
    case audio::kPageErase: audio::doEraseCDRW(host); break;
    default: break;
  }
}

}  // namespace tunemate
