// Matching an agent's keyword list against a hit's text, next to the bare
// work: lowercasing the text once and one find per lowercased term.
// BM_KeywordMatchVsBare times both interleaved and reports "ratio".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/KeywordMatcher.h"
#include "platform/Cp1252.h"

#include "ThreadClock.h"

namespace {

const std::string& SampleText() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < 20; ++i)
      t += "Klimaautomatik, Sitzheizung, Navigationssystem, Einparkhilfe hinten, Tempomat, "
           "Alufelgen, Xenon-Scheinwerfer, Regensensor, Lichtsensor, Bordcomputer. ";
    return t;
  }();
  return text;
}

// Fifteen terms, none of them in the text, so every term is tried.
const std::string kTerms =
    "Anhaengerkupplung,Standheizung,Panoramadach,Head-Up,Lederausstattung,Massagesitze,"
    "Luftfederung,Nachtsicht,Keyless,Soundsystem,Allrad,Sportpaket,Schiebedach,Webasto,Carbon";

bool Bare(const std::string& text, const std::vector<std::string>& lowerTerms) {
  const std::string lower = cp1252::Lower(text);
  for (const std::string& t : lowerTerms)
    if (lower.find(t) != std::string::npos) return true;
  return false;
}

void BM_KeywordMatchVsBare(benchmark::State& state) {
  const std::string& text = SampleText();
  std::vector<std::string> lowerTerms;
  KeywordMatcher::SplitTermsPlain(cp1252::Lower(kTerms), lowerTerms);
  std::int64_t ours = 0, bare = 0;
  for (auto _ : state) {
    std::int64_t t0 = ThreadNanos();
    benchmark::DoNotOptimize(KeywordMatcher::MatchAnyTerm(text, kTerms));
    ours += ThreadNanos() - t0;
    t0 = ThreadNanos();
    benchmark::DoNotOptimize(Bare(text, lowerTerms));
    bare += ThreadNanos() - t0;
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
}
BENCHMARK(BM_KeywordMatchVsBare);

}  // namespace
