#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/PackedText.h"

// Threads pack lists whose items overlap, so they add items to the shared
// dictionary at the same time; every list reads back whole, also on another
// thread than the one that packed it.
TEST(PackedTextThreads, ListsPackedOnManyThreadsReadBackEverywhere) {
  constexpr int kThreads = 6;
  constexpr int kLists = 200;
  auto listOf = [](int thread, int i) {
    std::string out;
    for (int k = 0; k < 12; ++k) {
      if (k) out += ", ";
      out += "Ausstattung " + std::to_string((i + k * 7 + thread) % 90);
    }
    return out;
  };
  std::vector<std::vector<PackedText>> packed(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kLists; ++i) {
        packed[t].emplace_back(listOf(t, i));
        ASSERT_EQ(packed[t].back().str(), listOf(t, i));
      }
    });
  for (auto& w : workers) w.join();
  workers.clear();
  // Each thread reads another thread's lists.
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      const int other = (t + 1) % kThreads;
      for (int i = 0; i < kLists; ++i) ASSERT_EQ(packed[other][i].str(), listOf(other, i));
    });
  for (auto& w : workers) w.join();
}
