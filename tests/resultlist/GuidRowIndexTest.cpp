// The row index against a plain map: random stores, overwrites and removals,
// with ids that differ in one half only and enough entries to grow the table
// several times, so that removals have to shift wrapped probe runs back.
#include "resultlist/GuidRowIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

Guid Id(std::uint64_t low, std::uint64_t high) {
  Guid g;
  for (int i = 0; i < 8; ++i) {
    g.bytes[i] = static_cast<std::uint8_t>(low >> (8 * i));
    g.bytes[8 + i] = static_cast<std::uint8_t>(high >> (8 * i));
  }
  return g;
}

struct GuidLess {
  bool operator()(const Guid& a, const Guid& b) const { return a.bytes < b.bytes; }
};

void ExpectSame(const GuidRowIndex& index, const std::map<Guid, std::int64_t, GuidLess>& model,
                const std::vector<Guid>& ids) {
  ASSERT_EQ(index.Size(), model.size());
  for (const Guid& id : ids) {
    const auto it = model.find(id);
    const std::int64_t* found = index.Find(id);
    if (it == model.end()) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(*found, it->second);
    }
  }
}

TEST(GuidRowIndex, AgreesWithAMapThroughStoresOverwritesAndRemovals) {
  struct Case {
    const char* name;
    int keys;
    bool oneHalf;  // ids differ in the low half only
  };
  for (const Case c : {Case{"random ids", 3000, false}, Case{"one half", 3000, true}, Case{"few", 40, false}}) {
    SCOPED_TRACE(c.name);
    std::mt19937_64 random(42);
    std::vector<Guid> ids;
    for (int i = 0; i < c.keys; ++i) ids.push_back(c.oneHalf ? Id(static_cast<std::uint64_t>(i), 7) : Id(random(), random()));
    ids.push_back(Guid{});  // the all-zero id is an id like any other
    GuidRowIndex index;
    std::map<Guid, std::int64_t, GuidLess> model;
    std::int64_t pos = 0;
    for (int step = 0; step < 20 * c.keys; ++step) {
      const Guid& id = ids[random() % ids.size()];
      if (random() % 3 == 0) {
        index.Erase(id);
        model.erase(id);
      } else {
        // Positions below zero too: a list counts from a moving base.
        pos = static_cast<std::int64_t>(random() % 1000) - 500;
        index.Set(id, pos);
        model[id] = pos;
      }
      if (step % 997 == 0) ExpectSame(index, model, ids);
    }
    ExpectSame(index, model, ids);
    // Emptied one by one, the table finds nothing.
    for (const Guid& id : ids) index.Erase(id);
    EXPECT_TRUE(index.Empty());
    for (const Guid& id : ids) EXPECT_EQ(index.Find(id), nullptr);
  }
}

TEST(GuidRowIndex, ClearedOrReservedItKeepsWorking) {
  GuidRowIndex index;
  EXPECT_EQ(index.Find(Id(1, 1)), nullptr);
  index.Erase(Id(1, 1));  // nothing to remove
  index.Reserve(1000);
  for (std::uint64_t i = 0; i < 1000; ++i) index.Set(Id(i, i * 3), static_cast<std::int64_t>(i));
  ASSERT_NE(index.Find(Id(999, 2997)), nullptr);
  EXPECT_EQ(*index.Find(Id(999, 2997)), 999);
  index.Clear();
  EXPECT_TRUE(index.Empty());
  EXPECT_EQ(index.Find(Id(999, 2997)), nullptr);
  index.Set(Id(5, 5), -3);
  ASSERT_NE(index.Find(Id(5, 5)), nullptr);
  EXPECT_EQ(*index.Find(Id(5, 5)), -3);
}

}  // namespace
