#pragma once
// The keyboard of the main window: which key, with which keys held and the
// focus where, runs which command, and whether the key goes on to the focused
// control. Widget-free; the window's key filter (TamaroDlgTimers.cpp) asks
// DecideKey for every key press in the window and runs the answer.
//
// Keys served by shortcuts of their own are not in this table: Alt+A, Alt+M,
// Alt+O, F2, and Del, Backspace and Ctrl+A on the agent list.
namespace main_keys {

enum class Focus { Other, QuickFilter, HitList, ResultGrid, AgentList };

enum class Action {
  None,
  BalloonAndSoundOff,  // Alt+B
  OpenSelected,        // Enter
  LeaveFullScreen,     // Esc (only in full screen; the window never closes on Esc)
  ShowParkdeck,        // F3
  ShowAgentStock,      // F4
  RefreshAgents,       // F5
  DeleteHits,          // Del or Backspace in the single-line hit list
  DeleteGridRows,      // Del or Backspace in the multi-line list
  ShowHitInfo,         // Ctrl+I in a hit list
  ShowAgentInfo,       // Ctrl+I in the agent list
  ContextMenu,         // the context-menu key
  DiagnosticMode,      // the context-menu key with F12 held
  SelectAllHits,       // Ctrl+A in the single-line hit list
  SelectAllGridRows,   // Ctrl+A in the multi-line list
  ToggleTray,          // Ctrl+T
};

// Key codes as Qt numbers them (Qt::Key).
struct KeyPress {
  int key = 0;
  bool alt = false;
  bool ctrl = false;
  bool f12Held = false;
  bool fullScreen = false;
  Focus focus = Focus::Other;
};

struct KeyDecision {
  Action action = Action::None;
  bool handled = false;  // true: the key goes no further
};

KeyDecision DecideKey(const KeyPress& press);

}  // namespace main_keys
