#include <gtest/gtest.h>

#include "core/ColourScheme.h"

// Each colour of the scheme against its red, green and blue: catches a
// value written in the wrong byte order.
TEST(ColourScheme, ValuesMatchTheirRgb) {
  struct Case {
    COLORREF value;
    int r, g, b;
  };
  const Case cases[] = {
      {ColorBlack(), 0, 0, 0},          {ColorRed(), 255, 0, 0},        {ColorDialogGrey(), 235, 235, 235},
      {ColorDarkGrey(), 160, 160, 160}, {ColorWhite(), 255, 255, 255},  {ColorWhite2(), 255, 255, 255},
      {ColorBlack2(), 0, 0, 0},         {ColorSignalRed(), 255, 59, 48}, {ColorAmber(), 255, 204, 0},
      {ColorGreen(), 76, 217, 100},     {ColorLightGrey(), 230, 230, 230}, {ColorBlue(), 0, 145, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, MakeRgb(c.r, c.g, c.b));
    EXPECT_EQ(RedOf(c.value), c.r);
    EXPECT_EQ(GreenOf(c.value), c.g);
    EXPECT_EQ(BlueOf(c.value), c.b);
  }
}
