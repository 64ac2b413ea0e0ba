#include "config/RecordSettings.h"

#include <gtest/gtest.h>

TEST(RecordSettings, DuplicateSwitchesFollowTheSettings) {
  SupressConfig s;
  DuplicateKeySwitches d = DuplicateKeySwitchesFrom(s);
  EXPECT_TRUE(d.IncludeMakeModell);
  EXPECT_FALSE(d.IncludePlatform);
  EXPECT_TRUE(d.SuppressIncludeAgentID);

  s.IncludeColor = false;
  s.IncludePlatform = true;
  s.SuppressIncludeAgentID = false;
  d = DuplicateKeySwitchesFrom(s);
  EXPECT_FALSE(d.IncludeColor);
  EXPECT_TRUE(d.IncludePlatform);
  EXPECT_FALSE(d.SuppressIncludeAgentID);
}

TEST(RecordSettings, HashUsesTheDealersSwitches) {
  const SupressConfig saved = theConfig.supress;
  CarContainer red, blue;
  for (CarContainer* h : {&red, &blue}) {
    h->Autoname = "VW Golf";
    h->Preis = "12.500 €";
  }
  red.Farbe = "rot";
  blue.Farbe = "blau";
  theConfig.supress.IncludeColor = true;
  EXPECT_NE(HitHashFromSettings(red), HitHashFromSettings(blue));
  theConfig.supress.IncludeColor = false;
  EXPECT_EQ(HitHashFromSettings(red), HitHashFromSettings(blue));
  theConfig.supress = saved;
}

TEST(RecordSettings, AgentTableTextsUseTheCountingSettings) {
  const bool savedDouble = theConfig.useDoubleCountingEX;
  const bool savedLoad = theConfig.loadvehiclesonstartup;
  const SupressConfig saved = theConfig.supress;

  suchparameter a;
  a.newHits = 3;
  a.stockHits = 12;
  a.suppressedDuplicates = 2;
  a.loadedHits = 40;
  theConfig.supress.ShowSuppressedDuplicatesInSortlist = false;
  theConfig.useDoubleCountingEX = true;
  theConfig.loadvehiclesonstartup = true;
  EXPECT_EQ(AgentHitCountText(a), "3 [10] / 40");
  EXPECT_EQ(AgentColumnText(a, 14), "15");
  theConfig.useDoubleCountingEX = false;
  EXPECT_EQ(AgentHitCountText(a), "53");
  EXPECT_EQ(AgentColumnText(a, 14), "3");

  theConfig.useDoubleCountingEX = savedDouble;
  theConfig.loadvehiclesonstartup = savedLoad;
  theConfig.supress = saved;
}
