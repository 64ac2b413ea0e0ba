// The Mobile dialogs keep what the dealer chose: the shared lists of the
// commercial dialogs row by row, each entry one the request generator knows;
// an emptied post code leaves the chosen country in the dialogs that select
// "Deutschland" for a post code; the radius goes back to its reset entry for
// a post code of other than five digits (car, motorbike, motorhome); a copy
// that a check refused leaves the dialog editing.
#include <QComboBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AgentDialogTestKit.h"
#include "DispatchingDialogTest.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "dialogs/mobile/dlg_mobile_motorrad.h"
#include "dialogs/mobile/dlg_mobile_wohn.h"
#include "dialogs/mobile_trucks/dlg_mobileOver7500.h"
#include "dialogs/mobile_trucks/dlg_mobile_alle_lkw.h"
#include "dialogs/mobile_trucks/dlg_mobile_anhaenger.h"
#include "dialogs/mobile_trucks/dlg_mobile_auflieger.h"
#include "dialogs/mobile_trucks/dlg_mobile_bau.h"
#include "dialogs/mobile_trucks/dlg_mobile_busse.h"
#include "dialogs/mobile_trucks/dlg_mobile_lkwbis7.h"
#include "dialogs/mobile_trucks/dlg_mobile_szm.h"
#include "lookup/MobileMesaHelper.h"
#include "mobile/ServiceParameter.h"
#include "ui/CColorStatic.h"

using namespace agent_dialog_test;

namespace {

using Opener = std::function<std::unique_ptr<AgentDialog>(AgentDialogHost&)>;

template <class D>
Opener OpenerOf() {
  return [](AgentDialogHost& h) { return std::make_unique<D>(h, nullptr); };
}

std::vector<std::string> EntriesOf(QWidget* d, int id) {
  std::vector<std::string> entries;
  auto* c = Ctl<QComboBox>(d, id);
  for (int i = 0; c && i < c->count(); ++i) entries.push_back(FromQString(c->itemText(i)));
  return entries;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The lists as the dialogs' description gives them.
const std::vector<std::string> kCountries = {
    "(alle Länder)", "Ägypten", "Albanien", "Andorra", "Belgien", "Bosnien-Herzegowina", "Brasilien", "Bulgarien",
    "Dänemark", "Deutschland", "Estland", "Finnland", "Frankreich", "Griechenland", "Großbritannien", "Irland",
    "Island", "Israel", "Italien", "Jordanien", "Jugoslawien", "Kanada", "Kroatien", "Lettland", "Litauen",
    "Luxemburg", "Mazedonien", "Moldavien", "Niederlande", "Norwegen", "Oman", "Österreich", "Polen", "Portugal",
    "Rumänien", "Rußland", "San Marino", "Saudi Arabien", "Schweden", "Schweiz", "Slowakei", "Slowenien", "Spanien",
    "Südkorea", "Taiwan", "Tschechische Republik", "Tunesien", "Türkei", "USA", "Ukrainev", "Ungarn",
    "Vereinigte Arabische Emirate", "Weißrußland", "Zypern"};
const std::vector<std::string> kFuels = {
    "(beliebig)",         "Benzin",  "Diesel",  "Gas",    "- nur Autogas (LPG)",
    "- nur Erdgas (CNG)", "Hybrid (Benzin/Elektro)", "Wasserstoff", "Elektro", "andere"};
const std::vector<std::string> kPayloads = {"(beliebig)",     "bis 1,5 t",       "1,501 bis 2,5 t", "2,501 bis 4,5 t",
                                            "4,501 bis 10 t", "10,001 bis 20 t", "über 20 t"};

std::vector<std::string> Years() {
  std::vector<std::string> years{"(beliebig)"};
  for (int y = 2026; y >= 1900; --y) years.push_back(std::to_string(y));  // the host's year is 2026
  return years;
}

class MobileDialogsKeepChoices : public DispatchingDialogTest<dlg_mobile> {
 protected:
  // The bridge parameters the program derives for an agent of that key.
  std::shared_ptr<const ServiceParameter> Bridge(const char* key, const std::function<void(suchparameter&)>& set) {
    suchparameter a;
    a.Boerse = key;
    set(a);
    TheSearchUrlDispatcher().CreateSearchUrl(a);
    return a.serviceParameter.load();
  }
};

}  // namespace

TEST_F(MobileDialogsKeepChoices, TheCommercialDialogsSharedListsHoldTheirEntriesRowByRow) {
  const struct {
    const char* dialog;
    Opener open;
    bool fuel;
    bool payload;
  } dialogs[] = {
      {"alle_lkw", OpenerOf<dlg_mobile_alle_lkw>(), true, false},
      {"anhaenger", OpenerOf<dlg_mobile_anhaenger>(), false, true},
      {"auflieger", OpenerOf<dlg_mobile_auflieger>(), false, true},
      {"bau", OpenerOf<dlg_mobile_bau>(), false, false},
      {"busse", OpenerOf<dlg_mobile_busse>(), false, false},
      {"lkwbis7", OpenerOf<dlg_mobile_lkwbis7>(), true, false},
      {"szm", OpenerOf<dlg_mobile_szm>(), true, false},
      {"over7500", OpenerOf<dlg_mobileOver7500>(), true, false},
  };
  for (const auto& k : dialogs) {
    SCOPED_TRACE(k.dialog);
    const auto d = k.open(host);
    // The country list is shown sorted.
    EXPECT_EQ(Sorted(EntriesOf(d.get(), 1173)), Sorted(kCountries));
    EXPECT_EQ(EntriesOf(d.get(), 1012), Years());
    EXPECT_EQ(EntriesOf(d.get(), 1013), Years());
    if (k.fuel) {
      EXPECT_EQ(EntriesOf(d.get(), 1018), kFuels);
    }
    if (k.payload) {
      EXPECT_EQ(EntriesOf(d.get(), 1031), kPayloads);
    }
  }
}

// An entry the generator compares exactly and does not know drops its
// criterion without a word: every entry the dialogs offer must be one it
// knows.
TEST_F(MobileDialogsKeepChoices, EveryEntryOfTheSharedListsIsOneTheRequestGeneratorKnows) {
  const auto trailer = OpenerOf<dlg_mobile_anhaenger>()(host);
  const auto tractor = OpenerOf<dlg_mobile_szm>()(host);
  // "Jugoslawien" names no country of today: the request leaves the country
  // out for it.
  for (const std::string& country : EntriesOf(tractor.get(), 1173))
    if (country != "(alle Länder)" && country != "Jugoslawien") {
      EXPECT_FALSE(MobileMesaHelper::GetCountryCode(country).empty()) << country;
    }
  for (const std::string& fuel : EntriesOf(tractor.get(), 1018))
    if (fuel != "(beliebig)") {
      EXPECT_FALSE(MobileMesaHelper::GetFuel(fuel).empty()) << fuel;
    }
  for (const std::string& payload : EntriesOf(trailer.get(), 1031)) {
    if (payload == "(beliebig)") continue;
    const auto bridge = Bridge("Mobile (Anhänger)", [&](suchparameter& a) { a.Nutzlast = payload; });
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->LoadCapacity_min.empty() && bridge->LoadCapacity_max.empty()) << payload;
  }
  const std::pair<const char*, QWidget*> keyed[] = {{"Mobile (Anhänger)", trailer.get()},
                                                    {"Mobile (SZM)", tractor.get()}};
  for (const auto& [key, dialog] : keyed)
    for (const std::string& year : EntriesOf(dialog, 1012)) {
      if (year == "(beliebig)") continue;
      const auto bridge = Bridge(key, [&](suchparameter& a) { a.EZvon = a.EZbis = year; });
      ASSERT_NE(bridge, nullptr);
      // A construction year, or a first registration from January to December.
      const bool construction = !bridge->ConstructionYear_min.empty();
      EXPECT_EQ(construction ? bridge->ConstructionYear_min + "-01" : bridge->FirstRegistrationDate_min, year + "-01")
          << key;
      EXPECT_EQ(construction ? bridge->ConstructionYear_max + "-12" : bridge->FirstRegistrationDate_max, year + "-12")
          << key;
    }
}

// Clearing the post code resets label and radius and keeps the country.
TEST_F(MobileDialogsKeepChoices, AnEmptiedPostCodeKeepsTheChosenCountry) {
  const struct {
    const char* dialog;
    Opener open;
    int label;
  } dialogs[] = {
      {"busse", OpenerOf<dlg_mobile_busse>(), 1042},
      {"szm", OpenerOf<dlg_mobile_szm>(), 1043},
      {"over7500", OpenerOf<dlg_mobileOver7500>(), 1043},
  };
  for (const auto& k : dialogs) {
    SCOPED_TRACE(k.dialog);
    ResetHost();
    const auto d = k.open(host);
    Put(d.get(), 1081, "80331");
    EXPECT_EQ(Shown(d.get(), 1173), "Deutschland");
    EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), k.label)->text()), "PLZ (München)");
    Put(d.get(), 1080, "50 km");
    Put(d.get(), 1173, "Österreich");
    Put(d.get(), 1081, "");
    EXPECT_EQ(Shown(d.get(), 1173), "Österreich");
    EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), k.label)->text()), "PLZ");
    EXPECT_EQ(Shown(d.get(), 1080), "kein");
    EXPECT_FALSE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
    d->OnOK();
    ASSERT_TRUE(host.messages.empty()) << host.messages.front();
    ASSERT_EQ(host.agents.size(), 1u);
    EXPECT_EQ(Last().Land, "Österreich");
    EXPECT_EQ(Last().PLZ, "");
    // A post code again selects Germany.
    Put(d.get(), 1081, "80331");
    EXPECT_EQ(Shown(d.get(), 1173), "Deutschland");
  }
}

// A post code of other than five digits disables the radius and selects the
// reset entry; five digits enable it again.
TEST_F(MobileDialogsKeepChoices, APostCodeOfOtherThanFiveDigitsResetsTheRadius) {
  const struct {
    const char* dialog;
    Opener open;
    const char* reset;
    const char* stored;  // PLZUmkreis after OK
  } dialogs[] = {
      {"car", OpenerOf<dlg_mobile>(), "alle", "alle"},
      {"motorbike", OpenerOf<dlg_mobile_motorrad>(), "kein", "kein"},
      {"motorhome", OpenerOf<dlg_mobile_wohn>(), "kein", "kein"},
  };
  for (const auto& k : dialogs)
    for (const char* postCode : {"8033", "803311"}) {
      SCOPED_TRACE(std::string(k.dialog) + " " + postCode);
      ResetHost();
      const auto d = k.open(host);
      auto* radius = Ctl<QComboBox>(d.get(), 1080);
      Put(d.get(), 1081, "80331");
      EXPECT_TRUE(radius->isEnabled());
      Put(d.get(), 1080, "50 km");
      Put(d.get(), 1081, postCode);
      EXPECT_FALSE(radius->isEnabled());
      EXPECT_EQ(Shown(d.get(), 1080), k.reset);
      d->OnOK();
      ASSERT_EQ(host.agents.size(), 1u);
      EXPECT_EQ(Last().PLZUmkreis, k.stored);
      Put(d.get(), 1081, "80331");
      EXPECT_TRUE(radius->isEnabled());
    }
}

// "Agent als Kopie übernehmen" refused by a check leaves the dialog editing:
// the next OK replaces the edited agent.
TEST_F(MobileDialogsKeepChoices, ARefusedCopyLeavesTheDialogEditing) {
  suchparameter stored;
  stored.ID = "BUSAGENT01";
  stored.Agentname = "Reisebus";
  host.agents.push_back(std::make_shared<suchparameter>(stored));
  host.agents.back()->ID = stored.ID;
  dlg_mobile_busse d(host, nullptr);
  d.SetAgent(stored);
  ASSERT_TRUE(d.IsEditing());
  Put(&d, 1081, "80331");
  Put(&d, 1173, "Österreich");
  d.OnCopyAsNewAgent();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages.front().find("Eine Postleitzahl-Suche ist nur in Deutschland möglich."), std::string::npos);
  EXPECT_EQ(host.agents.size(), 1u);
  EXPECT_TRUE(d.IsEditing());
  EXPECT_TRUE(d.ResultId().empty());
  Put(&d, 1081, "");
  d.OnOK();
  ASSERT_EQ(host.agents.size(), 2u);
  EXPECT_EQ(host.subtracted, std::vector<std::string>{"BUSAGENT01"});
  EXPECT_EQ(host.agents.front()->ID, d.ResultId());
  EXPECT_EQ(host.agents.back()->ID, "000");  // the edited agent, retired
}
