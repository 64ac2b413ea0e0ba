// Matching the BCA live search's answer against a dealer's agents must cost
// no more than reading the answer. A vehicle list of 1,000 auction vehicles is
// read into records (the baseline: ParseBCAVehicles with the id pool) and the
// same records run past 500 agents through the BCA filter (the subject), both
// in each iteration; "ratio" is subject over baseline and must stay at or
// below 1.
//
// The agents are a dealer's list in which the auction source is one of many:
// a fifth are BCA agents with make, price, mileage, registration and
// equipment wishes; Mobile car and AutoScout24 agents, some of them with the
// auction flag; the rest agents of other markets, which a BCA vehicle never
// reaches.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "DiscardingLogs.h"
#include "auctions/BCAFilter.h"
#include "auctions/BCAXmlReader.h"
#include "core/CarContainer.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "lookup/ServerLookup.h"

namespace {

constexpr int kVehicles = 1000;
constexpr int kAgents = 500;

// Both users index this table with a fixed 12, Answer by i % 12 and Agents by (n * 5) % 12, so a
// changed length needs both changed; a shorter table would be read past its end.
const char* const kMakes[] = {"Volkswagen", "Audi", "BMW", "Mercedes-Benz", "Opel", "Ford",
                              "Skoda", "Seat", "Renault", "Peugeot", "Toyota", "Hyundai"};
const char* const kMarkets[] = {"Mobile (LKW bis 7,5t)", "Mobile (Motorrad)", "Mobile (Wohn)", "trucks.nl",
                                "easyautosale", "Mobile (Busse)"};

const char kNs[] = "https://www.kolibra-tamaro.de/ZRExtension";

// Every id that Answer refers to has its entry here, under the same spelling. A new body, colour
// or fuel number there needs its element here too.
std::string IdPool() {
  std::string pool = "<idpool><elements>";
  const auto add = [&](const std::string& id, const std::string& text, const char* group) {
    pool += "<element><id>" + id + "</id><text>" + text + "</text><name>" + group + "</name></element>";
  };
  const char* bodies[] = {"Limousine", "Kombi", "Cabrio", "SUV", "Kleinwagen"};
  for (int i = 0; i < 5; ++i) add("B" + std::to_string(i), bodies[i], "body");
  const char* colours[] = {"Schwarz", "Weiß", "Silber", "Blau", "Rot", "Grau"};
  for (int i = 0; i < 6; ++i) add("C" + std::to_string(i), colours[i], "body_colorgroup");
  add("G0", "Schaltgetriebe", "gear_type");
  add("G1", "Automatik", "gear_type");
  add("F0", "Diesel", "fuel_type");
  add("F1", "Benzin", "fuel_type");
  add("E5", "Euro 5", "emission_class");
  add("E6", "Euro 6", "emission_class");
  add("S4", "4 (Grün)", "emission_sticker");
  add("VT1", "19% MwSt.", "vat_type");
  add("EUR", "Euro", "currency");
  // Pads to three digits, FC007 or FC047, as Answer does; the two-way choice holds only up to 99.
  for (int i = 1; i <= 47; ++i) add("FC" + std::string(i < 10 ? "00" : "0") + std::to_string(i), "Ausstattung", "equipment");
  return pool + "</elements></idpool>";
}

// Each value follows from the vehicle's index by remainders, with no random numbers, so every run
// reads the same bytes.
std::string Answer() {
  std::string text = std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><response xmlns:zr=\"") + kNs +
                     "\"><vehicle_data><vehicles>";
  for (int i = 0; i < kVehicles; ++i) {
    const int year = 2010 + i % 14;
    text += "<vehicle><dealer_id>D" + std::to_string(100 + i % 40) + "</dealer_id>";
    text += "<vehicle_id>" + std::to_string(7000000 + i) + "</vehicle_id>";
    text += "<body id=\"B" + std::to_string(i % 5) + "\"/>";
    text += std::string("<brand>") + kMakes[i % 12] + "</brand>";
    text += "<model>Modell " + std::to_string(i % 30) + "</model>";
    text += "<version>2.0 TDI Sport &amp; Style " + std::to_string(i % 7) + "</version>";
    text += "<body_colorgroup id=\"C" + std::to_string(i % 6) + "\"/>";
    text += "<doors>" + std::to_string(i % 3 ? 5 : 3) + "</doors><seats>5</seats>";
    text += "<gear_type id=\"G" + std::to_string(i % 2) + "\"/><gears>6</gears>";
    text += "<fuel_type id=\"F" + std::to_string(i % 3 ? 0 : 1) + "\"/>";
    // The month is 1 to 9, which is why a fixed leading 0 is enough: vehicle 13 gets 2023-05-15.
    text += "<initial_registration>" + std::to_string(year) + "-0" + std::to_string(1 + i % 9) +
            "-15</initial_registration>";
    text += "<kilowatt>" + std::to_string(60 + i % 200) + "</kilowatt>";
    text += "<emission><class id=\"E" + std::to_string(i % 2 ? 6 : 5) + "\"/><sticker id=\"S4\"/></emission>";
    // Spreads the mileages over 0 to 249,999; vehicle 3 gets 314,187 % 250,000 = 64,187. The
    // product is an int and stays in range up to index 20,505, which limits how far kVehicles can
    // grow.
    text += "<mileage>" + std::to_string((i * 104729) % 250000) + "</mileage>";
    text += "<prices><price><value>" + std::to_string(3000 + (i * 7919) % 60000) +
            ".00</value><vat_included>true</vat_included><vat_type id=\"VT1\"/><currency id=\"EUR\"/></price></prices>";
    text += "<equipments>";
    // The step of 1 to 4 depends on vehicle and position, so the lists differ: vehicle 0 has 1, 3,
    // 7, 11 and so on, vehicle 1 has 1, 4, 6, 10. Item 1 is in every list.
    for (int e = 1; e <= 47; e += 1 + (i + e) % 4)
      text += "<equipment><text id=\"FC" + std::string(e < 10 ? "00" : "0") + std::to_string(e) + "\"/></equipment>";
    text += "</equipments>";
    text += "<x_code><zr:auction key=\"A" + std::to_string(i % 20) +
            "\"><zr:start_date>20.03.26 - 10:00:00</zr:start_date><zr:end_date>21.03.26 - 18:00:00</zr:end_date>"
            "</zr:auction></x_code></vehicle>";
  }
  return text + "</vehicles></vehicle_data></response>";
}

std::shared_ptr<const AgentSnapshot> Agents() {
  AgentArray agents;
  for (int n = 0; n < kAgents; ++n) {
    auto a = std::make_shared<suchparameter>();
    a->ID = "A" + std::to_string(n);
    a->Agentname = "Suchauftrag " + std::to_string(n);
    a->DoFilterFromAuctions = 0;
    // The last digit of n picks the market: 0 and 1 give the 100 BCA agents, 2 to 5 the 200 car
    // agents, 6 to 9 the 200 others.
    const int kind = n % 10;
    if (kind < 2) {
      a->Boerse = "BCA";
    } else if (kind < 6) {
      a->Boerse = n % 2 ? "Mobile (PKW)" : "AutoScout24";
      // Within this branch only numbers ending in 5 pass the test, and those are odd, so the 50
      // flagged agents are all "Mobile (PKW)".
      a->DoFilterFromAuctions = n % 5 == 0 ? 1 : 0;
    } else {
      a->Boerse = kMarkets[n % 6];
    }
    // 5 and 12 share no factor, so twelve agents in a row name twelve different makes; agent 10
    // gets 50 % 12 = 2, BMW.
    a->Marke = kMakes[(n * 5) % 12];
    // A window 8,000 wide whose lower end runs from 2,000 to 49,500; agent 11 asks for 29,500 to
    // 37,500.
    a->genauPreisvon = 2000 + (n % 20) * 2500;
    a->genauPreisbis = a->genauPreisvon + 8000;
    if (n % 2) a->genaukmbis = 80000 + (n % 7) * 20000;
    if (n % 3 == 0) {
      a->EZvon = std::to_string(2012 + n % 8);
      a->ezVonMonth = "01";
    }
    if (n % 4 == 0) a->Navigationssystem = 1;
    if (n % 6 == 0) a->Xenonscheinwerfer = 1;
    agents.push_back(a);
  }
  return BuildAgentSnapshot(agents, IgnoreConfig{});
}

void BM_MatchBcaAnswerAgainstAgents(benchmark::State& state) {
  DiscardingLogs();
  BCALookup lookup("", "/nonexistent/BCALookup.xml");
  lookup.Parse(IdPool());
  const std::string answer = Answer();
  const std::shared_ptr<const AgentSnapshot> agents = Agents();
  const std::string page = "https://www.kolibra-tamaro.de/kolibra/index.php?VehId=";
  const BCAFilter filter;
  RatioTimer timer;
  std::size_t hits = 0;
  for (auto _ : state) {
    // Declared outside both timed steps, so releasing the records at the end of the iteration
    // counts for neither side. Base has to run first, as Subject reads what it filled.
    CarContainerArray vehicles;
    timer.Base([&] { vehicles = *ParseBCAVehicles(answer, page, &lookup); });
    timer.Subject(state, [&] {
      // Counts vehicles that reach at least one agent, not pairs of vehicle and agent.
      for (const CarContainerPtr& v : vehicles) hits += filter.Filter(*v, *agents).empty() ? 0 : 1;
    });
  }
  timer.Report(state);
  state.counters["hits_per_answer"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchBcaAnswerAgainstAgents)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
