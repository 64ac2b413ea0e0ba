// One ad of the live push feed, from the socket to the hit text for the main
// window (or to no hit), for a dealer with 100, 1,000 or 2,000 agents over
// all Mobile market keys. The subject is the feed's own way: the chunked ad
// read from a socket pair block by block (CDSocket), the ad reader
// (CDJsonParser), the vehicle dispatcher and the filter driver over every
// agent, the hit text. The ad is a car ad as the feed sends it, with every
// member a real ad fills (about 5 KB: figures, 40 equipment flags, a
// description of real length, 20 images, price, seller). A hit goes on as
// in the program: the main window reads its text and files it (HitFiling.h).
//
//   BM_PushFeedAd/agents/taker: taker 1 = the last agent (a car agent)
//     takes the ad, 0 = no agent does (the usual case). Today's filter-reason
//     file has reached its cap (FilterReasonFolders.h). Base: RapidJSON
//     parsing the same ad plus one compare per agent (its market key against
//     the ad's). Mark: ratio <= 3. Both sides warm (the same rig and heap
//     through the whole run).
//   BM_PushFeedAdReasonsWritten/agents: no taker, today's file being
//     written. Base as above plus a plain append (write(2) to a file opened
//     for appending) of the very bytes the subject added to the file.
//   BM_FilterReasonBlockWrite/agents: the writing alone: the filter-reason
//     writer (FilterReasonLog::WriteBlock) appending the block of one such
//     ad against the plain append of the same bytes. Mark: ratio <= 2.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "BenchRatio.h"
#include "FilterReasonFolders.h"
#include "HitFiling.h"
#include "core/HitText.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/CDSocketFeed.h"
#include "feeds/FilterReasonLog.h"
#include "feeds/FilterVehicle.h"
#include "feeds/MobileVehicleDispatch.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "platform/Sleeper.h"

namespace {

constexpr const char* kMarkets[] = {
    "Mobile (PKW)",       "Mobile (LKW bis 7,5t)", "Mobile (Motorrad)",     "Mobile (Wohn)",
    "Mobile (LKW über 7,5t)", "Mobile (SZM)",      "Mobile (Auflieger)",    "Mobile (Anhänger)",
    "Mobile (Busse)",     "Mobile (Baumaschinen)", "Mobile (Alle LKW)",
};

// A car ad with the members a real one fills.
std::string Ad(long id) {
  const std::string n = std::to_string(id);
  std::string ad = R"({"event":"AD_CREATED","ad":{"mobileAdId":")" + n + R"(","mobileSellerId":"18274655",)";
  ad += R"("creationDate":"2024-03-15T08:00:00","modificationDate":"2024-03-15T09:12:31","renewalDate":"2024-04-14T09:12:31",)";
  ad += R"("vehicleClass":"Car","category":"EstateCar","make":"AUDI","model":"A4","modelDescription":)";
  ad += R"("A4 Avant 2.0 TDI quattro S tronic S line &amp; Matrix-LED","condition":"USED","usageType":"USED",)";
  ad += R"("firstRegistration":"202005","mileage":45000,"power":140,"cubicCapacity":1968,"gearbox":"AUTOMATIC_GEAR",)";
  ad += R"("fuel":"DIESEL","emissionSticker":"EMISSIONSSTICKER_GREEN","emissionClass":"EURO6D_TEMP",)";
  ad += R"("exteriorColor":"BLACK","manufacturerColorName":"Mythosschwarz Metallic","metallic":true,)";
  ad += R"("doors":"FOUR_OR_FIVE","seats":5,"interiorType":"LEATHER","interiorColor":"BLACK",)";
  ad += R"("generalInspection":"202811","numberOfPreviousOwners":1,"damageUnrepaired":false,"accidentDamaged":false,)";
  ad += R"("roadworthy":true,"climatisation":"AUTOMATIC_CLIMATISATION_3_ZONES","airbag":"FRONT_AND_SIDE_AND_MORE_AIRBAGS",)";
  ad += R"("driveType":"ALL_WHEEL","countryVersion":"DE","co2Emission":138,"consumptions":{"combined":5.3,"inner":6.2,)";
  ad += R"("outer":4.8,"unit":"L_PER_100KM"},"envkv":{"consumptionCombined":5.3,"co2Class":"C","petrolType":"DIESEL"},)";
  static const char* const kTrue[] = {
      "abs", "fourWheelDrive", "trailerCoupling", "bluetooth", "onBoardComputer", "roofRails", "parkingSensors",
      "electricWindows", "electricExteriorMirrors", "esp", "handsFreePhoneSystem", "isofix", "multifunctionalWheel",
      "navigationSystem", "centralLocking", "lightSensor", "automaticRainSensor", "tractionControlSystem",
      "daytimeRunningLights", "fullServiceHistory", "immobilizer", "cruiseControl", "sportSeats", "sportPackage",
      "powerAssistedSteering", "electricHeatedSeats", "alloyWheels", "startStopSystem", "nonSmokerVehicle",
      "electricAdjustableSeats", "ambientLighting", "androidAuto", "carplay", "armRest", "electricTailgate",
      "highBeamAssist", "tirePressureMonitoring", "usb", "voiceControl", "digitalCockpit"};
  for (const char* flag : kTrue) (ad += '"') += flag, ad += "\":true,";
  for (const char* flag : {"taxi", "export", "damageByHail", "warranty", "headUpDisplay", "panoramicGlassRoof"})
    (ad += '"') += flag, ad += "\":false,";
  ad += R"("headlightType":"LED_HEADLIGHTS","parkingAssistants":["REAR_VIEW_CAM","FRONT_SENSORS","REAR_SENSORS"],)";
  ad += R"("description":"Sehr gepflegter A4 Avant aus erster Hand, scheckheftgepflegt bei Audi, Nichtraucherfahrzeug.\n)";
  ad += R"(\n**Ausstattung:**\n- Matrix-LED-Scheinwerfer mit dynamischem Blinklicht\n- Virtual Cockpit plus\n- MMI Navigation )";
  ad += R"(plus mit MMI touch\n- Sportsitze vorn mit elektrischer Lordosenst\u00fctze\n- Sitzheizung vorn und hinten\n)";
  ad += R"(- Anh\u00e4ngevorrichtung schwenkbar\n- Einparkhilfe plus mit R\u00fcckfahrkamera\n- Adaptive cruise control mit )";
  ad += R"(Stop&Go-Funktion\n- Audi phone box\n- 3-Zonen-Klimaautomatik\n- 19 Zoll Aluminium-Gussr\u00e4der\n)";
  ad += R"(\nDas Fahrzeug wurde gr\u00fcndlich gepr\u00fcft und ist in technisch und optisch einwandfreiem Zustand. )";
  ad += R"(Neue Bremsen vorn und hinten, Inspektion neu, HU/AU neu bei Auslieferung. Garantie 12 Monate.\n\n)";
  ad += R"(Finanzierung und Leasing zu Top-Konditionen \u00fcber unsere Partnerbanken m\u00f6glich. Inzahlungnahme Ihres )";
  ad += R"(Gebrauchtwagens. Irrt\u00fcmer und Zwischenverkauf vorbehalten. Besichtigung und Probefahrt nach Vereinbarung.",)";
  ad += R"("detailPageUrl":"https://suchen.mobile.de/fahrzeuge/details.html?id=)" + n + R"(","images":[)";
  for (int i = 0; i < 10; ++i) {
    if (i) ad += ',';
    ad += R"({"ref":"https://img.classistatic.de/api/v1/mo-prod/images/)" + std::to_string(10 + i) + "/" + n + "-" +
          std::to_string(i) + R"($_27.jpg","baseUrl":"img.classistatic.de/api/v1/mo-prod/images/)" +
          std::to_string(10 + i) + "/" + n + "-" + std::to_string(i) + R"("})";
  }
  ad += R"(],"price":{"consumerPriceGross":"32990.00","consumerPriceNet":"27722.69","vatRate":"19.00",)";
  ad += R"("currency":"EUR","type":"FIXED"},"seller":{"id":"18274655","companyName":"Autohaus S\u00fcd GmbH &amp; Co. KG",)";
  ad += R"("type":"DEALER","commercial":true,"email":"verkauf@autohaus-sued.example","homepage":"https://autohaus-sued.example",)";
  ad += R"("phones":[{"type":"PHONE","internationalPrefix":49,"nationalPrefix":"89","number":"1234567"},)";
  ad += R"({"type":"MOBILE","internationalPrefix":49,"nationalPrefix":"171","number":"7654321"}],)";
  ad += R"("fax":{"internationalPrefix":49,"nationalPrefix":"89","number":"1234568"},)";
  ad += R"("address":{"street":"Hauptstra\u00dfe 112","zipcode":"80331","city":"M\u00fcnchen","country":"DE"},)";
  ad += R"("rating":{"score":4.7,"count":312}}}})";
  return ad;
}

std::string Chunked(const std::string& json) {
  char length[16];
  std::snprintf(length, sizeof length, "%zx", json.size());
  return std::string(length) + "\r\n" + json + "\r\n0\r\n";
}

// Active agents over every Mobile market key; every car agent wants another
// make, except the last agent when it is to take the ad.
// The agents as the window holds them.
AgentArray AgentList(int count, bool lastTakes) {
  AgentArray agents;
  for (int i = 0; i < count; ++i) {
    auto a = std::make_shared<suchparameter>();
    a->ID = "A" + std::to_string(1000000 + i);
    a->Agentname = "Suchauftrag " + std::to_string(i) + " Kombi Diesel Automatik";
    a->Boerse = i == count - 1 ? "Mobile (PKW)" : kMarkets[i % std::size(kMarkets)];
    a->Agentaktiv.store(1);
    a->started = 1;
    if (a->Boerse == "Mobile (PKW)" && !(lastTakes && i == count - 1)) a->Marke = i % 2 ? "BMW" : "Opel";
    agents.push_back(a);
  }
  return agents;
}

// The feed on one end of a socket pair; Send pushes one ad through it.
class FeedRig {
 public:
  explicit FeedRig(const AgentArray& agents) : receiver(agents), agents_(BuildAgentSnapshot(agents, IgnoreConfig{})) {
    static const bool loaded = [] {
      std::string mobile;
      LoadXmlResource(kMobileLookupResource, mobile);
      theMesaLookup.LoadFromXml(mobile);
      return true;
    }();
    (void)loaded;
    static InstantSleeper sleeper;
    SetSleeper(&sleeper);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) std::abort();
    feed_.mainWindow = &receiver;
    // The feed takes the agents once per ad: that marks an ad as handled.
    feed_.agents = [this] {
      ++ads_;
      return agents_;
    };
    CDSocket& socket = feed_.Socket();
    socket.running.store(true);
    socket.parser = &feed_.Parser();
    socket.AdoptConnection(fds_[0]);
  }
  ~FeedRig() {
    ::close(fds_[1]);
    SetSleeper(nullptr);
  }

  void Send(const std::string& bytes) {
    const long before = ads_;
    if (::send(fds_[1], bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) std::abort();
    bool withinBounds = true;
    while (ads_ == before)
      if (feed_.Socket().ReceiveBlock(feed_, withinBounds) != TcpClient::Received::Data || !withinBounds) std::abort();
  }
  const CDSocketFeed& Feed() const { return feed_; }
  const AgentSnapshot& Agents() const { return *agents_; }
  FilingWindow receiver;

 private:
  std::shared_ptr<const AgentSnapshot> agents_;
  CDSocketFeed feed_;
  int fds_[2] = {-1, -1};
  long ads_ = 0;
};

// The bare reading of an ad: RapidJSON and one compare per agent.
std::size_t BareAd(const std::string& json, const AgentSnapshot& agents) {
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  if (doc.HasParseError()) std::abort();
  const rapidjson::Value& ad = doc["ad"];
  const std::string_view vehicleClass(ad["vehicleClass"].GetString(), ad["vehicleClass"].GetStringLength());
  const std::string_view market = vehicleClass == "Car" ? "Mobile (PKW)" : "";
  std::size_t matches = 0;
  for (const AgentCriteria& agent : agents.agents) matches += agent.marketKey == market;
  return matches;
}

constexpr std::uintmax_t kEmptyAbove = 32ull * 1024 * 1024;

// 100, 1,000 and 2,000 agents, thread CPU time, at least a second each.
void PerAgentCount(benchmark::internal::Benchmark* b) {
  b->ArgName("agents")->Arg(100)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}

void BM_PushFeedAd(benchmark::State& state) {
  UseReasonFolder(ReasonFile::kPastItsCap);
  const int agentCount = static_cast<int>(state.range(0));
  const bool lastTakes = state.range(1) != 0;
  FeedRig rig(AgentList(agentCount, lastTakes));
  const AgentSnapshot* agents = &rig.Agents();
  RatioTimer timer;
  long id = 500000000;
  std::size_t matches = 0;
  for (auto _ : state) {
    // Every ad is new to the agents.
    const std::string json = Ad(id++);
    const std::string bytes = Chunked(json);
    timer.Subject(state, [&] { rig.Send(bytes); });
    timer.Base([&] { matches += BareAd(json, *agents); });
  }
  timer.Report(state);
  state.counters["hits"] = static_cast<double>(rig.receiver.hits) / static_cast<double>(state.iterations());
  state.counters["filed"] = static_cast<double>(rig.receiver.Filed()) / static_cast<double>(state.iterations());
  state.counters["ad_bytes"] = static_cast<double>(Ad(id).size());
  if (lastTakes != (rig.receiver.hits == static_cast<long>(state.iterations()))) {
    // Why the taker said no.
    FilterVehicle vehicle(rig.Feed().Parser().Parse(Ad(id)));
    static std::string why;
    why = "taker: " + MobileFilterSet().car.CheckVehicle(agents->agents.back(), vehicle);
    state.SkipWithError(why.c_str());
  }
  if (lastTakes && ReadHitValue(rig.receiver.last, "agentid") != agents->agents.back().id) state.SkipWithError("agent");
  benchmark::DoNotOptimize(matches);
}
BENCHMARK(BM_PushFeedAd)
    ->ArgNames({"agents", "taker"})
    ->ArgsProduct({{100, 1000, 2000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_PushFeedAdReasonsWritten(benchmark::State& state) {
  const std::string folder = UseReasonFolder(ReasonFile::kWritten);
  const std::string file = TodaysReasonFile(folder);
  EmptyWrittenReasonFile();
  const int agentCount = static_cast<int>(state.range(0));
  FeedRig rig(AgentList(agentCount, false));
  const AgentSnapshot* agents = &rig.Agents();
  PlainAppend plain;
  TheFilterReasonLog().WriteBlock("\r\n");
  RatioTimer timer;
  long id = 600000000;
  std::size_t matches = 0, written = 0;
  for (auto _ : state) {
    const std::string json = Ad(id++);
    const std::string bytes = Chunked(json);
    if (std::filesystem::file_size(file) > kEmptyAbove) {
      EmptyWrittenReasonFile();
      plain.Empty();
      TheFilterReasonLog().WriteBlock("\r\n");  // opened again outside the timed steps
    }
    const std::uintmax_t before = std::filesystem::file_size(file);
    timer.Subject(state, [&] { rig.Send(bytes); });
    const std::string added = BytesFrom(file, before);
    written += added.size();
    timer.Base([&] {
      matches += BareAd(json, *agents);
      plain.Write(added);
    });
  }
  timer.Report(state);
  state.counters["block_kb"] = static_cast<double>(written) / 1024 / static_cast<double>(state.iterations());
  if (written == 0) state.SkipWithError("nothing written");
  benchmark::DoNotOptimize(matches);
}
BENCHMARK(BM_PushFeedAdReasonsWritten)->Apply(PerAgentCount);

void BM_FilterReasonBlockWrite(benchmark::State& state) {
  const std::string folder = UseReasonFolder(ReasonFile::kWritten);
  const std::string file = TodaysReasonFile(folder);
  EmptyWrittenReasonFile();
  // The block of one ad that no agent takes, as the driver wrote it.
  std::string block;
  {
    FeedRig rig(AgentList(static_cast<int>(state.range(0)), false));
    rig.Send(Chunked(Ad(700000000)));
    TheFilterReasonLog().Close();
    block = BytesFrom(file, 0);
  }
  if (block.empty()) {
    state.SkipWithError("no block");
    return;
  }
  EmptyWrittenReasonFile();
  TheFilterReasonLog().WriteBlock(block);
  PlainAppend plain;
  RatioTimer timer;
  long round = 0;
  for (auto _ : state) {
    if (++round % 256 == 0) {
      EmptyWrittenReasonFile();
      plain.Empty();
      TheFilterReasonLog().WriteBlock(block);  // opened again outside the timed steps
    }
    timer.Subject(state, [&] { TheFilterReasonLog().WriteBlock(block); });
    timer.Base([&] { plain.Write(block); });
  }
  timer.Report(state);
  state.counters["block_kb"] = static_cast<double>(block.size()) / 1024;
}
BENCHMARK(BM_FilterReasonBlockWrite)->Apply(PerAgentCount);

}  // namespace
