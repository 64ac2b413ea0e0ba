#include <gtest/gtest.h>

#include "core/ButtonTheme.h"

TEST(ButtonTheme, BackgroundByState) {
  const ButtonTheme t = PlainButtonTheme();
  const COLORREF white = MakeRgb(255, 255, 255), grey = MakeRgb(160, 160, 160);
  struct Case {
    bool hover, pressed, focus;
    COLORREF expected;
  };
  for (const Case& c : {Case{false, false, false, grey}, Case{true, false, false, white},
                        Case{false, true, false, white}, Case{false, false, true, white},
                        Case{true, true, true, white}}) {
    EXPECT_EQ(ButtonBackground(t, c.hover, c.pressed, c.focus), c.expected)
        << c.hover << c.pressed << c.focus;
  }
}

TEST(ButtonTheme, ThemesDifferInIconFontAndAccent) {
  const ButtonTheme plain = PlainButtonTheme(), ok = OkButtonTheme(), cancel = CancelButtonTheme();
  EXPECT_EQ(plain.icon, ButtonIcon::None);
  EXPECT_EQ(plain.fontPointTenths, 90);
  EXPECT_FALSE(plain.accent);
  EXPECT_FALSE(plain.defaultButton);

  EXPECT_EQ(ok.icon, ButtonIcon::Confirm);
  EXPECT_EQ(ok.fontPointTenths, 95);
  EXPECT_TRUE(ok.defaultButton);
  EXPECT_EQ(ok.accentColour, MakeRgb(76, 217, 100));

  EXPECT_EQ(cancel.icon, ButtonIcon::Cancel);
  EXPECT_EQ(cancel.fontPointTenths, 95);
  EXPECT_FALSE(cancel.defaultButton);
  EXPECT_EQ(cancel.accentColour, MakeRgb(255, 59, 48));

  for (const ButtonTheme& t : {plain, ok, cancel}) {
    EXPECT_TRUE(t.flat);
    EXPECT_FALSE(t.border);
    EXPECT_FALSE(t.focusRect);
    EXPECT_EQ(t.backgroundOutside, MakeRgb(160, 160, 160));
  }
}

TEST(ButtonTheme, StripeOnlyForAccentThemesWhileActive) {
  const ButtonTheme ok = OkButtonTheme(), plain = PlainButtonTheme();
  EXPECT_FALSE(ShowsAccentStripe(ok, false, false, false));
  EXPECT_TRUE(ShowsAccentStripe(ok, true, false, false));
  EXPECT_TRUE(ShowsAccentStripe(ok, false, true, false));
  EXPECT_TRUE(ShowsAccentStripe(ok, false, false, true));
  EXPECT_FALSE(ShowsAccentStripe(plain, true, true, true));
}
