/*
 * Moves texts and numbers between dialog controls and the program's narrow strings. The setters
 * copy a combo's entries into a vector, let the search functions of core/ChoiceList.h pick an
 * index and select it; numbers go through SetEditText instead, which can also show a value that is
 * not in the list. Null controls are accepted throughout the public functions.
 */
#include "ui/ChoiceLists.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <vector>

#include "core/ChoiceList.h"
#include "core/Logger.h"
#include "platform/TextCodec.h"

namespace {

// Keeps the combo's order, so an index found in the vector is also the combo's index.
std::vector<std::string> Entries(const QComboBox* combo) {
  std::vector<std::string> entries;
  entries.reserve(static_cast<size_t>(combo->count()));
  for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQString(combo->itemText(i)));
  return entries;
}

// Writes into the combo's edit field; a combo without one selects the entry
// of that text when it has one.
void SetEditText(QComboBox* combo, const std::string& text) {
  const QString t = ToQString(text);
  if (combo->isEditable()) {
    combo->setEditText(t);
    return;
  }
  // Without an equal entry the current selection stays as it was.
  const int i = combo->findText(t, Qt::MatchExactly);
  if (i >= 0) combo->setCurrentIndex(i);
}

// One run-log line for a stored value that no entry of the list takes.
void LogNotInList(const std::string& field, const std::string& value, const QComboBox* combo) {
  // Reads the combo's current text as the chosen entry, so it must be called after the new
  // selection is made.
  TheLogger().Log("Agent laden: " + field + " \"" + value + "\" steht nicht in der Liste, gewählt: " +
                  FromQString(combo->currentText()));
}

}  // namespace

std::string GetComboText(const QComboBox* combo) {
  if (!combo) return std::string(kAnyChoice);
  // A combo with nothing selected has an empty text too and so also counts as any choice.
  const std::string t = FromQString(combo->currentText());
  return t.empty() ? std::string(kAnyChoice) : t;
}

std::string GetControlText(const QWidget* control) {
  if (!control) return {};
  if (const auto* c = qobject_cast<const QComboBox*>(control)) return FromQString(c->currentText());
  if (const auto* e = qobject_cast<const QLineEdit*>(control)) return FromQString(e->text());
  // A spin box gives its text as shown, including a prefix or suffix.
  if (const auto* s = qobject_cast<const QAbstractSpinBox*>(control)) return FromQString(s->text());
  if (const auto* l = qobject_cast<const QLabel*>(control)) return FromQString(l->text());
  if (const auto* b = qobject_cast<const QAbstractButton*>(control)) return FromQString(b->text());
  if (const auto* p = qobject_cast<const QPlainTextEdit*>(control)) return FromQString(p->toPlainText());
  if (const auto* t = qobject_cast<const QTextEdit*>(control)) return FromQString(t->toPlainText());
  // Any other kind of widget answers with its window title.
  return FromQString(control->windowTitle());
}

long GetControlNumber(const QWidget* control) {
  if (!control) return -1;
  return ReadTypedNumber(GetControlText(control));
}

void SelectComboText(QComboBox* combo, const std::string& text, const std::string& fallback, const std::string& field) {
  if (!combo) return;
  const std::vector<std::string> entries = Entries(combo);
  combo->setCurrentIndex(ChoiceIndexFor(entries, text, fallback));
  if (!field.empty() && FindChoiceExact(entries, text) < 0) LogNotInList(field, text, combo);
}

void SelectComboTextOrAny(QComboBox* combo, const std::string& text) {
  if (!combo) return;
  combo->setCurrentIndex(ChoiceIndexOrAny(Entries(combo), text));
}

void SelectComboTextOrNumber(QComboBox* combo, const std::string& text, long number) {
  if (!combo) return;
  // A number takes precedence; the text is not looked at then.
  if (number != -1) {
    SetEditText(combo, ChoiceDecimalText(number));
    return;
  }
  SelectComboTextOrAny(combo, text);
}

void ShowComboNumber(QComboBox* combo, long number) {
  if (!combo) return;
  if (number == -1) {
    combo->setCurrentIndex(ChoiceIndexOrAny(Entries(combo), std::string(kAnyChoice)));
    return;
  }
  SetEditText(combo, ChoiceNumberText(number));
}

bool RestoreComboText(QComboBox* combo, const std::string& text, const std::string& initial, RestoreSearch search,
                      const std::string& field) {
  if (!combo) return false;
  const std::vector<std::string> entries = Entries(combo);
  int i = -1;
  // With the entries "Golf Plus" and "Golf" and the text "Golf", EqualThenPrefix takes index 1.
  // ExactThenPrefix only needs the equal entry to exist and then takes index 0, the first that
  // begins with the text. Prefix also takes index 0, but would do so without an equal entry.
  if (search == RestoreSearch::EqualThenPrefix) i = FindChoiceExact(entries, text);
  if (i < 0 && (search != RestoreSearch::ExactThenPrefix || FindChoiceExact(entries, text) >= 0))
    i = FindChoicePrefix(entries, text);
  if (i >= 0) {
    combo->setCurrentIndex(i);
    return true;
  }
  const int fallback = FindChoiceExact(entries, initial);
  // When `initial` is missing too, the first entry is taken; an empty list gets -1, which means no
  // selection.
  combo->setCurrentIndex(fallback >= 0 ? fallback : (entries.empty() ? -1 : 0));
  LogNotInList(field, text, combo);
  return false;
}
