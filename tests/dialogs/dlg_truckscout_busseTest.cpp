// The TruckScout24 bus dialog offscreen on a recording host: the bus agent
// of the test agent file shown in every control, then a changed form in the
// record and in the bus search address, which carries the bus type alone.
#include <QComboBox>
#include <gtest/gtest.h>

#include "TruckscoutDialogFixture.h"
#include "dialogs/truckscout/dlg_truckscout_busse.h"

using BusDialog = TruckscoutDialogTest;

TEST_F(BusDialog, TheFileAgentIsShownChangedAndFiledWithItsSearchAddress) {
  host.agents = agents;
  const auto d = Open<dlg_truckscout_busse>(&Agent("TS24BUS001"));
  // The file leaves the price bytes out: the record's "Bruttopreis" 1 wins
  // over the dialog's default "Nettopreis".
  const ControlText shown[] = {
      {1121, "Reisebus"}, {1004, "(beliebig)"}, {1159, "(beliebig)"}, {1009, "(beliebig)"}, {1010, "(beliebig)"},
      {1012, "(beliebig)"}, {1013, "(beliebig)"}, {1015, "(beliebig)"}, {1016, "(beliebig)"}, {1031, "(beliebig)"},
      {1032, "(beliebig)"}, {1018, "(beliebig)"}, {1047, "(beliebig)"}, {1022, "(beliebig)"}, {1274, "(beliebig)"},
      {1275, "(beliebig)"}, {1024, "Reisebus"}, {1036, "(beliebig)"}, {1034, "(beliebig)"}, {1173, "Deutschland"},
      {1081, ""}, {1080, "(beliebig)"}, {1030, "(beliebig)"}, {1453, ""}, {1156, "1"}, {1157, "0"}, {1045, "0"},
      {1076, "0"}, {1271, "0"}, {1273, "0"}, {1276, "0"}, {1152, "0"}, {1075, "0"}, {1279, "0"}, {1280, "0"},
      {1039, "0"}, {1094, "1"}, {1091, "1"}, {1093, "0"},
  };
  ExpectShown(d.get(), shown);
  // The power lists take no typed text.
  for (int id : {1015, 1016}) EXPECT_FALSE(FindControl<QComboBox>(d.get(), id)->isEditable()) << id;

  const ControlText typed[] = {
      {1004, "Iveco"}, {1159, "Crossway"}, {1009, "20.000"}, {1010, "100.000"}, {1012, "2018"}, {1013, "2024"},
      {1015, "150"}, {1016, "300"}, {1031, "100.000"}, {1032, "300.000"}, {1018, "Diesel"}, {1047, "sonstige"},
      {1022, "Hellgrün"}, {1274, "12.000"}, {1275, "18.000"}, {1024, "Überlandbus"}, {1036, "Gewerblicher Anbieter"},
      {1034, "Euro5"}, {1173, "Niederlande"}, {1081, "1234"}, {1080, "10 km"}, {1030, "3 Tage"}, {1157, "1"},
      {1045, "1"}, {1076, "1"}, {1271, "1"}, {1273, "1"}, {1276, "1"}, {1152, "1"}, {1075, "1"}, {1279, "1"},
      {1280, "1"}, {1039, "1"},
  };
  PutAll(d.get(), typed);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  const FieldValue record[] = {
      {"Agentname", "Reisebus"}, {"Marke", "Iveco"}, {"Model", "Crossway"}, {"Preisvon", "20.000"},
      {"Preisbis", "100.000"}, {"EZvon", "2018"}, {"EZbis", "2024"}, {"kwvon", "150"}, {"kwbis", "300"},
      {"kmvon", "100.000"}, {"kmbis", "300.000"}, {"Kraftstoff", "Diesel"}, {"Getriebe", "sonstige"},
      {"Farbe", "Hellgrün"}, {"GesammtGewichtvon", "12.000"}, {"GesammtGewichtbis", "18.000"},
      {"Aufbau", "Überlandbus"}, {"Schadstoffklasse", "Euro5"}, {"Land", "Niederlande"}, {"PLZ", "1234"},
      {"PLZUmkreis", "10"}, {"AlterderAnzeige", "3 Tage"}, {"Boerse", "AutoScout24 (Busse)"}, {"ABS", "1"},
      {"Anhaengerkupplung", "1"}, {"Bordkueche", "1"}, {"Platzhalter1", "1"}, {"Klimaanlage", "1"},
      {"Standheizung", "1"}, {"Tempomat", "1"}, {"Traktionskontrolle", "1"}, {"Unfall", "1"}, {"Neufahrzeug", "1"},
      {"Bruttopreis", "0"}, {"Nettpreis", "1"}, {"NurHaendler", "1"}, {"NurPrivat", "0"},
  };
  ExpectRecord(*a, record);
  EXPECT_EQ(a->searchUrl, kTruckscoutSite + "/List?vehicleTypeId=6&substructure_id=45");
}
