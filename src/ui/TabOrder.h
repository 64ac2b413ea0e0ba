#pragma once
// The Tab order of a window, read off where its controls stand. The dialogs
// place their controls at fixed positions and were created in the order of
// their tables, not of their looks; Tab then jumped about the form.
//
// The order: a horizontal rule line parts the form into what is above and
// what is below it. Each part goes by its column groups, left to right: they
// are split at vertical lines that cross no control where the controls on
// the two sides do not stand in common rows (pairs "von"/"bis", a check box
// beside its field or a grid of boxes stay together and are read row by
// row). A group without such a line goes by its bands, top down, cut where no
// control reaches across (a control reaches down to three quarters of its
// height, so rows of check boxes that overlap a little stay rows); each band
// again by its column groups, a single row left to right.
//
// Called on the UI thread by a dialog as it shows (ColorDialog, AgentDialog,
// the stock list); cheap enough to run at every show.
#include <vector>

class QWidget;

// The controls of `window` that Tab stops at, in the order above. A control
// is a widget of the window that takes focus by Tab and is not a part of
// another control (the edit line of a drop-down list, a view's editor) nor
// hands its focus on to another widget.
std::vector<QWidget*> TabOrderByLayout(const QWidget* window);

// Sets that order as the window's Tab order.
void OrderTabsByLayout(QWidget* window);
