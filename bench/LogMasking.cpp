// Masking secrets in a log text full of URLs, next to the bare work of one
// copy and one lowercase pass over the same text. BM_MaskVsBare times both
// interleaved for text sizes that grow by 8 and reports "ratio"; a ratio that
// stays put as the text grows means masking is linear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/LogMask.h"

#include "ThreadClock.h"

namespace {

std::string LogText(std::size_t size) {
  std::string t;
  while (t.size() < size)
    t += "GET http://www.example.com/suche?marke=VW&modell=Golf HTTP/1.1\r\nHost: www.example.com\r\n"
         "Cookie: lang=de; ASP.NET_SessionId=abcdef0123456789\r\n";
  return t;
}

void BM_MaskVsBare(benchmark::State& state) {
  const std::string text = LogText(static_cast<std::size_t>(state.range(0)));
  std::int64_t ours = 0, bare = 0;
  for (auto _ : state) {
    std::int64_t t0 = ThreadNanos();
    std::string masked = MaskSecrets(text);
    ours += ThreadNanos() - t0;
    benchmark::DoNotOptimize(masked.data());
    t0 = ThreadNanos();
    std::string copy = text;
    std::transform(copy.begin(), copy.end(), copy.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    bare += ThreadNanos() - t0;
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
}
BENCHMARK(BM_MaskVsBare)->Arg(8 << 10)->Arg(64 << 10)->Arg(512 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
