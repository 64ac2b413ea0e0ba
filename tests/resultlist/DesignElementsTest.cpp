// Clicks and look-ups through element trees.
#include "resultlist/DesignElements.h"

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
