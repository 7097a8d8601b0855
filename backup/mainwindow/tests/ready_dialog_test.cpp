// The ready-to-burn dialog: the range the lists answer, the countdown that starts the burn by
// itself, Pause, the close box, and the texts it places after their captions; the countdown of
// both ready dialogs on a desktop that does not focus them.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "backup/mainwindow/frm_disc.h"
#include "backup/mainwindow/frm_disc2.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/lang_text.h"

namespace backup::testing {
namespace {

ReadyToBurnFacts facts(int discs) {
  return {QStringLiteral("  Mail  "), QStringLiteral("DVD 4.7 GB"), 5 * 1048576LL, discs};
}

/// Picks `index` in `list` as the user would, which checks the range.
void pick(QComboBox& list, int index) {
  list.setCurrentIndex(index);
  emit list.activated(index);
}

TEST_F(WindowTest, StartAnswersTheRangeTheListsKeepInOrder) {
  struct Case {
    const char* what;
    int discs;
    int from;  // list indexes picked, -1: left as opened
    int to;
    DiscRange answer;
    bool listsEnabled;
  };
  const Case cases[] = {
      {"one disc", 1, -1, -1, {1, 1}, false},
      {"all of eight", 8, -1, -1, {1, 8}, true},
      {"five after three: back to all", 8, -1, 2, {1, 8}, true},
      {"three to three", 8, 2, 2, {3, 3}, true},
      {"two to the end", 8, 1, -1, {2, 8}, true},
  };
  for (const Case& c : cases) {
    state.gAddFilesMode = 0;
    frmDisc dialog(facts(c.discs));
    EXPECT_EQ(dialog.FromDisc()->isEnabled(), c.listsEnabled) << c.what;
    EXPECT_EQ(dialog.ToDisc()->isEnabled(), c.listsEnabled) << c.what;
    EXPECT_EQ(dialog.ToDisc()->currentText(), QString::number(c.discs)) << c.what;
    if (c.to >= 0) pick(*dialog.ToDisc(), c.to);
    if (c.from >= 0) pick(*dialog.FromDisc(), c.from);
    if (c.to >= 0 && c.from < 0) pick(*dialog.FromDisc(), 4);  // five, after the three
    dialog.CMD_Click(frmDisc::kStart);
    EXPECT_EQ(state.gAddFilesMode, 1) << c.what;
    EXPECT_EQ((DiscRange{state.gFromDisc, state.gToDisc}), c.answer) << c.what;
  }
}

TEST_F(WindowTest, TheCountdownStartsTheBurnOnItsSixtiethTick) {
  frmDisc dialog(facts(4));
  EXPECT_EQ(dialog.SEC()->text(), QStringLiteral("60 seconds")) << "the design text at first";
  EXPECT_FALSE(dialog.counting()) << "nothing counts before the first activation";
  dialog.Form_Activate();
  EXPECT_TRUE(dialog.counting());
  std::vector<QString> shown;
  for (int tick = 1; tick < frmDisc::kCountdownTicks; ++tick) {
    dialog.Timer_Timer();
    shown.push_back(dialog.SEC()->text());
    if (tick == 10) dialog.Form_Activate();  // a second activation restarts nothing
  }
  EXPECT_EQ(shown.front(), QStringLiteral("59 seconds"));
  EXPECT_EQ(shown[57], QStringLiteral("2 seconds"));
  EXPECT_EQ(shown.back(), QStringLiteral("1 second"));
  EXPECT_EQ(state.gAddFilesMode, 0);
  dialog.Timer_Timer();
  EXPECT_EQ(state.gAddFilesMode, 1);
  EXPECT_EQ((DiscRange{state.gFromDisc, state.gToDisc}), (DiscRange{1, 4}));
  EXPECT_FALSE(dialog.counting());
}

TEST_F(WindowTest, PauseStopsTheCountdownForGoodAndStartStillAnswers) {
  frmDisc dialog(facts(3));
  dialog.show();
  dialog.Form_Activate();
  dialog.CMD_Click(frmDisc::kPause);
  EXPECT_FALSE(dialog.counting());
  EXPECT_FALSE(dialog.CMD(frmDisc::kPause)->isEnabled());
  EXPECT_FALSE(dialog.SEC()->isVisible());
  EXPECT_FALSE(dialog.DESC(0)->isVisible());
  pick(*dialog.FromDisc(), 1);
  dialog.CMD_Click(frmDisc::kStart);
  EXPECT_EQ((DiscRange{state.gFromDisc, state.gToDisc}), (DiscRange{2, 3}));
}

TEST_F(WindowTest, AskReadyToBurnAnswersTheRangeOnlyWhenStarted) {
  // Left alone, the dialog starts by itself (ticks of a millisecond here).
  state.gAddFilesMode = 7;
  EXPECT_EQ(AskReadyToBurn(facts(2), 1), (DiscRange{1, 2}));
  EXPECT_EQ(state.gAddFilesMode, 0);

  // Closed by its close box or Cancel: no answer, and the old range stays in the state.
  for (int button : {-1, static_cast<int>(frmDisc::kCancel)}) {
    state.gFromDisc = 5;
    QTimer::singleShot(0, [button] {
      auto* dialog = qobject_cast<frmDisc*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (button < 0) dialog->close();
      else dialog->CMD_Click(button);
    });
    EXPECT_EQ(AskReadyToBurn(facts(2)), std::nullopt) << button;
    EXPECT_EQ(state.gAddFilesMode, 0);
    EXPECT_EQ(state.gFromDisc, 5);
  }
}

/// A desktop that focuses no new window: no window is activated while it lives.
class UnfocusingDesktop final : public QObject {
 public:
  UnfocusingDesktop() { qApp->installEventFilter(this); }
  ~UnfocusingDesktop() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::WindowActivate;
  }
};

TEST_F(WindowTest, BothReadyDialogsCountDownWhenNoOneFocusesThem) {
  const UnfocusingDesktop desktop;
  // A countdown that never starts would hold the test for good: the dialog is then closed
  // unanswered after a while.
  QTimer giveUp;
  giveUp.setInterval(20000);
  QObject::connect(&giveUp, &QTimer::timeout, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  struct Case {
    const char* what;
    std::function<bool()> ask;  // left alone (ticks of a millisecond): answered?
  };
  const Case cases[] = {
      {"ready to burn", [] { return AskReadyToBurn(facts(3), 1) == DiscRange{1, 3}; }},
      {"ready to restore",
       [] {
         return AskReadyToRestore(
             {QStringLiteral("Mail"), QStringLiteral("20240312100501"), 3, 12, 4096, 0}, 1);
       }},
  };
  for (const Case& c : cases) {
    giveUp.start();
    EXPECT_TRUE(c.ask()) << c.what;
  }
}

TEST_F(WindowTest, TheReadyDialogShowsItsFiguresAndPlacesValuesAfterTranslatedCaptions) {
  frmDisc english(facts(2));
  EXPECT_EQ(english.LB(0)->text(), QStringLiteral("Mail"));
  EXPECT_EQ(english.LB(2)->text(), QStringLiteral("Total File Size:  5.0 MB"));
  EXPECT_EQ(english.DISC()->text(), QStringLiteral("2"));
  EXPECT_EQ(frmDisc({QStringLiteral(" "), {}, 0, 1}).LB(0)->text(), QStringLiteral("New Project"));

  writeProgramFile(QStringLiteral("Lang_GermanB.ini"),
                   "[Ready_Prompt]\r\n07=Sicherungsdiscs brennen von Nummer\r\n");
  framework::ChooseLanguageFile(state, 4);
  frmDisc german(facts(2));
  const int shift = german.DESC(1)->width() - english.DESC(1)->width();
  ASSERT_GT(shift, 0);
  for (auto control : {&frmDisc::FromDisc, &frmDisc::ToDisc})
    EXPECT_EQ((german.*control)()->x() - (english.*control)()->x(), shift);
  EXPECT_EQ(german.DESC(2)->x() - english.DESC(2)->x(), shift);
}

}  // namespace
}  // namespace backup::testing
