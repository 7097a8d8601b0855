/*
 * Shows a grid of track boxes and turns the ticks into a selection text. The constructor parses
 * the given selection with SelectedTracks and ticks the matching boxes; cmd_Click does the reverse
 * through FormatTrackSelection or AllTracksSelection and closes the window. The caller reads the
 * outcome from selection(), which begins as the text passed in and so survives a cancel unchanged.
 */
#include "audio/mainwindow/frm_track_selection.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "audio/tasks/title_lists.h"
#include "framework/lang_text.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"

namespace tunemate {
namespace {

using mainwindow::Indexed;
using mainwindow::layout::Px;

const QString kSection = QStringLiteral("Select_Track");

QString text(int key, const QString& fallback) {
  return framework::GetLangText(kSection, key, fallback);
}

// The language file's word for all tracks, handed to both functions that write a selection so that
// they use the same one.
QString allWord() { return text(7, QStringLiteral("ALL")); }

}  // namespace

frmTrackSelection::frmTrackSelection(const QString& cdTitle, const QString& selection,
                                     QWidget* parent)
    : QDialog(parent), selection_(selection) {
  setObjectName(QStringLiteral("frmTrackSelection"));
  setFixedSize(Px(6465), Px(3615));
  setWindowTitle(text(1, QStringLiteral("Select Track")));
  mainwindow::PageBuilder window(*this);
  CDTitle_ = window.label(QStringLiteral("CDTitle"), {420, 300, 5535, 375},
                          text(2, QStringLiteral("CD Title:")) + QLatin1Char(' ') + cdTitle);
  const QList<int> chosen = audio::SelectedTracks(selection);
  // kSelectableTracks has to equal the size of Track_: a larger number would write past the array,
  // and a smaller one would leave null boxes that doSetOKButton uses.
  for (int i = 0; i < audio::kSelectableTracks; ++i) {
    // The boxes run down columns of five. For i = 7 the column is 1 and the row 2, which gives
    // position 1920, 1560 and the caption number 8.
    QCheckBox* box = window.check(Indexed(QStringLiteral("Track"), i),
                                  {420 + 1500 * (i / 5), 840 + 360 * (i % 5), 1455, 315},
                                  text(3, QStringLiteral("Track")) + QLatin1Char('-') +
                                      QString::number(i + 1));
    box->setChecked(chosen.contains(i + 1));
    // The clicked signal is not sent by setChecked, so the ticks set here do not reach
    // doSetOKButton while the OK button is still missing.
    connect(box, &QCheckBox::clicked, this, &frmTrackSelection::doSetOKButton);
    Track_[static_cast<std::size_t>(i)] = box;
  }
  const std::tuple<Command, int, int, const char*> buttons[] = {
      {kSelectAll, 540, 4, "Select &All"}, {kOk, 2400, 5, "&OK"}, {kCancel, 4260, 6, "&Cancel"}};
  for (const auto& [index, left, key, design] : buttons) {
    QPushButton* button = window.button(Indexed(QStringLiteral("cmd"), index),
                                        {left, 2940, 1755, 420}, text(key, QLatin1String(design)));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, command = index] { cmd_Click(command); });
    cmd_[static_cast<std::size_t>(index)] = button;
  }
  // Sets the first state of OK from the ticks, and must come after the loop that creates the
  // buttons.
  doSetOKButton();
}

void frmTrackSelection::doSetOKButton() {
  bool anyTicked = false;
  for (const QCheckBox* box : Track_) anyTicked = anyTicked || box->isChecked();
  cmd_[kOk]->setEnabled(anyTicked);
}

void frmTrackSelection::cmd_Click(int index) {
  if (index == kOk) {
    // Box indices start at 0 and track numbers at 1. The loop collects the numbers in ascending
    // order.
    QList<int> ticked;
    for (int i = 0; i < audio::kSelectableTracks; ++i)
      if (Track_[static_cast<std::size_t>(i)]->isChecked()) ticked << i + 1;
    selection_ = audio::FormatTrackSelection(ticked, allWord());
  } else if (index == kSelectAll) {
    selection_ = audio::AllTracksSelection(allWord());
  }
  done(index == kCancel ? QDialog::Rejected : QDialog::Accepted);
}

}  // namespace tunemate
