// Clicks and look-ups through element trees, and the pixels of text cells.
#include "resultlist/DesignElements.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

#include <vector>

namespace {

// Colour 0 and a null font: the helper suits tests that care about clicks and names, not about how
// the text is drawn.
std::shared_ptr<CZRText> Text(const std::string& t) {
  return std::make_shared<CZRText>(t, 0, ZRTextLeft, nullptr, false);
}

// The last argument of OnClick comes back as the second value of the callback, next to the code
// given to the constructor: a click with 5 on a link with code 1 sends {1, 5}.
TEST(DesignElements, LinkAroundATextSendsItsActionAndAnswersFalse) {
  std::vector<std::pair<int, int>> sent;
  auto link = std::make_shared<CZRClickableElement>(Text("Ort"), 1, [&](int c, int p) { sent.push_back({c, p}); });
  // The false result does not mean that nothing happened. A link around a text sends its action
  // and still answers false, so callers cannot tell from the result whether an action went out.
  EXPECT_FALSE(link->OnClick({5, 5}, {0, 0, 100, 20}, 5));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(1, 5));
}

TEST(DesignElements, LinkAroundACheckboxSendsOnlyWhenTheBoxTookTheClick) {
  int sent = 0;
  auto link = std::make_shared<CZRClickableElement>(std::make_shared<CZRCheckbox>(false, true), 7,
                                                    [&](int, int) { ++sent; });
  // The cell is 40 x 40 and the box sits in its middle, so (1, 1) misses it and (20, 20) hits it.
  // Unlike a text, a checkbox decides whether the link sends, and its true answer is passed on.
  EXPECT_FALSE(link->OnClick({1, 1}, {0, 0, 40, 40}, 0));  // outside the centred square
  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(link->OnClick({20, 20}, {0, 0, 40, 40}, 0));
  EXPECT_EQ(sent, 1);
}

// Both links lie at row 0, column 0 and so have the same rectangle. Only the order of adding
// decides: code 1 is sent, and the click is not handed on to code 2 as well.
TEST(DesignElements, TwoCellsAtOnePlaceTheClickGoesToTheEarlier) {
  std::vector<int> codes;
  auto grid = std::make_shared<CZRGrid>();
  grid->AddColumn(50), grid->AddRow(20);
  grid->AddCell(std::make_shared<CZRClickableElement>(Text("a"), 1, [&](int c, int) { codes.push_back(c); }), 0, 0);
  grid->AddCell(std::make_shared<CZRClickableElement>(Text("b"), 2, [&](int c, int) { codes.push_back(c); }), 0, 0);
  grid->OnClick({10, 10}, {0, 0, 50, 20}, 0);
  EXPECT_EQ(codes, std::vector<int>{1});
  EXPECT_EQ(grid->CellRect(0, {0, 0, 50, 20}), grid->CellRect(1, {0, 0, 50, 20}));
  // Outside every cell: nobody.
  EXPECT_FALSE(grid->OnClick({10, 25}, {0, 0, 50, 20}, 0));
  // y = 25 lies below the single 20 pixel row, so the count is still the one from the first click.
  EXPECT_EQ(codes.size(), 1u);
}

TEST(DesignElements, FindElementLooksThroughTheTreeButNotIntoLinks) {
  auto grid = std::make_shared<CZRGrid>();
  grid->AddColumn(50), grid->AddRow(20), grid->AddRow(20);
  auto price = Text("12.990 €");
  price->SetName("price");
  grid->AddCell(price, 0, 0);
  auto hidden = Text("Ort");
  hidden->SetName("location");
  grid->AddCell(std::make_shared<CZRClickableElement>(hidden, 1, nullptr), 1, 0);
  // The search has to pass the background, the border and the grid to reach "price". "location"
  // sits in the same grid but inside a link, where the search stops, and names are compared with
  // their case.
  auto top = std::make_shared<CZRBackground>(std::make_shared<CZRBorder>(grid, ZRPen{}, 2), 0xFFFFFF);
  EXPECT_EQ(top->FindElement("price"), price.get());
  EXPECT_EQ(top->FindElement("location"), nullptr);
  EXPECT_EQ(top->FindElement("Price"), nullptr);
}

TEST(DesignElements, RowInfoGrowsAndTemplateServesOneElement) {
  CZRRowInfo row;
  auto a = Text("a"), b = Text("b");
  // Inserting past the end of an empty row fills the gap: index 2 holds the element, and the
  // places before it answer null.
  row.InsertElement(2, a);
  EXPECT_EQ(row.GetElement(0), nullptr);
  EXPECT_EQ(row.GetElement(2), a.get());
  // Inserting moves later elements up instead of replacing them, so a goes from index 2 to 3. Code
  // that keeps column numbers must allow for that.
  row.InsertElement(0, b);
  EXPECT_EQ(row.GetElement(3), a.get());
  EXPECT_EQ(row.GetElement(9), nullptr);
  // The template row keeps an element only for index 0. What is inserted at 1 shows up at neither
  // index.
  CZRTemplateRowInfo t;
  t.InsertElement(1, a);
  EXPECT_EQ(t.GetElement(0), nullptr);
  t.InsertElement(0, b);
  EXPECT_EQ(t.GetElement(0), b.get());
  EXPECT_EQ(t.GetElement(1), nullptr);
}

}  // namespace

namespace {

// How a text cell is drawn: font, resolution, pixel ratio, direction, width.
struct Drawing {
  const char* name;
  QFont font;
  int dpm = 3780;  // dots per metre: 3780 is 96 dpi
  qreal ratio = 1;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  int width = 120;
};

QImage Canvas(const Drawing& d) {
  // The margin of 8 by 4 leaves room around a cell of d.width x 20. The size is in device pixels:
  // width 120 at ratio 2 gives 256 x 48, while painting still uses logical coordinates.
  QImage image(QSize(d.width + 8, 24) * d.ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(d.ratio);
  // The resolution must be set before a painter opens the image, because fonts sized in points
  // take their pixel size from it.
  image.setDotsPerMeterX(d.dpm);
  image.setDotsPerMeterY(d.dpm);
  image.fill(Qt::white);
  return image;
}

// A text cell drawn the plain way: elided for the painter's font, then drawn.
QImage PlainTextCell(const std::string& text, bool centred, const Drawing& d) {
  QImage image = Canvas(d);
  QPainter p(&image);
  p.setLayoutDirection(d.direction);
  p.setFont(d.font);
  p.setPen(Qt::black);
  const QRect r(4, 2, d.width, 20);
  // The metrics come from p.font(), not d.font: the painter's copy is tied to the image's
  // resolution, so the text is measured as it will be drawn.
  const QString elided = QFontMetrics(p.font()).elidedText(ToQString(text), Qt::ElideRight, d.width);
  p.setClipRect(r);
  p.drawText(r, (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine, elided);
  return image;
}

// The cell starts at (0, 0) while the plain version puts its text at (4, 2). The images match only
// if the element itself moves its text by that much.
QImage ElementTextCell(CZRText& element, const Drawing& d) {
  QImage image = Canvas(d);
  QPainter p(&image);
  p.setLayoutDirection(d.direction);
  p.setFont(d.font);
  element.Draw(p, {0, 0, d.width, 20}, 0xFFFFFF, false);
  return image;
}

}  // namespace

// A text element without a font of its own takes the painter's, so the same
// element is laid out and elided anew for each font, resolution, direction
// and width it is drawn with, again and again: its pixels are those of
// eliding and drawing it directly every time.
TEST(DesignElements, TextCellsLookAsIfElidedAndDrawnEachTime) {
  QFont points(QStringLiteral("DejaVu Sans"));
  points.setPointSize(9);
  QFont small = points;
  small.setPointSize(5);
  QFont pixels(QStringLiteral("DejaVu Sans"));
  pixels.setPixelSize(12);
  QFont bold = pixels;
  bold.setWeight(QFont::ExtraBold);
  QFont link = bold;
  link.setUnderline(true);
  // The first three entries use one font at 96, 192 and again 96 dpi, so a layout remembered by
  // font alone would show up as wrong pixels.
  const Drawing kDrawings[] = {
      {"points at 96 dpi", points},
      {"the same at 192 dpi", points, 7560},
      {"the same again at 96 dpi", points},
      {"a smaller font", small},
      {"a wider cell", points, 3780, 1, Qt::LeftToRight, 400},
      {"a narrow cell", points, 3780, 1, Qt::LeftToRight, 9},
      {"pixels", pixels},
      {"pixels at 192 dpi", pixels, 7560},
      {"pixel ratio 2", pixels, 3780, 2},
      {"right to left", pixels, 3780, 1, Qt::RightToLeft},
      {"bold", bold},
      {"underlined", link},
      {"underlined, wide", link, 3780, 1, Qt::LeftToRight, 400},
  };
  // Besides ordinary titles there are single bytes above 0x7F, outer blanks, a line break and a
  // tab, which must come out as in a single-line draw.
  const char* const kTexts[] = {
      "Mercedes-Benz E 220 CDI Avantgarde", "110 kW", "D-80331 M\xFCnchen", "  Leerzeichen  ", "12.345 \x80",
      "Zeile\neins", "Tab\tulator", "\x81\x9D", "x",
  };
  for (const Drawing& d : kDrawings) {
    for (const char* text : kTexts) {
      for (const bool centred : {false, true}) {
        SCOPED_TRACE(std::string(d.name) + ", \"" + text + (centred ? "\", centred" : "\""));
        CZRText element(text, 0, centred ? ZRTextCenter : ZRTextLeft, nullptr, false);
        EXPECT_EQ(ElementTextCell(element, d), PlainTextCell(text, centred, d));
      }
    }
  }
  // An empty text leaves the filled cell alone.
  CZRText empty("", 0, ZRTextLeft, nullptr, false);
  // With no text, the white fill of the element equals the white canvas.
  EXPECT_EQ(ElementTextCell(empty, kDrawings[0]), PlainTextCell("", false, kDrawings[0]));
}
