// The car master dialog offscreen on a recording host: the new form's
// controls, a filled form giving the AutoScout24 agent and the Mobile agent
// with their search requests, a make the Mobile lookup lacks, the colours
// of the two agents, the make list, the version box, and a screenshot.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/UiTestHelpers.h"
#include "AgentDialogTestKit.h"
#include "DispatchingDialogTest.h"
#include "dialogs/autoscout/AutoscoutForms.h"
#include "dialogs/mobile/dlg_PKWmaster.h"
#include "mobile/ServiceParameter.h"
#include "ui/CColorStatic.h"

using namespace agent_dialog_test;

namespace {

class CarMasterDialog : public DispatchingDialogTest<dlg_PKWmaster> {
 protected:
  // A new form, with the program's automatic colours off.
  std::unique_ptr<dlg_PKWmaster> OpenMaster() {
    // Automatic colours are switched off so that no colour is drawn by chance; a test that needs
    // the drawing turns it on again and supplies its own sequence.
    auto d = Open();
    d->SetAutomaticColours(false);
    return d;
  }
};

}  // namespace

TEST_F(CarMasterDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  // The check returns its complaints as texts, and comparing with an empty list prints them when
  // the test fails.
  EXPECT_EQ(CheckBindingTable(dlg_PKWmaster::Bindings()), std::vector<std::string>{});
}

TEST_F(CarMasterDialog, ANewFormStartsOnItsInitialEntries) {
  const auto d = OpenMaster();
  EXPECT_EQ(FromQString(d->windowTitle()), "Agent für PKW");
  // Pairs of control id and shown text. Tick boxes are read as "0" or "1", such as 1393, which the
  // next test ticks.
  const ShownField expected[] = {
      {1121, ""},           {1004, "(beliebig)"}, {1005, "(beliebig)"}, {1122, ""},
      {1009, "(beliebig)"}, {1010, "(beliebig)"}, {1012, "(beliebig)"}, {1015, "(beliebig)"},
      {1031, "(beliebig)"}, {1032, "(beliebig)"}, {1020, "(beliebig)"}, {1018, "(beliebig)"},
      {1027, "Nicht anzeigen"}, {1059, "(beliebig)"}, {1065, "(beliebig)"}, {1022, "(beliebig)"},
      {1044, "Händler- und Privatangebote"}, {1173, "Deutschland"}, {1030, "1 Tag"}, {1080, "Alle"},
      {1094, "1"},          {1091, "1"},          {1093, "0"},          {1393, "0"},
      {1395, "0"},          {1105, "0"},
  };
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  // Opened with the make "(beliebig)", the version box is still enabled.
  EXPECT_TRUE(Ctl<QLineEdit>(d.get(), 1122)->isEnabled());
  // The year lists: "(beliebig)", the host's year down to 1990, then 1985 ... 1910.
  auto* years = Ctl<QComboBox>(d.get(), 1012);
  EXPECT_EQ(years->itemText(1), QStringLiteral("2026"));
  // Index 0 is "(beliebig)" and index 1 the host's year, so 1990 stands at 1 + 36 = 37.
  EXPECT_EQ(years->itemText(1 + 2026 - 1990), QStringLiteral("1990"));
  EXPECT_EQ(years->itemText(years->count() - 1), QStringLiteral("1910"));
  // The mileage lists hold no "60.000".
  EXPECT_EQ(Ctl<QComboBox>(d.get(), 1031)->findText(QStringLiteral("60.000")), -1);
}

TEST_F(CarMasterDialog, OkFilesTheAutoscoutAgentAndTheMobileAgentWithTheirRequests) {
  const auto d = OpenMaster();
  // The make comes before the version text, because a change of make can empty and disable the
  // version box.
  const ShownField form[] = {
      {1004, "BMW"},          {1009, "12.500"}, {1016, "110 (150 PS)"}, {1032, "125.000"}, {1030, "4 Tage"},
      {1081, "80331"},        {1080, "50 km"},  {1022, "violet"},       {1044, "Nur Privatangebote"},
      {1122, "xDrive"},       {1453, "disposition@example.de"},
  };
  for (const ShownField& f : form) Put(d.get(), f.id, f.shown);
  Tick(d.get(), 1393, true);  // Klima
  // Entering the postcode in 1081 has already changed this label to name the town.
  EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1079)->text()), "PLZ (München)");
  d->OnOK();
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // The AutoScout24 agent is filed first and the Mobile agent second, and the new ids and the
  // started agents follow the same order. The count has to hold before the two are indexed.
  ASSERT_EQ(host.agents.size(), 2u);
  const suchparameter& as = *host.agents[0];
  const suchparameter& mobile = *host.agents[1];
  EXPECT_EQ(d->NewAgentIds(), (std::vector<std::string>{as.ID, mobile.ID}));
  EXPECT_NE(as.ID, mobile.ID);
  EXPECT_EQ(host.started, (std::vector<std::string>{as.ID, mobile.ID}));
  EXPECT_EQ(as.Boerse, "AutoScout24");
  EXPECT_EQ(mobile.Boerse, "Mobile (PKW)");
  EXPECT_EQ(as.Agentname, "BMW (beliebig)");
  EXPECT_EQ(mobile.Agentname, "BMW (beliebig)");
  EXPECT_EQ(as.Preisvon, "12500");
  // "12.500" loses its thousands dot for both agents, but AutoScout24 keeps it as text while
  // Mobile also holds it as a number.
  EXPECT_EQ(mobile.genauPreisvon, 12500);
  EXPECT_EQ(as.AlterderAnzeige, "4 Tage");
  // The same choice can differ between the agents: "4 Tage" stays 4 for AutoScout24 (adage=4) and
  // becomes 3 for Mobile (daysAfterCreation=3).
  EXPECT_EQ(mobile.AlterderAnzeige, "3 Tage");
  EXPECT_EQ(mobile.PLZUmkreis, "50");
  EXPECT_EQ(mobile.Klimatisierung, "Klimaanlage oder -automatik");
  // The whole address is compared, so the order of the parameters counts as well. From "110 (150
  // PS)" only the 110 is used, as kilowatts, "50 km" becomes zipr=50, and the version "xDrive"
  // goes into the path in lower case.
  EXPECT_EQ(as.searchUrl,
            "https://www.autoscout24.de/lst/bmw/ve_xdrive?&mmvco=1&pricefrom=12500&kmto=125000&powertype=kw"
            "&powerto=110&bcol=13,&ustate=N,U&adage=4&cy=D&eq=5&custtype=P&zipr=50&zip=80331&zipc=D"
            "&page=1&maxresults=500&results=80&sort=age&desc=1&um=True&size=20");
  // Here the parameters stand in alphabetical order and the comma between the coordinates is
  // percent-encoded. The power takes two parameters of the same name, the value first and then the
  // unit.
  EXPECT_EQ(mobile.secondUrl,
            "https://suchen.mobile.de/fahrzeuge/search.html?&adLimitation=ONLY_FSBO_ADS&ambitCountry=DE"
            "&climatisation=MANUAL_OR_AUTOMATIC_CLIMATISATION&colors=PURPLE&damageUnrepaired=NO_DAMAGE_UNREPAIRED"
            "&daysAfterCreation=3&isSearchRequest=true&ll=48.1372%2C11.5755&makeModelVariant1.makeId=3500"
            "&makeModelVariant1.modelDescription=xDrive&maxMileage=125000&maxPowerAsArray=110&maxPowerAsArray=KW"
            "&minPrice=12500&rd=50&scopeId=C&zipcode=80331&zipcodeRadius=50");
  const auto bridge = mobile.serviceParameter.load();
  // The same criteria travel a second time in this object, which may be null, so it is tested
  // before the fields are read.
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Car");
  EXPECT_EQ(bridge->Price_min, "12500");
  EXPECT_EQ(bridge->Mileage_max, "125000");
  EXPECT_EQ(bridge->Power_max, "110");
  EXPECT_EQ(bridge->Country, "DE");
  EXPECT_EQ(bridge->Zipcode, "80331");
  EXPECT_EQ(bridge->Ambit_radius, "50");
  EXPECT_EQ(bridge->SellerType, "FOR_SALE_BY_OWNER");
  EXPECT_EQ(bridge->ExteriorColor, std::vector<std::string>{"PURPLE"});
  EXPECT_FALSE(bridge->Make.empty());
}

TEST_F(CarMasterDialog, AMakeTheMobileLookupLacksMarksOnlyTheMobileAgent) {
  const auto d = OpenMaster();
  // The make is in the dialog's list, so the form accepts it; it fails only when the Mobile
  // agent's request is built.
  Put(d.get(), 1004, "9ff");
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 2u);
  const suchparameter& as = *host.agents[0];
  const suchparameter& mobile = *host.agents[1];
  // Both agents are filed in spite of the failure, and the AutoScout24 agent is untouched by it.
  // The Mobile one gets state 8, is inactive and is missing from the started agents.
  EXPECT_EQ(as.state.load(), 0);
  EXPECT_EQ(as.Marke, "9ff");
  EXPECT_EQ(as.Agentname, "9ff (beliebig)");
  EXPECT_EQ(mobile.state.load(), 8);
  EXPECT_EQ(mobile.Agentaktiv.load(), 0);
  // The binder sets the agent aside and keeps the make for the dealer to mend.
  EXPECT_EQ(mobile.Marke, "9ff");
  EXPECT_EQ(mobile.Agentname, "_Überarbeiten_ 9ff (beliebig)");
  EXPECT_EQ(host.started, std::vector<std::string>{as.ID});
}

TEST_F(CarMasterDialog, EachAgentDrawsItsOwnColourWhenTheDialogsColourIsWhite) {
  // The draw adds one step before it returns, so the first colour is 0x656565 and the second
  // 0x666666. Those exact values show one draw for each agent, in filing order.
  COLORREF next = 0x646464;
  {
    // The inner block destroys the first dialog before the host is reset for the second.
    const auto d = OpenMaster();
    d->SetAutomaticColours(true);
    d->SetColourDraw([&next] { return next += 0x010101; });
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 2u);
    EXPECT_EQ(host.agents[0]->Agentenfarbe, 0x656565u);
    EXPECT_EQ(host.agents[1]->Agentenfarbe, 0x666666u);
  }
  // A chosen colour goes to both unchanged.
  ResetHost();
  // Has to be set before the click on 1379, which asks the host for a colour.
  host.pickedColour = 0x80C0FF;
  const auto d = OpenMaster();
  d->SetAutomaticColours(true);
  d->SetColourDraw([&next] { return next += 0x010101; });
  Ctl<QWidget>(d.get(), 1379)->setFocus();
  QTest::mouseClick(Ctl<QWidget>(d.get(), 1379), Qt::LeftButton);
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 2u);
  // Had the dialog drawn colours again, the agents would hold 0x676767 and 0x686868.
  EXPECT_EQ(host.agents[0]->Agentenfarbe, 0x80C0FFu);
  EXPECT_EQ(host.agents[1]->Agentenfarbe, 0x80C0FFu);
}

TEST_F(CarMasterDialog, TheMakeListLeavesOutSpecialMakesAndTheVersionFollowsTheMake) {
  using autoscout_forms::FilterMasterMakes;
  // A make is dropped when one of the words occurs anywhere in it, as in "Andere Sonstige" or "MAN
  // Trucks". Case matters, so "sonstige" and "trucks" stay, and the order of the rest is kept.
  EXPECT_EQ(FilterMasterMakes({"(beliebig)", "Audi", "Sonstige", "Andere Sonstige", "Trailer Co", "MAN Trucks",
                               "Oldtimer", "sonstige", "trucks", "BMW"}),
            (std::vector<std::string>{"(beliebig)", "Audi", "sonstige", "trucks", "BMW"}));
  const auto d = OpenMaster();
  auto* make = Ctl<QComboBox>(d.get(), 1004);
  // Without this the loop below would pass on an empty list.
  EXPECT_GT(make->count(), 100);
  for (int i = 0; i < make->count(); ++i)
    for (const char* part : {"Sonstige", "Trailer", "Trucks", "Oldtimer"})
      EXPECT_FALSE(make->itemText(i).contains(QLatin1String(part))) << i;
  auto* version = Ctl<QLineEdit>(d.get(), 1122);
  Put(d.get(), 1004, "Audi");
  Put(d.get(), 1122, "Avant");
  Put(d.get(), 1005, "A4");
  EXPECT_TRUE(version->isEnabled());
  // Going back to "(beliebig)" resets the model and empties and disables the version box. This
  // happens on the change only: a new form also shows "(beliebig)" but has the box enabled.
  Put(d.get(), 1004, "(beliebig)");
  EXPECT_FALSE(version->isEnabled());
  EXPECT_EQ(Shown(d.get(), 1122), "");
  EXPECT_EQ(Shown(d.get(), 1005), "(beliebig)");
}

TEST_F(CarMasterDialog, CancelFilesNothing) {
  const auto d = OpenMaster();
  // A make is entered first, so the dialog has something it could have filed.
  Put(d.get(), 1004, "BMW");
  d->reject();
  EXPECT_TRUE(host.agents.empty());
  EXPECT_TRUE(d->NewAgentIds().empty());
}

TEST_F(CarMasterDialog, Screenshot) {
  const auto d = OpenMaster();
  Put(d.get(), 1004, "BMW");
  Put(d.get(), 1081, "80331");
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  const QImage shot = d->grab().toImage();
  // A grabbed picture is measured in device pixels and the dialog in logical ones, so the two
  // sizes agree only at a scaling of 1.
  EXPECT_EQ(shot.size(), d->size());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_PKWmaster.png"))));
  // Samples a point near the left edge at half height, where the dialog's grey background has to
  // show.
  EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
}
