/*
 * Shows a model's rows as a scrolling table of equal-height rows, with all geometry worked out
 * from one row height, a list of column widths and the two scroll bar values in pixels. A viewport
 * position plus the bar's value gives a content position, and row or column numbers follow from
 * that. Painting runs from the view through the delegate to the design elements of the model's
 * row, and left clicks reach those elements the same way. Whatever alters rows, widths or the row
 * height must update the scroll bars, since offsets, hit tests and painting all depend on them.
 */
#include "resultlist/CZRListCtrl.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>
#include <cstring>

#include "ui/BandedScrollBar.h"
#include "ui/QtColour.h"

namespace {

// Content coordinates of a list with more rows than an int holds in pixels
// stay at the int limit instead of wrapping.
int ClampedInt(qint64 v) { return static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX)); }

// A new range 0..maximum for a bar. The scroll area lays out its bars again
// on every range change it hears of, which repaints both of them and the
// frame; that is only needed when the bar comes or goes. A range that keeps
// the bar as it is and the position where it is changes quietly (the bar
// still repaints itself).
void SetRange(QScrollBar& bar, int maximum) {
  const int old = bar.maximum();
  // Signals stay blocked only if the position survives. With a maximum of 500 and the bar at 480,
  // a change to 520 is quiet, but a change to 400 forces the position to 400, and the view must
  // hear of that to scroll its contents.
  if (bar.minimum() == 0 && (old > 0) == (maximum > 0) && bar.value() <= maximum) {
    const QSignalBlocker quiet(bar);
    bar.setRange(0, maximum);
    return;
  }
  bar.setRange(0, maximum);
}

}  // namespace

// Looks up the row's elements and lets the one for this column draw itself; a missing row or
// element falls back to the model's text. An index from another kind of model draws nothing.
void CZRListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  auto* model = qobject_cast<const CZRListModel*>(index.model());
  if (!model) return;
  paintedRows.insert(index.row());
  const bool selected = option.state & QStyle::State_Selected;
  const auto info = const_cast<CZRListModel*>(model)->RowElements(index.row());
  CZRDesignElement* element = info ? info->GetElement(index.column()) : nullptr;
  painter->save();
  // Columns touch without a gap, so the clip keeps long content out of the neighbouring cell. The
  // same painter goes on to the next cell, which is why its state is saved and restored around
  // this.
  painter->setClipRect(option.rect);
  const COLORREF bg = selected ? HighlightColour() : FromQColor(option.palette.color(QPalette::Base));
  if (element) {
    element->Draw(*painter, FromQRect(option.rect), bg, selected);
  } else {
    // The fill must cover the whole cell: on an opaque viewport the view paints background only
    // outside the cells.
    painter->fillRect(option.rect, ToQColor(bg));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.adjusted(3, 1, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
  }
  painter->restore();
}

// Passes the release of the left button to the element under it, with the position and the cell in
// viewport coordinates. It returns false in every case, so the view carries on with its own
// handling of the event.
bool CZRListDelegate::editorEvent(QEvent* event, QAbstractItemModel* m, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* me = static_cast<QMouseEvent*>(event);
  auto* model = qobject_cast<CZRListModel*>(m);
  if (!model || me->button() != Qt::LeftButton) return false;
  const int row = index.row();
  if (const auto info = model->RowElements(row))
    if (CZRDesignElement* e = info->GetElement(index.column()))
      e->OnClick(me->position().toPoint(), FromQRect(option.rect), row);
  // The whole row is repainted, not just the clicked cell. The parent is the list because the list
  // creates the delegate with itself as parent.
  if (auto* list = qobject_cast<CZRListCtrl*>(parent())) list->RedrawRow(row);
  return false;
}

CZRListCtrl::CZRListCtrl(QWidget* parent)
    : QAbstractItemView(parent),
      delegate_(new CZRListDelegate(this)),
      widths_(std::begin(CZRListModel::kColumnWidths), std::end(CZRListModel::kColumnWidths)) {
  setItemDelegate(delegate_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Clicks still reach the delegate's editorEvent, because the view offers it the mouse event
  // before looking at the triggers.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Offsets are read straight from the bars as pixels, so scrolling per item would break every
  // coordinate sum here.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFrameShape(QFrame::StyledPanel);
  setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
  FollowBackground();
}

// The model must not be null. It is set before SetupColumns because setColumnWidth ignores columns
// the view does not have yet.
void CZRListCtrl::SetListModel(CZRListModel* model) {
  setModel(model);
  model->SetList(this);
  connect(model, &CZRListModel::action, this, &CZRListCtrl::action);
  SetupColumns();
}

void CZRListCtrl::setModel(QAbstractItemModel* model) {
  disconnect(rowsRemoved_);
  QAbstractItemView::setModel(model);
  // Null for any other kind of model; RedrawRow, GetItemElement and OnPictureLoaded then do
  // nothing.
  model_ = qobject_cast<CZRListModel*>(model);
  constexpr int kOtherColumnWidth = 100;
  // Columns already known keep their width; extra ones get 100 pixels, and surplus widths are
  // dropped.
  widths_.resize(static_cast<std::size_t>(std::max(0, this->model()->columnCount(rootIndex()))), kOtherColumnWidth);
  // The base class only offers a hook that runs before rows go, when they still count. This signal
  // comes after, so RowCount is already the new one.
  rowsRemoved_ = connect(this->model(), &QAbstractItemModel::rowsRemoved, this,
                         [this](const QModelIndex& parent, int first, int) {
                           if (parent == rootIndex()) RowsMoved(first);
                         });
  // The base call has already sized the bars through reset(), but with the old widths.
  UpdateScrollBars();
}

void CZRListCtrl::reset() {
  QAbstractItemView::reset();
  UpdateScrollBars();
}

void CZRListCtrl::SetupColumns() {
  for (int c = 0; c < 5; ++c) setColumnWidth(c, CZRListModel::kColumnWidths[c]);
  SetRowHeight(CZRListModel::kRowHeight);
}

void CZRListCtrl::SetRowHeight(int height) {
  // Never below 1, because rowAt, moveCursor and setSelection divide by it.
  rowHeight_ = std::max(1, height);
  UpdateScrollBars();
  viewport()->update();
}

int CZRListCtrl::GetColumnCount() const { return static_cast<int>(widths_.size()); }

int CZRListCtrl::columnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? widths_[static_cast<std::size_t>(column)] : 0;
}

void CZRListCtrl::setColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return;
  // A width of 0 hides the column: ColumnAt can then never return it.
  widths_[static_cast<std::size_t>(column)] = std::max(0, width);
  UpdateScrollBars();
  viewport()->update();
}

// A width under the column's minimum is refused with false and the present width stays.
bool CZRListCtrl::SetStoredColumnWidth(int column, int width) {
  if (width < CZRListModel::MinimumColumnWidth(column)) return false;
  setColumnWidth(column, width);
  return true;
}

int CZRListCtrl::RowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

// Sums the widths before the column. With widths 50, 80 and 100, column 2 starts at 130, and
// column 3, one past the end, gives the full width of 230, which ContentWidth and RowsRect rely
// on.
int CZRListCtrl::ColumnLeft(int column) const {
  int x = 0;
  for (int c = 0; c < column && c < GetColumnCount(); ++c) x += widths_[static_cast<std::size_t>(c)];
  return x;
}

int CZRListCtrl::ContentWidth() const { return ColumnLeft(GetColumnCount()); }

int CZRListCtrl::rowAt(int y) const {
  const qint64 content = static_cast<qint64>(y) + verticalOffset();
  // Division rounds towards zero, so without this test -5 / 20 would report row 0. With height 20
  // and offset 50, y = 15 gives 65 / 20, row 3.
  if (content < 0) return -1;
  const qint64 row = content / rowHeight_;
  return row < RowCount() ? static_cast<int>(row) : -1;
}

QRect CZRListCtrl::RowsRect(int first, int last, int left, int right) const {
  const int x0 = ColumnLeft(left) - horizontalOffset();
  const int x1 = ColumnLeft(right + 1) - horizontalOffset();
  const int y0 = ClampedInt(static_cast<qint64>(first) * rowHeight_ - verticalOffset());
  const int y1 = ClampedInt((static_cast<qint64>(last) + 1) * rowHeight_ - verticalOffset());
  // QRect includes its bottom right corner, hence the -1. Rows 2 to 3 of height 20 at offset 10
  // span y 30 to 69.
  return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

QRect CZRListCtrl::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
      index.column() >= GetColumnCount())
    return {};
  return RowsRect(index.row(), index.row(), index.column(), index.column());
}

int CZRListCtrl::ColumnAt(int contentX) const {
  for (int c = 0, left = 0; c < GetColumnCount(); left += widths_[static_cast<std::size_t>(c)], ++c)
    if (contentX >= left && contentX < left + widths_[static_cast<std::size_t>(c)]) return c;
  return -1;
}

QModelIndex CZRListCtrl::indexAt(const QPoint& point) const {
  const int row = rowAt(point.y());
  // ColumnAt wants a content position, while rowAt adds the scroll offset itself.
  const int column = ColumnAt(point.x() + horizontalOffset());
  return row >= 0 && column >= 0 ? model()->index(row, column, rootIndex()) : QModelIndex();
}

void CZRListCtrl::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return;
  const QSize view = viewport()->size();
  // Rows: where the hint puts the row.
  const qint64 top = static_cast<qint64>(index.row()) * rowHeight_;
  qint64 v = verticalOffset();
  switch (hint) {
    case PositionAtTop: v = top; break;
    case PositionAtBottom: v = top + rowHeight_ - view.height(); break;
    case PositionAtCenter: v = top - (view.height() - rowHeight_) / 2; break;
    // Moves as little as possible. With height 20, a view of 100 and offset 0, row 7 ends at 160,
    // so the offset becomes 60. The minimum makes a row taller than the view show its top.
    case EnsureVisible:
      if (top < v)
        v = top;
      else if (top + rowHeight_ > v + view.height())
        v = std::min(top, top + rowHeight_ - view.height());
      break;
  }
  // The bar limits the value to its range, so a negative or too large target needs no check here.
  verticalScrollBar()->setValue(ClampedInt(v));
  // Columns: just into sight.
  const int left = ColumnLeft(index.column());
  const int right = left + columnWidth(index.column());
  int h = horizontalOffset();
  if (left < h)
    h = left;
  else if (right > h + view.width())
    h = std::min(left, right - view.width());
  horizontalScrollBar()->setValue(h);
}

// Without a current cell the first one is taken. Otherwise the target is held inside the table and
// never wraps: with 100 rows and a page of 10, page down from row 95 lands on row 99.
QModelIndex CZRListCtrl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  const int rows = RowCount();
  if (rows == 0 || GetColumnCount() == 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return model()->index(0, 0, rootIndex());
  const int page = std::max(1, viewport()->height() / rowHeight_);
  int row = current.row(), column = current.column();
  switch (cursorAction) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= page; break;
    case MovePageDown: row += page; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    case MoveLeft: --column; break;
    case MoveRight: ++column; break;
  }
  return model()->index(std::clamp(row, 0, rows - 1), std::clamp(column, 0, GetColumnCount() - 1), rootIndex());
}

int CZRListCtrl::horizontalOffset() const { return horizontalScrollBar()->value(); }
int CZRListCtrl::verticalOffset() const { return verticalScrollBar()->value(); }
bool CZRListCtrl::isIndexHidden(const QModelIndex&) const { return false; }

void CZRListCtrl::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel()) return;
  // A drag up or to the left gives a rectangle of negative size, so it is put in order first.
  const QRect r = rect.normalized();
  const int rows = RowCount();
  const qint64 top = static_cast<qint64>(r.top()) + verticalOffset();
  const qint64 bottom = static_cast<qint64>(r.bottom()) + verticalOffset();
  const int contentLeft = r.left() + horizontalOffset(), contentRight = r.right() + horizontalOffset();
  QItemSelection selection;
  if (rows > 0 && GetColumnCount() > 0 && bottom >= 0 && top < static_cast<qint64>(rows) * rowHeight_ &&
      contentRight >= 0 && contentLeft < ContentWidth()) {
    // Parts beyond the list are cut off. With 10 rows of height 20, a content span from -15 to 45
    // selects rows 0 to 2.
    const int first = static_cast<int>(std::max<qint64>(0, top) / rowHeight_);
    const int last = static_cast<int>(std::min<qint64>(bottom / rowHeight_, rows - 1));
    // Zero-width columns find no x: the outermost columns stand in.
    int left = ColumnAt(std::max(0, contentLeft));
    int right = ColumnAt(std::min(ContentWidth() - 1, contentRight));
    if (left < 0) left = 0;
    if (right < 0) right = GetColumnCount() - 1;
    selection.select(model()->index(first, left, rootIndex()), model()->index(last, right, rootIndex()));
  }
  // Also called with an empty selection, so that a command that clears takes effect when the
  // rectangle hits no cell.
  selectionModel()->select(selection, command);
}

// Clipping to the viewport keeps the region small however many rows are selected.
QRegion CZRListCtrl::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect view = viewport()->rect();
  for (const QItemSelectionRange& range : selection)
    if (range.isValid() && range.parent() == rootIndex() && range.right() < GetColumnCount())
      region += RowsRect(range.top(), range.bottom(), range.left(), range.right()).intersected(view);
  return region;
}

// True only when the background is one solid opaque colour that paintEvent can fill by itself,
// without a style sheet drawing it.
bool CZRListCtrl::PlainBackground() const {
  const QWidget* v = viewport();
  const QBrush& brush = v->palette().brush(v->backgroundRole());
  return v->autoFillBackground() && !v->testAttribute(Qt::WA_StyledBackground) &&
         brush.style() == Qt::SolidPattern && brush.isOpaque();
}

void CZRListCtrl::FollowBackground() {
  // The attribute stops Qt from erasing before a paint, so paintEvent must then cover each exposed
  // pixel.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, PlainBackground());
}

bool CZRListCtrl::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::Polish: FollowBackground(); break;
    default: break;
  }
  return QAbstractItemView::viewportEvent(event);
}

void CZRListCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  if (viewport()->testAttribute(Qt::WA_OpaquePaintEvent)) {
    // Qt leaves the background to this paint: it is filled where no cell
    // lies, as Qt fills it (the cells cover the rest whole).
    const qint64 height = static_cast<qint64>(RowCount()) * rowHeight_;
    // With no rows or no columns this rectangle is empty and the whole exposed region gets the
    // background.
    const QRect cells(-horizontalOffset(), -verticalOffset(), GetColumnCount() ? ContentWidth() : 0,
                      ClampedInt(std::min<qint64>(height, static_cast<qint64>(INT_MAX) / 2)));
    const QBrush& brush = viewport()->palette().brush(viewport()->backgroundRole());
    for (const QRect& r : event->region() - cells) painter.fillRect(r, brush);
  }
  const int rows = RowCount();
  if (rows == 0 || GetColumnCount() == 0) return;
  const QRect area = event->rect();
  const int first = rowAt(std::max(0, area.top()));
  if (first < 0) return;  // below the last row
  int last = rowAt(area.bottom());
  // The exposed area reaches below the last row, where rowAt gives -1. With 3 rows of height 20
  // and an area down to y = 99, painting ends at row 2.
  if (last < 0) last = rows - 1;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State plain = option.state;
  const QItemSelectionModel* selection = selectionModel();
  const QModelIndex current = currentIndex();
  for (int r = first; r <= last; ++r) {
    for (int c = 0; c < GetColumnCount(); ++c) {
      const QModelIndex index = model()->index(r, c, rootIndex());
      option.rect = visualRect(index);
      if (!option.rect.intersects(area)) continue;
      // One option serves all cells, so the state starts afresh or a selected cell would mark the
      // ones after it.
      option.state = plain;
      if (selection && selection->isSelected(index)) option.state |= QStyle::State_Selected;
      if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
      itemDelegateForIndex(index)->paint(&painter, option, index);
    }
  }
}

void CZRListCtrl::UpdateScrollBars() {
  QSize view = viewport()->size();
  const qint64 height = static_cast<qint64>(RowCount()) * rowHeight_;
  // When everything fits without scroll bars, the bars shown now must not
  // keep themselves (each one's room making the other needed).
  const QSize whole = maximumViewportSize();
  // Content of 300 by 200 fits a whole area of 310 by 210, yet not the 295 by 195 left beside two
  // visible bars. Measuring against the whole area gives both a maximum of 0 and they go.
  if (whole.width() >= ContentWidth() && whole.height() >= height) view = whole;
  verticalScrollBar()->setSingleStep(std::max(1, rowHeight_ / 3));
  verticalScrollBar()->setPageStep(std::max(1, view.height()));
  // The maximum puts the last row's end at the bottom edge: 50 rows of height 20 in a view of 300
  // give 700.
  SetRange(*verticalScrollBar(), ClampedInt(std::max<qint64>(0, height - view.height())));
  horizontalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setPageStep(std::max(1, view.width()));
  SetRange(*horizontalScrollBar(), std::max(0, ContentWidth() - view.width()));
}

void CZRListCtrl::updateGeometries() {
  UpdateScrollBars();
  QAbstractItemView::updateGeometries();
}

void CZRListCtrl::scrollContentsBy(int dx, int dy) {
  // Pending repaints must shift along with the picture, so this comes before the viewport scrolls.
  // Scrolling moves the pixels, and only the uncovered strip needs painting.
  scrollDirtyRegion(dx, dy);
  viewport()->scroll(dx, dy);
}

void CZRListCtrl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&) {
  // Invalid corners do not say which cells changed, so everything visible is repainted.
  if (!topLeft.isValid() || !bottomRight.isValid()) {
    viewport()->update();
    return;
  }
  if (topLeft.parent() != rootIndex() || bottomRight.column() >= GetColumnCount()) return;
  viewport()->update(RowsRect(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column())
                         .intersected(viewport()->rect()));
}

void CZRListCtrl::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  if (parent == rootIndex()) RowsMoved(start);
}

void CZRListCtrl::RowsMoved(int start) {
  // The bars go first: a shorter list can pull the scroll position back, and y must be worked out
  // from the new offset.
  UpdateScrollBars();
  // The rows from start on moved: repaint them where they are on screen.
  const QRect view = viewport()->rect();
  const int y = ClampedInt(static_cast<qint64>(start) * rowHeight_ - verticalOffset());
  // With start 5, height 20 and offset 60 the repaint begins at y = 40. A start above the view
  // repaints all of it, one below the view nothing.
  if (y < view.height()) viewport()->update(view.adjusted(0, std::max(0, y), 0, 0));
}

// Repaints across the full viewport width. The signal goes out for a row scrolled out of sight
// too, and before the paint itself, which update() only schedules.
void CZRListCtrl::RedrawRow(int row) {
  if (!model_ || row < 0 || row >= model_->GetCount()) return;
  const QRect r = visualRect(model_->index(row, 0));
  viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
  emit rowRedrawn(row);
}

// Gives null without a CZRListModel, for a row or column out of range, and for a row without
// elements.
CZRDesignElement* CZRListCtrl::GetItemElement(int row, int column) {
  if (!model_ || row < 0 || row >= model_->GetCount() || column < 0 || column >= GetColumnCount()) return nullptr;
  const auto info = model_->RowElements(row);
  return info ? info->GetElement(column) : nullptr;
}

void CZRListCtrl::OnPictureLoaded(QByteArray id) {
  // The copy below reads exactly 16 bytes, so an id of any other length is dropped.
  if (!model_ || id.size() != 16) return;
  Guid g;
  std::memcpy(g.bytes.data(), id.constData(), 16);
  // RedrawRow ignores row numbers outside the list, so the result of RowOf needs no check here.
  RedrawRow(model_->RowOf(g));
}
