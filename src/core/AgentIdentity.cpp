#include "core/AgentIdentity.h"

#include <atomic>
#include <random>

#include "platform/Clock.h"

namespace {

std::atomic<int> g_seedCounter{0};

// A generator seeded from the time of day and a counter shared by the whole
// program, so two agents made in the same second still differ.
std::minstd_rand FreshGenerator() {
  const std::tm now = NowLocal();
  const auto seed = static_cast<std::uint32_t>(NowTime()) + static_cast<std::uint32_t>(now.tm_year) +
                    static_cast<std::uint32_t>(now.tm_mday) + static_cast<std::uint32_t>(now.tm_mon + 1) +
                    static_cast<std::uint32_t>(g_seedCounter.fetch_add(1)) +
                    static_cast<std::uint32_t>(std::random_device{}());
  return std::minstd_rand(seed == 0 ? 1u : seed);
}

}  // namespace

std::string CreateAgentId() {
  std::minstd_rand gen = FreshGenerator();
  std::uniform_int_distribution<int> letter(65, 90);
  std::string id;
  for (int i = 0; i < 10; ++i) id += static_cast<char>(letter(gen));
  return id;
}

COLORREF AgentColourFromDraws(int index, int d1, int d2, int d3) {
  if (index % 2 == 0) return MakeRgb(d3, d2, d1);
  return MakeRgb(d1, d2, d3);
}

COLORREF RandomAgentColour(int index) {
  std::minstd_rand gen = FreshGenerator();
  std::uniform_int_distribution<int> part(100, 250);
  const int d1 = part(gen);
  const int d2 = part(gen);
  const int d3 = part(gen);
  return AgentColourFromDraws(index, d1, d2, d3);
}
