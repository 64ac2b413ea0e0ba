// The list control of the vehicle list windows, offscreen: rows with their
// records and colour roles, the header click with one switch, the keys and
// the empty-list hint.
#include "dialogs/actions/VehicleListCtrl.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace vl = vehicle_list;

namespace {

// Builds the two cells that match the fixture's columns, each with text, text colour and
// background. The second cell is fixed, so a test can tell a change in one cell from a change in
// the whole row. A COLORREF keeps red in the low byte, so 0x0000FF is red.
vl::RowLook Row(const std::string& name, COLORREF colour = 0x000000) {
  return {{name, colour, 0xFFFFFF}, {"x", 0x0000FF, 0xEEEEEE}};
}

class VehicleListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.SetColumns({{"Name", false}, {"Preis", true}});
    // The callback notes the column and the switch state it was given, then returns the new row
    // order as indices. For three rows that is 2, 1, 0.
    list.SetSorting(&sortSwitch, [this](int column, bool on) {
      clicks.push_back(std::to_string(column) + (on ? " on" : " off"));
      // Reversed on every click.
      std::vector<std::size_t> order;
      // The counter is a signed int because it has to reach -1 to end the loop; an empty list
      // starts there and gives an empty order.
      for (int r = list.RowCount() - 1; r >= 0; --r) order.push_back(static_cast<std::size_t>(r));
      return order;
    });
  }
  // Reads the names from top to bottom and checks on the way that each row's record still equals
  // its first cell, so every test that compares names also checks the pairing.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int r = 0; r < list.RowCount(); ++r) {
      EXPECT_EQ(*list.Record<std::string>(r), list.CellText(r, 0)) << r;  // records move with their rows
      out.push_back(list.CellText(r, 0));
    }
    return out;
  }
  void AddThree() {
    for (const char* n : {"A", "B", "C"}) list.AddRow(std::make_shared<std::string>(n), Row(n), false);
  }

  VehicleListCtrl list{nullptr};
  vl::SortSwitch sortSwitch;
  std::vector<std::string> clicks;
};

TEST_F(VehicleListCtrlTest, RowsKeepTheirRecordsAndColours) {
  list.AddRow(std::make_shared<std::string>("B"), Row("B"), false);
  // The last argument puts the new row at the top, which is why "A" stands before "B" although it
  // was added second.
  list.AddRow(std::make_shared<std::string>("A"), Row("A", 0x00B400), true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(list.CellColour(0, 0), 0x00B400u);
  EXPECT_EQ(list.CellColour(0, 1), 0x0000FFu);
  EXPECT_EQ(list.CellBackground(0, 1), 0xEEEEEEu);
  EXPECT_EQ(FromQString(list.headerItem()->text(1)), "Preis");
  EXPECT_EQ(list.topLevelItem(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
  // Recolouring keeps what the window holds on to.
  list.ColourRow(0, 0xFF0000, [](COLORREF c) { return c == 0x00B400; });
  // The predicate picks the colours to keep, cell by cell: 0x00B400 in the first cell matches and
  // stays, 0x0000FF in the second does not and becomes 0xFF0000.
  EXPECT_EQ(list.CellColour(0, 0), 0x00B400u);
  EXPECT_EQ(list.CellColour(0, 1), 0xFF0000u);
  // Removing a row hands back its record without its type, so the caller has to cast to the type
  // it put in. An index past the end gives null for both removal and lookup.
  EXPECT_EQ(*std::static_pointer_cast<std::string>(list.RemoveRow(0)), "A");
  EXPECT_EQ(list.RemoveRow(5), nullptr);
  EXPECT_EQ(list.Record<std::string>(1), nullptr);
  EXPECT_EQ(Names(), std::vector<std::string>{"B"});
}

TEST_F(VehicleListCtrlTest, EveryHeaderClickFlipsTheSwitchAndOrdersTheRows) {
  // Emitting the header's signal takes the same path as a user's click. With no rows the sorting
  // callback is not called, so nothing is noted.
  list.header()->sectionClicked(1);  // no rows: the switch flips all the same
  EXPECT_TRUE(sortSwitch.On());
  EXPECT_TRUE(clicks.empty());
  AddThree();
  list.MarkRows({0});
  list.header()->sectionClicked(0);
  // The callback gets the state from before the flip. The click on the empty list turned the
  // switch on, so this click reports "on" and leaves it off, and the next reports "off" and leaves
  // it on. One switch serves both columns.
  EXPECT_EQ(clicks, std::vector<std::string>{"0 on"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(list.MarkedRows(), std::vector<int>{2});  // the mark moves with its row
  list.HeaderClick(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"0 on", "1 off"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(sortSwitch.On());
}

TEST_F(VehicleListCtrlTest, KeysReachTheWindowsCommands) {
  std::vector<std::string> ran;
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* command;  // nullptr: the key goes on
  } cases[] = {
      {Qt::Key_Delete, Qt::NoModifier, "delete"},   {Qt::Key_Backspace, Qt::NoModifier, "delete"},
      {Qt::Key_Return, Qt::NoModifier, "enter"},    {Qt::Key_Enter, Qt::KeypadModifier, "enter"},
      {Qt::Key_A, Qt::ControlModifier, "all"},      {Qt::Key_F5, Qt::NoModifier, "refresh"},
      {Qt::Key_A, Qt::NoModifier, nullptr},         {Qt::Key_Period, Qt::NoModifier, nullptr},
      {Qt::Key_T, Qt::NoModifier, nullptr},
  };
  // The commands are told apart by position alone: delete, enter, select all, refresh. Swapping
  // two would still compile.
  list.SetKeys({[&] { ran.push_back("delete"); }, [&] { ran.push_back("enter"); }, [&] { ran.push_back("all"); },
                [&] { ran.push_back("refresh"); }});
  for (const auto& c : cases) {
    ran.clear();
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    // The result says whether the key was taken; false lets it go on to the default handling.
    // Plain A is passed on, and only Ctrl+A selects all.
    EXPECT_EQ(list.HandleKey(event), c.command != nullptr) << c.key;
    EXPECT_EQ(ran, c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{}) << c.key;
  }
  // Without commands only Enter is taken, so that it never closes the window.
  list.SetKeys({});
  for (const auto& c : cases) {
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(list.HandleKey(event), c.key == Qt::Key_Return || c.key == Qt::Key_Enter) << c.key;
  }
}

TEST_F(VehicleListCtrlTest, TheHintShowsWhileTheListIsEmpty) {
  list.resize(400, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  // Taken before a hint text is set, as the baseline that the hint has to differ from.
  const QImage plain = list.viewport()->grab().toImage();
  list.SetEmptyText("\nSie haben keine Fahrzeuge im Parkplatz", list.font());
  const QImage hint = list.viewport()->grab().toImage();
  EXPECT_NE(hint, plain);
  AddThree();
  list.ClearRows();
  // The hint comes back by itself once the rows are gone, without the text being set again, and
  // matches the first picture pixel for pixel.
  EXPECT_EQ(list.viewport()->grab().toImage(), hint);
}

}  // namespace
