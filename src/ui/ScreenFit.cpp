/*
 * Fits windows, button rows and single controls to the space they really have. KeepWindowOnScreen
 * asks WindowRoom for the usable size, shrinks a window that exceeds it, through ScrollFixedWindow
 * or ScrollTabPages depending on whether its size is fixed, and moves it last. The scroll areas
 * carry a common object name, by which a later call knows that a fixed window is already wrapped.
 * The other two passes work on the geometry the controls have at the moment of the call, so they
 * belong after the layout.
 */
#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

namespace {

// The frame of a window the window manager has not drawn yet: a title bar
// and thin borders.
constexpr int kAssumedTitle = 30;
constexpr int kAssumedBorder = 4;
// Space between two buttons a row makes room for.
constexpr int kButtonGap = 4;
// The scrolling area of a window that is too large.
const char* const kScrollName = "windowScroll";

// A child of a window not yet shown also counts as hidden; the attribute tells an explicit hide()
// from that state.
bool HiddenOnPurpose(const QWidget* w) { return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide); }

QMargins FrameOf(const QWidget* window) {
  const QRect frame = window->frameGeometry(), inner = window->geometry();
  // Both rectangles are equal as long as the window has no frame, which is when the assumed one is
  // used.
  if (frame != inner)
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
  return {kAssumedBorder, kAssumedTitle, kAssumedBorder, kAssumedBorder};
}

const QScreen* ScreenOf(const QWidget* window) {
  if (const QWidget* parent = window->parentWidget())
    if (const QScreen* s = parent->window()->screen()) return s;
  if (const QScreen* s = window->screen()) return s;
  return QGuiApplication::primaryScreen();
}

// The row of "OK" and "Abbrechen": those two and every push button of the
// window beside them. Empty when the window has neither.
std::vector<QPushButton*> ClosingRow(QWidget* window) {
  std::vector<QPushButton*> row;
  // A bottom above the top marks an empty band; the first button found sets both edges, the second
  // can only widen them.
  int top = 0, bottom = -1;
  for (int id : {int{IDOK}, int{IDCANCEL}})
    if (auto* b = window->findChild<QPushButton*>(ControlName(id), Qt::FindDirectChildrenOnly)) {
      top = bottom < top ? b->geometry().top() : std::min(top, b->geometry().top());
      bottom = std::max(bottom, b->geometry().bottom());
    }
  if (bottom < top) return row;
  for (QPushButton* b : window->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    if (b->geometry().bottom() >= top && b->geometry().top() <= bottom) row.push_back(b);
  return row;
}

// The widgets of the window's tab chain, in order.
std::vector<QWidget*> TabChain(QWidget* window) {
  // The focus chain is a ring, so the walk ends when it comes back to the window.
  std::vector<QWidget*> chain;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
  return chain;
}

// A fixed-size window too large for `room`: its controls move into a
// scrolling area of their own size, its closing row stays below it.
void ScrollFixedWindow(QWidget* window, const QSize& room) {
  const QSize natural = window->size();
  const std::vector<QPushButton*> row = ClosingRow(window);
  // Taken before any control changes its parent, because that takes it out of the window's focus
  // chain.
  const std::vector<QWidget*> chain = TabChain(window);
  // Without a closing row these values stand, and the bottom margin below comes out as 0.
  int rowTop = natural.height(), rowBottom = natural.height(), rowLeft = natural.width(), rowRight = 0;
  for (QPushButton* b : row) {
    rowTop = std::min(rowTop, b->geometry().top());
    rowLeft = std::min(rowLeft, b->geometry().left());
    rowRight = std::max(rowRight, b->geometry().right() + 1);
  }
  if (!row.empty()) {
    rowBottom = 0;
    for (QPushButton* b : row) rowBottom = std::max(rowBottom, b->geometry().bottom() + 1);
  }

  const QSize fitted(std::min(natural.width(), room.width()), std::min(natural.height(), room.height()));
  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QString::fromLatin1(kScrollName));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(false);
  auto* content = new QWidget;
  // The content widget has no parent yet, so it inherits nothing; without the window's palette and
  // font the moved controls would change their look.
  content->setPalette(window->palette());
  content->setAutoFillBackground(true);
  content->setFont(window->font());
  int contentBottom = 0;
  for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == scroll || w->isWindow() || std::find(row.begin(), row.end(), w) != row.end()) continue;
    // Read before setParent, which hides the widget and moves it to the new parent's origin. Place
    // and visibility are restored afterwards, except for a control that was hidden on purpose.
    const bool hidden = HiddenOnPurpose(w);
    const QRect g = w->geometry();
    w->setParent(content);
    w->setGeometry(g);
    if (!hidden) w->show();
    contentBottom = std::max(contentBottom, g.bottom() + 1);
  }
  const int bottomMargin = natural.height() - rowBottom;
  // With a closing row the content ends 4 pixels below its lowest control, so the empty strip
  // where the row stood does not scroll.
  content->setFixedSize(natural.width(), row.empty() ? natural.height() : std::min(natural.height(), contentBottom + 4));
  scroll->setWidget(content);
  scroll->viewport()->setPalette(window->palette());
  scroll->viewport()->setAutoFillBackground(true);

  // The closing row keeps its margins to the right and bottom edges.
  int shift = std::max(0, natural.width() - fitted.width());
  // Natural width 800 in a room of 600 gives a shift of 200; a row starting at 150 would then
  // begin at -50, so the shift becomes 146 and the row begins at 4.
  if (rowLeft - shift < kButtonGap) shift = std::max(0, rowLeft - kButtonGap);
  // For example, a row from 660 to 690 in a window 700 high keeps its margin of 10: at a fitted
  // height of 500 it starts at 460, and the scrolling area above it is 456 high.
  const int newTop = fitted.height() - bottomMargin - (rowBottom - rowTop);
  for (QPushButton* b : row) {
    const QRect g = b->geometry();
    b->setGeometry(g.left() - shift, newTop + (g.top() - rowTop), g.width(), g.height());
    b->raise();
  }
  scroll->setGeometry(0, 0, fitted.width(), row.empty() ? fitted.height() : std::max(0, newTop - kButtonGap));
  scroll->show();
  window->setFixedSize(fitted);
  // Links the remembered chain again pair by pair, across the content widget and the closing row.
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// A resizable window's tab pages that no longer fit scroll inside their tab.
void ScrollTabPages(QWidget* window) {
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      // A page that is a scrolling area already is left alone, so repeated calls do not nest them.
      if (!page || qobject_cast<QScrollArea*>(page)) continue;
      // What the page's controls take, with the margin they keep.
      const QRect used = page->childrenRect();
      // Controls from x = 10 to 389 need 389 + 1 + 10 = 400: the left margin is repeated on the
      // right, and the top one at the bottom.
      const QSize natural(used.right() + 1 + std::max(0, used.left()), used.bottom() + 1 + std::max(0, used.top()));
      const QString text = tabs->tabText(i), tip = tabs->tabToolTip(i);
      const QIcon icon = tabs->tabIcon(i);
      const bool enabled = tabs->isTabEnabled(i);
      // removeTab keeps the page alive but drops the tab's text, tip, icon and enabled state,
      // hence the copies above. It can also change the current tab, which is set back after the
      // loop.
      tabs->removeTab(i);
      auto* scroll = new QScrollArea;
      scroll->setObjectName(QString::fromLatin1(kScrollName));
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidgetResizable(true);
      scroll->setPalette(page->palette());
      // The page grows with its tab, but never below this size; that minimum is what makes the
      // scroll bars appear.
      page->setMinimumSize(natural);
      scroll->setWidget(page);
      page->show();
      tabs->insertTab(i, scroll, icon, text);
      tabs->setTabToolTip(i, tip);
      tabs->setTabEnabled(i, enabled);
    }
    tabs->setCurrentIndex(current);
  }
}

}  // namespace

QRect WindowRoom(const QWidget* window) {
  const QScreen* screen = window ? ScreenOf(window) : nullptr;
  if (!screen) return {};
  return screen->availableGeometry().marginsRemoved(FrameOf(window));
}

bool KeepWindowOnScreen(QWidget* window) {
  if (!window || !window->isWindow()) return false;
  const QRect room = WindowRoom(window);
  // Empty when no screen was found or the frame leaves no space; the window then stays as it is.
  if (room.isEmpty()) return false;
  bool shrunk = false;
  const QSize size = window->size();
  if (size.width() > room.width() || size.height() > room.height()) {
    shrunk = true;
    const bool fixed = window->minimumSize() == window->maximumSize();
    if (fixed) {
      if (!window->findChild<QScrollArea*>(QString::fromLatin1(kScrollName), Qt::FindDirectChildrenOnly))
        ScrollFixedWindow(window, room.size());
    } else {
      ScrollTabPages(window);
      // The minimum has to go down first, since resize() does not go below it.
      const QSize least = window->minimumSize().boundedTo(room.size());
      window->setMinimumSize(least);
      window->resize(size.boundedTo(room.size()));
    }
  }
  // The frame within the screen's area; its left and top edges win over the
  // right and bottom ones.
  const QRect area = ScreenOf(window)->availableGeometry();
  const QSize outer = window->size().grownBy(FrameOf(window));
  QPoint at = window->pos();
  // Positions include the frame. With an area 1920 wide and an outer width of 1000, x = 1200
  // becomes 920; an outer width of 2000 gives -80, which is raised to 0.
  at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
  if (at != window->pos()) window->move(at);
  return shrunk;
}

int MakeRoomInButtonRows(QWidget* parent) {
  if (!parent) return 0;
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : parent->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    if (!HiddenOnPurpose(b) && b->width() > 0) buttons.push_back(b);
  // Sorted by left edge, so that neighbours in a row are neighbours in the list and the passes
  // below can compare each button with the one before.
  std::sort(buttons.begin(), buttons.end(),
            [](const QPushButton* a, const QPushButton* b) { return a->geometry().left() < b->geometry().left(); });
  const int rightEdge = parent->contentsRect().right();
  int moved = 0;
  std::vector<bool> done(buttons.size(), false);
  for (std::size_t first = 0; first < buttons.size(); ++first) {
    if (done[first]) continue;
    // The row: the buttons beside the first one (their heights overlap).
    std::vector<QPushButton*> row;
    // The first button alone sets the band; later members do not widen it.
    const QRect band = buttons[first]->geometry();
    for (std::size_t i = first; i < buttons.size(); ++i) {
      const QRect g = buttons[i]->geometry();
      if (done[i] || g.bottom() < band.top() || g.top() > band.bottom()) continue;
      done[i] = true;
      row.push_back(buttons[i]);
    }
    std::vector<QRect> place;
    for (QPushButton* b : row) place.push_back(b->geometry());
    bool overlap = false;
    for (std::size_t i = 1; i < place.size(); ++i) overlap |= place[i].left() <= place[i - 1].right();
    // Only a real overlap starts the passes below; a row that is merely tight keeps its places.
    if (!overlap) continue;
    // Example with buttons at 0..99 and 90..169 and a right edge of 150: this pass moves the
    // second to 104..183, the next pulls it back to 71..150 and the first to -33..66, and the last
    // shifts both by 33, to 0..99 and 104..183.
    for (std::size_t i = 1; i < place.size(); ++i)
      if (place[i].left() < place[i - 1].right() + 1 + kButtonGap) place[i].moveLeft(place[i - 1].right() + 1 + kButtonGap);
    int limit = rightEdge;
    for (std::size_t i = place.size(); i-- > 0;) {
      if (place[i].right() > limit) place[i].moveRight(limit);
      limit = place[i].left() - 1 - kButtonGap;
    }
    // A row wider than the parent starts at its left edge.
    if (!place.empty() && place.front().left() < parent->contentsRect().left()) {
      const int back = parent->contentsRect().left() - place.front().left();
      for (QRect& p : place) p.translate(back, 0);
    }
    for (std::size_t i = 0; i < row.size(); ++i)
      if (row[i]->geometry() != place[i]) {
        row[i]->setGeometry(place[i]);
        ++moved;
      }
  }
  return moved;
}

int RaiseControlsToTheirTexts(QWidget* window) {
  if (!window) return 0;
  int raised = 0;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const bool label = qobject_cast<QLabel*>(w) != nullptr;
    if (!label && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) continue;
    if (w->isWindow() || HiddenOnPurpose(w) || w->height() <= 0) continue;
    if (label) {
      const auto* l = static_cast<QLabel*>(w);
      // The height needed is worked out for a single line of text, so wrapped, multi-line, empty
      // and picture labels are passed over.
      if (l->text().trimmed().isEmpty() || l->wordWrap() || l->text().contains(QLatin1Char('\n')) || !l->pixmap().isNull()) continue;
    } else if (static_cast<QAbstractButton*>(w)->text().trimmed().isEmpty()) {
      continue;
    }
    const int frame = w->height() - w->contentsRect().height();
    const int need = QFontMetrics(w->font()).height() + frame;
    if (need <= w->height()) continue;
    const QRect g = w->geometry();
    // A label 12 high at y = 50 that needs 16 moves up by 2 to 48; one at the parent's top edge
    // stays at 0 and grows downwards only.
    const int top = std::max(0, g.top() - (need - g.height()) / 2);
    w->setGeometry(g.left(), top, g.width(), need);
    ++raised;
  }
  return raised;
}
