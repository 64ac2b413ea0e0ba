#pragma once
// The colour picker of agent rows.
#include "core/ColourScheme.h"

class QWidget;

// Shows the colour dialog with the initial colour preselected and the
// program's sixteen custom colours (the sixteenth is the initial colour).
// OK returns the chosen colour, cancel the initial colour.
COLORREF PickColour(COLORREF initial, QWidget* parent = nullptr);
// The custom colour of slot 0..15 that PickColour sets up.
COLORREF PickColourCustomSlot(int slot, COLORREF initial);
