/*
 * Maps one key press to a command without touching any widget or keeping state. Alt+B is checked
 * first, then the keys that count with or without Ctrl, then the Ctrl combinations. A press that
 * matches nothing comes back as no action and not handled, so the control with the focus gets it.
 */
#include "app/MainKeys.h"

#include <Qt>

namespace main_keys {

KeyDecision DecideKey(const KeyPress& p) {
  KeyDecision d;
  const bool inFilter = p.focus == Focus::QuickFilter;
  const bool inHits = p.focus == Focus::HitList;
  const bool inGrid = p.focus == Focus::ResultGrid;
  if (p.alt && p.key == Qt::Key_B) return {Action::BalloonAndSoundOff, true};
  switch (p.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // In the quick filter Enter only ends the typing.
      return {inFilter ? Action::None : Action::OpenSelected, true};
    case Qt::Key_Escape:
      return {p.fullScreen ? Action::LeaveFullScreen : Action::None, true};
    case Qt::Key_F3:
      // handled stays false: the command runs and the key still goes on to the focused control.
      if (!inFilter) d.action = Action::ShowParkdeck;
      return d;
    case Qt::Key_F4:
      if (!inFilter) d.action = Action::ShowAgentStock;
      return d;
    case Qt::Key_F5:
      if (!inFilter) d.action = Action::RefreshAgents;
      return d;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      if (inHits) return {Action::DeleteHits, true};
      if (inGrid) return {Action::DeleteGridRows, true};
      return d;
    case Qt::Key_Menu:
      return {p.f12Held ? Action::DiagnosticMode : Action::ContextMenu, true};
    default:
      break;
  }
  if (p.ctrl && p.key == Qt::Key_I) {
    if (inHits || inGrid) return {Action::ShowHitInfo, true};
    if (p.focus == Focus::AgentList) return {Action::ShowAgentInfo, true};
  }
  if (p.ctrl && p.key == Qt::Key_A) {
    if (inHits) return {Action::SelectAllHits, true};
    if (inGrid) return {Action::SelectAllGridRows, true};
  }
  if (p.ctrl && p.key == Qt::Key_T) return {Action::ToggleTray, true};
  return d;
}

}  // namespace main_keys
