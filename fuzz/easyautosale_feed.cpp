// An easyautosale feed with any bytes through the reader: no crash, no hang;
// an answer without "<rss" or "<channel" is a failure with its reason; every
// listing is of the market "easyautosale", its id is its link, its make and
// model stay within the cut and are what the cleaner makes of the title's
// parts, and its first registration, mileage and power keep the forms the
// filters read. The reader resolves only the texts it takes: its listings are
// those of the way where the XML layer resolves the whole feed, field by
// field. The listings then go through the filter
// to an agent that wishes for nothing and one with bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "auctions/EasyautosaleFilter.h"
#include "auctions/EasyautosaleRss.h"
#include "core/CarContainer.h"
#include "core/Codec.h"
#include "feeds/AgentSnapshot.h"

namespace {

constexpr std::size_t kMaxInput = 256 * 1024;

// The texts the reader fills, one per line (the found time aside: the clock's).
std::string ListingText(const CarContainer& c) {
  std::string out;
  for (const std::string_view field :
       {c.Autoname.view(), c.Make.view(), c.modelDes.view(), c.Model.view(), c.Aufbau.view(), c.Boerse.view(),
        c.ErstelltAm.view(), c.detailurl.view(), c.vehicleId.view(), c.Bild.view(), c.freetext.view(), c.EZ.view(),
        c.KM.view(), c.KW.view(), c.clima.view()}) {
    out.append(field);
    out += '\n';
  }
  return out + c.Features.str() + "\n" + std::to_string(c.isAuction);
}

const AgentSnapshot& Agents() {
  static const std::shared_ptr<const AgentSnapshot> snapshot = [] {
    AgentArray agents;
    for (int i = 0; i < 2; ++i) {
      auto agent = std::make_shared<suchparameter>();
      agent->ID = i ? "BOUNDS" : "ANY";
      agent->Boerse = "easyautosale";
      agent->started = 1;
      if (i) {
        agent->Marke = "BMW";
        agent->EZvon = "2010";
        agent->genaukmbis = 100000;
        agent->genaukwvon = 50;
        agent->Fahrzeugart = "Kombi Limousine";
      }
      agents.push_back(agent);
    }
    return BuildAgentSnapshot(agents, IgnoreConfig{});
  }();
  return *snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string body;
  if (!FuzzInput(data, size, kMaxInput, body)) return 0;
  const std::string word = size % 2 ? "Alfa Romeo" : "Andere";
  const EasyautosaleFeedRead read = ParseEasyautosaleRss(body, word);
  FUZZ_CHECK(read.recognised || (!read.error.empty() && read.listings.empty()));
  FUZZ_CHECK(read.brokenItems >= 0);
  const EasyautosaleFeedRead whole = ParseEasyautosaleRssResolvingAll(body, word);
  FUZZ_CHECK(whole.recognised == read.recognised && whole.error == read.error);
  FUZZ_CHECK(whole.brokenItems == read.brokenItems && whole.listings.size() == read.listings.size());
  for (std::size_t i = 0; i < read.listings.size(); ++i)
    FuzzCheckSame("listing " + std::to_string(i), ListingText(*read.listings[i]), ListingText(*whole.listings[i]));
  const EasyautosaleFilter filter;
  for (const CarContainerPtr& c : read.listings) {
    FUZZ_CHECK(c != nullptr);
    FUZZ_CHECK(c->Boerse.view() == "easyautosale");
    FUZZ_CHECK(c->vehicleId.view() == c->detailurl.view());
    FUZZ_CHECK(c->Make.size() <= 255 && c->modelDes.size() <= 255 && c->Aufbau.size() <= 255);
    std::string make, model;
    SplitEasyautosaleTitle(c->Autoname.view(), word, make, model);
    FUZZ_CHECK(c->Make.view() == DecodeHtmlEntities(make, true));
    FUZZ_CHECK(c->modelDes.view() == DecodeHtmlEntities(model, true));
    FUZZ_CHECK(c->KM.empty() || c->KM.view().ends_with(" km") || c->KM.view().find("km") != std::string::npos);
    FUZZ_CHECK(c->KW.empty() || c->KW.view().find("kW") != std::string::npos);
    FUZZ_CHECK(c->EZ.empty() || c->EZ.view().find('/') != std::string::npos);
    FUZZ_CHECK(c->isAuction == 1);
    const std::string hit = filter.Filter(*c, Agents());
    FUZZ_CHECK(hit.empty() || hit.find("<agentid>") != std::string::npos);
  }
  return 0;
}
