#pragma once
// Windows that fit the dealer's screen and font. The dialogs place their
// controls at fixed positions in dialog units; on a small screen, at a
// bigger font or under the desktop's scaling a window may be larger than the
// room the screen has, and a button grown to its text may reach over its
// neighbour. These passes keep every window on its screen and every row of
// buttons apart; at the usual screen and font they change nothing.
//
// Called on the UI thread by the windows themselves: ColorDialog and
// AgentDialog as they show (and the windows that lay out their controls on
// every resize at the end of that layout), the main window and the
// "Bestandsverwaltung" as they show.
#include <QRect>

class QWidget;

// The room a window's inside may take on the screen it opens on: the
// screen's available area less the window frame (the frame as the window
// manager drew it, or a title bar and borders while the window has none yet).
QRect WindowRoom(const QWidget* window);

// Keeps `window` within WindowRoom. A window of fixed size that is larger
// keeps its layout inside a scrolling area, with its row of "OK" and
// "Abbrechen" below it, outside the scrolling; a window that may be resized
// shrinks to the room, and the pages of its tab widgets scroll where they no
// longer fit. Then the window is moved so that it stands within the room.
// Returns true when the window had to shrink.
bool KeepWindowOnScreen(QWidget* window);

// The push buttons among the children of `parent` that stand in one row and
// reach over each other make room: each moves right beside the one before
// it, and a row that then runs past the parent's right edge moves back left
// as far as the room goes. Returns how many buttons moved.
int MakeRoomInButtonRows(QWidget* parent);

// Raises the shown labels and check boxes of `window` that are lower than
// their font needs to that height, keeping their middle. Returns how many.
int RaiseControlsToTheirTexts(QWidget* window);
