// The exposé record: what a new record holds.
#include "actions/ExposeData.h"

#include <gtest/gtest.h>

namespace {

TEST(ExposeData, NewRecordIsFoundWithEmptyFields) {
  const ExposeData d;
  EXPECT_EQ(d.Status, ExposeData::kFound);
  EXPECT_EQ(d.Title, "");
  EXPECT_EQ(d.DoorCount, 0);
  EXPECT_FALSE(d.PrivateSeller);

  const ExposeData listing("Mobile", "12:00:00", "extra", "4711");
  ExposeData expected;
  expected.Market = "Mobile";
  expected.TimeText = "12:00:00";
  expected.AuxText = "extra";
  expected.ListingId = "4711";
  EXPECT_EQ(listing, expected);
}

}  // namespace
