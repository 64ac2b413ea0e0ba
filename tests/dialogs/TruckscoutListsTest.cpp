// The value lists the TruckScout24 dialogs share, as the dialogs show them:
// each list's entries in order, the year list from the host's year, the
// sorted country list opening on "Deutschland", the make list with
// "(beliebig)" on top of the sorted makes of the category.
#include <gtest/gtest.h>

#include "RecordingAgentDialogHost.h"
#include "core/ChoiceList.h"
#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/dlg_truckscout_lkw.h"
#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

#include <QComboBox>

namespace {

using List = std::vector<std::string>;

// Turns the C strings into std::string so that the vectors compare by text; comparing the const
// char* entries themselves would compare addresses.
List Of(std::span<const char* const> entries) { return List(entries.begin(), entries.end()); }

}  // namespace

TEST(TruckscoutLists, SharedListsInTheirOrder) {
  using namespace truckscout;
  // Each case pairs the list its function returns with the same list written out. Vector equality
  // checks length, order and spelling at once, so an added, dropped or moved entry fails its case.
  // The countries stand here in stored order, which is not alphabetical ("Großbritannien" comes
  // before "Estland"); the dialog sorts them for display.
  const std::pair<const char*, std::pair<List, List>> cases[] = {
      {"price", {Of(PriceList()),
                 {"(beliebig)", "1.000", "2.500", "5.000", "7.500", "10.000", "15.000", "20.000", "25.000", "30.000",
                  "40.000", "50.000", "60.000", "80.000", "100.000"}}},
      {"ad age", {Of(AdAgeList()),
                  {"(beliebig)", "1 Tag", "2 Tage", "3 Tage", "4 Tage", "5 Tage", "6 Tage", "1 Woche", "2 Wochen"}}},
      {"radius", {Of(RadiusList()), {"(beliebig)", "10 km", "20 km", "50 km", "100 km", "200 km", "alle"}}},
      {"seller", {Of(SellerList()), {"(beliebig)", "Gewerblicher Anbieter", "Privater Anbieter"}}},
      {"colour", {Of(ColourList()),
                  {"(beliebig)", "Beige", "Blau", "Braun", "Bronze", "Dunkel Rot", "Gelb", "Gold", "Grau",
                   "Grau-Schwarz", "Grün", "Hellblau", "Hellgrau", "Hellgrün", "Orange", "Rot", "Schwarz", "Silber",
                   "Violett", "Weiß", "Sonstige"}}},
      {"mileage", {Of(MileageList()),
                   {"(beliebig)", "10.000", "25.000", "50.000", "75.000", "100.000", "200.000", "300.000",
                    "400.000"}}},
      {"axles", {Of(AxleList()), {"(beliebig)", "2 Achsen", "3 Achsen", "über 3 Achsen"}}},
      {"power", {Of(PowerList()), {"(beliebig)", "50", "100", "150", "200", "300", "400"}}},
      {"emission", {Of(EmissionList()), {"(beliebig)", "Euro1", "Euro2", "Euro3", "Euro4", "Euro5", "keine"}}},
      {"country", {Of(CountryList()),
                   {"(ganz Europa)", "Albanien", "Andorra", "Armenien", "Belarus", "Belgien", "Bosnien-Herzegowina",
                    "Bulgarien", "Dänemark", "Deutschland", "Großbritannien", "Estland", "Faroer Inseln", "Finnland",
                    "Frankreich", "Georgien", "Gibraltar", "Griechenland", "Island", "Irland", "Italien", "Kroatien",
                    "Lettland", "Liechtenstein", "Litauen", "Luxembourg", "Mazedonien", "Malta", "Moldawien",
                    "Monaco", "Niederlande", "Norwegen", "Österreich", "Polen", "Portugal", "Rumänien", "San Marino",
                    "Schweden", "Slowenien", "Slowakai", "Spanien", "Tschechische Republik", "Türkei", "Schweiz",
                    "Ukraine", "Ungarn", "Serbien und Montenegro", "Zypern"}}},
  };
  // EXPECT rather than ASSERT, so one differing list does not hide the others.
  for (const auto& [name, lists] : cases) EXPECT_EQ(lists.first, lists.second) << name;
}

TEST(TruckscoutLists, YearsRunFromTheHostsYearDownTo1990ThenFourOlderOnes) {
  RecordingAgentDialogHost host;  // year 2026
  const List years = truckscout::RegistrationYears(host);
  // One "(beliebig)", the 37 years from 2026 to 1990 with both ends counted, and four older ones
  // make 42. It is an ASSERT because the checks below index up to 37 and step back four from the
  // end.
  ASSERT_EQ(years.size(), 1u + 37u + 4u);
  EXPECT_EQ(years.front(), "(beliebig)");
  EXPECT_EQ(years[1], "2026");
  // At one year per step, index i holds 2027 - i, which puts 1990 at 37.
  EXPECT_EQ(years[37], "1990");
  EXPECT_EQ(List(years.end() - 4, years.end()), (List{"1985", "1980", "1970", "1940"}));
}

TEST(TruckscoutLists, CountryOpensOnDeutschlandAndMakesShowAnyOnTop) {
  RecordingAgentDialogHost host;
  // Declared after the host it refers to, so the dialog is destroyed first.
  dlg_truckscout_lkw d(host, nullptr);
  auto* country = FindControl<QComboBox>(&d, 1173);
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(FromQString(country->currentText()), "Deutschland");
  EXPECT_EQ(FromQString(country->itemText(0)), "(ganz Europa)");
  List shown;
  for (int i = 0; i < country->count(); ++i) shown.push_back(FromQString(country->itemText(i)));
  // The order asked for is ListOrderLess, not that of the bytes, which would want "Österreich"
  // behind "Zypern".
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), [](const std::string& a, const std::string& b) {
    return ListOrderLess(a, b);
  }));
  // As many as the stored list has, "(ganz Europa)" included. The sort check alone would also pass
  // a list with entries missing.
  EXPECT_EQ(shown.size(), 48u);
  auto* make = FindControl<QComboBox>(&d, 1004);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(FromQString(make->itemText(0)), "(beliebig)");
  EXPECT_EQ(FromQString(make->currentText()), "(beliebig)");
  EXPECT_EQ(make->count(), 46);  // the truck list holds "(beliebig)" and 45 makes
  // findText gives -1 for a missing entry, so at least 1 means the make is there and below
  // "(beliebig)".
  EXPECT_GE(make->findText(QStringLiteral("MAN")), 1);
  EXPECT_EQ(make->findText(QStringLiteral("(beliebig)"), Qt::MatchExactly), 0);
}
