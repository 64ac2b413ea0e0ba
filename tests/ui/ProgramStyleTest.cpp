#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "ui/ProgramStyle.h"

namespace {

std::unique_ptr<QStyle> DesktopStyle() { return std::unique_ptr<QStyle>(QStyleFactory::create(QApplication::style()->name())); }

// A window with what the main window has: menus, a list with a header, a
// button, a combo and a status line.
QImage GrabSampleWindow() {
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Datei"))->addAction(QStringLiteral("Beenden"));
  window.menuBar()->addMenu(QStringLiteral("Ansicht"));
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* list = new QTreeView;
  auto* model = new QStandardItemModel(3, 2, list);
  model->setHorizontalHeaderLabels({QStringLiteral("Marke"), QStringLiteral("Preis")});
  model->setItem(0, 0, new QStandardItem(QStringLiteral("Golf")));
  list->setModel(model);
  layout->addWidget(list);
  layout->addWidget(new QPushButton(QStringLiteral("Suchen")));
  auto* combo = new QComboBox;
  combo->addItem(QStringLiteral("Alle"));
  layout->addWidget(combo);
  window.setCentralWidget(central);
  window.statusBar()->showMessage(QStringLiteral("Bereit"));
  window.resize(400, 300);
  return window.grab().toImage();
}

}  // namespace

// The extension arrow is the wrapped style's own, pixel for pixel, in every
// size, mode and state and in both directions.
TEST(ProgramStyle, ExtensionArrowIsTheDesktopStylesOwn) {
  const std::unique_ptr<QStyle> plain = DesktopStyle();
  ProgramStyle ours(QStyleFactory::create(QApplication::style()->name()));
  const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
  for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft}) {
    QGuiApplication::setLayoutDirection(d);
    const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon actual = ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(actual.isNull());
    EXPECT_EQ(actual.availableSizes(), expected.availableSizes());
    for (QSize size : {QSize(8, 5), QSize(16, 10), QSize(32, 20), QSize(16, 16), QSize(24, 24), QSize(64, 64), QSize(5, 3)})
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On})
          EXPECT_EQ(actual.pixmap(size, mode, state).toImage(), expected.pixmap(size, mode, state).toImage())
              << "direction " << d << " size " << size.width() << "x" << size.height() << " mode " << mode
              << " state " << state;
  }
  QGuiApplication::setLayoutDirection(direction);
  // Other icons come from the wrapped style as they are.
  EXPECT_EQ(ours.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16).toImage(),
            plain->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16).toImage());
}

// As the application's style it changes nothing a window shows.
TEST(ProgramStyle, WindowsLookAsUnderTheDesktopStyle) {
  const QString name = QApplication::style()->name();
  const QImage before = GrabSampleWindow();
  QApplication::setStyle(new ProgramStyle(QStyleFactory::create(name)));
  const QImage after = GrabSampleWindow();
  QApplication::setStyle(QStyleFactory::create(name));
  ASSERT_FALSE(before.isNull());
  EXPECT_EQ(after, before);
}
