#pragma once
// The controller window's task pane: one group under a title band with the product's picture,
// holding one item that shows a panel of the window. A click on the band (or its arrow) folds
// the group to its band or opens it again, and says so; the window fits its height to that.
// Places are set by the owner (design places); the pane moves nothing itself. Thread: UI.
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace controller {

class CommandPane final : public QWidget {
  Q_OBJECT

 public:
  /// The pane's colours by number, as the window asks for them.
  enum Colour { kPaneColour = 2, kGroupBodyColour = 3 };

  explicit CommandPane(QWidget* parent = nullptr);

  QColor colour(int number) const;

  /// Makes the pane's group: its key and title, on a band at `bandPlace` (pixels).
  void addGroup(const QString& key, const QString& title, const QRect& bandPlace);
  QString groupKey() const { return groupKey_; }
  QString groupTitle() const;
  void setGroupPicture(const QPixmap& picture);

  /// Adds the group's item: `panel`, kept at its place, shown while the group is open.
  void addPanelItem(const QString& key, QWidget* panel);
  QString itemKey() const { return itemKey_; }

  bool expanded() const { return expanded_; }
  /// Folds or opens the group as a click on its band does.
  void toggleGroup();

 signals:
  void groupToggled(bool expanded);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* band_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* title_ = nullptr;
  QToolButton* arrow_ = nullptr;
  QWidget* item_ = nullptr;
  QString groupKey_;
  QString itemKey_;
  bool expanded_ = true;
};

}  // namespace controller
