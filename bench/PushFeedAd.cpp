// One ad of the live push feed, from the socket to the main window, must cost
// at most five times reading the same ad with bare RapidJSON plus one agent
// match. Each iteration sends one chunked car ad into one end of a socket
// pair; the feed's connection reads the other end block by block until the
// recording receiver has the hit (the subject: receive, line split, ad reader,
// 1,000 active agents over all Mobile market keys, the taker the last car
// agent, hit text). The baseline parses the same ad with rapidjson::Document
// and runs the taker's CheckAgent and CheckVehicle. "ratio" is subject over
// baseline.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "BenchRatio.h"
#include "DiscardingLogs.h"
#include "core/HitText.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/CDSocketFeed.h"
#include "feeds/FilterVehicle.h"
#include "feeds/MobileVehicleDispatch.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "platform/Sleeper.h"

namespace {

constexpr int kAgents = 1000;

constexpr const char* kMarkets[] = {
    "Mobile (PKW)",       "Mobile (LKW bis 7,5t)", "Mobile (Motorrad)",     "Mobile (Wohn)",
    "Mobile (LKW über 7,5t)", "Mobile (SZM)",      "Mobile (Auflieger)",    "Mobile (Anhänger)",
    "Mobile (Busse)",     "Mobile (Baumaschinen)", "Mobile (Alle LKW)",
};

std::string Ad(long id) {
  return R"({"event":"AD_CREATED","ad":{"mobileAdId":")" + std::to_string(id) +
         R"(","creationDate":"2024-03-15T08:00:00","modificationDate":"2024-03-15T09:00:00",)"
         R"("vehicleClass":"Car","category":"Cabrio","make":"AUDI","model":"A4",)"
         R"("modelDescription":"A4 Cabrio 2.0 TFSI &amp; Leder","condition":"USED","firstRegistration":"202005",)"
         R"("mileage":45000,"power":140,"gearbox":"AUTOMATIC_GEAR","fuel":"PETROL",)"
         R"("emissionSticker":"EMISSIONSSTICKER_GREEN","emissionClass":"EURO6","exteriorColor":"BLACK",)"
         R"("metallic":true,"doors":"TWO_OR_THREE","seats":4,"interiorType":"LEATHER","generalInspection":"",)"
         R"("newHuAu":true,"abs":true,"esp":true,"xenonHeadlights":true,"headlightType":"BI_XENON_HEADLIGHTS",)"
         R"("parkingAssistants":["REAR_VIEW_CAM","FRONT_SENSORS"],"climatisation":"AUTOMATIC_CLIMATISATION",)"
         R"("description":"Sch\u00f6nes Cabrio aus erster Hand, scheckheftgepflegt, Nichtraucher.",)"
         R"("detailPageUrl":"https://example.invalid/)" + std::to_string(id) + R"(",)"
         R"("images":[{"ref":"i.example/a/$_27.jpg"},{"baseUrl":"i.example/b"}],)"
         R"("price":{"consumerPriceGross":"24990.00","consumerPriceNet":"21000.00","vatRate":"19.00"},)"
         R"("seller":{"companyName":"Autohaus S\u00fcd","type":"DEALER",)"
         R"("phones":[{"internationalPrefix":49,"nationalPrefix":"89","number":"123456"}],)"
         R"("address":{"street":"Hauptstra\u00dfe 1","zipcode":"80331","city":"M\u00fcnchen","country":"DE"}}}})";
}

std::string Chunked(const std::string& json) {
  char length[16];
  std::snprintf(length, sizeof length, "%zx", json.size());
  return std::string(length) + "\r\n" + json + "\r\n0\r\n";
}

// 1,000 active agents over every Mobile market key; every car agent wants
// another make, except the last agent, a car agent that takes the ad.
std::shared_ptr<const AgentSnapshot> Agents() {
  AgentArray agents;
  for (int i = 0; i < kAgents; ++i) {
    auto a = std::make_shared<suchparameter>();
    a->ID = "A" + std::to_string(i);
    a->Agentname = "Suchauftrag " + std::to_string(i);
    a->Boerse = i == kAgents - 1 ? "Mobile (PKW)" : kMarkets[i % std::size(kMarkets)];
    a->Agentaktiv.store(1);
    a->started = 1;
    if (a->Boerse == "Mobile (PKW)" && i != kAgents - 1) a->Marke = i % 2 ? "BMW" : "Opel";
    agents.push_back(a);
  }
  return BuildAgentSnapshot(agents, IgnoreConfig{});
}

class RecordingReceiver : public HitTextReceiver {
 public:
  long OnHitText(const std::string& hitText) override {
    hits.push_back(hitText);
    return 0;
  }
  std::vector<std::string> hits;
};

void BM_PushFeedAdFromSocketToHit(benchmark::State& state) {
  DiscardingLogs();
  std::string mobile;
  LoadXmlResource(kMobileLookupResource, mobile);
  theMesaLookup.LoadFromXml(mobile);
  static InstantSleeper sleeper;
  SetSleeper(&sleeper);

  const std::shared_ptr<const AgentSnapshot> agents = Agents();
  const AgentCriteria& taker = agents->agents.back();
  const MobileFilterSet filters;
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) std::abort();
  RecordingReceiver receiver;
  CDSocketFeed feed;
  feed.mainWindow = &receiver;
  feed.agents = [agents] { return agents; };
  CDSocket& socket = feed.Socket();
  socket.running.store(true);
  socket.parser = &feed.Parser();
  socket.AdoptConnection(fds[0]);

  RatioTimer timer;
  long id = 500000000;
  std::size_t taken = 0;
  for (auto _ : state) {
    // Every ad is new to the agents: the subject's and the baseline's own ids.
    const std::string bytes = Chunked(Ad(id++));
    const std::string baseJson = Ad(id++);
    const VehicleDetails baseVehicle = feed.Parser().Parse(baseJson);
    const std::size_t before = receiver.hits.size();
    timer.Subject(state, [&] {
      if (::send(fds[1], bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) std::abort();
      bool withinBounds = true;
      while (receiver.hits.size() == before)
        if (socket.ReceiveBlock(feed, withinBounds) != TcpClient::Received::Data || !withinBounds) std::abort();
    });
    timer.Base([&] {
      rapidjson::Document doc;
      doc.Parse(baseJson.c_str(), baseJson.size());
      benchmark::DoNotOptimize(doc.HasParseError());
      FilterVehicle vehicle(baseVehicle);
      if (filters.car.CheckAgent(taker) == 0 && filters.car.CheckVehicle(taker, vehicle).empty()) ++taken;
    });
  }
  timer.Report(state);
  state.counters["taker_took_base"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
  state.counters["hits"] = static_cast<double>(receiver.hits.size()) / static_cast<double>(state.iterations());
  if (!receiver.hits.empty() && ReadHitValue(receiver.hits.back(), "agentid") != taker.id) std::abort();
  ::close(fds[1]);
  SetSleeper(nullptr);
}
BENCHMARK(BM_PushFeedAdFromSocketToHit)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
