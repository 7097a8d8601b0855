#pragma once
// The browser's path box: the place shown, as a drop-down list of its ancestors from the top
// of the namespace (the computer's places, which has no path) down to the place itself. A path
// typed into the box and ended with Enter is chosen as the user's place. Thread: UI.
#include <QComboBox>

namespace framework::windows {

class PathCombo final : public QComboBox {
  Q_OBJECT

 public:
  explicit PathCombo(QWidget* parent = nullptr);

  /// Lists the ancestors of `folder` (empty: the computer's places) and selects it; raises
  /// no signal.
  void showPlace(const QString& folder);
  /// The path of the selected item; empty for the computer's places.
  QString selectedPath() const;
  /// The path of the item above the selected one (for Up); call only when currentIndex() >= 1.
  QString parentPath() const;

 signals:
  /// The user chose an item of the list or typed a path (as typed; it may name no folder);
  /// `folder` is empty for the computer's places.
  void placeChosen(const QString& folder);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace framework::windows
