/*
 * Checks the layout arithmetic of self-drawn menu items without drawing anything. MakeOwnMenuItem
 * turns a caption and its state into an item, the size functions measure it, and PlanOwnMenuItem
 * turns item, state, selection and rectangle into a plan of colours, rectangles and positions that
 * the tests compare with fixed numbers.
 */
#include <gtest/gtest.h>

#include "core/OwnMenuLayout.h"

TEST(OwnMenuLayout, TextLosesAmpersandsAndTabsBecomeFourBlanks) {
  const OwnMenuItem item = MakeOwnMenuItem("&Datei öffnen\tStrg+O", 0, 0, false);
  EXPECT_EQ(item.text, "Datei öffnen    Strg+O");
  // The shown text has 22 characters, with the four blanks for the tab and the umlaut counted as
  // one: 8 * 22 + 5 = 181.
  EXPECT_EQ(OwnMenuItemWidth(item), 8 * 22 + 5);
  EXPECT_EQ(OwnMenuItemHeight(item), 20);
}

TEST(OwnMenuLayout, SeparatorIsFivePixelsUnlessItOpensASubmenu) {
  const OwnMenuItem sep = MakeOwnMenuItem("", 0, kMenuStateSeparator, false);
  EXPECT_TRUE(IsOwnMenuSeparator(sep));
  EXPECT_EQ(OwnMenuItemHeight(sep), 5);
  const OwnMenuItem popup = MakeOwnMenuItem("Ansicht", 0, kMenuStateSeparator, true);
  EXPECT_FALSE(IsOwnMenuSeparator(popup));
  EXPECT_EQ(OwnMenuItemHeight(popup), 20);
  // Drawn as an ordinary item too: text, and a highlight when selected.
  const OwnMenuPaint p = PlanOwnMenuItem(popup, popup.state, true, {0, 0, 100, 20}, 0);
  EXPECT_TRUE(p.text);
  EXPECT_FALSE(p.separator);
  EXPECT_TRUE(p.highlight);
}

TEST(OwnMenuLayout, BandRunsFromLightGreyTowardsLavenderOneStepShort) {
  EXPECT_EQ(OwnMenuBandColour(0, 20), MakeRgb(246, 245, 244));
  // 246 - 33/20*19 = 214.65, 245 - 36/20*19 = 210.8, 244 + 11/20*19 = 254.45
  EXPECT_EQ(OwnMenuBandColour(19, 20), MakeRgb(214, 210, 254));
  // Fractions are cut off, not rounded: 246 - 33/20*10 = 229.5 gives 229, and 244 + 11/20*10 =
  // 249.5 gives 249.
  EXPECT_EQ(OwnMenuBandColour(10, 20), MakeRgb(229, 227, 249));
}

TEST(OwnMenuLayout, DropDownItemLayout) {
  const OwnMenuItem item = MakeOwnMenuItem("Beenden", 0, 0, false);
  const OwnMenuPaint p = PlanOwnMenuItem(item, 0, false, {10, 40, 110, 60}, 0);
  EXPECT_TRUE(p.band);
  // The band takes the left 20 pixels (10 to 30) and the fill starts where it ends. The text
  // begins 5 pixels right of the band and 1 below the top.
  EXPECT_EQ(p.bandRect, (MenuRect{10, 40, 30, 60}));
  EXPECT_EQ(p.fillRect, (MenuRect{30, 40, 110, 60}));
  EXPECT_EQ(p.background, MakeRgb(249, 248, 247));
  EXPECT_FALSE(p.highlight);
  EXPECT_FALSE(p.check);
  EXPECT_FALSE(p.grayed);
  EXPECT_EQ(p.textX, 35);
  EXPECT_EQ(p.textY, 41);
}

TEST(OwnMenuLayout, TopLevelItemHasNoBandAndTheButtonFace) {
  const OwnMenuItem item = MakeOwnMenuItem("&Optionen", 1, 0, true);
  const OwnMenuPaint p = PlanOwnMenuItem(item, item.state, false, {100, 0, 180, 20}, 0xF0F0F0);
  EXPECT_FALSE(p.band);
  EXPECT_EQ(p.fillRect, (MenuRect{100, 0, 180, 20}));
  EXPECT_EQ(p.background, 0xF0F0F0u);
  // Without a band the 5 pixel indent counts from the item's own left edge, 100.
  EXPECT_EQ(p.textX, 105);
  EXPECT_EQ(p.textY, 1);
}

TEST(OwnMenuLayout, SelectedItemGetsAFramedHighlightOverTheBand) {
  const OwnMenuItem item = MakeOwnMenuItem("Suchen", 0, 0, false);
  const OwnMenuPaint p = PlanOwnMenuItem(item, 0, true, {0, 20, 100, 40}, 0);
  EXPECT_TRUE(p.highlight);
  EXPECT_EQ(p.background, MakeRgb(210, 210, 255));
  // The frame stops one pixel short of the item's right edge, and the inner area lies one pixel
  // inside the frame on all four sides.
  EXPECT_EQ(p.frameRect, (MenuRect{0, 20, 99, 40}));
  EXPECT_EQ(p.innerRect, (MenuRect{1, 21, 98, 39}));
}

TEST(OwnMenuLayout, SelectedSeparatorIsNotHighlighted) {
  const OwnMenuItem sep = MakeOwnMenuItem("", 0, kMenuStateSeparator, false);
  const OwnMenuPaint p = PlanOwnMenuItem(sep, sep.state, true, {0, 20, 100, 25}, 0);
  EXPECT_FALSE(p.highlight);
  EXPECT_TRUE(p.separator);
  EXPECT_FALSE(p.text);
  // The line runs from 5 pixels after the 20 pixel band to 5 before the right edge, one pixel
  // below the top.
  EXPECT_EQ(p.sepLeft, 25);
  EXPECT_EQ(p.sepRight, 95);
  EXPECT_EQ(p.sepY, 21);
}

TEST(OwnMenuLayout, CheckedAndGrayedShowsCheckAndGreyText) {
  const OwnMenuItem item = MakeOwnMenuItem("Ton", 0, 0, false);
  // The item was made with state 0, so check and grey can only come from the state passed to the
  // plan.
  const OwnMenuPaint p = PlanOwnMenuItem(item, kMenuStateChecked | kMenuStateGrayed, false, {0, 60, 100, 80}, 0);
  EXPECT_TRUE(p.check);
  EXPECT_EQ(p.checkX, 6);
  EXPECT_EQ(p.checkY, 61);
  EXPECT_TRUE(p.grayed);
  EXPECT_EQ(p.grayText, ColorDisabledText());
  EXPECT_TRUE(p.text);
}
