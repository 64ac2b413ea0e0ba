#pragma once
// The program's push button: flat, borderless, coloured by its state, with an
// optional icon and a coloured accent stripe along the bottom edge.
#include <QPushButton>
#include <optional>

#include "core/ButtonTheme.h"

class CButtonST : public QPushButton {
  Q_OBJECT
 public:
  explicit CButtonST(QWidget* parent = nullptr);
  CButtonST(const QString& text, QWidget* parent);

  // Plain theme: white under the mouse and with the focus, grey
  // (RGB 160, 160, 160) otherwise, Arial 9 pt, no accent.
  void ApplyStyle();
  // Confirming theme: as plain, the green triangle, Arial 9.5 pt, the
  // default button, green accent.
  void ApplyOkStyle();
  // Cancelling theme: as plain, the red square, Arial 9.5 pt, red accent.
  void ApplyCancelStyle();

  // The applied theme; none until one of the Apply operations ran.
  const std::optional<ButtonTheme>& Theme() const { return theme_; }
  bool IsHovered() const { return hovered_; }
  // Background and accent stripe as they are painted now.
  COLORREF CurrentBackground() const;
  bool ShowsAccent() const;
  // Width that icon, gap and text need with the style's button margins on
  // both sides. A themed button is never narrower (its minimum width).
  int ContentWidth() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Apply(const ButtonTheme& theme);
  std::optional<ButtonTheme> theme_;
  bool hovered_ = false;
};
