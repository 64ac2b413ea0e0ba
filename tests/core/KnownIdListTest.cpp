#include "core/KnownIdList.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Ids of every length that matters to the storage: empty, around the one-byte
// length (254/255), around a block (4 KB) and past it, with Windows-1252,
// NUL and blank bytes.
std::vector<std::string> OddIds() {
  return {"",
          "1",
          "80648091-de47-df5b-9aed-d65e06a180a0",
          " AB-12ä ",
          std::string("a\0b", 3),
          std::string(254, 'k'),
          std::string(255, 'l'),
          std::string(4091, 'm'),  // with its length: just a block
          std::string(4092, 'n'),
          std::string(9000, 'o')};
}

}  // namespace

// The list keeps every id byte for byte in the order added and answers by
// key as a set of the keys does, across many blocks and odd lengths.
TEST(KnownIdList, KeepsIdsInOrderAndFindsThemByKey) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> number(0, 4000);
  std::vector<std::string> ids;
  std::set<std::string> keys;
  KnownIdList list;
  const std::vector<std::string> odd = OddIds();
  for (int i = 0; i < 6000; ++i) {
    const std::string id = static_cast<std::size_t>(i % 500) < odd.size() ? odd[i % 500] + std::to_string(i)
                                                : "Ab" + std::to_string(number(gen)) + (i % 3 ? "Ä" : " ä");
    const std::string key = KnownIdIndex::KeyOf(id);
    ASSERT_EQ(list.ContainsKey(key), keys.count(key) != 0) << id.substr(0, 20);
    if (keys.insert(key).second) {
      ids.push_back(id);
      list.Add(id, key);
    }
  }
  ASSERT_EQ(list.size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(list[i], ids[i]) << i;
  EXPECT_EQ(list.Copy(), ids);
  for (const std::string& id : ids) ASSERT_TRUE(list.ContainsKey(KnownIdIndex::KeyOf(id))) << id.substr(0, 20);
  EXPECT_FALSE(list.ContainsKey("ab4001ä"));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.ContainsKey(KnownIdIndex::KeyOf(ids[0])));
  for (const std::string& id : odd) list.Add(id, KnownIdIndex::KeyOf(id));
  EXPECT_EQ(list.Copy(), odd);
}

TEST(KnownIdList, EraseKeyRemovesEveryFormOfTheIdAndKeepsTheOthersInOrder) {
  KnownIdList list;
  const std::vector<std::string> added = {"A1", " a1", "B2", "a1 ", "C3", std::string(300, 'x')};
  for (const std::string& id : added) list.Add(id, KnownIdIndex::KeyOf(id));
  list.EraseKey(KnownIdIndex::KeyOf("A1"));
  EXPECT_EQ(list.Copy(), (std::vector<std::string>{"B2", "C3", std::string(300, 'x')}));
  EXPECT_FALSE(list.ContainsKey("a1"));
  EXPECT_TRUE(list.ContainsKey("b2"));
  list.EraseKey("zz");  // not there: nothing changes
  EXPECT_EQ(list.size(), 3u);
  list.EraseKey(std::string(300, 'x'));
  list.Add("D4", "d4");
  EXPECT_EQ(list.Copy(), (std::vector<std::string>{"B2", "C3", "D4"}));
  EXPECT_TRUE(list.ContainsKey("d4"));
}
