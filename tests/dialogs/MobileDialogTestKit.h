#pragma once
// Helpers of the Mobile car, motorbike and motorhome dialog tests: read what
// a control shows, type into it or pick an entry, tick a box - by control id.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

namespace mobile_dialog_test {

template <class T>
T* Ctl(const QWidget* d, int id) {
  T* c = FindControl<T>(d, id);
  EXPECT_NE(c, nullptr) << "control " << id;
  return c;
}

// The text a list or box shows; "1"/"0" for a check box.
inline std::string Shown(const QWidget* d, int id) {
  if (auto* c = FindControl<QComboBox>(d, id)) return FromQString(c->currentText());
  if (auto* e = FindControl<QLineEdit>(d, id)) return FromQString(e->text());
  if (auto* b = FindControl<QCheckBox>(d, id)) return b->isChecked() ? "1" : "0";
  ADD_FAILURE() << "no control " << id;
  return {};
}

// Types into a text box or an editable list, or picks a list entry by text.
inline void Put(const QWidget* d, int id, const std::string& text) {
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

// Clicks a box until it is in the wanted state.
inline void Tick(const QWidget* d, int id, bool on) {
  auto* b = Ctl<QCheckBox>(d, id);
  if (b && b->isChecked() != on) b->click();
}

// A mouse click on a box's indicator, as the dealer clicks it.
inline void ClickBox(const QWidget* d, int id) {
  auto* b = Ctl<QCheckBox>(d, id);
  if (b) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// One control and what it shows.
struct ShownField {
  int id;
  const char* shown;
};

}  // namespace mobile_dialog_test
