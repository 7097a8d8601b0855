// The message boxes of the programs: Enter presses the button the caller named as the default,
// the first button when none was named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <optional>

#include "framework/windows/dialog_prompt.h"

namespace framework {
namespace {

/// Shows the box and presses Enter in it once it is up.
MessageAnswer answerOfEnter(MessageButtons buttons, std::optional<MessageAnswer> defaultButton) {
  QTimer enter;
  enter.setInterval(10);
  QObject::connect(&enter, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      QTest::keyClick(box, Qt::Key_Return);
  });
  enter.start();
  DialogPrompt prompt(nullptr);
  return prompt.showMessage(QStringLiteral("Delete it?"), QStringLiteral("Delete"), buttons,
                            MessageIcon::Question, defaultButton);
}

TEST(DialogPromptTest, EnterPressesTheNamedDefaultButton) {
  struct Case {
    MessageButtons buttons;
    std::optional<MessageAnswer> defaultButton;
    MessageAnswer expected;
  };
  const Case cases[] = {
      {MessageButtons::YesNo, MessageAnswer::No, MessageAnswer::No},
      {MessageButtons::YesNo, std::nullopt, MessageAnswer::Yes},
      {MessageButtons::YesNoCancel, MessageAnswer::Cancel, MessageAnswer::Cancel},
      {MessageButtons::OkCancel, MessageAnswer::No, MessageAnswer::Ok},  // no such button
  };
  for (const Case& c : cases)
    EXPECT_EQ(answerOfEnter(c.buttons, c.defaultButton), c.expected)
        << "buttons " << static_cast<int>(c.buttons) << ", default "
        << (c.defaultButton ? static_cast<int>(*c.defaultButton) : -1);
}

}  // namespace
}  // namespace framework
