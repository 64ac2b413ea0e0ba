// The TrucksNL agent dialog offscreen on a recording host: the fixed lists,
// the TrucksNL agent of the test agent file in every control and back with
// its address, the untouched record, make and body following the category,
// the selection of a kept category, the name rule, cancel, edit and a
// screenshot.
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "DialogControls.h"
#include "AgentDialogFixture.h"
#include "agents/AgentenManager.h"
#include "dialogs/truckscout/dlg_trucksNL.h"
#include "search/TrucksNLURLCreator.h"

using namespace dialog_controls;

namespace {

// Opens the trucks.nl agent dialog blank or on a stored record, works its controls by number, and
// checks the record and search address that reach the host after OnOK. The set-up fills the shared
// TrucksNL lists before the base set-up and before a dialog is opened, because the category, make
// and body boxes take their entries from lists like these. In this dialog 1121 is the name, 1027
// the category, 1004 the make, 1024 the body, 1012 and 1013 the years, 1173 the country and 1122
// the free text. Other dialogs give some of these numbers to different fields.
class TrucksNlDialog : public AgentDialogFixture<dlg_trucksNL> {
 protected:
  void SetUp() override {
    // The lists the main window's start-up fills.
    LoadTrucksNLLists();
    // Comes after the list loading, so the base set-up and the later Open calls already find
    // filled lists.
    AgentDialogFixture::SetUp();
  }
  // Returns a copy of the file's agent, so a test can change it without touching the original.
  // Name, category, country and free text stay as the file has them; the edit test expects "Kran",
  // "LKW", "Deutschland" and "Kran & Co" there.
  suchparameter StoredAgent() {
    suchparameter a(Agent("TRUCKSNL01"));
    a.ID = "TRUCKSNL01";
    a.Marke = "MAN";
    a.Aufbau = "Kipper";
    a.EZvon = "(neu)";
    a.EZbis = "1980 und älter";
    a.emailRecipient = "lkw@example.de";
    a.DoSendEmail = 1;
    return a;
  }
};

// The tests append the whole query to this and compare the full text, so parameter order and empty
// parameters are checked too.
const std::string kBase = "http://www.trucks.nl/SearchResult.asp?";

}  // namespace

// An empty list means the check has nothing to report. Comparing with an empty vector, instead of
// asking for empty(), makes a failure print the entries.
TEST_F(TrucksNlDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_trucksNL::Bindings()), std::vector<std::string>{});
}

TEST_F(TrucksNlDialog, TheFixedLists) {
  const auto d = Open();
  // Compared in the order shown, which for the categories is not alphabetical, unlike the
  // countries below.
  EXPECT_EQ(Entries(d.get(), 1027),
            (std::vector<std::string>{"(beliebig)", "LKW", "Anhänger/Auflieger", "Anhänger bis 7t", "Container",
                                      "Land/Baumaschinen", "Ersatzteile", "Busse", "Transporter", "Pkw",
                                      "Pkw Ersatzteile", "Wohnwagen/Wohnmobile", "Motorräder/Quads"}));
  // Shown sorted: "(beliebig)" first, umlauts beside their base letters.
  EXPECT_EQ(Entries(d.get(), 1173),
            (std::vector<std::string>{"(beliebig)", "Belgien", "Czechia", "Dänemark", "Deutschland", "Estland",
                                      "Finnland", "Frankreich", "Georgia", "Griechenland", "Irland", "Island",
                                      "Israel", "Letland", "Luxemburg", "Niederlande", "Österreich", "Polen",
                                      "Portugal", "Rußland", "Schweden", "Senegal", "Slowakei", "Spanien",
                                      "Südkorea", "Türkei", "Ungarn", "Vereinigten Arabischen Emirate",
                                      "Vereinigtes Königreich", "Vietnam"}));
  const std::vector<std::string> years = Entries(d.get(), 1012);
  // Two leading entries, the years 2026 down to 1981 (46 of them) and one closing entry make 49.
  // The assertion stops the test before the indexes below could read past a shorter list.
  ASSERT_EQ(years.size(), 2u + (2026u - 1981u + 1u) + 1u);
  EXPECT_EQ(years[0], "(beliebig)");
  EXPECT_EQ(years[1], "(neu)");
  EXPECT_EQ(years[2], "2026");
  EXPECT_EQ(years[years.size() - 2], "1981");
  EXPECT_EQ(years.back(), "1980 und älter");
  // Both year boxes must offer the same entries, so the checks above hold for the upper limit as
  // well.
  EXPECT_EQ(Entries(d.get(), 1013), years);
  // The state of a new dialog: lists on "(beliebig)", text boxes empty, and the e-mail box 1093
  // unticked, which reads as "0".
  ExpectShown(d.get(), {{1027, "(beliebig)"}, {1173, "(beliebig)"}, {1012, "(beliebig)"}, {1013, "(beliebig)"},
                        {1004, "(beliebig)"}, {1024, "(beliebig)"}, {1121, ""}, {1122, ""}, {1453, ""}, {1093, "0"}});
}

TEST_F(TrucksNlDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  // Pointers to members let one loop check fields of the same type. The default name is make and
  // category joined by a space, hence "(beliebig) (beliebig)" when neither was chosen.
  const struct {
    std::string suchparameter::*field;
    const char* value;
  } texts[] = {
      {&suchparameter::Agentname, "(beliebig) (beliebig)"}, {&suchparameter::Marke, "(beliebig)"},
      {&suchparameter::Kategorie, "(beliebig)"},            {&suchparameter::Aufbau, "(beliebig)"},
      {&suchparameter::Land, "(beliebig)"},                 {&suchparameter::EZvon, "(beliebig)"},
      {&suchparameter::EZbis, "(beliebig)"},                {&suchparameter::Variante, ""},
      {&suchparameter::emailRecipient, ""},                 {&suchparameter::Boerse, "trucks.nl"},
  };
  for (const auto& t : texts) EXPECT_EQ(a.*t.field, t.value) << t.value;
  EXPECT_EQ(a.DoSendEmail, 0);
  // A field left on "(beliebig)" keeps its parameter with an empty value; the category is the
  // exception and sends ALLTRUCKS.
  EXPECT_EQ(a.searchUrl,
            kBase + "category=ALLTRUCKS&make=&construction=&yearfrom=&yearuntil=&country=&SearchDescription=");
  // The exact list also shows that confirming starts one agent, the new one, and starts it once.
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

// Checks that make and body are refilled when the category changes, both by a key press and by
// setting the box, and that they shrink again when the category is cleared.
TEST_F(TrucksNlDialog, MakeAndBodyFollowTheCategory) {
  const auto d = Open();
  auto* category = FindControl<QComboBox>(d.get(), 1027);
  // By the keyboard: the drop-down never opens.
  category->setFocus();
  // One step down from "(beliebig)" lands on "LKW". A refill tied to the opening of the drop-down
  // would miss this change.
  QTest::keyClick(category, Qt::Key_Down);
  ASSERT_EQ(Shown(d.get(), 1027), "LKW");
  const std::vector<std::string> makes = Entries(d.get(), 1004);
  // The 49 entries include the leading "(beliebig)".
  EXPECT_EQ(makes.size(), 49u);
  EXPECT_EQ(makes.front(), "(beliebig)");
  EXPECT_NE(std::find(makes.begin(), makes.end(), "Magirus"), makes.end());
  EXPECT_NE(std::find(makes.begin(), makes.end(), "DIV."), makes.end());
  const std::vector<std::string> bodies = Entries(d.get(), 1024);
  // The expected bodies come from the loaded table, filtered by category and kept in table order.
  // The "(beliebig)" at the front is therefore a row of that table too, not something added to the
  // expectation here.
  std::vector<std::string> expected;
  for (const TrucksNLBody& b : TheTrucksNLLists().bodies)
    if (b.category == "LKW") expected.push_back(b.name);
  EXPECT_EQ(bodies, expected);
  EXPECT_EQ(bodies.front(), "(beliebig)");
  EXPECT_NE(std::find(bodies.begin(), bodies.end(), "Sattelzugmaschine"), bodies.end());
  // A refill must leave both boxes on their first entry, with no selection carried over.
  ExpectShown(d.get(), {{1004, "(beliebig)"}, {1024, "(beliebig)"}});
  // Back to "(beliebig)": one entry in each.
  Put(d.get(), 1027, "(beliebig)");
  EXPECT_EQ(Entries(d.get(), 1004), std::vector<std::string>{"(beliebig)"});
  EXPECT_EQ(Entries(d.get(), 1024), std::vector<std::string>{"(beliebig)"});
}

// Guards against matching by the start of the text: "Pkw" is also how "Pkw Ersatzteile" begins,
// yet each must select its own entry. Case is ignored, so "lkw" finds "LKW", and a category not in
// the list, "Boote", falls back to "(beliebig)".
TEST_F(TrucksNlDialog, AKeptCategorySelectsItsOwnEntry) {
  const struct {
    const char* kept;
    const char* shown;
  } cases[] = {{"Pkw", "Pkw"}, {"Pkw Ersatzteile", "Pkw Ersatzteile"}, {"lkw", "LKW"}, {"Boote", "(beliebig)"}};
  for (const auto& c : cases) {
    suchparameter stored;
    stored.ID = "TRUCKSNL09";
    stored.Kategorie = c.kept;
    const auto d = Open(&stored);
    EXPECT_EQ(Shown(d.get(), 1027), c.shown) << c.kept;
  }
}

// Takes a stored agent through display, two changes and OK, then checks that the changed fields,
// the unchanged ones and the rebuilt address agree.
TEST_F(TrucksNlDialog, AnEditedAgentShowsEveryFieldAndOkBuildsItsAddress) {
  const suchparameter stored = StoredAgent();
  const auto d = Open(&stored);
  EXPECT_EQ(FromQString(d->windowTitle()), "Agent für trucks.nl");
  ExpectShown(d.get(), {{1121, "Kran"}, {1027, "LKW"}, {1004, "MAN"}, {1024, "Kipper"}, {1012, "(neu)"},
                        {1013, "1980 und älter"}, {1173, "Deutschland"}, {1122, "Kran & Co"},
                        {1453, "lkw@example.de"}, {1093, "1"}});
  Put(d.get(), 1004, "Magirus");
  Put(d.get(), 1012, "2010");
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  EXPECT_EQ(a.Agentname, "Kran");
  EXPECT_EQ(a.Marke, "Magirus");
  EXPECT_EQ(a.Kategorie, "LKW");
  EXPECT_EQ(a.Aufbau, "Kipper");
  // The range now runs from 2010 to "1980 und älter". The limits are expected as chosen, neither
  // swapped nor refused.
  EXPECT_EQ(a.EZvon, "2010");
  EXPECT_EQ(a.EZbis, "1980 und älter");
  EXPECT_EQ(a.Land, "Deutschland");
  EXPECT_EQ(a.Variante, "Kran & Co");
  EXPECT_EQ(a.emailRecipient, "lkw@example.de");
  EXPECT_EQ(a.DoSendEmail, 1);
  EXPECT_EQ(a.Boerse, AgentenManager::kTrucksNlMarketKey);
  // The address uses codes instead of the shown texts: "LKW" becomes TRCK, "Magirus" becomes
  // MAGERIUS, "Kipper" becomes KIP, and "1980 und älter" becomes 1980. In "Kran & Co" the
  // ampersand is sent as %26, since a bare one would end the parameter.
  EXPECT_EQ(a.searchUrl, kBase + "category=TRCK&make=MAGERIUS&construction=KIP&yearfrom=2010&yearuntil=1980"
                                 "&country=DE&SearchDescription=Kran%20%26%20Co");
}

TEST_F(TrucksNlDialog, NameRule) {
  // A null in typed leaves the name box alone, while an empty string clears it. That is the whole
  // difference between the two "Kran" rows: the first keeps the name, the second gets the default
  // built from the new make and the category.
  const struct {
    const char* storedName;
    const char* typed;
    const char* expected;
  } cases[] = {
      {"MAN LKW", nullptr, "Magirus LKW"},  // made of make and category: follows them
      {"Kran", nullptr, "Kran"},            // typed: stays
      {"Kran", "", "Magirus LKW"},
  };
  for (const auto& c : cases) {
    suchparameter stored = StoredAgent();
    stored.Agentname = c.storedName;
    EXPECT_EQ(NameAfterEdit(stored, "Magirus", c.typed), c.expected) << c.storedName;
  }
}

// The change is passed as a function so that the helper can apply it itself; the record it returns
// is the one after confirming. The start list must hold that record's ID alone, so a start left
// behind by the cancelled round would fail the test.
TEST_F(TrucksNlDialog, CancelChangesNothingAndAnEditReplacesTheAgentInPlace) {
  const suchparameter& a =
      CancelThenConfirmEdit("TRUCKSNL01", [](dlg_trucksNL& d) { Put(&d, 1027, "Busse"); });
  EXPECT_EQ(a.Kategorie, "Busse");
  // The new record's thread was started (it marks the agent stopped).
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

// Makes no comparison; it saves a picture of the dialog filled from the stored agent, to be looked
// at by eye.
TEST_F(TrucksNlDialog, Screenshot) {
  const suchparameter stored = StoredAgent();
  const auto d = Open(&stored);
  SaveScreenshot(*d, QStringLiteral("dlg_trucksNL.png"));
}
