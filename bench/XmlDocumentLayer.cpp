// The XML layer next to the bare library: joining the lines of a file and
// loading it (XmlDocument::SetDoc) against pugixml load_buffer, and writing it
// (GetDoc) against pugixml save. Both sides run interleaved in one benchmark
// each, which reports "ratio" = XML layer / pugixml.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/XmlDocument.h"

#include "ThreadClock.h"

namespace {

// About 4 MB of agent-like records on indented lines, with a few entities.
const std::string& FileText() {
  static const std::string text = [] {
    std::string t = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Agenten>\r\n";
    for (int i = 0; t.size() < (4u << 20); ++i) {
      const std::string n = std::to_string(i);
      t += "  <Agent id=\"" + n + "\" name=\"Suche &amp; Finde " + n + "\">\r\n";
      t += "    <Marke>Volkswagen</Marke>\r\n    <Modell>Golf GTI</Modell>\r\n";
      t += "    <PreisVon>1000</PreisVon>\r\n    <PreisBis>25000</PreisBis>\r\n";
      t += "    <Stichworte>Klima, Navi &amp; Leder, &lt;neu&gt;</Stichworte>\r\n";
      t += "    <Ort>M&#252;nchen</Ort>\r\n  </Agent>\r\n";
    }
    t += "</Agenten>\r\n";
    return t;
  }();
  return text;
}

void BM_LoadVsPugixml(benchmark::State& state) {
  const std::string& file = FileText();
  std::int64_t ours = 0, bare = 0;
  for (auto _ : state) {
    std::int64_t t0 = ThreadNanos();
    {
      XmlDocument doc;
      benchmark::DoNotOptimize(doc.SetDoc(JoinLines(file)));
    }
    ours += ThreadNanos() - t0;
    t0 = ThreadNanos();
    {
      pugi::xml_document doc;
      benchmark::DoNotOptimize(doc.load_buffer(file.data(), file.size()).status);
    }
    bare += ThreadNanos() - t0;
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
}
BENCHMARK(BM_LoadVsPugixml)->Unit(benchmark::kMillisecond);

void BM_SaveVsPugixml(benchmark::State& state) {
  XmlDocument ours_doc;
  ours_doc.SetDoc(JoinLines(FileText()));
  pugi::xml_document bare_doc;
  bare_doc.load_buffer(FileText().data(), FileText().size());
  std::int64_t ours = 0, bare = 0;
  for (auto _ : state) {
    std::int64_t t0 = ThreadNanos();
    std::string text = ours_doc.GetDoc();
    ours += ThreadNanos() - t0;
    benchmark::DoNotOptimize(text.data());
    t0 = ThreadNanos();
    std::ostringstream s;
    bare_doc.save(s);
    bare += ThreadNanos() - t0;
    benchmark::DoNotOptimize(s.tellp());
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
}
BENCHMARK(BM_SaveVsPugixml)->Unit(benchmark::kMillisecond);

}  // namespace
