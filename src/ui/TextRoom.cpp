#include "ui/TextRoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>

namespace {

// Hidden on purpose (a dialog about to show has every control hidden until
// it shows them; only the ones hidden on purpose stay so).
bool HiddenOnPurpose(const QWidget* w) { return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide); }

int WidestLine(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// A button's text as shown: "&" marks the mnemonic, "&&" is one "&".
QString ShownText(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// The width the control needs for its whole text; 0 when it has no text it
// could be too narrow for.
int NeededWidth(QWidget* w) {
  const QFontMetrics fm(w->font());
  // A pixel or two to spare: the text's last glyph may overhang its advance.
  constexpr int kSpare = 3;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
      return 0;
    const int frame = label->width() - label->contentsRect().width();
    return frame + 2 * std::max(0, label->margin()) + std::max(0, label->indent()) + WidestLine(fm, text) + kSpare;
  }
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    auto* b = static_cast<QAbstractButton*>(w);
    const QString text = ShownText(b->text());
    if (text.isEmpty()) return 0;
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    const QStyle* s = b->style();
    const int indicator = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, b);
    const int spacing = s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                       nullptr, b);
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    return indicator + spacing + icon + fm.horizontalAdvance(text) + kSpare;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    if (widest == 0) return 0;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return combo->width() - field.width() + widest + kSpare;
  }
  return 0;
}

// How far `w` may reach to the right without touching a shown sibling that
// overlaps it vertically, or leaving its parent.
int RightLimit(QWidget* w) {
  QWidget* parent = w->parentWidget();
  int limit = parent ? parent->contentsRect().right() : w->geometry().right();
  if (!parent) return limit;
  const QRect g = w->geometry();
  for (QObject* o : parent->children()) {
    auto* other = qobject_cast<QWidget*>(o);
    if (!other || other == w || other->isWindow() || HiddenOnPurpose(other)) continue;
    const QRect og = other->geometry();
    if (og.bottom() < g.top() || og.top() > g.bottom()) continue;  // not beside it
    if (og.right() < g.left()) continue;                            // to its left
    if (og.left() <= g.left()) continue;  // already overlapping from the left: not ours to settle
    limit = std::min(limit, og.left() - 2);
  }
  return limit;
}

// Shown once its page is: not hidden itself, nor any of its parents below
// `window` other than the pages of a tab widget (hidden until chosen).
bool Shown(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
    if (!HiddenOnPurpose(p)) continue;
    if (p->parentWidget() && qobject_cast<const QStackedWidget*>(p->parentWidget())) continue;
    return false;
  }
  return true;
}

}  // namespace

int WidenControlsToTheirTexts(QWidget* window) {
  if (!window) return 0;
  int widened = 0;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !Shown(w, window) || w->width() <= 0) continue;
    const int need = NeededWidth(w);
    if (need <= w->width()) continue;
    const QRect g = w->geometry();
    const int width = std::min(need, RightLimit(w) - g.left() + 1);
    if (width <= g.width()) continue;
    w->setGeometry(g.left(), g.top(), width, g.height());
    ++widened;
  }
  return widened;
}
