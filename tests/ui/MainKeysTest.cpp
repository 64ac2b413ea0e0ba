// The main window's key table.
#include <gtest/gtest.h>

#include <Qt>

#include "app/MainKeys.h"

namespace {

using namespace main_keys;

// Feeds key presses to DecideKey and checks two answers for each: the action to run and whether
// the key counts as handled. The two are independent: plain Esc is handled with no action, while
// F3 names an action and stays unhandled. The presses come from small helpers that start from a
// default KeyPress and set the key, the focus and a modifier, and one loop compares both answers
// with the table.
TEST(MainKeys, Table) {
  struct Case {
    const char* name;
    KeyPress press;
    Action action;
    bool handled;
  };
  // The focus defaults to Other, so a row without one tells what the key does outside the lists
  // and the filter.
  auto key = [](int k, Focus f = Focus::Other) {
    KeyPress p;
    p.key = k;
    p.focus = f;
    return p;
  };
  auto ctrl = [&](int k, Focus f) {
    KeyPress p = key(k, f);
    p.ctrl = true;
    return p;
  };
  // Full screen is part of the key press, so the same Esc key gives None in one row and
  // LeaveFullScreen in the next.
  KeyPress escFull = key(Qt::Key_Escape);
  escFull.fullScreen = true;
  KeyPress altB = key(Qt::Key_B);
  altB.alt = true;
  // F12 is a held state here, not a second press; it turns the context key from ContextMenu into
  // DiagnosticMode.
  KeyPress appsF12 = key(Qt::Key_Menu);
  appsF12.f12Held = true;
  const Case cases[] = {
      {"Esc never closes", key(Qt::Key_Escape), Action::None, true},
      {"Esc in full screen", escFull, Action::LeaveFullScreen, true},
      {"Enter opens", key(Qt::Key_Return, Focus::HitList), Action::OpenSelected, true},
      {"Enter in the filter", key(Qt::Key_Return, Focus::QuickFilter), Action::None, true},
      {"Del in the hit list", key(Qt::Key_Delete, Focus::HitList), Action::DeleteHits, true},
      {"Backspace in the hit list", key(Qt::Key_Backspace, Focus::HitList), Action::DeleteHits, true},
      {"Del in the grid", key(Qt::Key_Delete, Focus::ResultGrid), Action::DeleteGridRows, true},
      {"Backspace in the filter types", key(Qt::Key_Backspace, Focus::QuickFilter), Action::None, false},
      {"Del in the agent list is the list's own", key(Qt::Key_Delete, Focus::AgentList), Action::None, false},
      {"F3", key(Qt::Key_F3), Action::ShowParkdeck, false},
      {"F4", key(Qt::Key_F4), Action::ShowAgentStock, false},
      {"F5", key(Qt::Key_F5, Focus::AgentList), Action::RefreshAgents, false},
      {"F5 in the filter", key(Qt::Key_F5, Focus::QuickFilter), Action::None, false},
      {"Alt+B", altB, Action::BalloonAndSoundOff, true},
      {"Ctrl+A in the hit list", ctrl(Qt::Key_A, Focus::HitList), Action::SelectAllHits, true},
      {"Ctrl+A in the grid", ctrl(Qt::Key_A, Focus::ResultGrid), Action::SelectAllGridRows, true},
      {"Ctrl+A in the filter selects its text", ctrl(Qt::Key_A, Focus::QuickFilter), Action::None, false},
      {"Ctrl+T", ctrl(Qt::Key_T, Focus::Other), Action::ToggleTray, true},
      {"Ctrl+I in the agent list", ctrl(Qt::Key_I, Focus::AgentList), Action::ShowAgentInfo, true},
      {"context key", key(Qt::Key_Menu), Action::ContextMenu, true},
      {"context key with F12", appsF12, Action::DiagnosticMode, true},
      {"a letter", key(Qt::Key_X, Focus::HitList), Action::None, false},
  };
  for (const Case& c : cases) {
    const KeyDecision d = DecideKey(c.press);
    // EXPECT lets the remaining rows run after a mismatch, and the name tells which row failed.
    EXPECT_EQ(d.action, c.action) << c.name;
    EXPECT_EQ(d.handled, c.handled) << c.name;
  }
}

}  // namespace
