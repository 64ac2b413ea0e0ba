#pragma once
// Small hands for the agent dialog tests: find a control by id, read what
// it shows, type into it or pick an entry, tick a box. UI thread; the
// control ids are the dialogs' own.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>

#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

namespace agent_dialog_test {

template <class T>
T* Ctl(QWidget* d, int id) {
  T* c = FindControl<T>(d, id);
  EXPECT_NE(c, nullptr) << id;
  return c;
}

// The entry, edit text, box text, or "1"/"0" of a check box.
inline std::string Shown(QWidget* d, int id) {
  if (auto* c = FindControl<QComboBox>(d, id)) return FromQString(c->currentText());
  if (auto* e = FindControl<QLineEdit>(d, id)) return FromQString(e->text());
  if (auto* b = FindControl<QCheckBox>(d, id)) return b->isChecked() ? "1" : "0";
  ADD_FAILURE() << "no control " << id;
  return {};
}

// Types into an edit or an editable list, or picks a list entry by text.
inline void Put(QWidget* d, int id, const std::string& text) {
  if (auto* e = FindControl<QLineEdit>(d, id)) {
    e->setText(ToQString(text));
    return;
  }
  auto* c = Ctl<QComboBox>(d, id);
  if (!c) return;
  if (c->isEditable()) {
    c->setEditText(ToQString(text));
    return;
  }
  const int i = c->findText(ToQString(text), Qt::MatchFixedString);
  ASSERT_GE(i, 0) << id << " " << text;
  c->setCurrentIndex(i);
}

inline void Tick(QWidget* d, int id, bool on) {
  auto* b = Ctl<QCheckBox>(d, id);
  if (b && b->isChecked() != on) b->click();
}

// One row per control: what it shows.
struct ShownField {
  int id;
  const char* shown;
};

}  // namespace agent_dialog_test
