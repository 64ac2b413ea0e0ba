// The XML layer next to the bare library: joining the lines of a file and
// loading it (XmlDocument::SetDoc) against pugixml load_buffer, the same
// followed by a walk over every element that copies its name, text and
// attributes out (our cursor against pugixml's nodes), and writing it into a
// string (GetDoc) against pugixml save into a string through an xml_writer,
// one element per line, like for like. Both sides run interleaved in one benchmark
// each, which reports "ratio" = XML layer / pugixml.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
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

// Runs both sides once per iteration, taking turns at going first: a side
// that runs right after the other finds the memory the other has just given
// back, which would otherwise always favour the same one.
template <class Ours, class Bare>
void TakeTurns(benchmark::State& state, Ours ours, Bare bare) {
  std::int64_t oursNanos = 0, bareNanos = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool runOurs = (side == 0) == oursFirst;
      const std::int64_t t0 = ThreadNanos();
      if (runOurs) ours();
      else bare();
      (runOurs ? oursNanos : bareNanos) += ThreadNanos() - t0;
    }
    oursFirst = !oursFirst;
  }
  state.counters["ratio"] =
      bareNanos > 0 ? static_cast<double>(oursNanos) / static_cast<double>(bareNanos) : 0;
}

void BM_LoadVsPugixml(benchmark::State& state) {
  const std::string& file = FileText();
  TakeTurns(
      state,
      [&] {
        XmlDocument doc;
        benchmark::DoNotOptimize(doc.SetDoc(JoinLines(file)));
      },
      [&] {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(file.data(), file.size()).status);
      });
}
BENCHMARK(BM_LoadVsPugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every element depth first, as the readers of our files take them: name,
// text and the attributes they ask for, each copied out.
std::size_t WalkOurs(XmlDocument& doc) {
  std::size_t bytes = 0;
  int depth = 0;
  doc.ResetPos();
  for (;;) {
    if (doc.FindElem()) {
      const std::string name = doc.GetTagName(), text = doc.GetData();
      const std::string id = doc.GetAttrib("id"), title = doc.GetAttrib("name");
      bytes += name.size() + text.size() + id.size() + title.size();
      doc.IntoElem();
      ++depth;
    } else {
      if (depth == 0) break;
      doc.OutOfElem();
      --depth;
    }
  }
  return bytes;
}

std::size_t WalkBare(const pugi::xml_node& parent) {
  std::size_t bytes = 0;
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    const std::string name = n.name(), text = n.child_value();
    const std::string id = n.attribute("id").value(), title = n.attribute("name").value();
    bytes += name.size() + text.size() + id.size() + title.size() + WalkBare(n);
  }
  return bytes;
}

void BM_LoadAndWalkVsPugixml(benchmark::State& state) {
  const std::string& file = FileText();
  TakeTurns(
      state,
      [&] {
        XmlDocument doc;
        doc.SetDoc(JoinLines(file));
        benchmark::DoNotOptimize(WalkOurs(doc));
      },
      [&] {
        pugi::xml_document doc;
        doc.load_buffer(file.data(), file.size());
        benchmark::DoNotOptimize(WalkBare(doc));
      });
}
BENCHMARK(BM_LoadAndWalkVsPugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// pugixml's output collected in a string, as GetDoc hands it out.
struct StringWriter final : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Like for like: the same document written into a string, one element per
// line without indentation (pugixml: format_indent with an empty indent;
// ours: the layout of the program's files, CR LF).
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
    StringWriter writer;
    bare_doc.save(writer, "", pugi::format_indent, pugi::encoding_utf8);
    bare += ThreadNanos() - t0;
    benchmark::DoNotOptimize(writer.text.data());
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
}
BENCHMARK(BM_SaveVsPugixml)->Unit(benchmark::kMillisecond);

// A save as the program makes one: the document built through the writing
// calls (AddElem, SetAttrib, AddChildElem) and written out (GetDoc), against
// pugixml building the same elements, attributes and texts (append_child,
// append_attribute, text().set) and saving into a string as above.
constexpr int kSavedRecords = 20000;

std::string BuildAndSaveOurs() {
  XmlDocument doc;
  doc.StartHouseDocument("Agenten", "1.0", "01.01.2026 10:00:00");
  doc.IntoElem();
  for (int i = 0; i < kSavedRecords; ++i) {
    const std::string n = std::to_string(i);
    doc.AddElem("Agent");
    doc.SetAttrib("id", n);
    doc.SetAttrib("name", "Suche & Finde " + n);
    doc.AddChildElem("Marke", "Volkswagen");
    doc.AddChildElem("Modell", "Golf GTI");
    doc.AddChildElem("PreisVon", "1000");
    doc.AddChildElem("PreisBis", "25000");
    doc.AddChildElem("Stichworte", "Klima, Navi & Leder, <neu>");
    doc.AddChildElem("Ort", "M\xFCnchen");
    doc.AddChildElem("Leer");
  }
  return doc.GetDoc();
}

std::string BuildAndSaveBare() {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Agenten");
  root.append_attribute("Version").set_value("1.0");
  root.append_attribute("Erstellt").set_value("01.01.2026 10:00:00");
  for (int i = 0; i < kSavedRecords; ++i) {
    const std::string n = std::to_string(i);
    pugi::xml_node agent = root.append_child("Agent");
    agent.append_attribute("id").set_value(n.c_str());
    agent.append_attribute("name").set_value(("Suche & Finde " + n).c_str());
    agent.append_child("Marke").text().set("Volkswagen");
    agent.append_child("Modell").text().set("Golf GTI");
    agent.append_child("PreisVon").text().set("1000");
    agent.append_child("PreisBis").text().set("25000");
    agent.append_child("Stichworte").text().set("Klima, Navi & Leder, <neu>");
    agent.append_child("Ort").text().set("M\xFCnchen");
    agent.append_child("Leer");
  }
  StringWriter writer;
  doc.save(writer, "", pugi::format_indent, pugi::encoding_utf8);
  return std::move(writer.text);
}

void BM_BuildAndSaveVsPugixml(benchmark::State& state) {
  TakeTurns(
      state, [] { benchmark::DoNotOptimize(BuildAndSaveOurs().size()); },
      [] { benchmark::DoNotOptimize(BuildAndSaveBare().size()); });
}
BENCHMARK(BM_BuildAndSaveVsPugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
