#include "ui/TypedTextCheck.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/AgentFieldRules.h"
#include "platform/Cp1252.h"
#include "platform/TextCodec.h"
#include "ui/ODMessageBox.h"

namespace {

// How far a label may stand from its field, in pixels.
constexpr int kLabelReach = 60;

struct TypedField {
  QWidget* control;  // the box the dealer sees (the list, not its edit part)
  QString text;
  QRect place;       // in dialog coordinates
};

QRect PlaceIn(const QWidget* w, const QWidget* dialog) {
  return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

std::vector<TypedField> TypedFields(QWidget* dialog) {
  std::vector<TypedField> fields;
  for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
    if (edit->isReadOnly()) continue;
    QWidget* control = edit;
    if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget())) control = combo;
    // A spin box's edit part takes only what its validator lets through.
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) continue;
    fields.push_back({control, edit->text(), PlaceIn(control, dialog)});
  }
  for (QPlainTextEdit* box : dialog->findChildren<QPlainTextEdit*>())
    if (!box->isReadOnly()) fields.push_back({box, box->toPlainText(), PlaceIn(box, dialog)});
  for (QTextEdit* box : dialog->findChildren<QTextEdit*>())
    if (!box->isReadOnly()) fields.push_back({box, box->toPlainText(), PlaceIn(box, dialog)});
  std::stable_sort(fields.begin(), fields.end(), [](const TypedField& a, const TypedField& b) {
    if (a.place.top() != b.place.top()) return a.place.top() < b.place.top();
    return a.place.left() < b.place.left();
  });
  return fields;
}

// The first character of the text without a Windows-1252 byte, as a code
// point, and its place (1-based, counted in characters); 0 when all fit.
char32_t FirstUnstorable(const QString& text, int& position) {
  position = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    ++position;
    const QChar c = text.at(i);
    char32_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      u = QChar::surrogateToUcs4(c, text.at(i + 1));
      ++i;
    } else if (c.isSurrogate()) {
      return u;  // half a pair is no character at all
    }
    unsigned char byte = 0;
    if (!cp1252::FromUnicode(u, byte)) return u;
  }
  return 0;
}

QString CleanLabel(QString text) {
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  while (text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text.trimmed();
}

// The label beside (left of, on the same line) or above the field, the
// nearest one.
QString LabelOf(const TypedField& field, QWidget* dialog) {
  if (!field.control->accessibleName().isEmpty()) return field.control->accessibleName();
  const QRect c = field.place;
  QString best;
  int bestDistance = std::numeric_limits<int>::max();
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    const QString text = CleanLabel(label->text());
    if (text.isEmpty()) continue;
    const QRect l = PlaceIn(label, dialog);
    int distance = -1;
    const bool sameLine = l.center().y() >= c.top() && l.center().y() <= c.bottom();
    const bool overColumn = l.left() >= c.left() - 4 && l.left() <= c.right();
    if (sameLine && l.left() < c.left()) distance = std::max(0, c.left() - l.right());
    else if (overColumn && l.top() < c.top()) distance = std::max(0, c.top() - l.bottom());
    if (distance < 0 || distance > kLabelReach || distance >= bestDistance) continue;
    bestDistance = distance;
    best = text;
  }
  return best;
}

std::string CodePoint(char32_t u) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(u));
  return buffer;
}

}  // namespace

std::string UnstorableTextMessage(QWidget* dialog, bool focus) {
  if (!dialog) return {};
  for (const TypedField& field : TypedFields(dialog)) {
    int position = 0;
    const char32_t u = FirstUnstorable(field.text, position);
    if (!u) continue;
    const QString label = LabelOf(field, dialog);
    if (focus) field.control->setFocus();
    const std::string name = label.isEmpty() ? std::string("Ein Eingabefeld") : "Das Feld \"" + FromQString(label) + "\"";
    return name + " enthält ein Zeichen, das nicht gespeichert werden kann: " + CodePoint(u) + " (Zeichen " +
           std::to_string(position) + "). Bitte ersetzen oder entfernen Sie es.";
  }
  return {};
}

bool RefuseUnstorableText(QWidget* dialog) {
  const std::string fault = UnstorableTextMessage(dialog, false);
  if (fault.empty()) return false;
  ODMessageBox box(dialog);
  box.caption = kInvalidInputCaption;
  box.text = fault;
  box.DoModal();
  // Once the box is gone, so the dealer types where the fault is.
  UnstorableTextMessage(dialog, true);
  return true;
}
