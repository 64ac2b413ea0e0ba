#pragma once
// Reading and working the controls of an agent dialog in its tests: what a
// control shows, typing or choosing a text, ticking a box, and the edit
// walk every dialog shares (the record of an edit at the old place, the
// retired agent right behind it).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Suchparameter.h"
#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

namespace dialog_controls {

// The entry or edit text of a list, the text of an edit, "1"/"0" for a box.
inline std::string Shown(const QWidget* d, int id) {
  if (auto* c = FindControl<QComboBox>(d, id)) return FromQString(c->currentText());
  if (auto* e = FindControl<QLineEdit>(d, id)) return FromQString(e->text());
  if (auto* b = FindControl<QCheckBox>(d, id)) return b->isChecked() ? "1" : "0";
  ADD_FAILURE() << "no control " << id;
  return {};
}

inline std::vector<std::string> Entries(const QWidget* d, int id) {
  std::vector<std::string> entries;
  if (auto* c = FindControl<QComboBox>(d, id))
    for (int i = 0; i < c->count(); ++i) entries.push_back(FromQString(c->itemText(i)));
  return entries;
}

// Types into an edit or an editable list, or picks a list entry by its text.
inline void Put(QWidget* d, int id, const std::string& text) {
  if (auto* e = FindControl<QLineEdit>(d, id)) {
    e->setText(ToQString(text));
    return;
  }
  auto* c = FindControl<QComboBox>(d, id);
  ASSERT_NE(c, nullptr) << id;
  if (c->isEditable()) {
    c->setEditText(ToQString(text));
    return;
  }
  const int i = c->findText(ToQString(text), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  ASSERT_GE(i, 0) << id << " " << text;
  c->setCurrentIndex(i);
}

inline void Tick(QWidget* d, int id, bool on) {
  auto* b = FindControl<QCheckBox>(d, id);
  ASSERT_NE(b, nullptr) << id;
  if (b->isChecked() != on) b->click();
}

// A control and the text it should show.
struct ShownText {
  int id;
  const char* text;
};
inline void ExpectShown(const QWidget* d, std::initializer_list<ShownText> rows) {
  for (const ShownText& r : rows) EXPECT_EQ(Shown(d, r.id), r.text) << r.id;
}

// After an edit: the new record at `index`, the retired agent right behind it.
inline void ExpectReplacedAt(const AgentArray& agents, std::size_t index, const std::string& newId) {
  ASSERT_GT(agents.size(), index + 1);
  EXPECT_EQ(agents[index]->ID, newId);
  const suchparameter& old = *agents[index + 1];
  EXPECT_EQ(old.ID, "000");
  EXPECT_EQ(old.visible, 0);
  EXPECT_EQ(old.Agentaktiv.load(), 0);
  EXPECT_EQ(old.command.load(), AgentCommand::Break);
}

}  // namespace dialog_controls
