#pragma once
// Reading and setting the agent dialogs' choice lists (combo boxes whose
// first entry is "(beliebig)"). Texts are Windows-1252.
#include <string>

class QComboBox;
class QWidget;

// The combo's text; "(beliebig)" when it is empty.
std::string GetComboText(const QComboBox* combo);
// The control's text; empty when there is no control.
std::string GetControlText(const QWidget* control);
// -1 without a control or when its trimmed text is empty or "(beliebig)";
// else its text without "." read as a whole number.
long GetControlNumber(const QWidget* control);
// Selects, when an entry equals the text (ignoring case), the first entry
// that begins with the text; otherwise the first entry that begins with the
// fallback; nothing when none does.
void SelectComboText(QComboBox* combo, const std::string& text, const std::string& fallback);
// The same with "(beliebig)" as the fallback.
void SelectComboTextOrAny(QComboBox* combo, const std::string& text);
// Writes a number other than -1 in decimal into the combo's edit field;
// otherwise as SelectComboTextOrAny.
void SelectComboTextOrNumber(QComboBox* combo, const std::string& text, long number);
// -1 selects "(beliebig)"; any other number is shown with thousands dots.
void ShowComboNumber(QComboBox* combo, long number);
