#pragma once
// Helpers of the Mobile car, motorbike and motorhome dialog tests: read what
// a control shows, type into it or pick an entry, tick a box - by control id.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "dialogs/common/FieldBinding.h"
#include "platform/TextCodec.h"
#include "support/AgentFileFixture.h"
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

// A dialog of the family over a recording host, with the test agent file
// loaded and the program's request derivation.
template <class Dialog>
class MobileDialogFixture : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
  void SetUp() override {
    EveryMarketAgentFile::SetUp();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
  }
  std::unique_ptr<Dialog> Open(const suchparameter* edited = nullptr) {
    auto d = std::make_unique<Dialog>(host, nullptr);
    if (edited) d->SetAgent(*edited);
    return d;
  }
  // An agent in the host's list that the dialog edits.
  suchparameter& Stored(const suchparameter& agent) {
    host.agents.push_back(std::make_shared<suchparameter>(agent));
    host.agents.back()->ID = agent.ID;  // a copy takes no id
    return *host.agents.back();
  }
  const suchparameter& Last() const { return *host.agents.back(); }

  // A typed or chosen number and the pair OK stores for it.
  struct NumberCase {
    int id;
    const char* put;
    std::string suchparameter::*text;
    int suchparameter::*exact;
    const char* storedText;
    int storedExact;
  };
  void ExpectNumbers(std::span<const NumberCase> cases) {
    for (const NumberCase& c : cases) {
      host = RecordingAgentDialogHost();
      const auto d = Open();
      Put(d.get(), c.id, c.put);
      d->OnOK();
      ASSERT_EQ(host.agents.size(), 1u) << c.id << " " << c.put;
      EXPECT_EQ(Last().*c.text, c.storedText) << c.id << " " << c.put;
      EXPECT_EQ(Last().*c.exact, c.storedExact) << c.id << " " << c.put;
    }
  }

  // The name OK stores for an agent stored as `storedMake` `storedModel`
  // under `storedName`, with the name box (nullptr: untouched), the make list
  // and the model box set.
  struct NameCase {
    const char* storedName;
    const char* box;
    const char* make;
    const char* model;
    const char* expected;
  };
  void ExpectNames(std::span<const NameCase> cases, const char* storedMake, const char* storedModel) {
    for (const NameCase& c : cases) {
      host = RecordingAgentDialogHost();
      suchparameter agent;
      agent.ID = "NAMETEST01";
      agent.Agentname = c.storedName;
      agent.Marke = storedMake;
      agent.Model = storedModel;
      Stored(agent);
      const auto d = Open(&agent);
      if (c.box) Put(d.get(), 1121, c.box);
      Put(d.get(), 1004, c.make);
      Put(d.get(), 1159, c.model);
      d->OnOK();
      ASSERT_EQ(host.agents.size(), 2u);
      EXPECT_EQ(host.agents[0]->Agentname, c.expected) << c.storedName << " / " << (c.box ? c.box : "-");
    }
  }

  RecordingAgentDialogHost host;
};

// Every field the binding table shows is equal in both records.
inline void ExpectShownFieldsEqual(std::span<const FieldBinding> rows, const suchparameter& a, const suchparameter& b) {
  for (const FieldBinding& row : rows) {
    const AgentFieldRef f = FindAgentField(row.field);
    if (f.text) EXPECT_EQ(a.*f.text, b.*f.text) << row.field;
    if (f.flag) EXPECT_EQ(a.*f.flag, b.*f.flag) << row.field;
    if (row.cache) EXPECT_EQ(a.*FindAgentField(row.cache).number, b.*FindAgentField(row.cache).number) << row.cache;
  }
}

// Sets every check-box flag of the table, alternately on and off.
inline void SetAlternateFlags(std::span<const FieldBinding> rows, suchparameter& agent, int first) {
  int k = first;
  for (const FieldBinding& row : rows)
    if (row.rule == FieldRule::Check) agent.*FindAgentField(row.field).flag = (k++ % 2) ? 1 : 0;
}

}  // namespace mobile_dialog_test
