#pragma once
// The program's menu look: a gradient band at the left of each item, a
// check mark, etched separators and a framed highlight. A COwnMenu is
// attached to a menu or menu bar and converts it, and its submenus, with
// ConvertToOwnerDraw.
#include <QPointer>
#include <QProxyStyle>
#include <memory>
#include <vector>

#include "core/OwnMenuLayout.h"

class QAction;
class QMenu;
class QMenuBar;
class COwnMenu;

// The style that measures and paints the items of one converted menu.
class OwnMenuStyle : public QProxyStyle {
  Q_OBJECT
 public:
  explicit OwnMenuStyle(const COwnMenu* owner);
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  // Drop-down menus get a one-pixel frame, so that they stand apart from a
  // white list behind them.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

 private:
  const COwnMenu* owner_;
};

class COwnMenu {
 public:
  explicit COwnMenu(QMenu* menu);
  explicit COwnMenu(QMenuBar* bar);
  ~COwnMenu();
  COwnMenu(const COwnMenu&) = delete;
  COwnMenu& operator=(const COwnMenu&) = delete;

  // Converts every item (a menu bar with topLevel 1); submenus get a
  // COwnMenu of their own, converted with topLevel 0.
  void ConvertToOwnerDraw(int topLevel);

  const std::vector<std::unique_ptr<OwnMenuItem>>& Items() const { return items_; }
  const std::vector<std::unique_ptr<COwnMenu>>& Submenus() const { return submenus_; }
  // The record of a converted action, or nullptr.
  const OwnMenuItem* ItemFor(const QAction* action) const;

 private:
  QPointer<QWidget> widget_;
  std::unique_ptr<OwnMenuStyle> style_;
  std::vector<std::unique_ptr<OwnMenuItem>> items_;
  std::vector<const QAction*> actions_;  // parallel to items_
  std::vector<std::unique_ptr<COwnMenu>> submenus_;
};
