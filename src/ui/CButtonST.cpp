/*
 * Draws a push button from a stored theme. Applying a theme sets font, icon and minimum width;
 * from then on each paint passes the hover, pressed and focus state to the theme functions, which
 * choose background and accent stripe. The event handlers therefore only keep the hover flag and
 * ask for a repaint. Until a theme is applied, painting is left to QPushButton.
 */
#include "ui/CButtonST.h"

#include <QEnterEvent>
#include <QFont>
#include <QPainter>

#include "ui/Artwork.h"
#include "ui/QtColour.h"

#include <QStyle>
#include <algorithm>

namespace {
constexpr int kIconGap = 6;  // between the icon and the text
}  // namespace

CButtonST::CButtonST(QWidget* parent) : QPushButton(parent) {}

CButtonST::CButtonST(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void CButtonST::ApplyStyle() { Apply(PlainButtonTheme()); }
void CButtonST::ApplyOkStyle() { Apply(OkButtonTheme()); }
void CButtonST::ApplyCancelStyle() { Apply(CancelButtonTheme()); }

// Font and icon must be in place before the minimum width is set, because ContentWidth measures
// both.
void CButtonST::Apply(const ButtonTheme& theme) {
  theme_ = theme;
  setFlat(theme.flat);
  QFont f(QString::fromLatin1(theme.fontFace));
  // The theme holds tenths of a point, so 95 gives 9.5 pt.
  f.setPointSizeF(theme.fontPointTenths / 10.0);
  setFont(f);
  if (theme.icon != ButtonIcon::None) {
    setIcon(QIcon(ButtonIconPixmap(theme.icon, theme.iconSize)));
    setIconSize(QSize(theme.iconSize, theme.iconSize));
  } else {
    // Drops the icon of an earlier theme, which ContentWidth and paintEvent would otherwise still
    // count.
    setIcon(QIcon());
  }
  if (theme.defaultButton) setDefault(true);
  setAttribute(Qt::WA_Hover, true);
  setMinimumWidth(ContentWidth());
  update();
}

// With a 16 pixel icon, a 50 pixel text and a margin of 4 this gives 16 + 6 + 50 + 8 = 80. The gap
// counts only when both icon and text are present.
int CButtonST::ContentWidth() const {
  const QFontMetrics fm(font());
  const bool hasIcon = !icon().isNull();
  const int iconW = hasIcon ? iconSize().width() : 0;
  const int gap = hasIcon && !text().isEmpty() ? kIconGap : 0;
  const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
  return iconW + gap + fm.horizontalAdvance(text()) + 2 * margin;
}

// Keeps Qt's height and raises only the width, so that a layout leaves room for the group
// paintEvent draws.
QSize CButtonST::sizeHint() const {
  const QSize base = QPushButton::sizeHint();
  return {std::max(base.width(), ContentWidth()), base.height()};
}

COLORREF CButtonST::CurrentBackground() const {
  if (!theme_) return FromQColor(palette().color(QPalette::Button));
  return ButtonBackground(*theme_, hovered_, isDown(), hasFocus());
}

bool CButtonST::ShowsAccent() const { return theme_ && ShowsAccentStripe(*theme_, hovered_, isDown(), hasFocus()); }

void CButtonST::paintEvent(QPaintEvent* event) {
  if (!theme_) {
    QPushButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, ToQColor(CurrentBackground()));
  if (theme_->border) {
    // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle at the right
    // and bottom, hence the smaller rectangle.
    p.setPen(QColor(100, 100, 100));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }

  // Icon and text as one group, centred.
  const QString label = text();
  const QFontMetrics fm(font());
  const bool hasIcon = !icon().isNull();
  const int iconW = hasIcon ? iconSize().width() : 0;
  const int gap = hasIcon && !label.isEmpty() ? kIconGap : 0;
  const int textW = fm.horizontalAdvance(label);
  const int groupW = iconW + gap + textW;
  // A group 72 pixels wide in a 100 pixel button starts at x = 14. The widths are computed as in
  // ContentWidth; change both together.
  int x = r.left() + (r.width() - groupW) / 2;
  if (hasIcon) {
    const QSize is = iconSize();
    const QPixmap pm = icon().pixmap(is, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.drawPixmap(x, r.top() + (r.height() - is.height()) / 2, pm);
    x += iconW + gap;
  }
  p.setFont(font());
  p.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(110, 110, 110));
  // The two extra pixels give room to a last letter that leans past its advance width.
  p.drawText(QRect(x, r.top(), textW + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
             label);

  // Painted last, so the stripe lies over background and border. It covers the two lowest rows: 22
  // and 23 in a button 24 pixels high.
  if (ShowsAccent()) p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), ToQColor(theme_->accentColour));
}

void CButtonST::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QPushButton::enterEvent(event);
}

void CButtonST::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

// The colours depend on hasFocus(), so gaining or losing the focus needs a repaint of its own.
void CButtonST::focusInEvent(QFocusEvent* event) {
  QPushButton::focusInEvent(event);
  update();
}

void CButtonST::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  update();
}
