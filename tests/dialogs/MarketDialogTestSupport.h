#pragma once
// The fixture of the tests of the Classic Driver, Autoanzeigen and CaraWorld
// agent dialogs: the test agent file loaded with the shipped lookups and the
// program's Autoanzeigen make lists, a recording host that derives requests
// through the program's dispatcher and shows small CaraWorld lists of its
// own, and helpers that read, type into and tick the dialogs' controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../ui/UiTestHelpers.h"
#include "RecordingAgentDialogHost.h"
#include "app/AutoanzeigenMakeListFill.h"
#include "app/ProgramSearchUrls.h"
#include "dialogs/common/AgentDialog.h"
#include "platform/TextCodec.h"
#include "search/AutoanzeigenSearchUrl.h"
#include "support/AgentFileFixture.h"
#include "ui/SettingsDialogKit.h"

// A recording host with CaraWorld lists: caravans "Knaus Tabbert" (10),
// "Hobby" (20), "Adria" (30); motorhomes "Hymer" (40), "Dethleffs" (50).
class MarketDialogHost : public RecordingAgentDialogHost {
 public:
  MarketDialogHost() {
    AddMake(caravanMakes, "(beliebig)", "all");
    AddMake(caravanMakes, "Knaus Tabbert", "10");
    AddMake(caravanMakes, "Hobby", "20");
    AddMake(caravanMakes, "Adria", "30");
    for (const char* m : {"Sport", "Azur", "Eurostar"}) AddModel(caravanModels, "10", m);
    AddModel(caravanModels, "100", "Fremd");  // a code that only begins with 10
    AddModel(caravanModels, "20", "Excellent");
    AddModel(caravanModels, "20", "De Luxe");
    AddModel(caravanModels, "30", "Action");
    AddMake(homeMakes, "(beliebig)", "all");
    AddMake(homeMakes, "Hymer", "40");
    AddMake(homeMakes, "Dethleffs", "50");
    for (const char* m : {"Exsis", "B-Klasse", "ML-T"}) AddModel(homeModels, "40", m);
    AddModel(homeModels, "50", "Globebus");
  }
  const MakeList& CaraworldMakes(bool motorhomes) const override { return motorhomes ? homeMakes : caravanMakes; }
  const ModelList& CaraworldModels(bool motorhomes) const override {
    return motorhomes ? homeModels : caravanModels;
  }

  MakeList caravanMakes, homeMakes;
  ModelList caravanModels, homeModels;

 private:
  static void AddMake(MakeList& list, const char* name, const char* code) {
    list.push_back(std::make_unique<OD_Marken>(name, code));
  }
  static void AddModel(ModelList& list, const char* makeCode, const char* name) {
    list.push_back(std::make_unique<OD_Modelle>(makeCode, name, std::string(name) + "-code"));
  }
};

// One control and the text it shows ("1"/"0" for a box).
struct ShownField {
  int id;
  const char* shown;
};

class MarketDialogTest : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
  void SetUp() override {
    // The lists start-up fills, before the agents are loaded.
    FillAutoanzeigenMakeLists(TheAutoanzeigenMakeLists(), theAutoscoutLookup.CarMakes());
    EveryMarketAgentFile::SetUp();
    ResetHost();
  }
  void ResetHost() {
    host = MarketDialogHost();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
  }

  template <class Dialog>
  std::unique_ptr<Dialog> Open(const suchparameter* edited = nullptr) {
    auto d = std::make_unique<Dialog>(host, nullptr);
    if (edited) d->SetAgent(*edited);
    return d;
  }
  // A copy of the agent of the test file, with its id.
  suchparameter Stored(const std::string& id) {
    suchparameter agent(Agent(id));
    agent.ID = id;
    return agent;
  }

  static std::string Shown(QWidget* d, int id) {
    if (auto* c = FindControl<QComboBox>(d, id)) return FromQString(c->currentText());
    if (auto* e = FindControl<QLineEdit>(d, id)) return FromQString(e->text());
    if (auto* b = FindControl<QCheckBox>(d, id)) return b->isChecked() ? "1" : "0";
    ADD_FAILURE() << "no control " << id;
    return {};
  }
  static void ExpectShown(QWidget* d, std::span<const ShownField> fields) {
    for (const ShownField& f : fields) EXPECT_EQ(Shown(d, f.id), f.shown) << "control " << f.id;
  }
  static std::vector<std::string> Entries(QWidget* d, int id) {
    std::vector<std::string> entries;
    auto* c = FindControl<QComboBox>(d, id);
    EXPECT_NE(c, nullptr) << id;
    for (int i = 0; c && i < c->count(); ++i) entries.push_back(FromQString(c->itemText(i)));
    return entries;
  }
  // Types into a text box or picks a list entry by its text.
  static void Put(QWidget* d, int id, const std::string& text) {
    if (auto* e = FindControl<QLineEdit>(d, id)) {
      e->setText(ToQString(text));
      return;
    }
    auto* c = FindControl<QComboBox>(d, id);
    ASSERT_NE(c, nullptr) << id;
    const int i = c->findText(ToQString(text), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << id << " " << text;
    c->setCurrentIndex(i);
  }
  // Clicks a box until it shows `on`.
  static void Tick(QWidget* d, int id, bool on) {
    auto* b = FindControl<QCheckBox>(d, id);
    ASSERT_NE(b, nullptr) << id;
    if (b->isChecked() != on) b->click();
  }
  // The record OK filed last (the new record goes where the edited one was).
  const suchparameter& Filed(const AgentDialog& d) const {
    for (const auto& a : host.agents)
      if (a->ID == d.ResultId()) return *a;
    ADD_FAILURE() << "no record " << d.ResultId();
    static const suchparameter none;
    return none;
  }
  static void Screenshot(QDialog* d, const char* file) {
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const QImage shot = d->grab().toImage();
    EXPECT_EQ(shot.size(), d->size());
    EXPECT_TRUE(shot.save(ScreenshotPath(QString::fromLatin1(file))));
    // The dialog grey behind the form.
    EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
  }

  MarketDialogHost host;
};
