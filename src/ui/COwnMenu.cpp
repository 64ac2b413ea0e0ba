/*
 * Converts a menu or menu bar to the program's own look and paints it. Conversion stores one
 * record per action, repeats itself for each submenu and then installs a proxy style on the
 * widget. When Qt asks that style to measure or draw an item, it builds or looks up the record,
 * lets the layout functions work out sizes, positions and colours, and carries out the result with
 * QPainter. Everything that is not a menu item, panel, frame or frame width goes on to the base
 * style.
 */
#include "ui/COwnMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "platform/TextCodec.h"
#include "ui/QtColour.h"

namespace {

QRect ToQRect(const MenuRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The frame around a drop-down menu: one pixel of a mid grey.
constexpr int kMenuFrameWidth = 1;
constexpr COLORREF kMenuFrameColour = MakeRgb(128, 128, 128);

// Takes the state as it is at conversion; drawControl reads it afresh from the option for ordinary
// commands.
unsigned StateOf(const QAction* a) {
  unsigned s = 0;
  if (!a->isEnabled()) s |= kMenuStateGrayed;
  if (a->isChecked()) s |= kMenuStateChecked;
  if (a->isSeparator()) s |= kMenuStateSeparator;
  return s;
}

// The text of an item as the menu shows it: the action's text and, after a
// tab, its shortcut.
std::string MenuTextOf(const QAction* a) {
  QString t = a->text();
  // A text that already holds a tab brings its own shortcut column, so no second one is added.
  // Otherwise "Open" with Ctrl+O becomes "Open", a tab and "Ctrl+O".
  if (!a->shortcut().isEmpty() && !t.contains(QLatin1Char('\t')))
    t += QLatin1Char('\t') + a->shortcut().toString(QKeySequence::NativeText);
  return FromQString(t);
}

// The item the option describes (for measuring: everything the size needs
// is in the option).
OwnMenuItem ItemFromOption(const QStyleOptionMenuItem& o, int topLevel) {
  unsigned state = 0;
  if (o.menuItemType == QStyleOptionMenuItem::Separator) state |= kMenuStateSeparator;
  if (!(o.state & QStyle::State_Enabled)) state |= kMenuStateGrayed;
  if (o.checked) state |= kMenuStateChecked;
  return MakeOwnMenuItem(FromQString(o.text), topLevel, state, o.menuItemType == QStyleOptionMenuItem::SubMenu);
}

// A check mark of our own, `h` pixels high, with its top left at (x, y).
void DrawCheckMark(QPainter* p, int x, int y, int h) {
  // Save and restore keep the pen, brush and antialiasing set here from reaching the caller's
  // later drawing.
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The points lie on a 16-unit grid: with h = 16 the mark ends at x + 12, with h = 32 at x + 24.
  const double s = h / 16.0;
  path.moveTo(x + 1.5 * s, y + 8.5 * s);
  path.lineTo(x + 5.0 * s, y + 12.5 * s);
  path.lineTo(x + 12.0 * s, y + 3.0 * s);
  p->setPen(QPen(QColor(0, 0, 0), 2.4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p->setBrush(Qt::NoBrush);
  p->drawPath(path);
  p->restore();
}

}  // namespace

// The back pointer is not owned. It stays valid because the COwnMenu owns this style and so
// outlives it.
OwnMenuStyle::OwnMenuStyle(const COwnMenu* owner) : owner_(owner) {}

int OwnMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // The room QMenu keeps free around its items; it has to match the one-pixel frame drawn for
  // PE_FrameMenu, or the items would cover the frame or leave a gap.
  if (metric == PM_MenuPanelWidth) return kMenuFrameWidth;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void OwnMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (element == PE_PanelMenu) {
    painter->fillRect(option->rect, ToQColor(OwnMenuBackground()));
    return;
  }
  if (element == PE_FrameMenu) {
    painter->save();
    painter->setPen(ToQColor(kMenuFrameColour));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize OwnMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
  if (type == CT_MenuItem || type == CT_MenuBarItem) {
    // The cast gives null for an option of another type, and the base style then does the
    // measuring.
    if (const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      const OwnMenuItem item = ItemFromOption(*o, type == CT_MenuBarItem ? 1 : 0);
      // This local size hides the parameter: Qt's own proposal is not used for menu items.
      QSize size(OwnMenuItemWidth(item), OwnMenuItemHeight(item));
      // Separators and drop-down items take the planned size as it is; only menu bar items go on
      // to the font check.
      if (IsOwnMenuSeparator(item) || !item.topLevel) return size;
      // The menu bar: the plan's size was made for the old font; a bigger
      // font gets the room its text takes, the text's inset on either side
      // and a pixel above and below.
      const QFontMetrics fm = widget ? widget->fontMetrics() : o->fontMetrics;
      constexpr int kInset = 5;
      // A text 40 pixels wide needs 50, and a font 17 pixels high needs 19. The larger of plan and
      // need wins in each direction.
      const int needWidth = 2 * kInset + fm.horizontalAdvance(ToQString(item.text));
      size.setWidth(std::max(size.width(), needWidth));
      size.setHeight(std::max(size.height(), fm.height() + 2));
      return size;
    }
  }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void OwnMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (!o || (element != CE_MenuItem && element != CE_MenuBarItem)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  const int topLevel = element == CE_MenuBarItem ? 1 : 0;

  // The record made at conversion; the option stands in for an action that
  // was added later.
  const QAction* action = nullptr;
  // The option does not name its action, so it is found by position, at the centre of the item's
  // rectangle. With any other widget the action stays null and the option supplies the item.
  if (const auto* menu = qobject_cast<const QMenu*>(widget)) action = menu->actionAt(o->rect.center());
  else if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) action = bar->actionAt(o->rect.center());
  const OwnMenuItem* record = action && owner_ ? owner_->ItemFor(action) : nullptr;
  const OwnMenuItem item = record ? *record : ItemFromOption(*o, topLevel);

  // Commands show their current state; submenus and menu bar items the
  // state they had when converted.
  unsigned flags = item.state;
  // Enabling or checking a command after conversion thus shows at the next paint, without
  // converting again.
  if (!item.popup && !item.topLevel) {
    flags = 0;
    if (!(o->state & State_Enabled)) flags |= kMenuStateGrayed;
    if (o->checked) flags |= kMenuStateChecked;
  }
  const bool selected = (o->state & State_Selected) != 0;
  const QRect r = o->rect;
  // Right and bottom are passed as left + width and top + height, one more than QRect::right() and
  // bottom() return. An item at 0 that is 100 wide gets 100, not 99.
  const MenuRect mr{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  // All decisions on position and colour are made in the plan; the code below only paints it, back
  // to front.
  const OwnMenuPaint plan =
      PlanOwnMenuItem(item, flags, selected, mr, FromQColor(QApplication::palette().color(QPalette::Button)));

  painter->save();
  if (plan.band) {
    const int w = plan.bandRect.Width();
    // The gradient is painted in columns one pixel wide, since each column's colour depends on its
    // index and the band's width.
    for (int i = 0; i < w; ++i)
      painter->fillRect(QRect(plan.bandRect.left + i, plan.bandRect.top, 1, plan.bandRect.Height()),
                        ToQColor(OwnMenuBandColour(i, w)));
  }
  painter->fillRect(ToQRect(plan.fillRect), ToQColor(plan.background));
  if (plan.highlight) {
    // The frame is a filled black rectangle; filling the inner one over it leaves just the rim.
    // Swapping the two fills would hide the highlight's background.
    painter->fillRect(ToQRect(plan.frameRect), QColor(0, 0, 0));
    painter->fillRect(ToQRect(plan.innerRect), ToQColor(plan.background));
  }
  const QFontMetrics fm(painter->font());
  if (plan.check) DrawCheckMark(painter, plan.checkX, plan.checkY, fm.height());
  if (plan.separator) {
    // A grey line with a white one directly below gives the etched look. drawLine includes its end
    // point, hence sepRight - 1.
    painter->setPen(QColor(160, 160, 160));
    painter->drawLine(plan.sepLeft, plan.sepY, plan.sepRight - 1, plan.sepY);
    painter->setPen(QColor(255, 255, 255));
    painter->drawLine(plan.sepLeft, plan.sepY + 1, plan.sepRight - 1, plan.sepY + 1);
  }
  if (item.popup && !item.topLevel) {
    // The submenu arrow, which the system adds to owner-drawn items.
    const int cx = r.right() - 9, cy = r.top() + r.height() / 2;
    QPainterPath arrow;
    // A triangle four pixels wide and eight high, pointing right and centred on the middle of the
    // row.
    arrow.moveTo(cx - 2, cy - 4);
    arrow.lineTo(cx + 2, cy);
    arrow.lineTo(cx - 2, cy + 4);
    arrow.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(arrow, plan.grayed ? ToQColor(plan.grayText) : QColor(0, 0, 0));
    painter->setRenderHint(QPainter::Antialiasing, false);
  }
  if (plan.text) {
    // The desktop's text colour while it reads on the item's own background.
    const QColor desktopText = o->palette.color(QPalette::Active, QPalette::Text);
    // A greyed item keeps the plan's grey; otherwise the desktop's colour is checked against the
    // background just painted, which can differ from the desktop's own menu colour.
    painter->setPen(plan.grayed ? ToQColor(plan.grayText) : ReadableTextOn(ToQColor(plan.background), desktopText));
    // The plan has already placed the text, so it is drawn from the top left, and the generous
    // width keeps a long text from being cut off.
    painter->drawText(QRect(plan.textX, plan.textY, 4000, r.height()), Qt::AlignLeft | Qt::AlignTop,
                      ToQString(item.text));
  }
  painter->restore();
}

COwnMenu::COwnMenu(QMenu* menu) : widget_(menu), style_(std::make_unique<OwnMenuStyle>(this)) {}

COwnMenu::COwnMenu(QMenuBar* bar) : widget_(bar), style_(std::make_unique<OwnMenuStyle>(this)) {}

COwnMenu::~COwnMenu() {
  // Submenus go first, so that each resets its own menu. QWidget::setStyle takes no ownership, so
  // the widget must let go of the style before style_ is destroyed. widget_ is null when the
  // widget was deleted earlier, and a style set by someone else is left alone.
  submenus_.clear();
  if (widget_ && widget_->style() == style_.get()) widget_->setStyle(nullptr);
}

// Compares addresses only and never looks into the stored actions. The returned record belongs to
// this object and lasts until the next conversion.
const OwnMenuItem* COwnMenu::ItemFor(const QAction* action) const {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] == action) return items_[i].get();
  return nullptr;
}

// May be run again: the old records are dropped and built anew, which ends the life of every
// pointer ItemFor returned. Clearing the submenus first lets the old converters reset their menus
// before new ones attach to them.
void COwnMenu::ConvertToOwnerDraw(int topLevel) {
  if (!widget_) return;
  items_.clear();
  actions_.clear();
  submenus_.clear();
  for (QAction* a : widget_->actions()) {
    // The record holds the text as it is now, and drawControl paints that text.
    auto item = std::make_unique<OwnMenuItem>(MakeOwnMenuItem(MenuTextOf(a), topLevel, StateOf(a), a->menu() != nullptr));
    items_.push_back(std::move(item));
    actions_.push_back(a);
    if (QMenu* sub = a->menu()) {
      auto own = std::make_unique<COwnMenu>(sub);
      // Recursion reaches submenus at any depth. Each needs a style of its own, because a style
      // set on one widget is not passed on to its children and because records are looked up per
      // menu.
      own->ConvertToOwnerDraw(0);
      submenus_.push_back(std::move(own));
    }
  }
  // Installed last, once the records that drawing looks up are complete.
  widget_->setStyle(style_.get());
}
