// The easyautosale agent dialog offscreen on a recording host: the
// easyautosale agent of the test agent file in every control and back, the
// untouched record, the power and mileage bounds, the body words, the make
// and model lists, the name rule, cancel, edit and a screenshot.
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include <algorithm>

#include "DialogControls.h"
#include "AgentDialogFixture.h"
#include "auctions/dialogs/dlg_easyautosale.h"
#include "core/ChoiceList.h"

using namespace dialog_controls;

namespace {

// Binds the shared agent dialog fixture to this dialog and adds one fully filled record. The tests
// put values into controls by numeric id, press OK and read the result from the recording host.
class EasyautosaleDialog : public AgentDialogFixture<dlg_easyautosale> {
 protected:
  // Starts from the agent in the test file and overwrites the fields the edit test compares. The
  // lower mileage bound is not set here; that test expects it to be open.
  suchparameter StoredAgent() {
    suchparameter a(Agent("EASY000001"));
    a.ID = "EASY000001";
    a.Agentname = "Audi A4";
    // Lower case on purpose for the tests: the dialog shows and stores "Audi", and the name "Audi
    // A4" then no longer equals the stored make and model.
    a.Marke = "audi";
    a.Model = "A4";
    a.ezVonMonth = "4";
    a.EZvon = "2012";
    a.ezBisMonth = "9";
    // 1985 is one of the older steps of the year list, below the unbroken run that ends at 1990.
    // It also lies before the start year, and the edit test expects both years to be kept.
    a.EZbis = "1985";
    a.genaukwvon = 110;
    a.genaukwbis = 184;
    a.genaukmbis = 85000;
    // The body words are stored in one string, each followed by a space, including the last.
    a.Fahrzeugart = "Limousine Kombi ";
    a.emailRecipient = "verkauf@example.de";
    a.DoPlaySound = 0;
    a.DoSendEmail = 1;
    return a;
  }
};

// The body boxes: id and the word each stores.
constexpr int kKombi = 1682, kLimousine = 1683;

}  // namespace

TEST_F(EasyautosaleDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  // The check returns a list of complaints about the table, so an empty list means that it passed.
  // No dialog has to be opened for it.
  EXPECT_EQ(CheckBindingTable(dlg_easyautosale::Bindings()), std::vector<std::string>{});
}

TEST_F(EasyautosaleDialog, TheFixedLists) {
  const auto d = Open();
  EXPECT_EQ(FromQString(d->windowTitle()), "Agent für Easyautosale");
  EXPECT_EQ(Entries(d.get(), 1091), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                                "11", "12"}));
  // Each entry gives the value that is stored, followed by its PS figure in brackets: "110 (150
  // PS)" is filed as 110.
  EXPECT_EQ(Entries(d.get(), 1015),
            (std::vector<std::string>{"(beliebig)", "44 (60 PS)", "55 (75 PS)", "66 (90 PS)", "81 (110 PS)",
                                      "92 (125 PS)", "110 (150 PS)", "147 (200 PS)", "184 (250 PS)", "220 (300 PS)",
                                      "257 (350 PS)"}));
  EXPECT_EQ(Entries(d.get(), 1032),
            (std::vector<std::string>{"(beliebig)", "5.000", "10.000", "20.000", "30.000", "40.000", "50.000",
                                      "70.000", "80.000", "90.000", "100.000", "125.000", "150.000", "175.000",
                                      "200.000"}));
  // The host's year 2026 down to 1990, then the older steps.
  const std::vector<std::string> years = Entries(d.get(), 1013);
  // One "(beliebig)", then 2026 down to 1990, which is 37 years with both ends counted, then 11
  // older steps. The last single year therefore sits at index 37 and the older steps begin at 38.
  ASSERT_EQ(years.size(), 1u + 37u + 11u);
  EXPECT_EQ(years[0], "(beliebig)");
  EXPECT_EQ(years[1], "2026");
  EXPECT_EQ(years[37], "1990");
  EXPECT_EQ(std::vector<std::string>(years.begin() + 38, years.end()),
            (std::vector<std::string>{"1985", "1980", "1975", "1970", "1965", "1960", "1950", "1940", "1930", "1920",
                                      "1910"}));
  // The months have no "(beliebig)" entry, so an untouched dialog spans the whole year from 1 to
  // 12.
  ExpectShown(d.get(), {{1091, "1"}, {1092, "12"}, {1012, "(beliebig)"}, {1004, "(beliebig)"}, {1005, "(beliebig)"},
                        {1754, "1"}, {1755, "1"}, {1093, "0"}, {kKombi, "0"}});
}

TEST_F(EasyautosaleDialog, AnEditedAgentShowsEveryFieldAndOkKeepsIt) {
  const suchparameter stored = StoredAgent();
  const auto d = Open(&stored);
  // Bounds restored from a record appear as bare numbers: 110 without its PS figure, and 85000
  // without the dot and although it is no step of the list.
  ExpectShown(d.get(), {{1121, "Audi A4"}, {1004, "Audi"}, {1005, "A4"}, {1091, "4"}, {1012, "2012"},
                        {1092, "9"}, {1013, "1985"}, {1015, "110"}, {1016, "184"}, {1031, "(beliebig)"},
                        {1032, "85000"}, {1453, "verkauf@example.de"}, {1754, "1"}, {1755, "0"}, {1093, "1"},
                        {kLimousine, "1"}, {kKombi, "1"}, {1434, "0"}, {1681, "0"}});
  // Filled before OK so that the edited agent is among the host's records when it is replaced.
  host.agents = agents;
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // Guards the index read below: an id that is not found must not be used as a position.
  ASSERT_LT(IndexOf(d->ResultId()), host.agents.size());
  const suchparameter& a = *host.agents[IndexOf(d->ResultId())];
  EXPECT_EQ(a.Boerse, "easyautosale");
  EXPECT_EQ(a.Marke, "Audi");
  EXPECT_EQ(a.Model, "A4");
  // The stored name was not make and model as shown ("audi"): it stays.
  EXPECT_EQ(a.Agentname, "Audi A4");
  EXPECT_EQ(a.genaukwvon, 110);
  EXPECT_EQ(a.genaukwbis, 184);
  // A bound shown as "(beliebig)" is filed as -1.
  EXPECT_EQ(a.genaukmvon, -1);
  EXPECT_EQ(a.genaukmbis, 85000);
  EXPECT_EQ(a.ezVonMonth, "4");
  EXPECT_EQ(a.EZbis, "1985");
  EXPECT_EQ(a.Fahrzeugart, "Limousine Kombi ");
  EXPECT_EQ(a.DoPlaySound, 0);
  EXPECT_EQ(a.DoSendEmail, 1);
}

TEST_F(EasyautosaleDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  // The name is built from make and model joined by a space, even when neither is chosen. The
  // Classic Driver dialog uses the make alone.
  EXPECT_EQ(a.Agentname, "(beliebig) (beliebig)");
  EXPECT_EQ(a.Boerse, "easyautosale");
  EXPECT_EQ(a.Marke, "(beliebig)");
  EXPECT_EQ(a.Model, "(beliebig)");
  // With no body box ticked the field is empty; it does not hold "(beliebig)" as make and model
  // do.
  EXPECT_EQ(a.Fahrzeugart, "");
  EXPECT_EQ(a.ezVonMonth, "1");
  EXPECT_EQ(a.ezBisMonth, "12");
  EXPECT_EQ(a.EZvon, "(beliebig)");
  EXPECT_EQ(a.EZbis, "(beliebig)");
  // Pointers to members let one loop check all four numeric bounds for -1, the value for no bound.
  for (int suchparameter::*n : {&suchparameter::genaukwvon, &suchparameter::genaukwbis, &suchparameter::genaukmvon,
                                &suchparameter::genaukmbis})
    EXPECT_EQ(a.*n, -1);
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
  EXPECT_EQ(a.DoSendEmail, 0);
}

TEST_F(EasyautosaleDialog, PowerAndMileageBounds) {
  // The accepted spellings: a list entry with its PS part, a bare number that is no step, a number
  // with thousands dots ("85.000" gives 85000), and empty text, which means no bound and gives -1.
  const struct {
    int id;
    const char* put;
    int suchparameter::*field;
    int value;
  } cases[] = {
      {1015, "110 (150 PS)", &suchparameter::genaukwvon, 110}, {1016, "257 (350 PS)", &suchparameter::genaukwbis, 257},
      {1015, "75", &suchparameter::genaukwvon, 75},            {1032, "85.000", &suchparameter::genaukmbis, 85000},
      {1031, "20.000", &suchparameter::genaukmvon, 20000},     {1031, "", &suchparameter::genaukmvon, -1},
  };
  for (const auto& c : cases) {
    // A fresh host for each pass, because the test expects exactly one agent in it.
    host = RecordingAgentDialogHost();
    const auto d = Open();
    Put(d.get(), c.id, c.put);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u) << c.put;
    // The member pointer stored in the case picks the field; c.field is evaluated first and then
    // applied to the last filed record.
    EXPECT_EQ(Last().*c.field, c.value) << c.put;
  }
  // Text that is no number is refused rather than stored as no bound.
  for (const auto& [id, put] : {std::pair{1015, "150 PS"}, std::pair{1032, "85 tkm"}, std::pair{1031, "-5"}}) {
    host = RecordingAgentDialogHost();
    const auto d = Open();
    Put(d.get(), id, put);
    d->OnOK();
    // Refused input files no agent and gives one message, recorded as title and text joined by
    // "|", with the typed text at its end. "150 PS" fails although "110 (150 PS)" passes, and "-5"
    // fails because no sign is allowed.
    EXPECT_TRUE(host.agents.empty()) << put;
    EXPECT_EQ(host.messages, std::vector<std::string>{"Ungültige Eingabe|Bitte geben Sie eine ganze Zahl ohne "
                                                      "Vorzeichen (höchstens 7 Stellen) ein: " +
                                                      std::string(put)})
        << put;
  }
  // Stored 110 shows as 110 when the agent is edited again.
  suchparameter stored;
  stored.ID = "EASY000009";
  stored.genaukwvon = 110;
  const auto d = Open(&stored);
  EXPECT_EQ(Shown(d.get(), 1015), "110");
}

TEST_F(EasyautosaleDialog, BodyBoxesWriteTheirWordsInTableOrder) {
  const auto d = Open();
  // Ticked in the reverse of the expected order, so the result shows that the order of clicking
  // has no influence on the stored string.
  Tick(d.get(), kKombi, true);
  Tick(d.get(), kLimousine, true);
  d->OnOK();
  EXPECT_EQ(Last().Fahrzeugart, "Limousine Kombi ");
  // The words are case-sensitive on the way back.
  suchparameter stored;
  stored.ID = "EASY000009";
  // "kombi" in lower case ticks nothing, while "Transporter" in the same string still ticks its
  // own box: one unknown word does not spoil the others.
  stored.Fahrzeugart = "kombi Transporter ";
  const auto e = Open(&stored);
  ExpectShown(e.get(), {{kKombi, "0"}, {1684, "1"}, {kLimousine, "0"}});
}

TEST_F(EasyautosaleDialog, MakeAndModelLists) {
  const auto d = Open();
  const std::vector<std::string> makes = Entries(d.get(), 1004);
  EXPECT_EQ(makes.front(), "(beliebig)");
  EXPECT_NE(std::find(makes.begin(), makes.end(), "Audi"), makes.end());
  // The check starts at the second entry, because "(beliebig)" stays in front whatever the sort
  // order says.
  EXPECT_TRUE(std::is_sorted(makes.begin() + 1, makes.end(),
                             [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); }));
  // The make has to be chosen first, since the model list depends on it.
  Put(d.get(), 1004, "Audi");
  const std::vector<std::string> models = Entries(d.get(), 1005);
  EXPECT_NE(std::find(models.begin(), models.end(), "A4 allroad"), models.end());
  // A make no longer in the reference data: make and model "(beliebig)".
  suchparameter stored;
  stored.ID = "EASY000009";
  stored.Marke = "Trabbi";
  stored.Model = "601";
  const auto e = Open(&stored);
  ExpectShown(e.get(), {{1004, "(beliebig)"}, {1005, "(beliebig)"}});
  // OK files the fallback, so the unknown make and its model are replaced in the record, not
  // carried along unseen.
  e->OnOK();
  EXPECT_EQ(Last().Marke, "(beliebig)");
  EXPECT_EQ(Last().Model, "(beliebig)");
}

TEST_F(EasyautosaleDialog, NameRule) {
  const struct {
    const char* storedName;
    // A name equal to the old make and model is rebuilt after the make changes: "Audi A4" becomes
    // "BMW (beliebig)", the model having fallen back with the new make. A name of the user's own
    // is kept.
    const char* expected;
  } cases[] = {{"Audi A4", "BMW (beliebig)"}, {"Meine Limousinen", "Meine Limousinen"}};
  for (const auto& c : cases) {
    suchparameter stored = StoredAgent();
    // Overrides the lower-case "audi" of the stored agent. With that spelling "Audi A4" would
    // count as the user's own name and would not follow the make.
    stored.Marke = "Audi";
    stored.Agentname = c.storedName;
    EXPECT_EQ(NameAfterEdit(stored, "BMW", nullptr), c.expected) << c.storedName;
  }
}

TEST_F(EasyautosaleDialog, CancelChangesNothingAndAnEditReplacesTheAgentInPlace) {
  // The callback is the single change made in the dialog, and the reference returned is the record
  // after the confirmed edit.
  const suchparameter& a =
      CancelThenConfirmEdit("EASY000001", [](dlg_easyautosale& d) { Tick(&d, kKombi, true); });
  // Only the ticked word is expected, so the agent as stored in the test file must bring no other
  // body word with it.
  EXPECT_EQ(a.Fahrzeugart, "Kombi ");
}

TEST_F(EasyautosaleDialog, Screenshot) {
  // The filled record is used so that the picture shows controls with values in them.
  const suchparameter stored = StoredAgent();
  const auto d = Open(&stored);
  SaveScreenshot(*d, QStringLiteral("dlg_easyautosale.png"));
}
