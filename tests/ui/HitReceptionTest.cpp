// The filing of hit texts with fake rows, sound, balloons, mailer and export.
#include "app/HitReception.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <vector>

#include "agents/AgentenManager.h"
#include "config/ApplicationConfig.h"
#include "config/ItemComponent.h"
#include "core/DateText.h"
#include "core/HitText.h"
#include "core/RecordConvert.h"
#include "platform/Clock.h"

namespace {

using record_convert::Trim;

using Tags = std::vector<std::pair<std::string, std::string>>;

std::string HitText(const Tags& tags) {
  std::string text;
  for (const auto& [tag, value] : tags) AppendHitElement(text, tag, value);
  return text;
}

struct RecordingHost : HitReceptionHost {
  void InsertHitRow(const CarContainerPtr& hit) override { rows.push_back(hit); }
  void ShowBalloon(const CarContainerPtr& hit) override { balloons.push_back(hit); }
  void Beep() override { ++beeps; }
  void PlayWave() override { ++waves; }
  void OpenVehicle(const CarContainerPtr& hit) override { opened.push_back(hit); }
  bool FirstRoundDone(const std::string&) const override { return firstRoundDone; }
  CarContainerArray rows, balloons, opened;
  int beeps = 0, waves = 0;
  bool firstRoundDone = true;
};

struct RecordingMailer : VehicleMailer {
  void SendVehicleMail(const CarContainerPtr& hit, const std::string& recipient, MailTrigger trigger) override {
    // The reception mails new hits only: never a dealer's command.
    EXPECT_EQ(trigger, MailTrigger::NewHit);
    sent.emplace_back(hit, recipient);
  }
  std::vector<std::pair<CarContainerPtr, std::string>> sent;
};

struct RecordingCsv : CsvAutoExport {
  void Export(std::unique_ptr<CarContainer> copy) override { copies.push_back(std::move(copy)); }
  std::vector<std::unique_ptr<CarContainer>> copies;
};

// The container's owner forwards drops and recounts, as the window does.
struct Owner : HitListOwner {
  HitReception* reception = nullptr;
  int recounts = 0;
  long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override {
    ++recounts;
    reception->RecountAgentHits();
    return 0;
  }
  void OnHitsDropped(const CarContainerArray& dropped) override { reception->OnHitsDropped(dropped); }
};

struct Counters {
  int received = 0, newHits = 0, duplicates = 0, zip = 0, spareParts = 0;
};

class HitReceptionTest : public ::testing::Test {
 protected:
  HitReceptionTest() : manager_(agents_), clock_(0), scopedClock_(&clock_) {
    clock_.SetLocal(2024, 5, 14, 12, 0, 0);
    for (const char* id : {"AGENTAAAAA", "AGENTBBBBB"}) {
      agents_.push_back(std::make_shared<suchparameter>());
      agents_.back()->ID = id;
      agents_.back()->emailRecipient = std::string("dealer-") + id + "@example.test";
    }
    config_.sound = true;
    config_.ballon = true;
    spare_.Add("Bremsbeläge");
    zips_.Add("10");
    owner_.reception = &reception_;
    container_.SetOwnerWindow(&owner_);
    reception_.SetMailer(&mailer_);
    reception_.SetCsvExport(&csv_);
  }

  HitReception::Services Services() {
    HitReception::Services s;
    s.settings = &config_;
    s.container = &container_;
    s.agents = &agents_;
    s.agentLookup = &manager_;
    s.spareParts = &spare_;
    s.zipCodes = &zips_;
    s.terminate = &terminate_;
    s.host = &host_;
    s.counters = {&counters_.received, &counters_.newHits, &counters_.duplicates, &counters_.zip,
                  &counters_.spareParts};
    return s;
  }

  // A new car hit of the first agent, with the given tags added or replaced.
  static std::string Hit(Tags changes, const std::string& id = "1") {
    Tags tags = {{"treffer", "neu"},       {"autoname", "BMW 320d Touring"}, {"make", "BMW"},
                 {"autopreis", "12345"},   {"autoez", "03/19"},              {"autokilometer", "45.000 km"},
                 {"autoleistung", "140 kW"}, {"autoort", "D-80331 München"},  {"autoboerse", "AutoScout24"},
                 {"autoid", id},           {"autourlid", id},                {"agentid", "AGENTAAAAA"}};
    for (auto& [tag, value] : changes) {
      bool replaced = false;
      for (auto& t : tags)
        if (t.first == tag) t.second = value, replaced = true;
      if (!replaced) tags.emplace_back(tag, value);
    }
    return HitText(tags);
  }

  void File(const std::string& text) { reception_.InsertToList(text); }
  suchparameter& Agent(int i) { return *agents_[i]; }
  CarContainerPtr Last() const {
    const auto& hits = container_.GetArray();
    return hits.empty() ? nullptr : hits.back();
  }

  ApplicationConfig config_;
  CarContainerList container_;
  AgentArray agents_;
  AgentenManager manager_;
  CItemComponent spare_;
  CItemComponent zips_{CItemComponent::TermKind::ZipCode};
  std::atomic<bool> terminate_{false};
  RecordingHost host_;
  RecordingMailer mailer_;
  RecordingCsv csv_;
  Counters counters_;
  FakeClock clock_;
  ScopedClock scopedClock_;
  Owner owner_;
  HitReception reception_{Services()};
};

// One hit filed on its own: what it becomes and what it counts.
struct OneHitCase {
  const char* name;
  std::function<void(ApplicationConfig&)> settings;
  Tags changes;
  bool kept;
  int foundType;
  int suppression;
  bool shown;
  Counters window;
  int agentNew, agentStock, agentSpare, agentZip;
};

TEST_F(HitReceptionTest, OneHitTable) {
  const auto none = [](ApplicationConfig&) {};
  const auto filters = [](ApplicationConfig& c) {
    c.Ersatzteilfilter = true;
    c.Postleitzahlfilter = true;
  };
  const OneHitCase cases[] = {
      {"new", none, {}, true, 1, 0, true, {1, 1, 0, 0, 0}, 1, 0, 0, 0},
      {"no treffer is known", none, {{"treffer", ""}}, true, 2, 0, false, {1, 0, 0, 0, 0}, 0, 1, 0, 0},
      {"spare part and post code: the first filter wins", filters,
       {{"autoname", "Bremsbeläge BMW"}, {"autoort", "D-10115 Berlin"}}, true, 2, 1, false, {1, 0, 0, 0, 1}, 0, 1, 1, 0},
      {"post code alone", filters, {{"autoort", "D-10115 Berlin"}}, true, 2, 2, false, {1, 0, 0, 1, 0}, 0, 1, 0, 1},
      {"filters off", none, {{"autoname", "Bremsbeläge BMW"}}, true, 1, 0, true, {1, 1, 0, 0, 0}, 1, 0, 0, 0},
      {"BCA without agent is kept", none, {{"agentid", "NOSUCHAGENT"}, {"autoboerse", "BCA"}}, true, 1, 0, true,
       {1, 1, 0, 0, 0}, 0, 0, 0, 0},
      {"easyautosale without agent is kept", none, {{"agentid", ""}, {"autoboerse", "easyautosale"}}, true, 1, 0,
       true, {1, 1, 0, 0, 0}, 0, 0, 0, 0},
      {"Mobile without agent is dropped", none, {{"agentid", "NOSUCHAGENT"}, {"autoboerse", "Mobile (PKW)"}}, false,
       0, 0, false, {0, 0, 0, 0, 0}, 0, 0, 0, 0},
  };
  for (const OneHitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationConfig config;
    c.settings(config);
    config.sound = true;
    config.ballon = true;
    CarContainerList container;
    AgentArray agents;
    agents.push_back(std::make_shared<suchparameter>());
    agents.back()->ID = "AGENTAAAAA";
    AgentenManager manager(agents);
    RecordingHost host;
    Counters counters;
    HitReception::Services s = Services();
    s.settings = &config;
    s.container = &container;
    s.agents = &agents;
    s.agentLookup = &manager;
    s.host = &host;
    s.counters = {&counters.received, &counters.newHits, &counters.duplicates, &counters.zip, &counters.spareParts};
    HitReception reception(s);
    reception.InsertToList(Hit(c.changes));

    ASSERT_EQ(container.GetCount(), c.kept ? 1u : 0u);
    if (c.kept) {
      const CarContainer& hit = *container.GetArray().front();
      EXPECT_EQ(hit.FoundType, c.foundType);
      EXPECT_EQ(hit.SuppressionType, c.suppression);
    }
    EXPECT_EQ(host.rows.size(), c.shown ? 1u : 0u);
    // Only shown hits notify.
    EXPECT_EQ(host.balloons.size(), c.shown ? 1u : 0u);
    EXPECT_EQ(host.beeps, c.shown ? 1 : 0);
    EXPECT_EQ(counters.received, c.window.received);
    EXPECT_EQ(counters.newHits, c.window.newHits);
    EXPECT_EQ(counters.duplicates, c.window.duplicates);
    EXPECT_EQ(counters.zip, c.window.zip);
    EXPECT_EQ(counters.spareParts, c.window.spareParts);
    const suchparameter& agent = *agents.front();
    EXPECT_EQ(agent.newHits, c.agentNew);
    EXPECT_EQ(agent.stockHits, c.agentStock);
    EXPECT_EQ(agent.suppressedSpareParts, c.agentSpare);
    EXPECT_EQ(agent.suppressedZip, c.agentZip);
  }
}

TEST_F(HitReceptionTest, NewHitWithAKnownDuplicateKeyIsSuppressed) {
  config_.supress.IsActive = true;
  File(Hit({}, "1"));
  File(Hit({}, "2"));  // same vehicle data, another listing
  ASSERT_EQ(container_.GetCount(), 2u);
  const CarContainer& second = *container_.GetArray()[1];
  EXPECT_EQ(second.SuppressionType, CarContainerSuppressionDuplicate);
  EXPECT_EQ(second.FoundType, CarContainerFoundStock);
  EXPECT_EQ(counters_.duplicates, 1);
  EXPECT_EQ(Agent(0).suppressedDuplicates, 1);
  EXPECT_EQ(Agent(0).newHits, 1);
  EXPECT_EQ(Agent(0).stockHits, 1);
  EXPECT_EQ(host_.rows.size(), 1u);
  // A known hit of the same agent with that key is a duplicate at agent level
  // from the second time on.
  File(Hit({{"treffer", "bestand"}}, "3"));
  File(Hit({{"treffer", "bestand"}}, "4"));
  EXPECT_EQ(container_.GetArray()[3]->SuppressionType, CarContainerSuppressionDuplicate);
}

TEST_F(HitReceptionTest, KeysComputedAheadFollowChangedSwitches) {
  config_.supress.IsActive = true;
  config_.supress.IncludePrice = false;
  File(Hit({{"autopreis", "12345"}}, "1"));
  // The dealer includes the price now; a hit read ahead still has the old switches.
  config_.supress.IncludePrice = true;
  PreparedHit ahead = reception_.Prepare(Hit({{"autopreis", "999"}}, "2"));
  EXPECT_TRUE(ahead.keyRead);
  reception_.File(std::move(ahead));
  EXPECT_EQ(Last()->SuppressionType, CarContainerSuppressionNone);
  // With unchanged switches the key read ahead is the key.
  reception_.File(reception_.Prepare(Hit({{"autopreis", "777"}}, "3")));
  reception_.File(reception_.Prepare(Hit({{"autopreis", "777"}}, "4")));
  EXPECT_EQ(Last()->SuppressionType, CarContainerSuppressionDuplicate);
  EXPECT_EQ(counters_.duplicates, 1);
}

TEST_F(HitReceptionTest, TheFirstHitIsKeyedAheadWithTheSwitchesOfTheStart) {
  // The reception began with the price in the key; the first hit is read
  // ahead with it, then the dealer takes the price out before it is filed.
  config_.supress.IsActive = true;
  ASSERT_TRUE(config_.supress.IncludePrice);
  PreparedHit first = reception_.Prepare(Hit({{"autopreis", "999"}}, "1"));
  EXPECT_TRUE(first.keyRead);
  config_.supress.IncludePrice = false;
  reception_.File(std::move(first));
  // Filed with the switches of its filing: another price is a duplicate now.
  reception_.File(reception_.Prepare(Hit({{"autopreis", "777"}}, "2")));
  EXPECT_EQ(Last()->SuppressionType, CarContainerSuppressionDuplicate);
  EXPECT_EQ(counters_.duplicates, 1);
}

TEST_F(HitReceptionTest, KnownMobileHitIsDatedTwoMinutesBack) {
  const std::time_t now = NowTime();
  File(Hit({{"treffer", "bestand"}, {"autoboerse", "Mobile (PKW)"}}));
  ASSERT_TRUE(Last());
  EXPECT_EQ(Last()->Uhrzeit, Trim(FormatFoundTime(now - 120)));
  File(Hit({{"autoboerse", "Mobile (PKW)"}}, "2"));  // a new one keeps the time it came
  EXPECT_EQ(Last()->Uhrzeit, Trim(FormatFoundTime(now)));
  File(Hit({{"treffer", "bestand"}, {"autoboerse", "mobile (PKW)"}}, "3"));  // the prefix is exact
  EXPECT_EQ(Last()->Uhrzeit, Trim(FormatFoundTime(now)));
}

TEST_F(HitReceptionTest, PricesGetThousandsDots) {
  const std::pair<const char*, const char*> prices[] = {
      {"12345", "12.345"}, {"-1234", "-1.234"}, {"1.234", "1.234"}, {"123", "123"},  {"1234", "1.234"},
      {"123456", "123.456"}, {"1234567", "1.234.567"}, {"12345678", "12345678"}, {"Auf Anfrage", "Auf Anfrage"},
      {"12345 €", "12345 €"}, {"", ""},
  };
  for (const auto& [in, out] : prices) EXPECT_EQ(GroupPriceThousands(in), out) << in;
  File(Hit({{"autopreis", "12345"}}));
  EXPECT_EQ(Last()->Preis, "12.345");
}

TEST_F(HitReceptionTest, FieldsOfTheHitText) {
  config_.ShowMwst = true;
  File(Hit({{"telefon", "0301&0302&0303&0304"},
            {"make", "VOLKSWAGEN"},
            {"mwst", "ja"},
            {"creationTime", "2024-05-04T11:00:00"},
            {"privat", "JA"}}));
  const CarContainerPtr hit = Last();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Telefon, "0301");
  EXPECT_EQ(hit->phone2.str(), "0302");
  EXPECT_EQ(hit->phone3.str(), "0303");
  EXPECT_EQ(hit->Make, "VW");
  EXPECT_EQ(hit->mwst, 1);
  EXPECT_EQ(hit->Preis, "12.345");  // the VAT flag leaves the price text alone
  EXPECT_EQ(hit->standtage, "10");
  // Private seller's colour, shown as the agent colour too (agent is white).
  EXPECT_EQ(hit->Status, config_.privateColor);
  EXPECT_EQ(hit->AgentBackground, config_.privateColor);
  File(Hit({{"telefon", "0301"}, {"make", "ROLLS-ROYCE"}, {"mwst", "Ja"}}, "2"));
  EXPECT_EQ(Last()->Telefon, "0301");
  EXPECT_EQ(Last()->Make, "Rolls Royce");
  EXPECT_EQ(Last()->mwst, 0);
  EXPECT_EQ(Last()->standtage, " ");
  EXPECT_EQ(NormalizeMakeName("Volkswagen"), "Volkswagen");
}

TEST_F(HitReceptionTest, PartnerSpiderRepeatsAreDroppedBeforeCounting) {
  config_.useMobileOverPartner = config_.useMobileOverSpider = true;
  config_.useMobilePartnerAndSpiderCrossReadFiltering = true;
  config_.supress.IsActive = true;
  // Modification times of 10 characters or fewer give no key: both kept.
  File(Hit({{"autoboerse", "Mobile (PKW)"}, {"modificationTime", "2024-05-14"}}, "7"));
  File(Hit({{"autoboerse", "Mobile (PKW)"}, {"modificationTime", "2024-05-14"}, {"autopreis", "999"}}, "8"));
  EXPECT_EQ(container_.GetCount(), 2u);
  // A real key repeated: the second is dropped, counted nowhere, its
  // duplicate key not remembered.
  const Tags real = {{"autoboerse", "Mobile (PKW)"}, {"modificationTime", "2024-05-14T10:00"}, {"autopreis", "5000"}};
  File(Hit(real, "9"));
  const Counters before = counters_;
  const int agentNew = Agent(0).newHits;
  Tags repeat = real;
  repeat.emplace_back("autopreis", "5001");
  File(Hit(repeat, "9"));
  EXPECT_EQ(container_.GetCount(), 3u);
  EXPECT_EQ(counters_.received, before.received);
  EXPECT_EQ(counters_.duplicates, before.duplicates);
  EXPECT_EQ(Agent(0).newHits, agentNew);
  EXPECT_EQ(reception_.DuplicateKeys().size(), 3u);
  // Any one of the three settings off: no test.
  config_.useMobileOverSpider = false;
  File(Hit(repeat, "9"));
  EXPECT_EQ(container_.GetCount(), 4u);
}

TEST_F(HitReceptionTest, MailGoesWhereTheAgentOrTheSettingsSay) {
  File(Hit({{"eMailsenden", "Nein"}}, "1"));
  EXPECT_TRUE(mailer_.sent.empty());
  File(Hit({{"eMailsenden", "Ja"}}, "2"));
  ASSERT_EQ(mailer_.sent.size(), 1u);
  EXPECT_EQ(mailer_.sent[0].second, "dealer-AGENTAAAAA@example.test");
  File(Hit({{"eMailsenden", "ja"}}, "3"));  // exact
  EXPECT_EQ(mailer_.sent.size(), 1u);
  // email_senden_alle with email_senden: every new hit with an agent.
  config_.email_senden = config_.email_senden_alle = true;
  File(Hit({{"eMailsenden", "Nein"}, {"agentid", "AGENTBBBBB"}}, "4"));
  ASSERT_EQ(mailer_.sent.size(), 2u);
  EXPECT_EQ(mailer_.sent[1].second, "dealer-AGENTBBBBB@example.test");
  // Known hits and hits without agent are not mailed.
  File(Hit({{"treffer", "bestand"}}, "5"));
  File(Hit({{"agentid", ""}, {"autoboerse", "BCA"}}, "6"));
  EXPECT_EQ(mailer_.sent.size(), 2u);
  // The mail has its record; the container still shares it.
  EXPECT_EQ(mailer_.sent[1].first, container_.GetArray()[3]);
}

// "E-Mail Versand aktivieren" is the main switch of "E-Mails von allen
// Agenten senden": only both together mail a hit its agent does not mail.
TEST_F(HitReceptionTest, MailOfAllAgentsNeedsTheMainSwitch) {
  struct Case {
    bool mainSwitch, allAgents;
    const char* agentFlag;
    bool mailed;
  };
  const Case cases[] = {
      {false, true, "Nein", false},
      {true, false, "Nein", false},
      {false, false, "Nein", false},
      {true, true, "Nein", true},
      {false, false, "Ja", true},  // the agent's own switch needs no setting
  };
  int id = 0;
  for (const Case& c : cases) {
    config_.email_senden = c.mainSwitch;
    config_.email_senden_alle = c.allAgents;
    const std::size_t before = mailer_.sent.size();
    File(Hit({{"eMailsenden", c.agentFlag}}, "m" + std::to_string(++id)));
    EXPECT_EQ(mailer_.sent.size(), before + (c.mailed ? 1u : 0u))
        << c.mainSwitch << c.allAgents << c.agentFlag;
  }
}

TEST_F(HitReceptionTest, CsvExportAndOpeningOfNewHits) {
  config_.WriteCSVFile = true;
  config_.BrowserAutomatisch = true;
  File(Hit({}, "1"));
  File(Hit({{"treffer", "bestand"}}, "2"));
  ASSERT_EQ(csv_.copies.size(), 1u);
  EXPECT_EQ(csv_.copies[0]->URLID, "1");
  EXPECT_FALSE(csv_.copies[0]->guid == container_.GetArray()[0]->guid);  // a copy of its own
  ASSERT_EQ(host_.opened.size(), 1u);
  EXPECT_EQ(host_.opened[0], container_.GetArray()[0]);
}

TEST_F(HitReceptionTest, SoundAndBalloonFollowSettingsAndAgent) {
  File(Hit({}, "1"));
  EXPECT_EQ(host_.beeps, 1);
  config_.soundwav = true;
  File(Hit({}, "2"));
  EXPECT_EQ(host_.waves, 1);
  Agent(0).DoPlaySound = 0;
  Agent(0).DoShowBallon = 0;
  File(Hit({}, "3"));
  EXPECT_EQ(host_.waves, 1);
  EXPECT_EQ(host_.balloons.size(), 2u);
  config_.sound = config_.ballon = false;
  File(Hit({{"agentid", "AGENTBBBBB"}}, "4"));
  EXPECT_EQ(host_.waves, 1);
  EXPECT_EQ(host_.balloons.size(), 2u);
}

TEST_F(HitReceptionTest, FirstRoundAuctionNoticesWaitForTheOption) {
  const Tags bca = {{"agentid", ""}, {"autoboerse", "BCA"}};
  host_.firstRoundDone = false;
  File(Hit(bca, "1"));
  EXPECT_TRUE(host_.balloons.empty());
  EXPECT_EQ(host_.rows.size(), 1u);  // shown all the same
  config_.showAuctionNotificationsFirstRound = true;
  File(Hit(bca, "2"));
  EXPECT_EQ(host_.balloons.size(), 1u);
  config_.showAuctionNotificationsFirstRound = false;
  host_.firstRoundDone = true;
  File(Hit(bca, "3"));
  EXPECT_EQ(host_.balloons.size(), 2u);
  // Other markets never wait.
  host_.firstRoundDone = false;
  File(Hit({}, "4"));
  EXPECT_EQ(host_.balloons.size(), 3u);
}

// The auction sources offer their vehicles again; a listing the container
// holds is not filed or counted a second time. What makes another listing,
// and what brings one back, row by row.
TEST_F(HitReceptionTest, AnAuctionListingTheContainerHoldsIsFiledOnce) {
  config_.supress.IsActive = true;
  config_.Ersatzteilfilter = true;
  const auto bca = [](const std::string& vehicleId, Tags more = {}) {
    Tags t = {{"autoboerse", "BCA"}, {"autoid", ""}, {"autourlid", ""}, {"vehicleId", vehicleId}};
    for (auto& m : more) t.push_back(m);
    return Hit(t, "");
  };
  struct Step {
    const char* what;
    std::string text;
    bool filed;
  };
  const Step steps[] = {
      {"a new vehicle", bca("V1"), true},
      {"the same offer again", bca("V1"), false},
      {"a spare part", bca("V2", {{"autoname", "Bremsbeläge vorn"}}), true},
      {"the spare part again", bca("V2", {{"autoname", "Bremsbeläge vorn"}}), false},
      {"the same vehicle id for another agent", bca("V1", {{"agentid", "AGENTBBBBB"}}), true},
      {"another vehicle id", bca("V3", {{"autopreis", "777"}}), true},
      {"the offer changed since", bca("V1", {{"modificationTime", "2024-05-14T10:00:00"}}), true},
      {"without any listing id", bca(""), true},
      {"without any listing id, again", bca(""), true},
      {"an easyautosale listing with its id", Hit({{"autoboerse", "easyautosale"}}, "E1"), true},
      {"that listing again", Hit({{"autoboerse", "easyautosale"}}, "E1"), false},
      // The other sources' agents remember their listings themselves.
      {"a marketplace hit", Hit({}, "9"), true},
      {"the marketplace hit again", Hit({}, "9"), true},
  };
  for (const Step& step : steps) {
    const std::size_t count = container_.GetCount();
    const Counters before = counters_;
    const int agentHits = Agent(0).GetHitTotal() + Agent(1).GetHitTotal();
    File(step.text);
    EXPECT_EQ(container_.GetCount(), count + (step.filed ? 1 : 0)) << step.what;
    if (!step.filed) {
      EXPECT_EQ(counters_.received, before.received) << step.what;
      EXPECT_EQ(counters_.spareParts, before.spareParts) << step.what;
      EXPECT_EQ(counters_.duplicates, before.duplicates) << step.what;
      EXPECT_EQ(counters_.newHits, before.newHits) << step.what;
      EXPECT_EQ(Agent(0).GetHitTotal() + Agent(1).GetHitTotal(), agentHits) << step.what;
    }
  }
  EXPECT_EQ(counters_.received, static_cast<int>(container_.GetCount()));
  EXPECT_EQ(counters_.spareParts, 1);

  // A row the dealer deleted comes back with the next offer.
  const CarContainerPtr first = container_.GetArray()[0];
  ASSERT_EQ(first->vehicleId.str(), "V1");
  container_.RemoveByGuid(*first);
  std::size_t count = container_.GetCount();
  File(bca("V1"));
  EXPECT_EQ(container_.GetCount(), count + 1);
  File(bca("V1"));
  EXPECT_EQ(container_.GetCount(), count + 1);

  // Vehicles the container took from another hand (the stored vehicles at
  // the start) are known as well. The stored vehicles file keeps the URL id
  // and not the vehicle id; the live search's hit carries both.
  const auto live = [&](const std::string& id) { return bca(id, {{"autourlid", id}}); };
  const auto storedVehicle = [&](const std::string& urlId) {
    auto stored = std::make_shared<CarContainer>();
    stored->Boerse = "BCA";
    stored->AgentID = "AGENTAAAAA";
    stored->URLID = urlId;
    stored->FoundType = CarContainerFoundLoaded;
    container_.AddLimited(stored);
  };
  storedVehicle("V7");
  count = container_.GetCount();
  File(live("V7"));
  EXPECT_EQ(container_.GetCount(), count);
  File(live("V8"));
  EXPECT_EQ(container_.GetCount(), count + 1);
  // A vehicle stored without its id (a file of an earlier version) cannot be
  // told from another; the live search's hit of it is filed.
  storedVehicle("");
  count = container_.GetCount();
  File(live("V9"));
  EXPECT_EQ(container_.GetCount(), count + 1);
}

TEST_F(HitReceptionTest, TerminatingIgnoresEveryHit) {
  terminate_ = true;
  File(Hit({}));
  EXPECT_EQ(container_.GetCount(), 0u);
  EXPECT_EQ(counters_.received, 0);
}

TEST_F(HitReceptionTest, CountersMatchTheContainerAfterPruning) {
  container_.SetLimit(10, 3);
  config_.supress.IsActive = true;
  for (int i = 0; i < 40; ++i) {
    const std::string id = std::to_string(i);
    Tags t = {{"agentid", i % 2 ? "AGENTAAAAA" : "AGENTBBBBB"}, {"autopreis", std::to_string(1000 + i % 17)}};
    if (i % 5 == 0) t.emplace_back("treffer", "bestand");
    File(Hit(t, id));
    ASSERT_LE(container_.GetCount(), 10u);
  }
  for (const auto& a : agents_) {
    int fresh = 0, stock = 0;
    for (const CarContainerPtr& h : container_.GetArray()) {
      if (h->AgentID != a->ID) continue;
      (h->FoundType == CarContainerFoundNew ? fresh : stock)++;
    }
    EXPECT_EQ(a->newHits, fresh) << a->ID;
    EXPECT_EQ(a->stockHits, stock) << a->ID;
  }
  EXPECT_EQ(counters_.received, static_cast<int>(container_.GetCount()));
  // Message 0x89 gives the same figures.
  const int newA = Agent(0).newHits, stockA = Agent(0).stockHits;
  counters_.received = -5;
  reception_.RecountAgentHits();
  EXPECT_EQ(Agent(0).newHits, newA);
  EXPECT_EQ(Agent(0).stockHits, stockA);
  EXPECT_EQ(counters_.received, static_cast<int>(container_.GetCount()));
}

// Drops take hits off the agents the manager's id index gives, and the
// index follows the array: agents appended, a record moved, an agent retired.
TEST_F(HitReceptionTest, DropsCountOffTheAgentsOfTheArrayAsItIsNow) {
  container_.SetLimit(6, 1);
  const auto file = [&](const std::string& agent, int n) {
    for (int i = 0; i < n; ++i) {
      static int serial = 0;
      const std::string id = "D" + std::to_string(++serial);
      File(Hit({{"agentid", agent}, {"autopreis", std::to_string(1000 + serial)}}, id));
    }
  };
  file("AGENTAAAAA", 4);
  agents_.push_back(std::make_shared<suchparameter>());  // untold, as a load appends
  agents_.back()->ID = "AGENTCCCCC";
  file("AGENTCCCCC", 4);  // drops hits of A
  std::swap(agents_[0], agents_[2]);
  manager_.AgentsChanged();
  file("AGENTBBBBB", 3);  // drops hits of A and C
  const auto counts = [&] {
    std::vector<std::pair<int, int>> out;
    for (const auto& a : agents_) out.emplace_back(a->newHits, a->stockHits);
    return out;
  };
  const auto afterDrops = counts();
  reception_.RecountAgentHits();
  EXPECT_EQ(afterDrops, counts());
  EXPECT_EQ(counters_.received, 6);
}

// The window passes drops with their marks (TakeDroppedHits); the counters,
// the list and the received counter come out as with the records' own drop
// (OnHitsDropped), for new, stock, suppressed and repeated stock hits, agents
// sharing an id, agents moved and appended, with the manager of the window's
// array and with a lookup over another one. The taken records are let go on the releasing thread.
TEST_F(HitReceptionTest, MarkedDropsCountOffWhatTheRecordsDropCountsOff) {
  struct Desk {
    struct ForwardingOwner : HitListOwner {
      HitReception* reception = nullptr;
      bool marked = false;
      long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override { return 0; }
      void OnHitsDropped(const CarContainerArray& dropped) override { reception->OnHitsDropped(dropped); }
      void TakeDroppedHits(DroppedHits& dropped) override {
        if (marked) reception->TakeDroppedHits(dropped);
        else HitListOwner::TakeDroppedHits(dropped);
      }
    };
    ApplicationConfig config;
    CarContainerList container;
    AgentArray agents;
    AgentenManager manager{agents};
    // Without the manager of the window's array: a lookup over a copy of it
    // (the reception then indexes the array itself for each drop).
    AgentArray copy;
    AgentenManager copyManager{copy};
    CItemComponent spare;
    CItemComponent zips{CItemComponent::TermKind::ZipCode};
    std::atomic<bool> terminate{false};
    Counters counters;
    ForwardingOwner owner;
    std::unique_ptr<HitReception> reception;

    Desk(bool marked, bool withLookup, int limit, int dropCount) {
      for (const char* id : {"AGENTAAAAA", "AGENTBBBBB", "AGENTBBBBB", "AGENTCCCCC"}) {
        agents.push_back(std::make_shared<suchparameter>());
        agents.back()->ID = id;
      }
      config.supress.IsActive = true;
      config.Ersatzteilfilter = true;
      config.Postleitzahlfilter = true;
      spare.Add("Bremsbeläge");
      zips.Add("10");
      HitReception::Services s;
      s.settings = &config;
      s.container = &container;
      s.agents = &agents;
      copy = agents;
      s.agentLookup = withLookup ? &manager : &copyManager;
      s.spareParts = &spare;
      s.zipCodes = &zips;
      s.terminate = &terminate;
      s.counters = {&counters.received, &counters.newHits, &counters.duplicates, &counters.zip,
                    &counters.spareParts};
      reception = std::make_unique<HitReception>(s);
      owner.reception = reception.get();
      owner.marked = marked;
      container.SetLimit(limit, dropCount);
      container.SetOwnerWindow(&owner);
    }
    std::vector<int> Figures() const {
      std::vector<int> out = {counters.received, static_cast<int>(container.GetCount())};
      for (const auto& a : agents)
        for (int v : {a->newHits, a->stockHits, a->suppressedDuplicates, a->suppressedSpareParts, a->suppressedZip})
          out.push_back(v);
      return out;
    }
  };
  struct Case {
    bool withLookup;
    int limit, dropCount;
  };
  for (const Case c : {Case{true, 12, 1}, Case{true, 12, 5}, Case{true, 7, 30}, Case{false, 12, 1}, Case{false, 9, 4}}) {
    SCOPED_TRACE(std::to_string(c.withLookup) + " " + std::to_string(c.limit) + "/" + std::to_string(c.dropCount));
    Desk records(false, c.withLookup, c.limit, c.dropCount), marked(true, c.withLookup, c.limit, c.dropCount);
    std::vector<std::weak_ptr<CarContainer>> filed;
    std::mt19937 gen(static_cast<unsigned>(c.limit * 7 + c.dropCount));
    for (int i = 0; i < 400; ++i) {
      Tags t = {{"agentid", std::string("AGENT") + std::string(5, "ABCD"[gen() % 4])},
                {"autopreis", std::to_string(1000 + gen() % 60)}};  // repeated keys: duplicates
      if (gen() % 3 == 0) t.emplace_back("treffer", "bestand");
      if (gen() % 9 == 0) t.emplace_back("autoname", "Bremsbeläge BMW");
      if (gen() % 9 == 0) t.emplace_back("autoort", "D-10115 Berlin");
      const std::string text = Hit(t, std::to_string(gen() % 150));  // stock hits come again
      records.reception->InsertToList(text);
      PreparedHit p = HitReception::ReadHit(text);
      filed.push_back(p.record);
      marked.reception->File(p);
      if (i == 150)  // an agent moved, one appended: the lookup follows the array
        for (Desk* d : {&records, &marked}) {
          std::swap(d->agents[0], d->agents[3]);
          d->manager.AgentsChanged();
          d->agents.push_back(std::make_shared<suchparameter>());
          d->agents.back()->ID = "AGENTDDDDD";
        }
      ASSERT_EQ(marked.Figures(), records.Figures()) << "hit " << i;
    }
    ASSERT_EQ(marked.container.GetCount(), records.container.GetCount());
    for (std::size_t k = 0; k < marked.container.GetCount(); ++k) {
      const CarContainer& a = *marked.container.GetArray()[k];
      const CarContainer& b = *records.container.GetArray()[k];
      EXPECT_EQ(a.URLID, b.URLID);
      EXPECT_EQ(a.FoundType, b.FoundType);
      EXPECT_EQ(a.SuppressionType, b.SuppressionType);
    }
    marked.reception->FlushReleases();
    std::size_t alive = 0;
    for (const auto& w : filed) alive += w.expired() ? 0 : 1;
    EXPECT_EQ(alive, marked.container.GetCount());  // the dropped ones are gone
  }
}

TEST_F(HitReceptionTest, DroppedHitsAreFreedAndRowsKeepTheirRecords) {
  std::weak_ptr<CarContainer> dropped;
  {
    PreparedHit p = HitReception::ReadHit(Hit({{"agentid", "NOSUCHAGENT"}}));
    dropped = p.record;
    reception_.File(std::move(p));
  }
  EXPECT_TRUE(dropped.expired());
  container_.SetLimit(2, 2);
  File(Hit({}, "1"));
  std::weak_ptr<CarContainer> first = container_.GetArray().front();
  File(Hit({}, "2"));
  File(Hit({}, "3"));  // the container drops the first two
  EXPECT_FALSE(first.expired());  // the row still shows it
  host_.rows.clear();
  host_.balloons.clear();
  reception_.FlushReleases();  // let go on the releasing thread
  EXPECT_TRUE(first.expired());
}

TEST_F(HitReceptionTest, BrokenTextsDoNoHarm) {
  for (const std::string& text : {std::string(), std::string("<treffer>neu"), std::string("<<<>>></agentid>"),
                                 std::string("<agentid>AGENTAAAAA</agentid><treffer>neu</treffer><autopreis>")})
    File(text);
  EXPECT_EQ(container_.GetCount(), 1u);  // only the last names an agent
}

}  // namespace
