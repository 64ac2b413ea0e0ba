#pragma once
// The TruckScout24 agent dialogs' tests: the test agent file loaded as the
// program loads it (each agent's search URL built by the dispatcher), a
// recording host whose request derivation is the program's dispatcher, and
// the acts of the dealer on a dialog's controls by id.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "../ui/UiTestHelpers.h"
#include "RecordingAgentDialogHost.h"
#include "dialogs/common/FieldBinding.h"
#include "app/ProgramSearchUrls.h"
#include "platform/TextCodec.h"
#include "support/AgentFileFixture.h"
#include "ui/SettingsDialogKit.h"

// The site part of every TruckScout24 search address.
inline const std::string kTruckscoutSite = "https://www.truckscout24.de";

// A control and its text: what it shows, or what the dealer puts in.
struct ControlText {
  int id;
  const char* text;
};

// An agent field by its element name and the value it must hold (a flag or
// a number as decimal text).
struct FieldValue {
  const char* field;
  std::string value;
};

inline std::string FieldText(const suchparameter& a, const char* field) {
  const AgentFieldRef f = FindAgentField(field);
  if (f.text) return a.*f.text;
  if (f.number) return std::to_string(a.*f.number);
  if (f.flag) return std::to_string(static_cast<int>(a.*f.flag));
  ADD_FAILURE() << "no agent field " << field;
  return {};
}

inline void ExpectRecord(const suchparameter& a, std::span<const FieldValue> expected) {
  for (const FieldValue& v : expected) EXPECT_EQ(FieldText(a, v.field), v.value) << v.field;
}

class TruckscoutDialogTest : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
  void SetUp() override {
    EveryMarketAgentFile::SetUp();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
  }

  template <class Dialog>
  std::unique_ptr<Dialog> Open(const suchparameter* edited = nullptr) {
    auto d = std::make_unique<Dialog>(host, nullptr);
    if (edited) d->SetAgent(*edited);
    return d;
  }


 public:
  // The text a control shows: the entry, the edit's text, "1"/"0" for a box.
  static std::string Shown(QWidget* d, int id) {
    if (auto* c = FindControl<QComboBox>(d, id)) return FromQString(c->currentText());
    if (auto* e = FindControl<QLineEdit>(d, id)) return FromQString(e->text());
    if (auto* b = FindControl<QCheckBox>(d, id)) return b->isChecked() ? "1" : "0";
    ADD_FAILURE() << "no control " << id;
    return {};
  }
  static void ExpectShown(QWidget* d, std::span<const ControlText> expected) {
    for (const ControlText& c : expected) EXPECT_EQ(Shown(d, c.id), c.text) << c.id;
  }
  // Types into an edit, picks a list entry by its exact text, or sets a
  // box by clicking it ("1"/"0").
  static void Put(QWidget* d, int id, const std::string& text) { PutText(d, id, text); }
  static void PutText(QWidget* d, int id, const std::string& text) {
    if (auto* e = FindControl<QLineEdit>(d, id)) {
      e->setText(ToQString(text));
      return;
    }
    if (auto* b = FindControl<QCheckBox>(d, id)) {
      if (b->isChecked() != (text == "1")) b->click();
      return;
    }
    auto* c = FindControl<QComboBox>(d, id);
    ASSERT_NE(c, nullptr) << id;
    const int i = c->findText(ToQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << id << " " << text;
    c->setCurrentIndex(i);
  }
  static void PutAll(QWidget* d, std::span<const ControlText> typed) {
    for (const ControlText& t : typed) Put(d, t.id, t.text);
  }
 protected:
  const suchparameter& Last() const { return *host.agents.back(); }
  // Writes the screenshot of the dialog showing a small edited agent into
  // the build folder; the dialog is grey at its left edge.
  template <class Dialog>
  void Screenshot(const char* file) {
    suchparameter agent;
    agent.ID = "AAAAAAAAAA";
    agent.Agentname = "Screenshot";
    agent.PLZ = "80331";
    agent.PLZUmkreis = "50";
    agent.ABS = 1;
    const auto d = Open<Dialog>(&agent);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    const QImage shot = d->grab().toImage();
    EXPECT_TRUE(shot.save(ScreenshotPath(QString::fromLatin1(file))));
    EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB)) << file;
  }
  // The record the dialog's OK filed.
  const suchparameter* Filed(const std::string& id) const {
    for (const auto& a : host.agents)
      if (a && a->ID == id) return a.get();
    return nullptr;
  }

  RecordingAgentDialogHost host;
};
