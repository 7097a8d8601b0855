/*
 * Offers one radio button per installed language and puts the chosen number into gLangIndex. The
 * constructor lays out the rows by hand in twips and shortens the window by the rows left out;
 * OPT_ is indexed by language number minus one, not by row, so option() and chooseChecked() need
 * no knowledge of the order on screen.
 */
#include "framework/windows/frm_language.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/windows/pictures.h"
#include "framework/windows/twips.h"

namespace framework::windows {
namespace {

struct LanguageOption {
  int index;            // language number - 1
  const char* caption;  // not translated
  const char* picture;  // the language's own name; English has none
};

// From top to bottom.
constexpr std::array<LanguageOption, frmLanguage::kLanguages> kOptions = {{
    {0, "English", nullptr},
    {1, "French", "Bin/Lang_French.png"},
    {3, "German", "Bin/Lang_German.png"},
    {5, "Japanese", "Bin/Lang_Japanese.png"},
    {4, "Simplified Chinese", "Bin/Lang_SChinese.png"},
    {2, "Traditional Chinese", "Bin/Lang_TChinese.png"},
}};

constexpr int kFirstOptionTop = 300;
constexpr int kOptionPitch = 420;
constexpr int kLineTop = 2880;

constexpr int kOptionLeft = 360;
constexpr int kOptionWidth = 2175;
constexpr int kOptionHeight = 315;
constexpr int kPictureLeft = 2700;
constexpr int kPictureBelowOption = 30;
constexpr int kWindowWidth = 5160;
constexpr int kWindowHeight = 3660;
constexpr int kButtonWidth = 1335;
constexpr int kButtonHeight = 375;
constexpr int kEdge = 180;

QRect twipsRect(int left, int top, int width, int height) {
  return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

}  // namespace

frmLanguage::frmLanguage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmLanguage"));
  AppState& state = G();
  // Also keeps gLangIndex - 1 a valid index into OPT_ further down.
  if (state.gLangIndex <= 1 || state.gLangIndex > kLanguages) state.gLangIndex = 1;

  // Only the languages whose file is installed are offered, one under the other from the top;
  // English always is, as every text falls back to it.
  int shown = 0;
  // A button is made for each language even if its file is absent, and is then only hidden, so
  // that OPT_ has no unset entries.
  for (const LanguageOption& language : kOptions) {
    auto* option = new QRadioButton(QLatin1String(language.caption), this);
    option->setObjectName(QStringLiteral("OPT%1").arg(language.index));
    OPT_[language.index] = option;
    const bool installed =
        language.index == 0 ||
        LanguageFileInstalled(language.index + 1, state.profile.languageSuffix);
    option->setVisible(installed);
    if (!installed) continue;
    // shown counts only the rows placed so far: with just English and German installed they sit at
    // 300 and 720, without gaps.
    const int top = kFirstOptionTop + shown++ * kOptionPitch;
    option->setGeometry(twipsRect(kOptionLeft, top, kOptionWidth, kOptionHeight));
    if (!language.picture) continue;
    const QPixmap picture = ResourcePicture(QLatin1String(language.picture));
    auto* name = new QLabel(this);
    name->setPixmap(picture);
    name->move(Twips(kPictureLeft), Twips(top + kPictureBelowOption));
    name->resize(picture.size());
  }
  // The dialog is not on screen yet, so isVisible() would be false for all of them; isVisibleTo()
  // tells whether the button was hidden above. A current language without its file falls back to
  // English here, while gLangIndex keeps its number until OK.
  QRadioButton* current = OPT_[state.gLangIndex - 1];
  (current->isVisibleTo(this) ? current : OPT_[0])->setChecked(true);

  // Each row left out takes 420 twips off: with 2 of 6 shown, 1680 go, which puts the line at 1200
  // and the height at 1980.
  const int unused = (kLanguages - shown) * kOptionPitch;
  const int height = kWindowHeight - unused;
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(twipsRect(kEdge, kLineTop - unused, kWindowWidth - 2 * kEdge, 30));
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("cmdXPStyle0"));
  ok->setDefault(true);
  ok->setGeometry(twipsRect(kWindowWidth - kEdge - kButtonWidth, height - kEdge - kButtonHeight,
                            kButtonWidth, kButtonHeight));
  connect(ok, &QPushButton::clicked, this, &frmLanguage::chooseChecked);

  setFixedSize(Twips(kWindowWidth), Twips(height));
  setWindowTitle(GetLangText(QStringLiteral("Menu"), 25, QStringLiteral("Language")));
}

QRadioButton* frmLanguage::option(int number) const {
  return number >= 1 && number <= kLanguages ? OPT_[number - 1] : nullptr;
}

void frmLanguage::chooseChecked() {
  AppState& state = G();
  // Stands if no button is checked. The position in OPT_ gives the number: Japanese is at 5 and
  // sets 6, though it is the fourth row.
  state.gLangIndex = 1;
  for (int index = 0; index < kLanguages; ++index) {
    if (OPT_[index]->isChecked()) {
      state.gLangIndex = static_cast<std::int16_t>(index + 1);
      break;
    }
  }
  accept();
}

}  // namespace framework::windows
