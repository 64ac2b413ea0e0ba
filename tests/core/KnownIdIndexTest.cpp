#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/KnownIdIndex.h"

// Random ids in varying case and with blanks, far past the first table size:
// the index answers as a set of the keys does, and forgets all on clear.
TEST(KnownIdIndex, AnswersAsASetOfTheKeys) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> number(0, 3000);
  std::uniform_int_distribution<int> shape(0, 3);
  const auto variant = [&](int n) {
    std::string id = "Ab" + std::to_string(n) + "Ä";
    switch (shape(gen)) {
      case 0: return id;
      case 1: return " " + id + "\t";
      case 2: return std::string("AB") + std::to_string(n) + "ä";
      default: return std::string("ab") + std::to_string(n) + "Ä ";
    }
  };
  std::vector<std::string> ids;
  std::set<std::string> keys;
  KnownIdIndex index;
  for (int i = 0; i < 5000; ++i) {
    const std::string id = variant(number(gen));
    const std::string key = KnownIdIndex::KeyOf(id);
    ASSERT_EQ(index.Contains(ids, key), keys.count(key) != 0) << id;
    if (keys.insert(key).second) {
      ids.push_back(id);
      index.Add(ids.size() - 1, key);
    }
  }
  for (int n = 0; n <= 3000; ++n) {
    const std::string key = KnownIdIndex::KeyOf(variant(n));
    EXPECT_EQ(index.Contains(ids, key), keys.count(key) != 0) << key;
  }
  EXPECT_FALSE(index.Contains(ids, KnownIdIndex::KeyOf("ab3001ä")));
  EXPECT_FALSE(index.Contains(ids, ""));
  index.clear();
  ids.clear();
  EXPECT_FALSE(index.Contains(ids, KnownIdIndex::KeyOf(variant(5))));
}
