#pragma once
// The check at OK of every dialog that stores what the dealer typed: a text
// holding a character that Windows-1252 has no byte for would lose it at the
// widget border (it would be stored as "?"), so OK refuses it instead and the
// dialog stays open with the text as typed.
//
// The check walks the dialog's text boxes, editable lists and multi-line
// boxes in the order of their place (top to bottom, then left to right) and
// names the first field that holds such a character by its label (the
// control's accessible name when it has one, else the label beside or above
// it) and the character by its code point. UI thread only.
#include <string>

class QWidget;

// The message for the first text under `dialog` holding a character without
// a Windows-1252 form; empty when every text fits. `focus`: that field gets
// the keyboard focus.
std::string UnstorableTextMessage(QWidget* dialog, bool focus = true);
// The check at a settings dialog's OK: shows the message in a box over the
// dialog ("Ungültige Eingabe") and returns true when OK must stop there.
bool RefuseUnstorableText(QWidget* dialog);
