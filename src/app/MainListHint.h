#pragma once
// The hint the main window's two lists (the agents and the single-line hits)
// show while they have no rows: grey, word-wrapped and centred at the top of
// the list's viewport. Called from the
// lists' paintEvent after the view painted itself, on the UI thread.
#include <QString>

class QAbstractItemView;
class QFont;

// Paints `hint` over `view`'s viewport unless the view has rows or the hint
// is empty. In `font` when given, else in the viewport's font.
void PaintEmptyListHint(QAbstractItemView& view, const QString& hint, const QFont* font = nullptr);
