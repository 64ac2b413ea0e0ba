// Reading a hit text into a record next to a bare pugixml parse of the same
// text. BM_ReadHitTextVsPugixml times both interleaved and reports
// "ratio" = ReadHitText / pugixml parse.
#include <benchmark/benchmark.h>


#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/CarContainer.h"
#include "core/HitText.h"

#include "ThreadClock.h"

namespace {

// A hit text as the producers write it, with a few escaped values.
const std::string& SampleText() {
  static const std::string text = [] {
    CarContainer hit;
    hit.Make = "VW";
    hit.Model = "Golf";
    hit.modelDes = "GTI Performance";
    hit.Preis = "12.500 \x80";
    hit.EZ = "05/2015";
    hit.KM = "45.000 km";
    hit.KW = "169 kW (230 PS)";
    hit.Farbe = "Wei\xdf Metallic";
    hit.country = "D";
    hit.zip = "80331";
    hit.city = "M\xfcnchen";
    hit.Boerse = "Mobile (PKW)";
    hit.Telefon = "089 1234567";
    hit.ID = "471147114711";
    hit.URLID = "987654321";
    hit.Entfernung = "35 km";
    hit.Getriebeart = "Schaltgetriebe";
    hit.Kraftstoff = "Benzin";
    hit.Bild = "https://img.example/images/1234567890.jpg?a=1&b=2";
    hit.EmissionClass = "Euro 6";
    hit.EmissionSticker = "4 (Gr\xfcn)";
    hit.huDate = "07/2023";
    hit.auDate = "07/2023";
    hit.Aufbau = "Limousine";
    hit.licensedWeight = "1.850 kg";
    hit.detailurl = "https://suchen.example/fahrzeuge/details.html?id=987654321&ref=liste";
    hit.ModificationTime = "2021-03-05T14:07:09";
    hit.ErstelltAm = "2021-03-01 08:00:00";
    hit.privat = 1;
    return hit.ToHitXml(nullptr, true);
  }();
  return text;
}

void BM_ReadHitText(benchmark::State& state) {
  const std::string& text = SampleText();
  for (auto _ : state) {
    CarContainer hit;
    HitTextExtras extras = ReadHitText(text, hit, true);
    benchmark::DoNotOptimize(extras.sendEmail);
    benchmark::DoNotOptimize(hit.Preis.data());
  }
}
BENCHMARK(BM_ReadHitText);

void BM_PugixmlParseHitText(benchmark::State& state) {
  // The hit text has no root element; pugixml takes it as a fragment.
  const std::string& text = SampleText();
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(),
                                               pugi::parse_default | pugi::parse_fragment,
                                               pugi::encoding_latin1);
    benchmark::DoNotOptimize(r.status);
  }
}
BENCHMARK(BM_PugixmlParseHitText);

// Both interleaved in one run (thread CPU time); the record is made outside the timing on
// both sides so only the reading is compared.
void BM_ReadHitTextVsPugixml(benchmark::State& state) {
  KeepFreedMemory();
  const std::string& text = SampleText();
  std::int64_t ours = 0, bare = 0;
  for (auto _ : state) {
    {
      std::vector<CarContainer> hits(kTimedRun);
      ours += TimeRun([&](int i) {
        HitTextExtras extras = ReadHitText(text, hits[i], true);
        benchmark::DoNotOptimize(extras.sendEmail);
      });
      benchmark::DoNotOptimize(hits.back().Preis.data());
    }
    {
      // Made and dropped outside the timing, like the records above.
      std::unique_ptr<pugi::xml_document[]> docs(new pugi::xml_document[kTimedRun]);
      bare += TimeRun([&](int i) {
        pugi::xml_parse_result r = docs[i].load_buffer(text.data(), text.size(),
                                                       pugi::parse_default | pugi::parse_fragment,
                                                       pugi::encoding_latin1);
        benchmark::DoNotOptimize(r.status);
      });
    }
  }
  state.counters["ratio"] = bare > 0 ? static_cast<double>(ours) / static_cast<double>(bare) : 0;
}
BENCHMARK(BM_ReadHitTextVsPugixml);

}  // namespace
