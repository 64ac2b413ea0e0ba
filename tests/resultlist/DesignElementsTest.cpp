// Clicks and look-ups through element trees, and the pixels of text cells.
#include "resultlist/DesignElements.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::shared_ptr<CZRText> Text(const std::string& t) {
  return std::make_shared<CZRText>(t, 0, ZRTextLeft, nullptr, false);
}

TEST(DesignElements, LinkAroundATextSendsItsActionAndAnswersFalse) {
  std::vector<std::pair<int, int>> sent;
  auto link = std::make_shared<CZRClickableElement>(Text("Ort"), 1, [&](int c, int p) { sent.push_back({c, p}); });
  EXPECT_FALSE(link->OnClick({5, 5}, {0, 0, 100, 20}, 5));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::make_pair(1, 5));
}

TEST(DesignElements, LinkAroundACheckboxSendsOnlyWhenTheBoxTookTheClick) {
  int sent = 0;
  auto link = std::make_shared<CZRClickableElement>(std::make_shared<CZRCheckbox>(false, true), 7,
                                                    [&](int, int) { ++sent; });
  EXPECT_FALSE(link->OnClick({1, 1}, {0, 0, 40, 40}, 0));  // outside the centred square
  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(link->OnClick({20, 20}, {0, 0, 40, 40}, 0));
  EXPECT_EQ(sent, 1);
}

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
  auto top = std::make_shared<CZRBackground>(std::make_shared<CZRBorder>(grid, ZRPen{}, 2), 0xFFFFFF);
  EXPECT_EQ(top->FindElement("price"), price.get());
  EXPECT_EQ(top->FindElement("location"), nullptr);
  EXPECT_EQ(top->FindElement("Price"), nullptr);
}

TEST(DesignElements, RowInfoGrowsAndTemplateServesOneElement) {
  CZRRowInfo row;
  auto a = Text("a"), b = Text("b");
  row.InsertElement(2, a);
  EXPECT_EQ(row.GetElement(0), nullptr);
  EXPECT_EQ(row.GetElement(2), a.get());
  row.InsertElement(0, b);
  EXPECT_EQ(row.GetElement(3), a.get());
  EXPECT_EQ(row.GetElement(9), nullptr);
  CZRTemplateRowInfo t;
  t.InsertElement(1, a);
  EXPECT_EQ(t.GetElement(0), nullptr);
  t.InsertElement(0, b);
  EXPECT_EQ(t.GetElement(0), b.get());
  EXPECT_EQ(t.GetElement(1), nullptr);
}

}  // namespace

namespace {

// A text cell drawn the plain way: elided for the painter's font, then drawn.
QImage PlainTextCell(const std::string& text, const QFont& font, int dpm, int width) {
  QImage image(width + 8, 24, QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  const QRect r(4, 2, width, 20);
  const QString elided = QFontMetrics(p.font()).elidedText(QString::fromLatin1(text.c_str()), Qt::ElideRight, width);
  p.setClipRect(r);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elided);
  return image;
}

QImage ElementTextCell(CZRText& element, const QFont& font, int dpm, int width) {
  QImage image(width + 8, 24, QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  element.Draw(p, {0, 0, width, 20}, 0xFFFFFF, false);
  return image;
}

}  // namespace

// A text element without a font of its own takes the painter's, so the same
// element is elided anew for each font, resolution and width it is drawn
// with: the pixels are those of eliding and drawing it directly every time.
TEST(DesignElements, TextIsElidedForTheFontResolutionAndWidthOfEachDrawing) {
  CZRText element("Mercedes-Benz E 220 CDI Avantgarde", 0, ZRTextLeft, nullptr, false);
  QFont points(QStringLiteral("DejaVu Sans"));
  points.setPointSize(9);
  QFont small = points;
  small.setPointSize(5);
  QFont pixels(QStringLiteral("DejaVu Sans"));
  pixels.setPixelSize(12);
  const struct {
    const char* name;
    QFont font;
    int dpm;  // dots per metre: 3780 is 96 dpi
    int width;
  } kDrawings[] = {
      {"points at 96 dpi", points, 3780, 120},
      {"the same at 192 dpi", points, 7560, 120},
      {"the same again at 96 dpi", points, 3780, 120},
      {"a smaller font", small, 3780, 120},
      {"a wider cell", points, 3780, 400},
      {"pixels", pixels, 3780, 120},
      {"pixels at 192 dpi", pixels, 7560, 120},
  };
  for (const auto& d : kDrawings) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(ElementTextCell(element, d.font, d.dpm, d.width),
              PlainTextCell(element.Text(), d.font, d.dpm, d.width));
  }
  // An empty text leaves the filled cell alone.
  CZRText empty("", 0, ZRTextLeft, nullptr, false);
  EXPECT_EQ(ElementTextCell(empty, points, 3780, 120), PlainTextCell("", points, 3780, 120));
}
