/*
 * Draws the nested elements of a list row and routes clicks down the same nesting. Each container
 * passes a rectangle, the background colour and the selected state to what it holds; an element
 * that fills its rectangle does so before its content is painted. OnClick takes the same path
 * without painting, and its bool travels back up, where a link uses it to decide whether to call
 * its sink. Text elements share one cache of elided, laid-out strings, so repainting a row mostly
 * reuses finished layouts.
 */
#include "resultlist/DesignElements.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QTextLayout>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/TextCodec.h"
#include "ui/QtColour.h"

QRect ToQRect(const ZRRect& r) { return QRect(r.l, r.t, r.Width(), r.Height()); }
// Adds the width to the left edge because QRect::right() is one less than the exclusive edge
// ZRRect uses: QRect(0, 0, 160, 20) must give r = 160, while right() is 159.
ZRRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

COLORREF HighlightColour() { return FromQColor(QGuiApplication::palette().color(QPalette::Highlight)); }
COLORREF HighlightTextColour() { return FromQColor(QGuiApplication::palette().color(QPalette::HighlightedText)); }

namespace {
void Fill(QPainter& p, const ZRRect& r, COLORREF c) { p.fillRect(ToQRect(r), ToQColor(c)); }

// A cell's text as drawn: elided to the cell's width and laid out. The list
// paints the same labels and many of the same values over and over (makes,
// fuels, colours, body styles), and each drawing would otherwise lay the
// text out twice, once to elide it and once to draw it. Both depend only on
// the font as the painter resolved it for its device, the device's
// resolution, the painter's layout direction, the width and the text. UI
// thread only, like all painting.
struct CellTextKey {
  QFont font;
  int dpiX = 0, dpiY = 0;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  int width = 0;
  std::string text;
  bool operator==(const CellTextKey&) const = default;
};
struct CellTextKeyHash {
  // Must cover no field that operator== ignores. The multiplication after each xor makes the order
  // count, so swapping width and dpiX normally changes the hash.
  std::size_t operator()(const CellTextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    for (const std::size_t part :
         {static_cast<std::size_t>(qHash(k.font)), static_cast<std::size_t>(k.width), static_cast<std::size_t>(k.dpiX),
          static_cast<std::size_t>(k.dpiY), static_cast<std::size_t>(k.direction)})
      h = (h ^ part) * 0x100000001B3ULL;
    return h;
  }
};
struct CellText {
  QString elided;
  // Laid out as QPainter::drawText lays out a single top-aligned line; null
  // for a text drawText would first change (line breaks, tabs, other control
  // characters), for an empty one and right to left, which are left to
  // drawText.
  std::unique_ptr<QTextLayout> layout;
};

std::unique_ptr<QTextLayout> SingleLineLayout(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
  // Right to left, drawText would also turn "left" into "right".
  if (text.isEmpty() || direction != Qt::LeftToRight) return nullptr;
  for (const QChar c : text)
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) return nullptr;
  auto layout = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  // Without the cache QTextLayout drops most of its layout data at endLayout, and the kept layout
  // would save little when drawn again.
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  layout->endLayout();
  return layout;
}

// The caller sets the painter's font first, because key, elision and layout all read p.font(). The
// returned reference survives later insertions and rehashing but not the clear below, so use it
// before asking for another text. Colour is not in the key: the layout holds none and is drawn
// with the painter's current pen.
const CellText& LaidOutCellText(const QPainter& p, const std::string& text, int width) {
  // Kept to a few screens' worth; a list of unique texts starts over. Never
  // destroyed: its fonts and layouts must not outlive the application object.
  constexpr std::size_t kRemembered = 2048;
  static auto& remembered = *new std::unordered_map<CellTextKey, CellText, CellTextKeyHash>;
  const QPaintDevice* device = p.device();
  CellTextKey key{p.font(), device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0,
                  p.layoutDirection(), width, text};
  if (const auto it = remembered.find(key); it != remembered.end()) return it->second;
  CellText cell;
  cell.elided = QFontMetrics(p.font()).elidedText(ToQString(text), Qt::ElideRight, width);
  cell.layout = SingleLineLayout(cell.elided, p.font(), p.layoutDirection());
  // Clearing comes before the insertion, so the new entry survives and the map never holds more
  // than kRemembered entries.
  if (remembered.size() >= kRemembered) remembered.clear();
  return remembered.emplace(std::move(key), std::move(cell)).first->second;
}
}  // namespace

CZRDesignElement* CZRDesignElement::FindElement(const std::string& name) {
  if (name_ == name) return this;
  return inner_ ? inner_->FindElement(name) : nullptr;
}

// ---- Background ----
CZRBackground::CZRBackground(ZRElementPtr inner, COLORREF colour) : colour_(colour) { inner_ = std::move(inner); }

// Ignores the colour from the parent and starts a new one for everything below. With an inner
// element it paints nothing itself and relies on the elements below to fill with the colour they
// receive.
void CZRBackground::Draw(QPainter& p, ZRRect rect, COLORREF, bool selected) {
  const COLORREF c = selected ? HighlightColour() : colour_;
  if (inner_)
    inner_->Draw(p, rect, c, selected);
  else
    Fill(p, rect, colour_);
}

bool CZRBackground::OnClick(QPoint point, ZRRect rect, int param) {
  return inner_ ? inner_->OnClick(point, rect, param) : false;
}

// ---- Border ----
CZRBorder::CZRBorder(ZRElementPtr inner, ZRPen pen, int padding)
    : CZRBorder(std::move(inner), pen, pen, pen, pen, padding, padding, padding, padding) {}
CZRBorder::CZRBorder(ZRElementPtr inner, ZRPen top, ZRPen bottom, ZRPen left, ZRPen right, int padding)
    : CZRBorder(std::move(inner), top, bottom, left, right, padding, padding, padding, padding) {}
CZRBorder::CZRBorder(ZRElementPtr inner, ZRPen pen, int padTop, int padBottom, int padLeft, int padRight)
    : CZRBorder(std::move(inner), pen, pen, pen, pen, padTop, padBottom, padLeft, padRight) {}
// The other constructors all end here. The selection pens keep their default width 0, so a
// selected border draws no lines until SetSelectionPens is called.
CZRBorder::CZRBorder(ZRElementPtr inner, ZRPen top, ZRPen bottom, ZRPen left, ZRPen right, int padTop,
                     int padBottom, int padLeft, int padRight)
    : top_(top), bottom_(bottom), left_(left), right_(right), padding_{padTop, padBottom, padLeft, padRight} {
  inner_ = std::move(inner);
}

void CZRBorder::SetSelectionPens(ZRPen top, ZRPen bottom, ZRPen left, ZRPen right) {
  selTop_ = top;
  selBottom_ = bottom;
  selLeft_ = left;
  selRight_ = right;
}

ZRRect CZRBorder::InnerRect(const ZRRect& rect, bool selected) const {
  if (selected) {
    // Selection pens take their room as counted below; none are set in this program.
    ZRRect r = BorderInnerRect(rect, padding_, {}, true);
    // The sides take different amounts, and the top pen takes none. With rect (0, 0, 160, 20),
    // padding 2 and selection pens of width 2, BorderInnerRect gives (2, 2, 156, 18) and these
    // lines make it (5, 2, 155, 17).
    r.l += selLeft_.width ? selLeft_.width + 1 : 0;
    r.r -= selRight_.width ? selRight_.width - 1 : 0;
    r.b -= selBottom_.width ? 1 : 0;
    return r;
  }
  return BorderInnerRect(rect, padding_, {top_.width, bottom_.width, left_.width, right_.width}, false);
}

// The fill comes first because it covers the whole rectangle and would wipe out the lines; the
// inner element comes last and paints over any line it overlaps.
void CZRBorder::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) {
  Fill(p, rect, colour);
  const ZRPen& t = selected ? selTop_ : top_;
  const ZRPen& b = selected ? selBottom_ : bottom_;
  const ZRPen& l = selected ? selLeft_ : left_;
  const ZRPen& r = selected ? selRight_ : right_;
  auto line = [&p](const ZRPen& pen, int x1, int y1, int x2, int y2) {
    // Needed because Qt draws a pen of width 0 as a one-pixel line, not as nothing.
    if (pen.width <= 0) return;
    p.save();
    p.setPen(QPen(ToQColor(pen.colour), pen.width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(x1, y1, x2, y2);
    p.restore();
  };
  // Lines are centred on their coordinate; a wide bottom line stays inside the row.
  line(t, rect.l - 1, rect.t, rect.r - 2, rect.t);
  line(l, rect.l - 1, rect.t, rect.l - 1, rect.b);
  // With rect.b = 20, unselected pens of width 1 and 2 give y = 19 and width 3 gives 18. Selected,
  // it is 19 whatever the width.
  const int by = selected ? rect.b - 1 : rect.b - (b.width + 1) / 2;
  line(b, rect.l - 2, by, rect.r, by);
  line(r, rect.r - r.width, rect.t, rect.r - r.width, rect.b);
  if (inner_) inner_->Draw(p, InnerRect(rect, selected), colour, selected);
}

bool CZRBorder::OnClick(QPoint point, ZRRect rect, int param) {
  return inner_ ? inner_->OnClick(point, InnerRect(rect, false), param) : false;
}

// ---- Check box ----
CZRCheckbox::CZRCheckbox(bool checked, bool enabled) : checked_(checked), enabled_(enabled) { clickable_ = true; }

// Draw and OnClick both use this square, so only the box itself reacts. A cell (0, 0, 160, 20)
// gives (74, 4, 86, 16); in a cell smaller than 12 pixels the square sticks out.
ZRRect CZRCheckbox::Square(const ZRRect& r) const {
  const int x = r.l + (r.Width() - 12) / 2, y = r.t + (r.Height() - 12) / 2;
  return {x, y, x + 12, y + 12};
}

void CZRCheckbox::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool) {
  Fill(p, rect, colour);
  const ZRRect s = Square(rect);
  p.save();
  p.setPen(QColor(20, 80, 160));
  p.setBrush(Qt::white);
  // The one-pixel outline adds a pixel to each dimension, so 11 covers the 12 of Square. The mark
  // likewise covers 6, leaving 3 free on each side.
  p.drawRect(s.l, s.t, 11, 11);
  if (checked_) {
    p.setPen(QColor(120, 160, 120));
    p.setBrush(QColor(0, 160, 0));
    p.drawRect(s.l + 3, s.t + 3, 5, 5);
  }
  p.restore();
}

// True means the state was toggled. The box reports to nobody itself; a link around it sees the
// answer and calls its sink.
bool CZRCheckbox::OnClick(QPoint point, ZRRect rect, int) {
  if (!enabled_ || !Square(rect).Contains(point.x(), point.y())) return false;
  checked_ = !checked_;
  return true;
}

// ---- Link ----
CZRClickableElement::CZRClickableElement(ZRElementPtr inner, int code, ZRActionSink sink)
    : link_(std::move(inner)), code_(code), sink_(std::move(sink)) {
  clickable_ = true;
}

void CZRClickableElement::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) {
  if (link_) link_->Draw(p, rect, colour, selected);
}

// The inner element goes first, so a check box has already toggled when the sink runs. An inner
// element that is not clickable, such as text, fires the sink on any click, yet the return value
// is still its false: false does not mean that nothing was sent. Only the direct inner element's
// flag counts, and a border around a check box does not carry it.
bool CZRClickableElement::OnClick(QPoint point, ZRRect rect, int param) {
  if (!link_) return false;
  const bool answer = link_->OnClick(point, rect, param);
  if ((!link_->IsClickable() || answer) && sink_) sink_(code_, param);
  return answer;
}

// The wrapped element is held in link_, not inner_, so Inner() is null for a link as well.
CZRDesignElement* CZRClickableElement::FindElement(const std::string& name) {
  return name_ == name ? this : nullptr;
}

// ---- Grid ----
CZRGridCell::CZRGridCell(ZRElementPtr content, int row, int column, int rowSpan, int columnSpan)
    : place_{row, column, rowSpan, columnSpan} {
  inner_ = std::move(content);
}

void CZRGridCell::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) {
  if (inner_) inner_->Draw(p, rect, colour, selected);
}

bool CZRGridCell::OnClick(QPoint point, ZRRect rect, int param) {
  return inner_ ? inner_->OnClick(point, rect, param) : false;
}

void CZRGrid::AddCell(ZRElementPtr content, int row, int column, int rowSpan, int columnSpan) {
  AddCell(std::make_shared<CZRGridCell>(std::move(content), row, column, rowSpan, columnSpan));
}

std::optional<ZRRect> CZRGrid::CellRect(std::size_t i, const ZRRect& rect) const {
  if (i >= cells_.size()) return std::nullopt;
  return GridCellRect(columns_, rows_, cells_[i]->Place(), rect);
}

// The fill covers areas that belong to no cell. Cells are drawn in the order they were added, and
// one placed outside the rows or columns is skipped. Cell pointers must not be null, as they are
// used untested.
void CZRGrid::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) {
  Fill(p, rect, colour);
  for (const auto& cell : cells_)
    if (const auto r = GridCellRect(columns_, rows_, cell->Place(), rect)) cell->Draw(p, *r, colour, selected);
}

bool CZRGrid::OnClick(QPoint point, ZRRect rect, int param) {
  for (const auto& cell : cells_) {
    const auto r = GridCellRect(columns_, rows_, cell->Place(), rect);
    // The first cell containing the point gives the final answer, even when it is false; later
    // cells are not asked.
    if (r && r->Contains(point.x(), point.y())) return cell->OnClick(point, *r, param);
  }
  return false;
}

// Searches depth first in the order cells were added, so the first of several equal names wins.
CZRDesignElement* CZRGrid::FindElement(const std::string& name) {
  if (name_ == name) return this;
  for (const auto& cell : cells_) {
    if (cell->Name() == name) return cell.get();
    if (CZRDesignElement* e = cell->FindElement(name)) return e;
  }
  return nullptr;
}

// ---- Picture ----
CZRPicture::CZRPicture(const QPixmap* bitmap) : bitmap_(bitmap) {}

void CZRPicture::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool) {
  Fill(p, rect, colour);
  if (!bitmap_ || bitmap_->isNull()) return;
  const ZRRect r = FitPicture(bitmap_->width(), bitmap_->height(), rect);
  p.save();
  // FitPicture may have shrunk the target, and plain scaling would look jagged.
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(ToQRect(r), *bitmap_);
  p.restore();
}

// ---- Text ----
CZRText::CZRText(std::string text, COLORREF colour, unsigned format, const QFont* font, bool keepColour)
    : text_(std::move(text)), colour_(colour), format_(format), font_(font), keepColour_(keepColour) {}

void CZRText::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) {
  Fill(p, rect, colour);
  if (text_.empty()) return;  // nothing to draw
  p.save();
  if (font_) p.setFont(*font_);
  p.setPen(ToQColor(selected && !keepColour_ ? HighlightTextColour() : colour_));
  // The whole rectangle moves 4 right and 2 down; it does not shrink.
  const QRect r(rect.l + 4, rect.t + 2, rect.Width(), rect.Height());
  const CellText& text = LaidOutCellText(p, text_, r.width());
  // This replaces the painter's own clip until restore, which also brings back the font and pen
  // for the next element.
  p.setClipRect(r);
  if (text.layout) {
    // Where drawText puts the line of a top-aligned single line.
    const QTextLine line = text.layout->lineAt(0);
    // Centring happens here because the cached layout is always left-aligned: an advance of 60 in
    // a width of 100 starts 20 in.
    const qreal x = format_ & ZRTextCenter ? (r.width() - line.horizontalAdvance()) / 2 : 0;
    line.draw(&p, QPointF(r.x() + x, r.y()));
  } else {
    p.drawText(r, (format_ & ZRTextCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
               text.elided);
  }
  p.restore();
}

// ---- Row descriptions ----
CZRDesignElement* CZRRowInfo::GetElement(int index) const {
  return index >= 0 && index < static_cast<int>(elements_.size()) ? elements_[index].get() : nullptr;
}

// Inserts rather than replaces: elements from index on move up by one. An index past the end first
// pads with nulls, so inserting at 2 into an empty row leaves two null slots and a size of 3.
// Negative indexes are ignored.
void CZRRowInfo::InsertElement(int index, ZRElementPtr element) {
  if (index < 0) return;
  if (index > static_cast<int>(elements_.size())) elements_.resize(index);
  elements_.insert(elements_.begin() + index, std::move(element));
}

CZRDesignElement* CZRTemplateRowInfo::GetElement(int index) const {
  return index == 0 ? CZRRowInfo::GetElement(0) : nullptr;
}

// Other indexes are dropped silently. A second insertion at 0 pushes the earlier element to slot
// 1, where GetElement no longer reaches it though the row still owns it.
void CZRTemplateRowInfo::InsertElement(int index, ZRElementPtr element) {
  if (index == 0) CZRRowInfo::InsertElement(0, std::move(element));
}
