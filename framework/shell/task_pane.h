#pragma once
// The task pane of a start page: groups under a title band, each holding clickable items with
// text keys, or one item that hosts a panel of the window. Clicking an item emits its key.
// Groups and items show their tips as tool tips (title in bold, then the text). Icons named
// by icon key are read from "Bin/Pane_<key>.png"; a missing picture shows no icon.
// Thread: UI.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace mainwindow {

class TaskPane final : public QWidget {
  Q_OBJECT

 public:
  /// The pane's theme colours by number, as the window's colour scheme asks for them.
  enum ThemeColour { kPanelColour = 2, kMenuColour = 3 };

  explicit TaskPane(QWidget* parent = nullptr);

  QColor colour(int number) const;

  /// Removes every group and item; hosted panels are handed back to the pane's parent hidden,
  /// never deleted.
  void clear();
  void addGroup(const QString& key, const QString& title, const QString& iconKey,
                const QString& tipText);
  /// Adds an item to the last group.
  void addItem(const QString& key, const QString& caption, const QString& iconKey,
               const QString& tipTitle, const QString& tipText);
  /// Adds an item to the last group that shows `panel` in place of a caption.
  void addPanelItem(const QString& key, QWidget* panel);

  QStringList groupKeys() const;
  QStringList itemKeys() const;
  /// The clickable control of item `key`; nullptr for none or for a panel item.
  QAbstractButton* item(const QString& key) const;
  /// The tip text of group `key` (empty when none or no such group).
  QString groupTip(const QString& key) const;

 signals:
  void itemClicked(const QString& key);

 private:
  struct Entry {
    QString key;
    QWidget* widget;
    bool group;
    QWidget* hosted;
  };
  QVBoxLayout* layout_;
  QList<Entry> entries_;
};

}  // namespace mainwindow
