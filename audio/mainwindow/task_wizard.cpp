// The task wizard frame of frmMain: the page change of the outer tab, refused while a task or
// a command runs, and the step change of each page's step tab, refused while a task runs, both
// checked before they happen; the Next and Back buttons; the buttons of the burn and rip pages;
// the summary every task writes on its last step; and the run of a page's task.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <initializer_list>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/commands.h"
#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/task_engines.h"
#include "audio/tasks/title_lists.h"
#include "audio/tasks/title_sectors.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/settings.h"
#include "framework/shell/grid.h"
#include "framework/shell/guarded_tabs.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/result_lists.h"
#include "framework/wait_pointer.h"

namespace tunemate {
namespace {

using mainwindow::TaskPageFrame;

// The burn title list's columns of total seconds and of the tracks.
constexpr int kTitleSeconds = 0;
constexpr int kTitleTracks = 4;
const QString kDefault = QStringLiteral("Default");
const QString kEvent = QStringLiteral("Event");
const QString kOptions = QStringLiteral("Options");
const QString kBurnAudioCd = QStringLiteral("Burn_AudioCD");

/// One summary line: a label of section "Event" (or `section`), a blank and the value.
QString line(int key, const char* english, const QString& value,
             const QString& section = kEvent) {
  return framework::GetLangText(section, key, QString::fromUtf8(english)) + QLatin1Char(' ') + value;
}

/// The text of the option chosen in a group, from keys `firstKey` on of section "Options".
template <std::size_t N>
QString chosenText(const std::array<QRadioButton*, N>& options, int firstKey,
                   const std::array<const char*, N>& english) {
  for (std::size_t position = 0; position < N; ++position)
    if (options[position]->isChecked())
      return framework::GetLangText(kOptions, firstKey + static_cast<int>(position),
                                    QString::fromUtf8(english[position]));
  return {};
}

void showError(framework::Prompt& prompt, const QString& text) {
  prompt.showMessage(text, framework::GetLangText(kDefault, 2, QStringLiteral("Error")),
                     framework::MessageButtons::Ok, framework::MessageIcon::Critical);
}

void setListItems(mainwindow::MenuButton& menu, bool enabled) {
  for (int id : {mainwindow::kPagePrint, mainwindow::kPageExport}) menu.item(id)->setEnabled(enabled);
}

}  // namespace

// ---- page and step changes ------------------------------------------------------------------------

bool frmMain::doChangePage(int newPage) {
  // Add... fills the shown page's content editor while it reads the files' lengths, and a
  // loader command waits with the window live: the page stays until either has ended.
  const framework::AppState& state = framework::G();
  if (state.gTaskBusy || state.gCommandBusy) return false;
  if (newPage >= audio::kPageBurn && newPage <= kTaskPages) {
    doChangeStep(newPage, 0);
    c_.page[newPage]->arrangeButtons();
  }
  doSetcmdItems(newPage);
  if (newPage == audio::kPageBurn) {
    doSetDiscButtons();
  } else {
    c_.cmdProject->item(kSaveProjectItem)->setEnabled(false);
  }
  return true;
}

bool frmMain::doChangeStep(int page, int newStep) {
  TaskPageFrame& frame = *c_.page[page];
  const mainwindow::TaskPageControls& p = frame.controls();
  const int oldStep = frame.currentStep();
  if (framework::G().gTaskBusy) return false;
  if (newStep > oldStep && !p.PBNext->isEnabled()) return false;
  const int lastStep = p.CPageTab->count() - 1;
  bool summaryDue = false;
  if (newStep < oldStep) {
    p.PBNext->setEnabled(true);
  } else {
    switch (page) {
      case audio::kPageBurn:
        // The checks read the titles' seconds, so the content editor's tracks go in first.
        if (oldStep == 0) burnTitles_->doSyncDiscContent(pages_.burn.vsDisc->currentRow());
        if (newStep >= 1 && !burnTitlesFit()) return false;
        doSetDiscButtons();
        summaryDue = newStep == lastStep;
        break;
      case audio::kPageRip:
        if (newStep == lastStep && !ripPageReady(oldStep)) return false;
        doSetRipButtons();
        summaryDue = newStep == lastStep;
        break;
      default: summaryDue = newStep == lastStep; break;
    }
  }
  frame.setStep(newStep);
  setNextCaption(page, newStep == lastStep);
  if (summaryDue) doShowTaskSummary(page);
  return true;
}

// The first title that is empty or longer than a blank 80-minute CD-R holds is reported, and
// the step stays. The length is what the writer will burn: the tracks as their files play, with
// the pauses the chosen write method puts before them.
bool frmMain::burnTitlesFit() {
  const framework::ListRows titles = burnTitles_->titleRows();
  const auto method = static_cast<audiolib::WriteMethod>(burnOptions().writeMethod);
  for (qsizetype row = 0; row < titles.size(); ++row) {
    const QString number = QString::number(row + 1);
    if (framework::LeadingNumber(titles[row].value(kTitleSeconds)) == 0) {
      showError(prompt(), framework::GetLangText(kBurnAudioCd, 32,
                                                 QStringLiteral("Disc #% content empty!"), number));
      return false;
    }
    int secondsBeyond = 0;
    {
      const framework::WaitPointer wait;
      secondsBeyond = audio::SecondsBeyondCd80(titles[row].value(kTitleTracks), method);
    }
    if (secondsBeyond > 0) {
      showError(prompt(),
                framework::GetLangText(kBurnAudioCd, 33,
                                       QStringLiteral("Disc #% total duration exceed 80 minutes!"),
                                       number) +
                    QLatin1Char('\n') +
                    framework::GetLangText(kBurnAudioCd, 60,
                                           QStringLiteral("It is % (min:sec) too long for an "
                                                          "80-minute CD: the 2-second pauses that "
                                                          "the write method puts before the "
                                                          "tracks count too."),
                                           audio::FormatMMSS(secondsBeyond)));
      return false;
    }
  }
  return true;
}

// The rip page runs only with a title and a folder; each missing one is reported and the
// page leads the user to where it is given.
bool frmMain::ripPageReady(int shownStep) {
  const RipPageControls& rip = pages_.rip;
  if (rip.vsDisc->rowCount() == 0) {
    showError(prompt(), framework::GetLangText(kBurnAudioCd, 34,
                                               QStringLiteral("Please input at least one CD title.")));
    if (shownStep != 0) {
      doChangeStep(audio::kPageRip, 0);
    } else {
      rip.FileName->setFocus();
    }
    return false;
  }
  if (mainwindow::CellText(*rip.vsPH, 0, 0).isEmpty()) {
    showError(prompt(), framework::GetLangText(
                            kBurnAudioCd, 35, QStringLiteral("Please select folder to save audio files.")));
    if (shownStep == 1) {
      rip.PBBrowse->click();
    } else {
      doChangeStep(audio::kPageRip, 1);
    }
    return false;
  }
  return true;
}

void frmMain::setNextCaption(int page, bool lastStep) {
  struct Caption {
    int key;
    const char* english;
  };
  static const Caption kRunCaptions[kTaskPages + 1] = {
      {0, ""}, {4, "&Burn"}, {5, "&Rip"}, {6, "&Erase"}};
  const Caption& run = kRunCaptions[page];
  c_.page[page]->setNextCaption(
      lastStep, framework::GetLangText(kDefault, run.key, QString::fromUtf8(run.english)),
      framework::GetLangText(kDefault, 9, QStringLiteral("&Next")));
}

// ---- buttons of the title lists --------------------------------------------------------------------

void frmMain::doSetDiscButtons() {
  const BurnPageControls& burn = pages_.burn;
  const TaskPageFrame& frame = *c_.page[audio::kPageBurn];
  QPushButton* next = frame.controls().PBNext;
  switch (frame.currentStep()) {
    case 0: {
      const int titles = burn.vsDisc->rowCount();
      for (QWidget* control : std::initializer_list<QWidget*>{burn.PBDelete, burn.PBClearAll, next})
        control->setEnabled(titles > 0);
      c_.cmdProject->item(kSaveProjectItem)->setEnabled(titles > 0);
      const int copies = static_cast<int>(framework::LeadingNumber(burn.DiscNum->currentText()));
      burn.DiscQTY->setText(QString::number(titles * copies));
      break;
    }
    case 1: next->setEnabled(true); break;
    default: break;
  }
}

// ---- summary -----------------------------------------------------------------------------------------

void frmMain::doShowTaskSummary(int page) {
  const QString yes = framework::GetLangText(kEvent, 4, QStringLiteral("YES"));
  const QString no = framework::GetLangText(kEvent, 5, QStringLiteral("NO"));
  const auto box = [&](const QCheckBox* check) { return check->isChecked() ? yes : no; };
  QStringList lines;
  switch (page) {
    case audio::kPageBurn: {
      const BurnPageControls& burn = pages_.burn;
      lines = {framework::GetLangText(kEvent, 6, QStringLiteral("Ready to Burn Audio CD.")),
               line(7, "Number of CD titles:", QString::number(burn.vsDisc->rowCount())),
               line(8, "Number of copies:", burn.DiscNum->currentText()),
               line(9, "Total discs:", burn.DiscQTY->text()),
               line(10, "Finalize disc:", box(burn.Finalize)),
               line(11, "Write method:",
                    chosenText<3>(burn.aWriteMethod, 8,
                                  {"Track-At-Once", "Session-At-Once", "Disc-At-Once"}))};
      break;
    }
    case audio::kPageRip: {
      const RipPageControls& rip = pages_.rip;
      static const char* const kFormats[4] = {"WAV", "MP3", "WMA", "OGG"};
      const int format = rip.AudioFormat->currentIndex();
      mainwindow::CutToTitleRow(*rip.vsTrackList);
      setListItems(*rip.PBTrackList, false);
      lines = {framework::GetLangText(kEvent, 12, QStringLiteral("Ready to Rip Audio CD.")),
               line(7, "Number of CD titles:", QString::number(rip.vsDisc->rowCount())),
               line(13, "Audio file type:",
                    format >= 0 && format < 4 ? QLatin1String(kFormats[format]) : QString()),
               line(14, "Save to folder:", mainwindow::CellText(*rip.vsPH, 0, 0)),
               line(15, "Read option:",
                    chosenText<4>(rip.optReadMode, 33,
                                  {"Fast Mode", "Synch Mode", "Secure Mode", "Paranoid Mode"})),
               line(16, "Read attempts on error:", rip.retry->currentText()),
               line(17, "Action on read error:",
                    chosenText<3>(rip.optErrorAction, 39, {"STOP", "SILENCE", "CUT"}))};
      break;
    }
    case audio::kPageErase: {
      const ErasePageControls& erase = pages_.erase;
      const QString mode = erase.EraseMode[0]->isChecked()
                               ? framework::GetLangText(kEvent, 20, QStringLiteral("Quick"))
                               : framework::GetLangText(kEvent, 21, QStringLiteral("Full"));
      lines = {framework::GetLangText(kEvent, 18, QStringLiteral("Ready to Erase CD-RW.")),
               line(19, "Erase Mode:", mode),
               line(8, "Number of disc:", erase.DiscNum->currentText(),
                    QStringLiteral("Erase_CDRW")),
               line(22, "Skip empty disc:", box(erase.SkipBlank))};
      break;
    }
    default: break;
  }
  c_.page[page]->writeSummary(lines);
}

// ---- the run of a task --------------------------------------------------------------------------------

void frmMain::doRunTask(int page) {
  const framework::AppState& state = framework::G();
  if (page == audio::kPageBurn && !state.gTaskBusy && !state.gCommandBusy &&
      !burnTitles_->doCheckTrackFiles())
    return;
  const mainwindow::TaskStart start{
      .needsLoader = true,
      .showProgress = page != audio::kPageErase,
      .progressCaption = framework::GetLangText(kDefault, 18, QStringLiteral("Disc progress:"))};
  runTask(page, start, [this, page] { services_.engines->runTask(*this, page); });
}

void frmMain::tidyAfterTask() {
  if (RipTrackCount <= 0) return;
  setListItems(*pages_.rip.PBTrackList, true);
  RipTrackCount = 0;
}

}  // namespace tunemate
