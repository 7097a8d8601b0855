#include "audio/mainwindow/task_engines.h"

#include "audio/tasks/erase_cdrw.h"

namespace tunemate {

void TunemateTaskEngines::runTask(audio::TunemateHost& host, int page) {
  switch (page) {
    case audio::kPageErase: audio::doEraseCDRW(host); break;
    default: break;
  }
}

}  // namespace tunemate
