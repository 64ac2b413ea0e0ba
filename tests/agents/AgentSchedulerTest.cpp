// The scheduler of timer 261 with a launcher that only records the starts.
#include "agents/AgentScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"

namespace {

// Notes the threads the scheduler would start; an agent counts as running
// from its start until End.
class RecordingThreadLauncher : public SearchThreadLauncher {
 public:
  // Launch copies these values at the moment of the call, so a test sees the state and the address
  // the thread would have found, not what the scheduler writes afterwards.
  struct Launched {
    std::string name;
    SearchProcedure procedure;
    int stateAtStart;
    std::string urlAtStart;
  };
  // An agent is told apart by its address, not by its name, so two agents with equal names count
  // separately.
  bool IsRunning(const suchparameter& agent) const override { return running.count(&agent) != 0; }
  void Resume(suchparameter& agent) override { resumed.push_back(agent.Agentname); }
  // The attempt is noted before result is looked at, so a refused start also appears in launched,
  // while only an accepted one enters running. The procedure itself is not called and the thread
  // counter is not raised; tests that need a count set RunningSearchThreadCount by hand.
  bool Launch(const std::shared_ptr<suchparameter>& agent, SearchProcedure procedure,
              const SearchThreadProcedure&) override {
    launched.push_back({agent->Agentname, procedure, agent->state.load(), agent->searchUrl});
    if (!result) return false;
    running.insert(agent.get());
    return true;
  }
  std::vector<std::string> LaunchedNames() const {
    std::vector<std::string> names;
    for (const Launched& l : launched) names.push_back(l.name);
    return names;
  }

  // The answer of Launch; false plays a thread that could not be started.
  bool result = true;
  // Plain pointers that own nothing: the fixture's agent array keeps the objects alive. A test may
  // also insert an agent here itself to give it a living thread that was never launched.
  std::set<const suchparameter*> running;
  std::vector<Launched> launched;
  std::vector<std::string> resumed;
};

class NullReceiver : public HitTextReceiver {
 public:
  long OnHitText(const std::string&) override { return 0; }
};

// SetUp and TearDown both walk this list, so each procedure registered for a test is unregistered
// after it.
constexpr SearchProcedure kAllProcedures[] = {
    SearchProcedure::MobileServiceBridge, SearchProcedure::Autoscout,    SearchProcedure::ScoutMaster,
    SearchProcedure::Truckscout,          SearchProcedure::Caraworld,    SearchProcedure::Autoanzeigen,
    SearchProcedure::TrucksNL,            SearchProcedure::ClassicDriver,
};

class AgentSchedulerTest : public ::testing::Test {
 protected:
  // The counter, the configuration and the table of procedures are shared by the whole process, so
  // the counter and the table get a known start here and the configured maximum is kept for
  // TearDown. An empty lambda is enough as a procedure, because the recording launcher does not
  // run it, but it must be there: an empty function counts as not registered.
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    maximum_ = theConfig.maxConcurrentSearchThreadCount;
    RunningSearchThreadCount().store(0);
    for (SearchProcedure p : kAllProcedures) RegisterSearchProcedure(p, [](AgentSearchThread&) {});
    scheduler.SetOwner(&owner);
  }
  // Leaves the shared state as the next test expects it: no procedures, the earlier maximum and no
  // running threads.
  void TearDown() override {
    for (SearchProcedure p : kAllProcedures) RegisterSearchProcedure(p, {});
    theConfig.maxConcurrentSearchThreadCount = maximum_;
    RunningSearchThreadCount().store(0);
  }

  // key is the text in Boerse from which the scheduler finds the search procedure. The returned
  // pointer shares the object with the array, so later changes by the test reach the scheduler.
  // Agents are started in the order they were added, which lets tests compare launched by index.
  std::shared_ptr<suchparameter> Add(const std::string& name, const std::string& key, int state = 0) {
    auto agent = std::make_shared<suchparameter>();
    agent->Agentname = name;
    agent->Boerse = key;
    agent->state.store(state);
    agents.push_back(agent);
    return agent;
  }
  std::string RunLog() const { return ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()); }
  // Counts matches that do not overlap, since pos jumps over the whole match: "aa" in "aaa" gives
  // 1. part must not be empty, or pos would stay where it is and the loop would not end.
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t pos = 0; (pos = text.find(part, pos)) != std::string::npos; pos += part.size()) ++n;
    return n;
  }

  // The order of the members matters: the scheduler is built last because it works on agents and
  // launcher, and so it is also destroyed before them.
  ScopedDataDir data;
  int maximum_ = 500;
  AgentArray agents;
  RecordingThreadLauncher launcher;
  NullReceiver owner;
  AgentScheduler scheduler{agents, launcher};
};

// Two running threads at a maximum of 2 leave no room; after one ends, 1 is below 2 and the third
// agent starts. M1 and M2 are in state 2, so they are not started themselves. The agent held back
// must keep its Break command too, because the command is cleared only when the start goes ahead.
TEST_F(AgentSchedulerTest, MaximumHoldsBackAThirdMobileAgentUntilAThreadEnds) {
  theConfig.maxConcurrentSearchThreadCount = 2;
  Add("M1", "Mobile (PKW)", 2);
  Add("M2", "Mobile (LKW bis 7,5t)", 2);
  RunningSearchThreadCount().store(2);
  auto third = Add("M3", "Mobile (Wohn)");
  third->command.store(AgentCommand::Break);

  scheduler.ScheduleAgents();
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_EQ(third->state.load(), 0);
  EXPECT_EQ(third->command.load(), AgentCommand::Break);

  --RunningSearchThreadCount();  // one of the two threads ends
  scheduler.ScheduleAgents();
  ASSERT_EQ(launcher.LaunchedNames(), (std::vector<std::string>{"M3"}));
  EXPECT_EQ(launcher.launched[0].procedure, SearchProcedure::MobileServiceBridge);
  EXPECT_EQ(third->command.load(), AgentCommand::None);
  EXPECT_EQ(third->state.load(), 1);
}

// With 5 threads counted and a maximum of 1, each market that obeys the limit is blocked, so
// whatever starts in the first tick is exempt from it.
TEST_F(AgentSchedulerTest, OnlyMobileAndAutoscoutCarsAreHeldBack) {
  theConfig.maxConcurrentSearchThreadCount = 1;
  RunningSearchThreadCount().store(5);
  const struct {
    const char* key;
    SearchProcedure procedure;
  } started[] = {
      {"AutoScout24 (Moto)", SearchProcedure::ScoutMaster},
      {"AutoScout24 (LKW)", SearchProcedure::Truckscout},
      {"AutoScout24 (Wohn)", SearchProcedure::Truckscout},
      {"AutoScout24 (Anhänger)", SearchProcedure::Truckscout},
      {"Caraworld (Wohnwagen und Caravans)", SearchProcedure::Caraworld},
      {"Autoanzeigen (Motorrad)", SearchProcedure::Autoanzeigen},
      {"Classic Driver", SearchProcedure::ClassicDriver},
      {"trucks.nl", SearchProcedure::TrucksNL},
  };
  for (const auto& s : started) Add(s.key, s.key);
  // Added after the exempt agents, so that in the second tick these two land behind them in
  // launched, the car first.
  auto car = Add("car", "AutoScout24");
  auto mobile = Add("mobile", "Mobile (Motorrad)");

  scheduler.ScheduleAgents();
  // ASSERT rather than EXPECT, because the loop below indexes launched up to this size.
  ASSERT_EQ(launcher.launched.size(), std::size(started));
  for (std::size_t i = 0; i < std::size(started); ++i) {
    EXPECT_EQ(launcher.launched[i].name, started[i].key);
    EXPECT_EQ(launcher.launched[i].procedure, started[i].procedure) << started[i].key;
  }
  EXPECT_EQ(car->state.load(), 0);
  EXPECT_EQ(mobile->state.load(), 0);

  // Both agents now start although the maximum is 1: the recording launcher does not raise the
  // counter, so each of them is checked against 0. The eight from the first tick are in state 1 by
  // now and do not start again, which gives 8 + 2 entries.
  RunningSearchThreadCount().store(0);
  scheduler.ScheduleAgents();
  EXPECT_EQ(launcher.launched.size(), std::size(started) + 2);
  EXPECT_EQ(launcher.launched[std::size(started)].procedure, SearchProcedure::Autoscout);
}

// Either flag alone keeps an agent from starting, so each of the two agents has only one of them
// at 0.
TEST_F(AgentSchedulerTest, InactiveOrUnlistedAgentsOnlyGetTheOwner) {
  auto inactive = Add("inactive", "Classic Driver");
  inactive->Agentaktiv.store(0);
  auto unlisted = Add("unlisted", "Classic Driver");
  unlisted->visible = 0;
  // Suspend serves as a marker: if it is still there after the tick, the scheduler passed the
  // agent by before it reached the step that clears commands.
  for (auto& a : {inactive, unlisted}) a->command.store(AgentCommand::Suspend);

  scheduler.ScheduleAgents();
  EXPECT_TRUE(launcher.launched.empty());
  for (auto& a : {inactive, unlisted}) {
    EXPECT_EQ(a->ownerWindow.load(), &owner) << a->Agentname;
    EXPECT_EQ(a->command.load(), AgentCommand::Suspend) << a->Agentname;
    EXPECT_EQ(a->state.load(), 0);
  }
  EXPECT_EQ(RunLog().find("Starte Thread"), std::string::npos);
}

// These keys belong to no search thread. Unlike a key whose thread is merely not available, they
// do not even write the start line to the log, and their state stays 0.
TEST_F(AgentSchedulerTest, LoaderAgentsOnlyHaveTheirCommandCleared) {
  auto bca = Add("auktion", "BCA");
  auto rss = Add("rss", "easyautosale");
  for (int tick = 0; tick < 2; ++tick) {
    // Set anew in each round, so the second tick shows that clearing happens every time and not
    // just at the first sight of the agent.
    for (auto& a : {bca, rss}) a->command.store(AgentCommand::Break);
    scheduler.ScheduleAgents();
    for (auto& a : {bca, rss}) {
      EXPECT_EQ(a->command.load(), AgentCommand::None);
      EXPECT_EQ(a->state.load(), 0);
    }
  }
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_EQ(RunLog().find("Starte Thread"), std::string::npos);
}

// Covers two ways to end up without a thread: a key that leads to no start, and a known key whose
// procedure is not registered. The log line is written before this is noticed, and the state stays
// 0, so the agent is due again at the next tick: 3 ticks give 3 lines for each.
TEST_F(AgentSchedulerTest, KeyWithoutThreadLogsItsStartAtEveryTick) {
  auto unknown = Add("Bild", "Autobild");
  // An empty function takes back what SetUp registered for this procedure.
  RegisterSearchProcedure(SearchProcedure::ClassicDriver, {});
  auto unregistered = Add("Klassiker", "Classic Driver");
  for (int tick = 0; tick < 3; ++tick) scheduler.ScheduleAgents();
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_EQ(unknown->state.load(), 0);
  EXPECT_EQ(unregistered->state.load(), 0);
  const std::string log = RunLog();
  EXPECT_EQ(Count(log, "Starte Thread Bild(Autobild)"), 3);
  EXPECT_EQ(Count(log, "Starte Thread Klassiker(Classic Driver)"), 3);
}

TEST_F(AgentSchedulerTest, EmptyNameGivesTheKeyInParentheses) {
  Add("", "Classic Driver");
  scheduler.ScheduleAgents();
  // The name and the bracketed key are joined without a blank. The " : " in front makes sure that
  // nothing else stands where the name would be.
  EXPECT_NE(RunLog().find(" : Starte Thread (Classic Driver)"), std::string::npos);
  EXPECT_EQ(launcher.LaunchedNames(), (std::vector<std::string>{""}));
}

// Two ticks, so that a state changed by the first one would show as a start in the second.
TEST_F(AgentSchedulerTest, OnlyStateZeroStarts) {
  for (int state = 1; state <= 8; ++state) Add("state" + std::to_string(state), "Classic Driver", state);
  for (int tick = 0; tick < 2; ++tick) scheduler.ScheduleAgents();
  EXPECT_TRUE(launcher.launched.empty());
  // States begin at 1 and the array at 0, hence the index state - 1.
  for (int state = 1; state <= 8; ++state) EXPECT_EQ(agents[state - 1]->state.load(), state);
}

// The state has to be 1 before the launch, because a real thread may write its own state at once
// and a later 1 would overwrite it. The same 1 keeps the second and third tick from starting the
// agent again.
TEST_F(AgentSchedulerTest, StateOneIsSetBeforeTheThreadStartsAndHoldsItOnce) {
  auto agent = Add("a", "AutoScout24 (Moto)");
  for (int tick = 0; tick < 3; ++tick) scheduler.ScheduleAgents();
  ASSERT_EQ(launcher.launched.size(), 1u);
  EXPECT_EQ(launcher.launched[0].stateAtStart, 1);
}

// When IsRunning says yes, the scheduler clears the command, sets state 1 and calls Resume in
// place of Launch. The second tick then finds state 1 and leaves the thread alone.
TEST_F(AgentSchedulerTest, LivingThreadIsWokenNotDoubled) {
  auto agent = Add("suspended", "Mobile (PKW)");
  launcher.running.insert(agent.get());  // its thread idles, suspended
  agent->command.store(AgentCommand::Suspend);
  scheduler.ScheduleAgents();
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_EQ(launcher.resumed, (std::vector<std::string>{"suspended"}));
  EXPECT_EQ(agent->command.load(), AgentCommand::None);
  EXPECT_EQ(agent->state.load(), 1);
  scheduler.ScheduleAgents();
  EXPECT_EQ(launcher.resumed.size(), 1u);
  // The agent command "start" on it: still no second thread.
  agent->state.store(0);
  // Called directly and not through a tick, yet it makes the same check for a living thread:
  // resumed grows from 1 to 2 and launched stays empty.
  scheduler.StartAgentThread(agent);
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_EQ(launcher.resumed.size(), 2u);
}

// The state is already 1 when Launch is called, so after a refusal it must go back to 0, or the
// agent would never be due again. Both attempts are recorded, which explains the 2 entries for one
// running agent.
TEST_F(AgentSchedulerTest, FailedStartIsTriedAgainAtTheNextTick) {
  auto agent = Add("a", "Classic Driver");
  launcher.result = false;
  scheduler.ScheduleAgents();
  EXPECT_EQ(agent->state.load(), 0);
  launcher.result = true;
  scheduler.ScheduleAgents();
  EXPECT_EQ(launcher.launched.size(), 2u);
  EXPECT_EQ(agent->state.load(), 1);
}

// A request the load left waiting is built on the UI thread before the
// thread gets the agent, once; agents the scheduler does not start keep
// theirs waiting.
TEST_F(AgentSchedulerTest, WaitingRequestIsBuiltBeforeTheThreadStarts) {
  int builds = 0;
  // One builder is shared by all four agents, so builds counts the calls over all of them.
  const auto builder = std::make_shared<const suchparameter::RequestBuilder>([&](suchparameter& a) {
    ++builds;
    a.searchUrl = "https://suche/" + a.Agentname;
  });
  auto due = Add("due", "Classic Driver");
  auto inactive = Add("inactive", "Classic Driver");
  inactive->Agentaktiv = 0;
  auto busy = Add("busy", "Classic Driver", 1);
  auto loader = Add("loader", "BCA");
  // Only "due" meets the conditions for a start; the others fail by the active flag, by state 1
  // and by a key without a thread.
  for (const auto& a : agents) a->DeferRequest(builder);
  for (int tick = 0; tick < 2; ++tick) scheduler.ScheduleAgents();
  ASSERT_EQ(launcher.launched.size(), 1u);
  EXPECT_EQ(launcher.launched[0].urlAtStart, "https://suche/due");
  EXPECT_EQ(builds, 1);
  EXPECT_FALSE(due->IsRequestDeferred());
  EXPECT_TRUE(inactive->IsRequestDeferred());
  EXPECT_TRUE(busy->IsRequestDeferred());
  EXPECT_TRUE(loader->IsRequestDeferred());
  // The agent command "start" goes through the same starter.
  scheduler.StartAgentThread(inactive);
  // The direct start does not look at Agentaktiv: the agent that both ticks passed over starts
  // here, with its request built first.
  ASSERT_EQ(launcher.launched.size(), 2u);
  EXPECT_EQ(launcher.launched[1].urlAtStart, "https://suche/inactive");
}

// A Mobile search that stopped only because the customer data were missing
// runs again once they are in; every other agent in "Fehler!" stays as it is.
TEST_F(AgentSchedulerTest, OnlyAgentsStoppedForMissingCustomerDataSearchAgainOnceTheDataAreIn) {
  theConfig.SetText(&ApplicationConfig::ClientID, "K9");
  theConfig.SetText(&ApplicationConfig::ClientKey, "Schl-9");
  // marked, active, listed, retired and threadLives set up the agent; the two fields ending in
  // After are what the restart must leave behind.
  struct Case {
    const char* name;
    bool marked;
    int state;
    bool active;
    bool listed;
    bool retired;
    bool threadLives;
    int stateAfter;
    bool markedAfter;
  };
  // The first row meets every condition, and each further row breaks exactly one of them. An agent
  // that does not qualify loses its mark although its state stays, except the one whose thread
  // still lives: it keeps the mark, so a later call can still pick it up.
  const Case cases[] = {
      {"wartet", true, 3, true, true, false, false, 0, false},
      {"anderer Fehler", false, 3, true, true, false, false, 3, false},
      {"abgeschaltet", true, 3, false, true, false, false, 3, false},
      {"nicht gelistet", true, 3, true, false, false, false, 3, false},
      {"ersetzt", true, 3, true, true, true, false, 3, false},
      {"angehalten", true, 4, true, true, false, false, 4, false},
      {"Thread lebt", true, 3, true, true, false, true, 3, true},
  };
  for (const Case& c : cases) {
    auto a = Add(c.name, "Mobile (PKW)", c.state);
    a->ID = std::string("ID-") + c.name;
    a->awaitsCustomerData.store(c.marked ? 1 : 0);
    a->Agentaktiv.store(c.active ? 1 : 0);
    a->visible = c.listed ? 1 : 0;
    if (c.retired) a->MarkRetired();
    if (c.threadLives) launcher.running.insert(a.get());
    a->newHits = 2;
    a->AddKnownId("412345001", false);
  }

  // The result is the number of agents set back to state 0, here 1 of 7.
  EXPECT_EQ(scheduler.RestartAgentsAwaitingCustomerData(), 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const suchparameter& a = *agents[i];
    EXPECT_EQ(a.state.load(), c.stateAfter) << c.name;
    EXPECT_EQ(a.awaitsCustomerData.load() != 0, c.markedAfter) << c.name;
    // Its hits and known listings stay.
    EXPECT_EQ(a.newHits, 2) << c.name;
    // The answer true means the number was already known, so the restart did not empty the list.
    EXPECT_TRUE(agents[i]->AddKnownId("412345001", false)) << c.name;
  }
  EXPECT_EQ(Count(RunLog(), "wartet sucht erneut: Kundendaten eingetragen"), 1) << RunLog();
  // The next tick starts its round, and only its.
  scheduler.ScheduleAgents();
  // The restart itself launches nothing; it only makes the agent due by setting state 0. The other
  // six are still in state 3 or 4 and are passed over.
  EXPECT_EQ(launcher.LaunchedNames(), (std::vector<std::string>{"wartet"}));
  // TearDown does not reset the customer data, so the test empties them itself.
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetText(&ApplicationConfig::ClientKey, "");
}

// Both values are needed. With either one missing the call changes nothing, and the mark stays set
// for a call after the data are complete.
TEST_F(AgentSchedulerTest, WhileTheCustomerDataAreIncompleteNoAgentIsRestarted) {
  const struct {
    const char* id;
    const char* key;
  } incomplete[] = {{"", ""}, {"K9", ""}, {"", "Schl-9"}};
  for (const auto& data : incomplete) {
    theConfig.SetText(&ApplicationConfig::ClientID, data.id);
    theConfig.SetText(&ApplicationConfig::ClientKey, data.key);
    // The scheduler works on this very array, so emptying it leaves one fresh agent for each pair
    // of values.
    agents.clear();
    auto a = Add("wartet", "Mobile (PKW)", 3);
    a->awaitsCustomerData.store(1);
    EXPECT_EQ(scheduler.RestartAgentsAwaitingCustomerData(), 0) << data.id << "/" << data.key;
    EXPECT_EQ(a->state.load(), 3);
    EXPECT_EQ(a->awaitsCustomerData.load(), 1);
  }
  theConfig.SetText(&ApplicationConfig::ClientID, "");
  theConfig.SetText(&ApplicationConfig::ClientKey, "");
}

// Case and trailing blanks count: "mobile (PKW)" and "AutoScout24 " find nothing. For Mobile the
// beginning "Mobile (" is already enough, while "Mobile" without the bracket is not. The plain
// "AutoScout24" and its variants in brackets lead to different procedures.
TEST(SearchProcedureTable, KeysAreComparedWhole) {
  const struct {
    const char* key;
    SearchProcedure procedure;
  } cases[] = {
      {"Mobile (PKW)", SearchProcedure::MobileServiceBridge},
      {"Mobile (", SearchProcedure::MobileServiceBridge},
      {"Mobile", SearchProcedure::None},
      {"mobile (PKW)", SearchProcedure::None},
      {"AutoScout24", SearchProcedure::Autoscout},
      {"AutoScout24 ", SearchProcedure::None},
      {"AutoScout24 (Moto)", SearchProcedure::ScoutMaster},
      {"AutoScout24 (Busse)", SearchProcedure::Truckscout},
      {"AutoScout24 (Transporter)", SearchProcedure::Truckscout},
      {"AutoScout24 (Baumaschinen)", SearchProcedure::Truckscout},
      {"AutoScout24 (SZM)", SearchProcedure::Truckscout},
      {"AutoScout24 (Auflieger)", SearchProcedure::Truckscout},
      {"Caraworld (Wohn- und Reisemobile)", SearchProcedure::Caraworld},
      {"Autoanzeigen (Wohn)", SearchProcedure::Autoanzeigen},
      {"Autoanzeigen (PKW)", SearchProcedure::Autoanzeigen},
      {"trucks.nl", SearchProcedure::TrucksNL},
      {"Classic Driver", SearchProcedure::ClassicDriver},
      {"BCA", SearchProcedure::None},
      {"easyautosale", SearchProcedure::None},
      {"PKWMaster", SearchProcedure::None},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchProcedureForKey(c.key), c.procedure) << c.key;
  // This name also appears in the error log when a search ends with an exception.
  EXPECT_STREQ(SearchProcedureName(SearchProcedure::Autoscout), "SuchAutoscout");
  EXPECT_STREQ(SearchProcedureName(SearchProcedure::MobileServiceBridge), "SuchMobileServiceBridge");
}

}  // namespace
