#pragma once
// The fixture of the Mobile commercial-vehicle dialog tests: the test agent
// file loaded with the shipped lookups, a recording host whose request step
// runs the program's make binder and bridge-parameter generator, the dialog
// under test opened offscreen, and small helpers that read, type, pick and
// tick controls by id and compare a record with a table of field values
// (fields named by their element names in the agent file).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "../ui/UiTestHelpers.h"
#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "core/AgentFieldRules.h"
#include "dialogs/common/FieldBinding.h"
#include "lookup/XmlResources.h"
#include "mobile/ServiceParameter.h"
#include "platform/TextCodec.h"
#include "support/AgentFileFixture.h"
#include "ui/CColorStatic.h"
#include "ui/SettingsDialogKit.h"

namespace mobile_truck_tests {

// What a control shows: the entry or edit text, "1"/"0" for a check box.
struct ShownField {
  int id;
  const char* shown;
};
// A value typed into an edit or editable list, or a list entry picked by text.
struct PutField {
  int id;
  const char* put;
};
// An agent field by its element name and its value as text (numbers in
// decimal, flags "0"/"1").
struct FieldValue {
  const char* field;
  const char* value;
};

inline std::string FieldText(const suchparameter& a, const char* field) {
  const AgentFieldRef f = FindAgentField(field);
  if (f.text) return a.*f.text;
  if (f.number) return std::to_string(a.*f.number);
  if (f.flag) return std::to_string(static_cast<int>(a.*f.flag));
  ADD_FAILURE() << "no agent field " << field;
  return {};
}
inline void SetField(suchparameter& a, const char* field, const std::string& value) {
  const AgentFieldRef f = FindAgentField(field);
  if (f.text) a.*f.text = value;
  else if (f.number) a.*f.number = std::stoi(value);
  else if (f.flag) a.*f.flag = static_cast<unsigned char>(std::stoi(value));
  else ADD_FAILURE() << "no agent field " << field;
}
inline void ExpectRecord(const suchparameter& a, std::span<const FieldValue> expected) {
  for (const FieldValue& v : expected) EXPECT_EQ(FieldText(a, v.field), v.value) << v.field;
}
inline bool HasFeature(const ServiceParameter& p, const std::string& key) {
  return std::find(p.Feature.begin(), p.Feature.end(), key) != p.Feature.end();
}

// The shipped Mobile lookup with one more make at the top of a class's make
// list ("TruckOver7500", "Bus" ...); null when the class is not found.
inline std::unique_ptr<MESALookUpManager> LookupWithMake(const std::string& classKey, const std::string& make) {
  std::string xml;
  if (!LoadXmlResource(kMobileLookupResource, xml)) return nullptr;
  const size_t makes = xml.find("<Makes>", xml.find("MesaKey=\"" + classKey + "\""));
  if (makes == std::string::npos) return nullptr;
  xml.insert(makes + 7, "<Make MesaKey=\"999001\" MesaValue=\"" + make + "\" HomepageKey=\"999001\" HomepageValue=\"" +
                            make + "\"/>");
  auto lookup = std::make_unique<MESALookUpManager>();
  return lookup->LoadFromXml(xml) ? std::move(lookup) : nullptr;
}

template <class Dialog>
class MobileTruckDialogTest : public EveryMarketAgentFile {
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
  // The agent of the test file with that id, changed by the values given.
  suchparameter FileAgent(const std::string& id, std::span<const FieldValue> changes = {}) {
    suchparameter agent(Agent(id));
    agent.ID = id;
    for (const FieldValue& v : changes) SetField(agent, v.field, v.value);
    return agent;
  }
  template <class T>
  static T* Ctl(const QWidget* d, int id) {
    T* c = FindControl<T>(d, id);
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  static std::string Shown(const QWidget* d, int id) {
    if (auto* c = FindControl<QComboBox>(d, id)) return FromQString(c->currentText());
    if (auto* e = FindControl<QLineEdit>(d, id)) return FromQString(e->text());
    if (auto* b = FindControl<QCheckBox>(d, id)) return b->isChecked() ? "1" : "0";
    ADD_FAILURE() << "no control " << id;
    return {};
  }
  static void ExpectShown(const QWidget* d, std::span<const ShownField> expected) {
    for (const ShownField& f : expected) EXPECT_EQ(Shown(d, f.id), f.shown) << f.id;
  }
  static void Put(QWidget* d, int id, const std::string& text) {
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
  static void PutAll(QWidget* d, std::span<const PutField> fields) {
    for (const PutField& f : fields) Put(d, f.id, f.put);
  }
  static void Tick(QWidget* d, int id, bool on) {
    auto* b = Ctl<QCheckBox>(d, id);
    if (b && b->isChecked() != on) b->click();
  }
  static std::vector<std::string> Entries(const QWidget* d, int id) {
    std::vector<std::string> entries;
    if (auto* c = Ctl<QComboBox>(d, id))
      for (int i = 0; i < c->count(); ++i) entries.push_back(FromQString(c->itemText(i)));
    return entries;
  }
  const suchparameter& Last() const { return *host.agents.back(); }
  // The bridge parameters the generator built for the last record.
  auto Bridge() const { return Last().serviceParameter.load(); }

  // OK on an untouched new dialog: the one record it files.
  const suchparameter& UntouchedRecord() {
    const auto d = Open();
    d->OnOK();
    EXPECT_TRUE(host.messages.empty()) << (host.messages.empty() ? "" : host.messages.front());
    EXPECT_EQ(host.agents.size(), 1u);
    EXPECT_EQ(d->ResultId(), Last().ID);
    return Last();
  }

  // Puts the value into a new dialog, files it and opens the record again:
  // what the control then shows.
  std::string RoundTrip(int id, const std::string& put) {
    const auto d = Open();
    Put(d.get(), id, put);
    d->OnOK();
    EXPECT_TRUE(host.messages.empty()) << put;
    if (host.agents.empty()) return {};
    const suchparameter saved(Last());
    return Shown(Open(&saved).get(), id);
  }

  // Each value alone in a new dialog: OK refuses it with an "Ungültige
  // Eingabe" message and files nothing.
  void ExpectRefused(std::span<const PutField> cases) {
    for (const PutField& c : cases) {
      host = RecordingAgentDialogHost();
      const auto d = Open();
      Put(d.get(), c.id, c.put);
      d->OnOK();
      EXPECT_TRUE(host.agents.empty()) << c.put;
      ASSERT_EQ(host.messages.size(), 1u) << c.put;
      EXPECT_EQ(host.messages[0].rfind(std::string(kInvalidInputCaption) + "|", 0), 0u) << c.put;
    }
  }

  // The radius check of the family: a radius other than "kein" needs a
  // five-digit post code (blanks around it trimmed once). A refused OK shows
  // the message and files, starts and redraws nothing.
  void ExpectRadiusCheck() {
    struct Case {
      const char* postCode;
      const char* radius;
      bool refused;
    };
    for (const Case& c : {Case{"1234", "50 km", true}, Case{"", "50 km", true}, Case{"", "alle", true},
                          Case{"123456", "10 km", true}, Case{"12345", "50 km", false},
                          Case{" 12345", "50 km", false}, Case{"1234", "kein", false}, Case{"", "kein", false}}) {
      host = RecordingAgentDialogHost();
      host.agents = agents;
      const auto d = Open();
      Put(d.get(), 1081, c.postCode);
      Put(d.get(), 1080, c.radius);
      d->OnOK();
      EXPECT_EQ(host.agents.size(), agents.size() + (c.refused ? 0 : 1)) << c.radius << "/" << c.postCode;
      if (!c.refused) continue;
      EXPECT_EQ(host.messages, std::vector<std::string>{
                                   "Ungültige Eingabe|Die Umkreissuche benötigt eine fünfstellige Postleitzahl.\n"
                                   "Wenn Sie nicht mit einer fünfstelligen Postleizahl suchen wollen, wählen Sie "
                                   "bitte 'kein' Umkreis."});
      EXPECT_TRUE(d->ResultId().empty());
      EXPECT_TRUE(host.started.empty());
      EXPECT_EQ(host.refreshes, 0);
    }
  }

  // The make check: a make entry without a name is refused with its message
  // and files nothing; "(beliebig)" passes.
  void ExpectMakeCheck(const std::string& classKey) {
    const auto lookup = LookupWithMake(classKey, "");
    ASSERT_TRUE(lookup);
    host.lookup = lookup.get();
    host.agents = agents;
    const auto d = Open();
    auto* make = Ctl<QComboBox>(d.get(), 1004);
    const int nameless = make->findText(QString(), Qt::MatchFixedString);
    ASSERT_GE(nameless, 0);
    make->setCurrentIndex(nameless);
    d->OnOK();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Ungültige Eingabe|Sie müssen eine Marke auswählen."});
    EXPECT_EQ(host.agents.size(), agents.size());
    EXPECT_TRUE(d->ResultId().empty());
    host.messages.clear();
    Put(d.get(), 1004, "(beliebig)");
    d->OnOK();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.agents.size(), agents.size() + 1);
    host.lookup = &theMesaLookup;
  }

  // Shows the dialog and writes its picture into the build's screenshot folder.
  void Screenshot(Dialog& d, const char* file) {
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QImage shot = d.grab().toImage();
    EXPECT_EQ(shot.size(), d.size());
    EXPECT_TRUE(shot.save(ScreenshotPath(QString::fromLatin1(file))));
    EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
  }

  RecordingAgentDialogHost host;
};

// The fields of a new record that every Mobile commercial-vehicle dialog
// leaves at the same value when nothing is touched.
inline constexpr FieldValue kCommonDefaults[] = {
    {"Marke", "(beliebig)"},      {"Model", ""},          {"Agentname", "(beliebig) "},
    {"Preisvon", "(beliebig)"},   {"Preisbis", "(beliebig)"}, {"genauPreisvon", "-1"},
    {"genauPreisbis", "-1"},      {"EZvon", "(beliebig)"}, {"EZbis", "(beliebig)"},
    {"Land", "Deutschland"},      {"PLZ", ""},            {"PLZUmkreis", "kein"},
    {"AlterderAnzeige", "1 Woche"}, {"Freitext", ""},     {"emailRecipient", ""},
    {"Bruttopreis", "1"},         {"Nettpreis", "0"},     {"Mwst.ausweisbar", "0"},
    {"DoShowBallon", "1"},        {"DoPlaySound", "1"},   {"DoSendEmail", "0"},
    {"DoSearchOnlyNewAdverts", "0"},
};

}  // namespace mobile_truck_tests
