// Headers that the window sources of the suite include most; compiled once, see
// cmake/PrecompiledHeaders.cmake.
#include "qt_core.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
