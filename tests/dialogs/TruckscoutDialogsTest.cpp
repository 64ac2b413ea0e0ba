// What the four TruckScout24 agent dialogs share, case by case over the
// four: sound binding tables, the records of untouched dialogs, the radius
// check, the grey labels of the criteria each category's search leaves
// unread (checked against the search address builder itself), the restores
// that must find their own entry again, the seller and price pair, and the
// screenshots.
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "../ui/UiTestHelpers.h"
#include "TruckscoutDialogFixture.h"
#include "config/ApplicationConfig.h"
#include "core/AgentFieldRules.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "dialogs/common/UnreadCriteria.h"
#include "dialogs/truckscout/dlg_truckscout_auflieger.h"
#include "dialogs/truckscout/dlg_truckscout_bau.h"
#include "dialogs/truckscout/dlg_truckscout_busse.h"
#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/dlg_truckscout_lkw.h"
#include "platform/FsPath.h"
#include "search/TruckscoutURLCreator.h"
#include "support/TempDir.h"

namespace {

using Builder = void (TruckscoutURLCreator::*)(suchparameter&) const;

// Lets one test loop over all four dialogs: how to open one, its binding tables, and the address
// builder of its category. The tables are held by reference, so Tables() must return an object
// that outlives the kind.
struct DialogKind {
  const char* name;
  std::function<std::unique_ptr<TruckscoutAgentDialog>(AgentDialogHost&)> open;
  const TruckscoutDialogTables& tables;
  Builder builder;
};

template <class D>
DialogKind Kind(const char* name, Builder builder) {
  // The lambda returns the concrete dialog, which std::function converts to a pointer to the
  // shared base class. D::Tables() is static, so the tables can be read without opening a dialog.
  return {name, [](AgentDialogHost& h) { return std::make_unique<D>(h, nullptr); }, D::Tables(), builder};
}

const DialogKind& Semi() {
  // A function-local static is built on first use and lives until the program ends, so the
  // pointers handed out by AllKinds stay valid.
  static const DialogKind k = Kind<dlg_truckscout_auflieger>("auflieger", &TruckscoutURLCreator::CreateTruckscoutAufliegerUrl);
  return k;
}
const DialogKind& Machine() {
  static const DialogKind k = Kind<dlg_truckscout_bau>("bau", &TruckscoutURLCreator::CreateTruckscoutBaumaschinenUrl);
  return k;
}
const DialogKind& Bus() {
  static const DialogKind k = Kind<dlg_truckscout_busse>("busse", &TruckscoutURLCreator::CreateTruckscoutBusseUrl);
  return k;
}
const DialogKind& Truck() {
  static const DialogKind k = Kind<dlg_truckscout_lkw>("lkw", &TruckscoutURLCreator::CreateTruckscoutLkwUrl);
  return k;
}
std::vector<const DialogKind*> AllKinds() { return {&Semi(), &Machine(), &Bus(), &Truck()}; }

// Adds to the shared fixture an Open that takes a DialogKind at run time. It hides the base
// class's template of the same name, which needs the dialog type at compile time.
class TruckscoutDialogs : public TruckscoutDialogTest {
 protected:
  std::unique_ptr<TruckscoutAgentDialog> Open(const DialogKind& k, const suchparameter* edited = nullptr) {
    auto d = k.open(host);
    if (edited) d->SetAgent(*edited);
    return d;
  }
  // Opens the dialog on the agent, confirms it untouched, gives the record.
  suchparameter RoundTrip(const DialogKind& k, const suchparameter& agent) {
    // A fresh host makes the count below refer to this dialog alone. The assignment also drops the
    // derive hook from SetUp, so the next line sets it again. Dialogs already open keep their
    // reference, as the host object itself stays the same.
    host = RecordingAgentDialogHost();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
    const auto d = Open(k, &agent);
    d->OnOK();
    EXPECT_EQ(host.agents.size(), 1u) << k.name;
    // Returns a copy, so the record survives the next reset of the host. If OK filed nothing, the
    // failed expectation is already noted and an empty record avoids reading past the list.
    return host.agents.empty() ? suchparameter() : suchparameter(*host.agents.back());
  }
};

// The record of an untouched new dialog, from the dialogs' descriptions.
const FieldValue kFrameDefaults[] = {
    {"Marke", "(beliebig)"}, {"Preisvon", "(beliebig)"}, {"Preisbis", "(beliebig)"}, {"EZvon", "(beliebig)"},
    {"EZbis", "(beliebig)"}, {"PLZUmkreis", "(beliebig)"}, {"AlterderAnzeige", "1 Tag"}, {"Land", "Deutschland"},
    {"PLZ", ""}, {"emailRecipient", ""}, {"Agentname", "(beliebig) "}, {"DoShowBallon", "1"},
    {"DoPlaySound", "1"}, {"DoSendEmail", "0"}, {"NurHaendler", "0"}, {"NurPrivat", "0"},
};
// Only what this dialog adds to the frame defaults; the test checks both tables against the same
// record.
const FieldValue kSemiDefaults[] = {
    {"Boerse", "AutoScout24 (Auflieger)"}, {"Kategorie", "LKW"}, {"Fahrzeugart", "(beliebig)"},
    {"GesammtGewichtvon", "(beliebig)"}, {"GesammtGewichtbis", "(beliebig)"}, {"Farbe", "(beliebig)"},
    {"Achsen", "(beliebig)"}, {"ABS", "0"}, {"Kran", "0"}, {"Ladebordwand", "0"}, {"Unfall", "0"},
};
// Gross price is preset here and in the truck dialog, net price in the bus dialog. Verbrauchvon
// and Verbrauchbis belong to the two lists of operating hours.
const FieldValue kMachineDefaults[] = {
    {"Boerse", "AutoScout24 (Baumaschinen)"}, {"Kategorie", "LKW"}, {"Aufbau", "(beliebig)"},
    {"kmvon", "(beliebig)"}, {"kmbis", "(beliebig)"}, {"Verbrauchvon", "(beliebig)"},
    {"Verbrauchbis", "(beliebig)"}, {"Bruttopreis", "1"}, {"Nettpreis", "0"}, {"Allrad", "0"},
    {"Hydraulik", "0"}, {"Platzhalter1", "0"}, {"Platzhalter2", "0"}, {"Klimaanlage", "0"},
    {"Platzhalter3", "0"}, {"Neufahrzeug", "0"},
};
// The bus record leaves Kategorie empty where the other three hold "LKW".
const FieldValue kBusDefaults[] = {
    {"Boerse", "AutoScout24 (Busse)"}, {"Kategorie", ""}, {"Nettpreis", "1"}, {"Bruttopreis", "0"},
    {"kwvon", "(beliebig)"}, {"kwbis", "(beliebig)"}, {"kmvon", "(beliebig)"}, {"kmbis", "(beliebig)"},
    {"Kraftstoff", "(beliebig)"}, {"Getriebe", "(beliebig)"}, {"Farbe", "(beliebig)"},
    {"GesammtGewichtvon", "(beliebig)"}, {"GesammtGewichtbis", "(beliebig)"}, {"Aufbau", "(beliebig)"},
    {"Schadstoffklasse", "(beliebig)"}, {"ABS", "0"}, {"Anhaengerkupplung", "0"}, {"Bordkueche", "0"},
    {"Platzhalter1", "0"}, {"Klimaanlage", "0"}, {"Standheizung", "0"}, {"Tempomat", "0"},
    {"Traktionskontrolle", "0"}, {"Unfall", "0"}, {"Neufahrzeug", "0"},
};
const FieldValue kTruckDefaults[] = {
    {"Boerse", "AutoScout24 (LKW)"}, {"Kategorie", "LKW"}, {"Bruttopreis", "1"}, {"Nettpreis", "0"},
    {"Fahrerhaus", "(beliebig)"}, {"Achsen", "(beliebig)"}, {"Fahrzeugart", "(beliebig)"},
    {"Getriebe", "(beliebig)"}, {"Schadstoffklasse", "(beliebig)"}, {"GesammtGewichtvon", "(beliebig)"},
    {"kwvon", "(beliebig)"}, {"kmbis", "(beliebig)"}, {"ABS", "0"}, {"Anhaengerkupplung", "0"},
    {"Ladebordwand", "0"}, {"Traktionskontrolle", "0"}, {"Kran", "0"}, {"Unfall", "0"},
};

// A criterion row: not the name, the recipient or the notification boxes.
bool IsCriterion(const FieldBinding& row) {
  static const std::set<std::string> notCriteria = {"Agentname", "emailRecipient", "DoShowBallon", "DoPlaySound",
                                                    "DoSendEmail"};
  return !notCriteria.count(row.field);
}

}  // namespace

TEST_F(TruckscoutDialogs, TheBindingTablesNameRealFieldsAndFitTheirRules) {
  for (const DialogKind* k : AllKinds())
    EXPECT_EQ(CheckBindingTable(k->tables.spec.fields), std::vector<std::string>{}) << k->name;
}

TEST_F(TruckscoutDialogs, UntouchedNewDialogsGiveTheirDefaultRecords) {
  const std::pair<const DialogKind*, std::span<const FieldValue>> cases[] = {
      {&Semi(), kSemiDefaults}, {&Machine(), kMachineDefaults}, {&Bus(), kBusDefaults}, {&Truck(), kTruckDefaults}};
  for (const auto& [kind, own] : cases) {
    // Without a new host the records and starts of the previous dialog would still be counted.
    host = RecordingAgentDialogHost();
    const auto d = Open(*kind);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u) << kind->name;
    SCOPED_TRACE(kind->name);
    ExpectRecord(Last(), kFrameDefaults);
    // The two tables together cover the record: first what all four dialogs share, then what is
    // particular to this one.
    ExpectRecord(Last(), own);
    EXPECT_EQ(Last().Agentenfarbe, 0xFFFFFFu);
    // Exactly one search is started, under the ID of the filed record, and the dialog reports the
    // same ID as its result.
    EXPECT_EQ(host.started, std::vector<std::string>{Last().ID});
    EXPECT_EQ(d->ResultId(), Last().ID);
  }
}

TEST_F(TruckscoutDialogs, RadiusCheck) {
  struct Case {
    const char* radius;
    const char* postCode;
    const char* country;
    bool refused;
  };
  // A radius needs a five-digit post code only when the country is Deutschland: "50 km" with
  // "1234" is refused there but passes for Österreich. Without a radius even "12" passes. "alle"
  // counts as a radius, and blanks around "80331" do no harm.
  const Case cases[] = {
      {"(beliebig)", "", "Deutschland", false},  {"(beliebig)", "12", "Deutschland", false},
      {"50 km", "1234", "Deutschland", true},    {"50 km", "1234", "Österreich", false},
      {"10 km", "1234", "Deutschland", true},    {"alle", "", "Deutschland", true},
      {"200 km", "80331", "Deutschland", false}, {"20 km", " 80331 ", "Deutschland", false},
      {"100 km", "", "(ganz Europa)", false},
  };
  for (const DialogKind* k : AllKinds())
    for (const Case& c : cases) {
      host = RecordingAgentDialogHost();
      const auto d = Open(*k);
      Put(d.get(), 1080, c.radius);
      Put(d.get(), 1081, c.postCode);
      Put(d.get(), 1173, c.country);
      d->OnOK();
      SCOPED_TRACE(std::string(k->name) + " " + c.radius + "/" + c.postCode + "/" + c.country);
      // The refusal is judged by its effect, as nothing may be filed. The branch below adds that
      // there is exactly one message, no result and no started search.
      EXPECT_EQ(host.agents.empty(), c.refused);
      if (c.refused) {
        ASSERT_EQ(host.messages.size(), 1u);
        // The recording host joins title and text of a message with a bar.
        EXPECT_EQ(host.messages[0], std::string("Ungültige Eingabe|") + kTruckscoutRadiusMessage);
        EXPECT_TRUE(d->ResultId().empty());
        EXPECT_TRUE(host.started.empty());
      }
    }
}

// A criterion is drawn grey exactly when its value leaves the category's
// search address as it is: every other entry of a list, a ticked box, a
// typed text, a seller, each tried on the untouched record.
TEST_F(TruckscoutDialogs, UnreadCriteriaAreTheOnesTheSearchAddressLeavesOut) {
  for (const DialogKind* k : AllKinds()) {
    host = RecordingAgentDialogHost();
    const auto d = Open(*k);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    // A copy, taken as the starting point for every variant. Each variant changes one criterion
    // only, so a criterion that counts only together with another is seen here as unread.
    const suchparameter base(Last());
    // Takes the record by value, because the builder writes the address into it. The category's
    // builder is called directly, so nothing but the record decides the result.
    const auto urlOf = [k](suchparameter a) {
      (TruckscoutURLCreator().*k->builder)(a);
      return a.searchUrl;
    };
    const std::string plain = urlOf(base);
    const std::vector<CriterionLabel> labels = TruckscoutAgentDialog::LabelsOf(k->tables);
    for (const FieldBinding& row : k->tables.spec.fields) {
      if (!IsCriterion(row)) continue;
      std::vector<suchparameter> variants;
      const AgentFieldRef f = FindAgentField(row.field);
      // Must come before the flag branch: the field of a seller row is a flag too, but its list
      // stands for two flags, and the flag branch would try only one of them.
      if (row.rule == FieldRule::Seller) {
        // emplace_back returns the new element, so the copy is made and changed in one statement.
        variants.emplace_back(base).NurHaendler = 1;
        variants.emplace_back(base).NurPrivat = 1;
      } else if (f.flag) {
        // Flips the default instead of setting 1, since some boxes start ticked. Bruttopreis,
        // preset to 1 for trucks, is tried with 0, ABS with 1.
        variants.emplace_back(base).*f.flag = base.*f.flag ? 0 : 1;
      } else if (row.kind == ControlKind::Edit) {
        variants.emplace_back(base).*f.text = "80331";
      } else {
        // Tries each entry except the one already in the record, which could not change the
        // address. Radius entries are first turned into their stored form, for example "10 km"
        // into "10".
        for (const std::string& e : d->Form().Entries(row.id))
          if (e != base.*f.text) variants.emplace_back(base).*f.text = row.rule == FieldRule::Radius ? SaveRadiusText(e) : e;
      }
      bool read = false;
      // One variant with a different address is enough to call the criterion read.
      for (const suchparameter& v : variants) read = read || urlOf(v) != plain;
      const int label = LabelOfCriterion(row.id, labels);
      const QWidget* w = FindControl<QWidget>(d.get(), label);
      ASSERT_NE(w, nullptr) << k->name << " label " << label;
      // Checks both directions: a grey label on a criterion that the address uses fails just as a
      // black label on one it ignores.
      EXPECT_EQ(IsMarkedUnread(w), !read) << k->name << " " << row.field << " (control " << row.id << ")";
    }
    // Labels of the name and the notifications stay black.
    EXPECT_FALSE(IsMarkedUnread(FindControl<QWidget>(d.get(), LabelOfCriterion(1121, labels))));
    // Control 1094 is the balloon box itself, which carries its own caption.
    EXPECT_FALSE(IsMarkedUnread(FindControl<QWidget>(d.get(), 1094)));
  }
}

// Each text is checked twice, first in the control that shows it and then in the record after an
// untouched OK. A dialog that merely opened and closed must not change an agent.
TEST_F(TruckscoutDialogs, StoredTextsFindTheirOwnEntryAgain) {
  struct Case {
    const DialogKind* kind;
    const char* field;
    const char* stored;
    int control;
    const char* shown;
  };
  // Many of these texts also begin a longer entry: "Kipper" begins "Kipper 3-Seiten", "Sonstige"
  // begins "Sonstiger Sonderaufbau", "Raupe" begins "Raupen Bagger", and "10" begins both "10 km"
  // and "100 km". Matching by beginning alone could therefore pick the wrong one. The blank after
  // "Rüttel & Stampfer " is part of the entry.
  const Case cases[] = {
      {&Truck(), "Fahrzeugart", "Kipper", 1026, "Kipper"},
      {&Truck(), "Fahrzeugart", "Kipper 3-Seiten", 1026, "Kipper 3-Seiten"},
      {&Truck(), "Fahrzeugart", "Sonstige", 1026, "Sonstige"},
      {&Truck(), "Fahrzeugart", "Sonstiger Sonderaufbau", 1026, "Sonstiger Sonderaufbau"},
      {&Semi(), "Fahrzeugart", "Kipper", 1026, "Kipper"},
      {&Machine(), "Aufbau", "Rüttel & Stampfer ", 1026, "Rüttel & Stampfer "},
      {&Machine(), "Aufbau", "Raupe", 1026, "Raupe"},
      {&Machine(), "Verbrauchvon", "5.000", 1317, "5.000"},
      {&Truck(), "PLZUmkreis", "10", 1080, "10 km"},
      {&Truck(), "PLZUmkreis", "20", 1080, "20 km"},
      {&Bus(), "PLZUmkreis", "alle", 1080, "alle"},
      {&Semi(), "Achsen", "über 3 Achsen", 1038, "über 3 Achsen"},
      {&Semi(), "GesammtGewichtvon", "0", 1027, "0"},
      {&Bus(), "Getriebe", "sonstige", 1047, "sonstige"},
      {&Machine(), "Marke", "Atlas", 1004, "Atlas"},
      {&Truck(), "Preisvon", "10.000", 1009, "10.000"},
      {&Truck(), "Land", "Österreich", 1173, "Österreich"},
  };
  for (const Case& c : cases) {
    suchparameter agent;
    agent.ID = "AAAAAAAAAA";
    agent.PLZ = "80331";  // a radius passes the check
    // Every field in the table must be a text field, because the text member is used without a
    // check.
    agent.*FindAgentField(c.field).text = c.stored;
    const auto d = Open(*c.kind, &agent);
    EXPECT_EQ(Shown(d.get(), c.control), c.shown) << c.kind->name << " " << c.stored;
    const suchparameter saved = RoundTrip(*c.kind, agent);
    EXPECT_EQ(saved.*FindAgentField(c.field).text, c.stored) << c.kind->name << " " << c.stored;
  }
}

// A stored text that begins no entry: the initial entry, and a run-log line
// that names the field and the value.
TEST_F(TruckscoutDialogs, AStoredTextThatBeginsNoEntryFallsBackWithALogLine) {
  // The data folder has to be in place before the dialog opens, since the log lines are written
  // while the stored agent is restored.
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  suchparameter agent;
  agent.ID = "AAAAAAAAAA";
  agent.Achsen = "4";
  agent.AlterderAnzeige = "9 Tage";
  const auto d = Open(Semi(), &agent);
  EXPECT_EQ(Shown(d.get(), 1038), "(beliebig)");
  // The fallback is each list's own initial entry, which for the age of the advert is "1 Tag" and
  // not "(beliebig)".
  EXPECT_EQ(Shown(d.get(), 1030), "1 Tag");
  // Read while the dialog is still open, so the lines must be in the file as soon as the agent is
  // set.
  const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
  EXPECT_NE(log.find("Achsen \"4\" steht nicht in der Liste"), std::string::npos) << log;
  EXPECT_NE(log.find("AlterderAnzeige \"9 Tage\" steht nicht in der Liste"), std::string::npos) << log;
}

TEST_F(TruckscoutDialogs, SellerAndPricePairComeBackAndAnyClearsAnEditedSeller) {
  struct Case {
    unsigned char dealer, privat;
    const char* shown;
  };
  // The four possible pairs of flags. If both are set, the dealer wins and the list shows
  // "Gewerblicher Anbieter".
  for (const DialogKind* k : AllKinds())
    for (const Case& c : {Case{1, 0, "Gewerblicher Anbieter"}, Case{0, 1, "Privater Anbieter"},
                          Case{1, 1, "Gewerblicher Anbieter"}, Case{0, 0, "(beliebig)"}}) {
      suchparameter agent;
      agent.ID = "AAAAAAAAAA";
      agent.NurHaendler = c.dealer;
      agent.NurPrivat = c.privat;
      const auto d = Open(*k, &agent);
      // The seller list has a different id in each dialog (1022 for trucks, 1031 for
      // semi-trailers, 1035 for machines, 1036 for buses), so it is found by its rule. In two of
      // the others 1022 is the colour list.
      int seller = 0;
      for (const FieldBinding& row : k->tables.spec.fields)
        if (row.rule == FieldRule::Seller) seller = row.id;
      EXPECT_EQ(Shown(d.get(), seller), c.shown) << k->name;
      // Set back to "(beliebig)": both flags cleared, though the record
      // starts as a copy of the edited agent.
      Put(d.get(), seller, "(beliebig)");
      // Replaced after the dialog was opened; the dialog refers to this same object and files into
      // the emptied host.
      host = RecordingAgentDialogHost();
      d->OnOK();
      ASSERT_EQ(host.agents.size(), 1u);
      EXPECT_EQ(Last().NurHaendler, 0) << k->name;
      EXPECT_EQ(Last().NurPrivat, 0) << k->name;
    }
  // The price pair: both bytes 0 keep the dialog's default; one set wins.
  struct Pair {
    const DialogKind* kind;
    unsigned char brutto, netto;
    const char* gross;
    const char* net;
  };
  // With both bytes 0 the bus dialog shows net and the truck dialog gross, each its own default.
  // With both bytes 1 the machine dialog shows net, so net wins over gross. Exactly one of the two
  // controls is on in every case.
  for (const Pair& p : {Pair{&Bus(), 0, 0, "0", "1"}, Pair{&Bus(), 1, 0, "1", "0"}, Pair{&Truck(), 0, 0, "1", "0"},
                        Pair{&Truck(), 0, 1, "0", "1"}, Pair{&Machine(), 1, 1, "0", "1"}}) {
    suchparameter agent;
    agent.Bruttopreis = p.brutto;
    agent.Nettpreis = p.netto;
    const auto d = Open(*p.kind, &agent);
    EXPECT_EQ(Shown(d.get(), 1156), p.gross) << p.kind->name;
    EXPECT_EQ(Shown(d.get(), 1157), p.net) << p.kind->name;
  }
}

TEST_F(TruckscoutDialogs, AStoredAgentOpensWithBalloonClearedWhenItWasStoredSo) {
  suchparameter agent;
  agent.DoShowBallon = 0;
  for (const DialogKind* k : AllKinds()) {
    // The dialog is a temporary that lives until the end of the whole statement, long enough for
    // Shown to read it.
    EXPECT_EQ(Shown(Open(*k).get(), 1094), "1") << k->name;
    EXPECT_EQ(Shown(Open(*k, &agent).get(), 1094), "0") << k->name;
  }
}

TEST_F(TruckscoutDialogs, CaptionsAndColourButtons) {
  struct Case {
    const DialogKind* kind;
    const char* caption;
    int colourButton;
  };
  // The captions are compared letter by letter, including their spacing, which is not the same in
  // all four. The truck dialog has its colour button under 1379, the other three under 1760.
  for (const Case& c : {Case{&Semi(), "Agent für Truckscout (Auflieger)", 1760},
                        Case{&Machine(), "Agent für Truckscout (Baumaschinen)", 1760},
                        Case{&Bus(), "Agent fürTruckscout (Busse)", 1760},
                        Case{&Truck(), "Agent für Truckscout(LKW)", 1379}}) {
    const auto d = Open(*c.kind);
    EXPECT_EQ(FromQString(d->windowTitle()), c.caption);
    EXPECT_NE(FindControl<QWidget>(d.get(), c.colourButton), nullptr) << c.kind->name;
  }
}

TEST_F(TruckscoutDialogs, Screenshots) {
  for (const DialogKind* k : AllKinds()) {
    suchparameter agent;
    agent.ID = "AAAAAAAAAA";
    agent.Agentname = "Screenshot";
    agent.PLZ = "80331";
    // The stored form without "km"; the dialog finds the entry "50 km" from it.
    agent.PLZUmkreis = "50";
    agent.ABS = 1;
    const auto d = Open(*k, &agent);
    d->show();
    // Grabbing before the window is exposed could catch a dialog that is not yet laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    const QImage shot = d->grab().toImage();
    // Holds only at a device pixel ratio of 1, because Qt grabs in device pixels while size()
    // counts logical ones.
    EXPECT_EQ(shot.size(), d->size());
    EXPECT_TRUE(shot.save(ScreenshotPath(QString::fromLatin1("dlg_truckscout_%1.png").arg(QLatin1String(k->name)))));
    // Samples three pixels from the left edge at half height, where no control covers the dialog's
    // background.
    EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB)) << k->name;
  }
}

// Every list as the dealer sees it, in order: the dialogs' own lists from
// their descriptions, the shared ones by name.
TEST_F(TruckscoutDialogs, EachListOffersItsEntriesInOrder) {
  using L = std::vector<std::string>;
  // Turns the shared lists of C strings into std::string, so that the comparison is by text and
  // not by pointer.
  const auto shared = [](std::span<const char* const> e) { return L(e.begin(), e.end()); };
  const L truckBodies = {
      "(beliebig)", "Abschlepp", "Anbau-/Aufbauteil/Kran", "Arbeitsbühne", "Autokran", "Autotransporter",
      "Betonmischer", "Betonpumpe", "Fahrgestell", "Getränkeaufbau", "Holztransporter", "Jumbo", "Kipper",
      "Kipper 3-Seiten", "Kipper Abroller", "Kipper Absetzer", "Koffer", "Kompletter Zug",
      "Kühl-/Iso-/Frischdienstkoffer", "Oldtimer", "Pritsche offen", "Pritsche/Plane", "Siloaufbau", "Sonstige",
      "Sonstiger Sonderaufbau", "Tankaufbau", "Viehtransporter", "Wechselfahrgestell"};
  // Serves both ends of the truck's weight range, so the upper list offers "0" as well. The
  // semi-trailer's lists differ in exactly that entry.
  const L truckWeights = {"(beliebig)", "0", "7.500", "12.000", "18.000", "26.000", "32.000"};
  const L semiBodies = {"(beliebig)", "Arbeitsbühne", "Autotransporter", "Betonmischer", "Fahrgestell",
                        "Getränkeaufbau", "Holztransporter", "Isokoffer", "Kipper", "Kipper 3-Seiten", "Koffer",
                        "Kühl-/Iso-/Frischdienstkoffer", "Pritsche offen", "Pritsche/Plane", "Siloaufbau",
                        "Sonderfahrzeuge", "Sonstige", "Tankaufbau", "Tieflader", "Viehtransporter", "Walkingfloor",
                        "Wechselfahrgestell"};
  const L machines = {
      "(beliebig)", "Abbruchwerkzeug", "Arb.bühnen Scheren", "Arb.bühnen Selbstf.", "Arb.bühnen Sonstige",
      "Arb.bühnen Spezial", "Asphaltfräse", "Asphaltmischanlage", "Autokran", "Baggerlader", "Baukran",
      "Betonmischanlage", "Betonpumpe", "Bodenstabilisierer", "Bohrgeräte", "Dumper", "Estrichpumpe", "Fertiger",
      "Grader", "Kettenbagger", "Kompaktlader", "Kompaktor", "Kompressor", "Leiter/Gerüst", "Mehrzweckgerät",
      "Minibagger", "Minidumper", "Mobilbagger", "Radlader", "Ramm- und Ziehgerät", "Raupe", "Raupe/Dozer",
      "Raupen Bagger", "Rüttel & Stampfer ", "Rüttel/Vibrationsplatten", "Seilbagger", "Sieb/Brechanlage",
      "Siebanlage", "Sonstige", "Stromgenerator", "Teleskoplader", "Walze"};
  const L machinePricesTo = {"(beliebig)", "1.000",  "2.500",  "5.000",  "7.500",  "10.000",
                             "15.000",     "20.000", "25.000", "30.000", "40.000", "50.000",
                             "60.000",     "80.000", "100.000", "150.000"};
  L machinePricesFrom = machinePricesTo;
  // The lower price list is the upper one with "0" put in behind "(beliebig)": 16 entries become
  // 17, beginning "(beliebig)", "0", "1.000".
  machinePricesFrom.insert(machinePricesFrom.begin() + 1, "0");
  const L hours = {"(beliebig)", "0", "5.000", "10.000", "20.000"};
  const L busTypes = {"(beliebig)", "Doppeldecker", "Gelenkbus", "Kleinbus", "Kombibus",
                      "Reisebus",   "Sonstige",     "Stadtbus",  "Überlandbus"};
  const L busColours = {"(beliebig)", "Beige", "Blau", "Bronze", "Dunkel Rot", "Gelb", "Gold", "Grau",
                        "Grau-Schwarz", "Grün", "Hellblau", "Hellgrün", "Orange", "Rot", "Schwarz", "Silber",
                        "Violett", "Weiß", "Sonstige"};
  const L busWeights = {"(beliebig)", "0", "2.800", "3.500", "12.000", "18.000", "26.000"};
  const L semiWeightsTo = {"(beliebig)", "2.800", "3.500", "7.500", "12.000", "18.000", "26.000", "32.000", "39.000"};
  L semiWeightsFrom = semiWeightsTo;
  // The same step for the semi-trailer's weights, from 9 entries to 10.
  semiWeightsFrom.insert(semiWeightsFrom.begin() + 1, "0");
  using namespace truckscout;
  struct Case {
    const DialogKind* kind;
    int id;
    L entries;
  };
  // An id has a meaning only within its dialog: 1022 is the seller list for trucks but the colour
  // list for semi-trailers and buses, and 1031 is the seller list for semi-trailers but the
  // mileage for machines. Add rows with the right kind.
  const Case cases[] = {
      {&Truck(), 1026, truckBodies},
      {&Truck(), 1027, truckWeights},
      {&Truck(), 1028, truckWeights},
      {&Truck(), 1020, {"(beliebig)", "Nahverkehr", "Fernverkehr", "Sonstige"}},
      {&Truck(), 1021, {"(beliebig)", "mechanisch", "Halbautomaten", "Vollautomaten", "Wandler", "Hydrostat", "Sonstige"}},
      {&Truck(), 1009, shared(PriceList())},
      {&Truck(), 1015, shared(PowerList())},
      {&Truck(), 1032, shared(MileageList())},
      {&Truck(), 1038, shared(AxleList())},
      {&Truck(), 1019, shared(EmissionList())},
      {&Truck(), 1022, shared(SellerList())},
      {&Truck(), 1080, shared(RadiusList())},
      {&Truck(), 1030, shared(AdAgeList())},
      {&Semi(), 1026, semiBodies},
      {&Semi(), 1027, semiWeightsFrom},
      {&Semi(), 1028, semiWeightsTo},
      {&Semi(), 1022, shared(ColourList())},
      {&Semi(), 1010, shared(PriceList())},
      {&Semi(), 1031, shared(SellerList())},
      {&Machine(), 1026, machines},
      {&Machine(), 1009, machinePricesFrom},
      {&Machine(), 1010, machinePricesTo},
      {&Machine(), 1317, hours},
      {&Machine(), 1318, hours},
      {&Machine(), 1031, shared(MileageList())},
      {&Machine(), 1035, shared(SellerList())},
      {&Bus(), 1024, busTypes},
      {&Bus(), 1022, busColours},
      {&Bus(), 1274, busWeights},
      {&Bus(), 1275, busWeights},
      {&Bus(), 1018, {"(beliebig)", "Benzin", "Diesel", "Electric", "Gas", "Sonstige"}},
      {&Bus(), 1047, {"(beliebig)", "automatisch", "mechanisch", "sonstige"}},
      {&Bus(), 1016, shared(PowerList())},
      {&Bus(), 1034, shared(EmissionList())},
      {&Bus(), 1036, shared(SellerList())},
  };
  for (const Case& c : cases) {
    const auto d = Open(*c.kind);
    // Comparing whole vectors catches a missing, an additional and a moved entry alike.
    EXPECT_EQ(d->Form().Entries(c.id), c.entries) << c.kind->name << " " << c.id;
  }
  // Both registration lists and the country list in every dialog.
  for (const DialogKind* k : AllKinds()) {
    const auto d = Open(*k);
    // The expected years are asked of the same host that the dialog was given, so both sides rest
    // on the same source.
    EXPECT_EQ(d->Form().Entries(1012), RegistrationYears(host)) << k->name;
    EXPECT_EQ(d->Form().Entries(1013), RegistrationYears(host)) << k->name;
    // Only the number of countries is compared, not their names or order.
    EXPECT_EQ(d->Form().Entries(1173).size(), CountryList().size()) << k->name;
  }
}

// Works on hand-made rows and needs no dialog. Each row breaks one condition only, so exactly one
// message is expected.
TEST(TruckscoutSellerRow, TheSellerRuleNeedsAFlagAndAList) {
  const char* const entries[] = {"(beliebig)", "Gewerblicher Anbieter", "Privater Anbieter"};
  // The control fits, being a list with the seller's entries, but Land is a text field and cannot
  // hold a flag.
  const FieldBinding textField[] = {{.id = 1, .kind = ControlKind::List, .rule = FieldRule::Seller, .field = "Land",
                                     .list = {entries}}};
  EXPECT_EQ(CheckBindingTable(textField), std::vector<std::string>{"control 1: the seller rule needs a flag"});
  // The reverse case: NurHaendler is a flag, but an edit field offers no entries to choose a
  // seller from.
  const FieldBinding edit[] = {{.id = 2, .kind = ControlKind::Edit, .rule = FieldRule::Seller, .field = "NurHaendler"}};
  EXPECT_EQ(CheckBindingTable(edit), std::vector<std::string>{"control 2: the rule does not fit the control"});
}

// A step of OK that fails: the kit's error handler writes the dialog's place
// to the error log, shows the error, files nothing and keeps the dialog open
// - for the construction-machine and bus dialogs as for the other two.
TEST_F(TruckscoutDialogs, AFailedStepOfOkIsLoggedShownAndFilesNothing) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  // The logger is shared by the whole test program, so its setting is remembered here and put back
  // at the end.
  const bool wasOn = TheLogger().WritesErrorLog();
  TheLogger().SetWriteErrorLog(1);
  for (const DialogKind* k : AllKinds()) {
    host = RecordingAgentDialogHost();
    // Makes the host throw while the search address is derived, that is, before the record is
    // filed. It has to be set for each dialog, because the new host starts without it.
    host.throwInDerive = true;
    const auto d = Open(*k);
    // The exception must not leave OnOK; if it did, the test would end here instead of reaching
    // the checks.
    d->OnOK();
    EXPECT_TRUE(host.agents.empty()) << k->name;
    EXPECT_TRUE(host.started.empty()) << k->name;
    EXPECT_TRUE(d->ResultId().empty()) << k->name;
    EXPECT_EQ(host.messages, std::vector<std::string>{"Fehler|Schritt fehlgeschlagen"}) << k->name;
    const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / "errorlog.txt");
    // The log grows with each dialog of the loop, so the search is for this dialog's own class
    // name followed by "::OnOK". An entry from an earlier dialog does not satisfy it.
    EXPECT_NE(log.find(std::string(k->tables.spec.className) + "::OnOK"), std::string::npos) << k->name;
  }
  TheLogger().SetWriteErrorLog(wasOn ? 1 : 0);
}
