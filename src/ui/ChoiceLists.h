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
// The control's text read as a typed number (ReadTypedNumber): -1 without a
// control and for any text that is no whole number of at most 7 digits.
long GetControlNumber(const QWidget* control);
// Selects, when an entry equals the text (ignoring case), the first entry
// that begins with the text; otherwise the first entry that begins with the
// fallback; nothing when none does. With a field name, taking the fallback
// writes one run-log line with the field and the value that was not found.
void SelectComboText(QComboBox* combo, const std::string& text, const std::string& fallback,
                     const std::string& field = {});
// The same with "(beliebig)" as the fallback.
void SelectComboTextOrAny(QComboBox* combo, const std::string& text);
// Writes a number other than -1 in decimal into the combo's edit field;
// otherwise as SelectComboTextOrAny.
void SelectComboTextOrNumber(QComboBox* combo, const std::string& text, long number);
// -1 selects "(beliebig)"; any other number is shown with thousands dots.
void ShowComboNumber(QComboBox* combo, long number);

// How a stored text finds its entry again.
enum class RestoreSearch {
  Prefix,           // the first entry that begins with the text
  ExactThenPrefix,  // only when an entry equals the text: the first that begins with it
  EqualThenPrefix,  // the entry equal to the text; else the first that begins with it
};
// Restores a stored text into a list (case ignored). When no entry fits, the
// entry `initial` is selected and one run-log line names the field and the
// value, so the dealer's old value is not lost without a trace. False then.
bool RestoreComboText(QComboBox* combo, const std::string& text, const std::string& initial, RestoreSearch search,
                      const std::string& field);
