// What the marketplace threads share: the known-id test of listings named by
// id and price.
#include "search/SearchRun.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Suchparameter.h"

TEST(PricedListing, KnownByIdAndPriceAndNeverWithoutAnId) {
  suchparameter agent;
  agent.ID = "AGENTABCDE";
  struct Step {
    const char* id;
    const char* price;
    const char* key;
    bool isNew;
  } steps[] = {
      {"4711", "45.000", "4711->45.000", true},
      {"4711", "45.000", "4711->45.000", false},  // seen before
      {"4711", "46.000", "4711->46.000", true},   // a new price brings it again
      {"4712", "45.000", "4712->45.000", true},
      {"A101", "", "A101->", true},  // a listing without a price keeps its id
      {"A101", "", "A101->", false},
      {"", "45.000", "", false},  // nothing to know it by
      {"", "45.000", "", false},
  };
  for (const Step& s : steps) {
    const std::string key = PricedListingKey(s.id, s.price);
    EXPECT_EQ(key, s.key) << s.id << " " << s.price;
    EXPECT_EQ(RememberListing(agent, key), s.isNew) << s.id << " " << s.price;
  }
}
