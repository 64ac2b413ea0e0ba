// The AutoScout24 motorbike dialog offscreen on a recording host: an agent
// of the test agent file shown in every control, a changed form in the
// record and its search address, the seller flags, the radius, the make
// check, the untouched default record, and a screenshot.
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "../ui/UiTestHelpers.h"
#include "AgentDialogTestKit.h"
#include "DispatchingDialogTest.h"
#include "dialogs/autoscout/dlg_motoscout.h"

using namespace agent_dialog_test;

namespace {

using AutoscoutMotoDialog = DispatchingDialogTest<dlg_motoscout>;

}  // namespace

TEST_F(AutoscoutMotoDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_motoscout::Bindings()), std::vector<std::string>{});
}

TEST_F(AutoscoutMotoDialog, AnEditedAgentShowsEveryFieldAndOkFilesTheChangedForm) {
  // The agent is copied before it is changed, so the list of file agents keeps its original. That
  // list goes into the host further down.
  suchparameter agent(Agent("AS24MOT001"));
  agent.ID = "AS24MOT001";
  // Both seller flags are set although the list can show one choice. The private sellers win, as
  // the expected "Nur Privatangebote" shows.
  agent.NurHaendler = 1;
  agent.NurPrivat = 1;
  agent.PLZ = "80331";
  agent.PLZUmkreis = "100";
  agent.AlterderAnzeige = "2 Tage";
  agent.Hubbis = "1000";
  agent.Kraftstoff = "Benzin 2T";
  agent.Katalysator = 1;
  agent.emailRecipient = "moto@example.de";
  const auto d = Open(&agent);
  EXPECT_EQ(FromQString(d->windowTitle()), "Agent für AutoScout24 (Motorräder)");
  const ShownField expected[] = {
      {1121, "BMW F 900 R"}, {1004, "BMW"},           {1005, "F 900 R"},       {1022, "(beliebig)"},
      {1034, "Nur Privatangebote"}, {1080, "100 km"}, {1081, "80331"},         {1020, "2 Tage"},
      {1029, "1000"},        {1018, "Benzin 2T"},     {1672, "Deutschland"},   {1127, "1"},
      {1045, "0"},           {1453, "moto@example.de"}, {1094, "1"},           {1091, "1"},
  };
  for (const ShownField& f : expected) EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;

  // Engine size 1029 and fuel 1018 had stored values and go back to "(beliebig)". Both must then
  // vanish from the search address: it has ccmfrom=750 but no upper limit beside it.
  const ShownField changes[] = {
      {1009, "2000"},  {1024, "Naked Bike"}, {1026, "Gebraucht"}, {1016, "72 (98 PS)"}, {1032, "25000"},
      {1023, "750"},   {1029, "(beliebig)"}, {1022, "Rot"},       {1457, "Schaltgetriebe"}, {1670, "EURO 5"},
      {1018, "(beliebig)"},
  };
  for (const ShownField& c : changes) Put(d.get(), c.id, c.shown);
  Tick(d.get(), 1045, true);   // ABS
  Tick(d.get(), 1126, true);   // Heizgriffe
  Tick(d.get(), 1127, false);  // Katalysator
  // The host gets the file agents just before OK, so that the edited one is found there by its id
  // and replaced.
  host.agents = agents;
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const auto saved = std::find_if(host.agents.begin(), host.agents.end(), [&](auto& a) { return a->ID == d->ResultId(); });
  ASSERT_NE(saved, host.agents.end());
  const suchparameter& a = **saved;
  EXPECT_EQ(a.Boerse, "AutoScout24 (Moto)");
  EXPECT_EQ(a.NurPrivat, 1);
  // The dealer flag was set in the stored agent. OK writes the seller choice anew, so the flag
  // that was not shown is cleared.
  EXPECT_EQ(a.NurHaendler, 0);
  EXPECT_EQ(a.PLZUmkreis, "100");
  EXPECT_EQ(a.Preisvon, "2000");
  EXPECT_EQ(a.Farbe, "Rot");
  EXPECT_EQ(a.Aufbau, "Naked Bike");
  EXPECT_EQ(a.Hubvon, "750");
  EXPECT_EQ(a.Agentname, "BMW F 900 R");
  // The whole address is compared, so the order of the parameters counts too. List texts become
  // the site's values: "72 (98 PS)" gives powerto=72, "2 Tage" adage=2, "EURO 5" emclass=5 and
  // "Schaltgetriebe" gear=M. The two ticked boxes give one eq each, and the unticked Katalysator
  // adds none.
  EXPECT_EQ(a.searchUrl,
            "https://www.autoscout24.de/ergebnisse?&mmvmk0=13&make=13&mmvmd0=75522&model=75522&mmvco=1&body=117"
            "&pricefrom=2000&offer=G&powertype=kw&powerto=72&bcol=10&kmto=25000&adage=2&ccmfrom=750&eq=1&eq=106"
            "&ustate=A,N,U&custtype=P&emclass=5&gear=M&cy=D&zipr=100&zip=80331"
            "&page=1&maxresults=500&results=80&atype=B&sort=age&desc=1&um=True&size=20");
  // The new record stands directly before the old one, whose id is now "000".
  EXPECT_EQ((*(saved + 1))->ID, "000");
}

TEST_F(AutoscoutMotoDialog, SellerListAndRadiusBothWays) {
  const struct {
    unsigned char dealers, privates;
    const char* shown;
  } sellers[] = {{0, 0, "Händler- und Privatangebote"}, {1, 0, "Nur Händlerangebote"},
                 {0, 1, "Nur Privatangebote"},          {1, 1, "Nur Privatangebote"}};
  for (const auto& s : sellers) {
    // The filed agents are counted in each round, so the host must not keep those of the round
    // before.
    ResetHost();
    suchparameter agent;
    agent.ID = "DDDDDDDDDD";
    agent.NurHaendler = s.dealers;
    agent.NurPrivat = s.privates;
    const auto d = Open(&agent);
    EXPECT_EQ(Shown(d.get(), 1034), s.shown);
    d->OnOK();
    // The edited agent was never put in the host's list, so OK files the new record alone and
    // there is no old one to mark.
    ASSERT_EQ(host.agents.size(), 1u);
    // With both flags set the record comes back with the private flag alone, so {1, 1} is the one
    // row that does not survive the round trip.
    EXPECT_EQ(Last().NurHaendler, s.dealers && !s.privates ? 1 : 0) << s.shown;
    EXPECT_EQ(Last().NurPrivat, s.privates) << s.shown;
  }
  // The record keeps the bare number, and the list shows it with " km". The unit is added on
  // opening and cut off on OK, while "(beliebig)" passes unchanged both ways.
  const struct {
    const char* stored;
    const char* shown;
  } radii[] = {{"100", "100 km"}, {"10", "10 km"}, {"(beliebig)", "(beliebig)"}, {"200", "200 km"}};
  for (const auto& r : radii) {
    ResetHost();
    suchparameter agent;
    agent.ID = "EEEEEEEEEE";
    agent.PLZUmkreis = r.stored;
    const auto d = Open(&agent);
    EXPECT_EQ(Shown(d.get(), 1080), r.shown);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    EXPECT_EQ(Last().PLZUmkreis, r.stored);
  }
}

TEST_F(AutoscoutMotoDialog, WithoutAMakeOkShowsTheMakeMessageAndFilesNothing) {
  const auto d = Open();
  // Index -1 leaves the make list without a selection, which is not the same as its entry
  // "(beliebig)".
  Ctl<QComboBox>(d.get(), 1004)->setCurrentIndex(-1);
  d->OnOK();
  EXPECT_TRUE(host.agents.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Ungültige Eingabe|Sie müssen eine Marke auswählen.");
  EXPECT_TRUE(d->ResultId().empty());
  // "(beliebig)" is a make.
  Put(d.get(), 1004, "(beliebig)");
  // The same dialog is used again: a refused OK leaves it open, and the corrected form can be
  // filed.
  d->OnOK();
  EXPECT_EQ(host.agents.size(), 1u);
}

TEST_F(AutoscoutMotoDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open();
  // The make list keeps the lookup's order; the models follow the make.
  EXPECT_EQ(Ctl<QComboBox>(d.get(), 1004)->itemText(1), QStringLiteral("Aprilia"));
  Put(d.get(), 1004, "BMW");
  EXPECT_NE(Ctl<QComboBox>(d.get(), 1005)->findText(QStringLiteral("F 900 R")), -1);
  // Going back from BMW must also reset the model list, otherwise the record below would not have
  // "(beliebig)" as its model.
  Put(d.get(), 1004, "(beliebig)");
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = Last();
  EXPECT_EQ(a.Marke, "(beliebig)");
  EXPECT_EQ(a.Model, "(beliebig)");
  // The model is a list here with its own "(beliebig)", so the default name repeats the word. The
  // motorhome dialog, whose model starts empty, ends its name in a blank instead.
  EXPECT_EQ(a.Agentname, "(beliebig) (beliebig)");
  EXPECT_EQ(a.AlterderAnzeige, "1 Tag");
  EXPECT_EQ(a.Land, "Deutschland");
  EXPECT_EQ(a.Unfallfahrzeug, "Auch anzeigen");
  EXPECT_EQ(a.PLZUmkreis, "(beliebig)");
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
  EXPECT_EQ(a.NurHaendler, 0);
  EXPECT_EQ(a.NurPrivat, 0);
  EXPECT_EQ(a.Boerse, "AutoScout24 (Moto)");
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  // OK starts one search, and it is for the id of the new record.
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

TEST_F(AutoscoutMotoDialog, Screenshot) {
  suchparameter agent(Agent("AS24MOT001"));
  agent.ID = "AS24MOT001";
  const auto d = Open(&agent);
  d->show();
  // Wait until the window is on screen before grabbing it; a timeout ends the test here.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  const QImage shot = d->grab().toImage();
  EXPECT_EQ(shot.size(), d->size());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("dlg_motoscout.png"))));
  // The check takes a point near the left edge at half height, where the grey form background must
  // show.
  EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
}
