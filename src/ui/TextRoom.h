#pragma once
// Room for the texts of a dialog's controls. The dialogs place their
// controls at fixed positions made for the old Windows font; with the fonts
// of this desktop a few texts need more width than their control has. Each
// such control is widened to the right into free room of its parent: never
// over another control, never past the parent's edge. A control that has no
// room keeps its width.
//
// ColorDialog and AgentDialog call it each time a dialog is shown, after its
// set-up; UI thread only.
class QWidget;

// Widens the shown labels, check boxes, radio buttons and combo boxes of
// `window` (for a combo box its widest entry counts) whose text is wider than
// the control. Returns how many were widened.
int WidenControlsToTheirTexts(QWidget* window);
