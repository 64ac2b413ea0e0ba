// The Tab order read off a window's layout: small forms with the order a
// reader of the form expects, top to bottom and left to right within each
// column group.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/TabOrder.h"

namespace {

// A control's place in window coordinates. The name becomes the object name by which the result is
// read back; "-" stands for a rule line instead of a field.
struct Control {
  const char* name;
  int x, y, width, height;
};

// Builds the controls as children of a window in the order listed, lays them out by fixed geometry
// without showing them, and returns the names in the order TabOrderByLayout gives. The window owns
// the children and deletes them on return, so only copied names leave here.
std::vector<std::string> OrderOf(const std::vector<Control>& controls) {
  QWidget window;
  window.resize(600, 400);
  for (const Control& c : controls) {
    // Comparing through std::string compares the characters; == on two const char* would compare
    // addresses.
    if (c.name == std::string("-")) {  // a rule line
      // The line gets no object name, so if it were listed it would turn up as an empty string and
      // fail the comparison.
      auto* line = new QFrame(&window);
      line->setFrameShape(QFrame::HLine);
      line->setGeometry(c.x, c.y, c.width, c.height);
      continue;
    }
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(QString::fromLatin1(c.name));
    edit->setGeometry(c.x, c.y, c.width, c.height);
  }
  std::vector<std::string> names;
  for (QWidget* w : TabOrderByLayout(&window)) names.push_back(w->objectName().toStdString());
  return names;
}

TEST(TabOrder, FollowsTheColumnGroupsOfTheLayout) {
  struct Case {
    const char* what;
    std::vector<Control> controls;  // in an order other than the expected one
    std::vector<std::string> expected;
  };
  // Small shifts decide the expected order. In the first case C (y 25) starts between A (10) and B
  // (40), so sorting by y alone would give A, C, B, D; with C at 10 and D at 40, as in the second,
  // the rows line up and are read across. The grid's rows, 0 to 20 and 17 to 37, overlap by 3 and
  // still count as two. W, from x 10 to 260, reaches under C at 200 and so ends both columns.
  const Case cases[] = {
      {"two columns whose rows do not line up: the left one down, then the right one",
       {{"D", 200, 55, 100, 20}, {"C", 200, 25, 100, 20}, {"B", 10, 40, 100, 20}, {"A", 10, 10, 100, 20}},
       {"A", "B", "C", "D"}},
      {"pairs standing in common rows: row by row",
       {{"D", 200, 40, 100, 20}, {"C", 200, 10, 100, 20}, {"B", 10, 40, 100, 20}, {"A", 10, 10, 100, 20}},
       {"A", "C", "B", "D"}},
      {"a grid of check boxes whose rows overlap a little: row by row",
       {{"B2", 150, 17, 120, 20}, {"A2", 10, 17, 120, 20}, {"B1", 150, 0, 120, 20}, {"A1", 10, 0, 120, 20}},
       {"A1", "B1", "A2", "B2"}},
      {"a pair in a row of a column: left to right, then the next row",
       {{"Q", 10, 70, 300, 20}, {"P2", 170, 40, 140, 20}, {"P1", 10, 40, 140, 20}, {"N", 10, 10, 300, 20}},
       {"N", "P1", "P2", "Q"}},
      {"two small boxes beside a field share its row of the left column",
       {{"R", 400, 0, 100, 100}, {"H", 120, 22, 80, 10}, {"G", 120, 12, 80, 10}, {"F", 10, 10, 100, 24},
        {"E", 10, 40, 100, 20}, {"N", 10, 0, 190, 8}},
       {"N", "F", "G", "H", "E", "R"}},
      {"a rule line parts the form: above it the two columns, below it the buttons",
       {{"Cancel", 200, 120, 60, 20}, {"OK", 10, 120, 60, 20}, {"D", 200, 55, 100, 20}, {"B", 10, 40, 100, 20},
        {"C", 200, 25, 100, 20}, {"A", 10, 10, 100, 20}, {"-", 0, 100, 600, 2}},
       {"A", "B", "C", "D", "OK", "Cancel"}},
      {"a row across both columns ends them; its buttons left to right",
       {{"Cancel", 370, 80, 60, 20}, {"OK", 300, 80, 60, 20}, {"W", 10, 50, 250, 20}, {"C", 200, 10, 100, 20},
        {"A", 10, 10, 100, 20}},
       {"A", "C", "W", "OK", "Cancel"}},
      {"buttons under the right column close it",
       {{"Cancel", 270, 85, 30, 20}, {"OK", 200, 85, 60, 20}, {"D", 200, 55, 100, 20}, {"B", 10, 40, 100, 20},
        {"C", 200, 25, 100, 20}, {"A", 10, 10, 100, 20}},
       {"A", "B", "C", "D", "OK", "Cancel"}},
  };
  // EXPECT rather than ASSERT, so a failing case does not hide the ones after it.
  for (const Case& c : cases) EXPECT_EQ(OrderOf(c.controls), c.expected) << c.what;
}

// The label and the click-only field have no object name, so either one would show up in the
// result as an empty string.
TEST(TabOrder, ListsOnlyTheControlsTabStopsAt) {
  QWidget window;
  window.resize(400, 200);
  auto* label = new QLabel(QStringLiteral("Marke"), &window);
  label->setGeometry(10, 10, 100, 20);
  auto* combo = new QComboBox(&window);
  combo->setEditable(true);  // its edit line is a part of it
  combo->setObjectName(QStringLiteral("combo"));
  combo->setGeometry(10, 30, 100, 20);
  auto* edit = new QLineEdit(&window);
  edit->setObjectName(QStringLiteral("edit"));
  edit->setGeometry(10, 60, 100, 20);
  auto* passive = new QLineEdit(&window);
  // ClickFocus lacks the Qt::TabFocus bit: the field takes the focus from the mouse but Tab passes
  // it by.
  passive->setFocusPolicy(Qt::ClickFocus);
  passive->setGeometry(10, 90, 100, 20);
  std::vector<std::string> names;
  for (QWidget* w : TabOrderByLayout(&window)) names.push_back(w->objectName().toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"combo", "edit"}));
}

}  // namespace
