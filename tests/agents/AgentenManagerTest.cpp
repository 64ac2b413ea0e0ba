/*
 * Exercises the agent manager on arrays the tests own: questions about listed and running agents,
 * lookup and creation of ids, merging of copied and loaded agents, the saved text, and the daily
 * backups with their pruning. The manager works on the caller's array itself, so a test changes
 * the array or its records and sees the effect from either side. The backup tests run in a scoped
 * data folder under a fake clock, which gives the date in a backup's name and the moment file ages
 * count back from. Query and pruning cases come from tables whose name field becomes the name of
 * the test.
 */
#include "agents/AgentenManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <functional>
#include <set>

#include "agents/AgentFileFixture.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// ---- queries --------------------------------------------------------------------

struct QueryCase {
  const char* name;
  AgentArray agents;
  // The expected answers, in the order in which every table row gives them. An inactive agent
  // answers none of the four questions but is still listed; a hidden one is not even listed.
  bool autoscout, mobile, bca, easyautosale;
  int listed;
};

// Sets the auction flag explicitly, also to 0, because the BCA and easyautosale answers depend on
// it: "Mobile (PKW)" with 1 makes both true, with 0 it makes both false.
std::shared_ptr<suchparameter> Auction(const std::string& key, unsigned char auction) {
  auto a = Agent("A", key);
  a->DoFilterFromAuctions = auction;
  return a;
}

const std::vector<QueryCase>& QueryCases() {
  // Built on the first call, so the table does not depend on the order in which global objects of
  // different source files are initialised.
  static const std::vector<QueryCase> cases = {
      {"Empty", {}, false, false, false, false, 0},
      {"AutoScoutCar", {Auction("AutoScout24", 0)}, true, false, false, false, 1},
      {"MotorbikeIsNoAutoScoutCarButAuctionSource", {Agent("A", "AutoScout24 (Moto)")}, false, false, true, true, 1},
      {"MobileCarWithAuctions", {Auction("Mobile (PKW)", 1)}, false, true, true, true, 1},
      {"MobileCarWithoutAuctions", {Auction("Mobile (PKW)", 0)}, false, true, false, false, 1},
      {"MobileTruck", {Auction("Mobile (LKW bis 7,5t)", 1)}, false, true, false, false, 1},
      {"BcaKey", {Auction("BCA Online", 0)}, false, false, true, false, 1},
      {"EasyautosaleKey", {Auction("easyautosale", 0)}, false, false, false, true, 1},
      {"KeysAreCaseSensitive", {Auction("autoscout24", 1), Auction("mobile (PKW)", 1)}, false, false, false, false, 2},
      {"InactiveAgentsDoNotRun", {Agent("A", "AutoScout24", 0), Agent("B", "Mobile (PKW)", 0)}, false, false, false,
       false, 2},
      {"HiddenAgentsCountForNothing",
       {Agent("A", "AutoScout24", 1, 0), Agent("B", "Mobile (PKW)", 1, 0), Agent("C", "BCA", 1, 0)}, false, false,
       false, false, 0},
  };
  return cases;
}

class AgentQueries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(AgentQueries, Answer) {
  // The manager takes a changeable array while the parameter is const, hence the copy. Only the
  // pointers are copied; the agents behind them are still those of the table.
  AgentArray agents = GetParam().agents;
  AgentenManager m(agents);
  EXPECT_EQ(m.HasActiveAutoscoutAgent(), GetParam().autoscout);
  EXPECT_EQ(m.HasActiveMobileAgent(), GetParam().mobile);
  EXPECT_EQ(m.HasBcaAgent(), GetParam().bca);
  EXPECT_EQ(m.HasEasyautosaleAgent(), GetParam().easyautosale);
  EXPECT_EQ(m.CountListedAgents(), GetParam().listed);
}

// gtest accepts only letters, digits and underscores in these names and wants each one once per
// suite, so the table names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Table, AgentQueries, ::testing::ValuesIn(QueryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Switched are the visible AutoScout agents of the car, motorbike and truck kind used here and
// "Mobile (PKW)". "Mobile (Busse)", BCA and the hidden agent keep their 0, which gives the
// expected row 1, 1, 1, 0, 0, 0.
TEST(AgentenManager, AuctionSearchSwitchesRunningAutoScoutAndMobileCarAgents) {
  AgentArray agents{Auction("AutoScout24 (Moto)", 0), Auction("AutoScout24 (LKW)", 0), Auction("Mobile (PKW)", 0),
                    Auction("Mobile (Busse)", 0),     Auction("BCA", 0),               Auction("AutoScout24", 0)};
  // Apart from being hidden this is a plain AutoScout24 agent, so its 0 below can only come from
  // the visibility.
  agents[5]->visible = 0;
  AgentenManager m(agents);
  m.SetAuctionSearch(1);
  const unsigned char expected[] = {1, 1, 1, 0, 0, 0};
  for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_EQ(agents[i]->DoFilterFromAuctions, expected[i]) << i;
  m.SetAuctionSearch(0);
  for (const auto& a : agents) EXPECT_EQ(a->DoFilterFromAuctions, 0);
}

TEST(AgentenManager, FindsAgentsByExactId) {
  AgentArray agents{Agent("AAA", "AutoScout24"), Agent("BBB", "AutoScout24", 1, 0), Agent("BBB", "Mobile (PKW)")};
  AgentenManager m(agents);
  EXPECT_EQ(m.FindAgent("BBB"), agents[1].get());  // the first, hidden or not
  EXPECT_EQ(m.FindAgentIndex("BBB"), 1);
  EXPECT_EQ(m.FindAgent("bbb"), nullptr);
  // Index 0 is also the place of the first agent, so this answer alone does not tell an unknown id
  // from agents[0]. The nullptr of FindAgent does.
  EXPECT_EQ(m.FindAgentIndex("ZZZ"), 0);
  EXPECT_EQ(m.FindAgent("ZZZ"), nullptr);
}

// Each new id joins the array before the next one is drawn, so the manager has to check against a
// growing set, up to 199 agents in the last round.
TEST(AgentenManager, NewIdsAreTenCapitalsNoAgentHas) {
  AgentArray agents;
  AgentenManager m(agents);
  for (int i = 0; i < 200; ++i) {
    const std::string id = m.NewAgentId();
    ASSERT_EQ(id.size(), 10u);
    for (char c : id) EXPECT_TRUE(c >= 'A' && c <= 'Z') << id;
    // Has to be asked before the push_back below, after which the id is found.
    EXPECT_EQ(m.FindAgent(id), nullptr);
    agents.push_back(Agent(id, "AutoScout24"));
  }
}

TEST(AgentenManager, CopyAgentsAppendsWithNewIds) {
  AgentArray agents{Agent("AAAAAAAAAA", "AutoScout24")};
  AgentenManager m(agents);
  // A null array is accepted and changes nothing.
  m.CopyAgents(nullptr);
  EXPECT_EQ(agents.size(), 1u);
  auto imported = Agent("AAAAAAAAAA", "Mobile (PKW)");
  AgentArray more{imported, Agent("AAAAAAAAAA", "Mobile (LKW bis 7,5t)")};
  m.CopyAgents(&more);
  ASSERT_EQ(agents.size(), 3u);
  // The imported record itself is appended, not a clone, so its new id is also seen through the
  // caller's pointer.
  EXPECT_EQ(agents[1], imported);
  EXPECT_NE(agents[1]->ID, "AAAAAAAAAA");
  // Both imports arrived with the same id as the existing agent. They must differ from it and from
  // each other, while the agent that was there first keeps its id.
  EXPECT_NE(agents[2]->ID, agents[1]->ID);
  EXPECT_EQ(m.FindAgent("AAAAAAAAAA"), agents[0].get());
}

// Loaded agents keep their ids unless an agent of the array (hidden ones
// included) or one appended before has it, or they have none.
TEST(AgentenManager, LoadedAgentsKeepTheirIdsUnlessTakenOrEmpty) {
  AgentArray agents{Agent("AAAAAAAAAA", "AutoScout24"), Agent("HHHHHHHHHH", "AutoScout24", 1, 0)};
  AgentenManager m(agents);
  struct Case {
    const char* id;
    bool kept;
  };
  const Case cases[] = {
      {"BBBBBBBBBB", true},   // free
      {"AAAAAAAAAA", false},  // a listed agent has it
      {"HHHHHHHHHH", false},  // a hidden agent has it
      {"", false},            // none
      {"", false},            // none again: another new one
      {"BBBBBBBBBB", false},  // appended just before
      {"CCCCCCCCCC", true},
  };
  AgentArray loaded;
  for (const Case& c : cases) loaded.push_back(Agent(c.id, "Mobile (PKW)"));
  // AppendLoadedAgents empties the array it is given, so the pointers are kept here to compare the
  // records afterwards.
  const AgentArray records = loaded;
  m.AppendLoadedAgents(loaded);
  EXPECT_TRUE(loaded.empty());
  ASSERT_EQ(agents.size(), 2u + std::size(cases));
  std::set<std::string> ids;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const suchparameter& a = *agents[2 + i];
    EXPECT_EQ(agents[2 + i], records[i]) << i;  // the records themselves, in file order
    if (cases[i].kept) {
      EXPECT_EQ(a.ID, cases[i].id) << i;
    } else {
      // A replaced id has the ten characters of a newly drawn one. Its letters are random, so only
      // the length can be checked.
      EXPECT_EQ(a.ID.size(), 10u) << i;
    }
  }
  // A set drops duplicates: only if all nine ids differ does it reach the size of the array.
  for (const auto& a : agents) ids.insert(a->ID);
  EXPECT_EQ(ids.size(), agents.size());  // every id once
}

TEST(AgentenManager, SavesTheListedAgentsWithTheCustomerId) {
  FakeClock clock;
  ScopedClock scoped(&clock);
  // The second of March 2026 is a Monday, which the German date in the saved text has to show.
  clock.SetLocal(2026, 3, 2, 8, 0, 0);
  const std::string oldId = theConfig.GetText(&ApplicationConfig::ClientID);
  theConfig.SetText(&ApplicationConfig::ClientID, "K-1");
  AgentArray agents{Agent("AAA", "AutoScout24"), Agent("BBB", "AutoScout24", 1, 0)};
  const std::string text = AgentenManager(agents).SaveSearchParameterFile();
  // The configuration is global to the process, so the old customer id returns as soon as the text
  // exists and before the checks.
  theConfig.SetText(&ApplicationConfig::ClientID, oldId);
  EXPECT_NE(text.find("Erstellt=\"Montag, März 02, 2026 08:00:00\" ID=\"K-1\""), std::string::npos);
  EXPECT_NE(text.find("<ID>AAA</ID>"), std::string::npos);
  EXPECT_EQ(text.find("<ID>BBB</ID>"), std::string::npos);
}

// ---- backups -----------------------------------------------------------------------

class AgentBackups : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without the backup
    // folder.
    ASSERT_TRUE(CreateDataFolders());
    clock_.SetLocal(2026, 12, 15, 12, 0, 0);
  }
  fs::path Folder() const { return data_.path() / "Suchparameter"; }
  // A backup file whose last change lies ageDays back.
  void MakeBackup(const std::string& name, int ageDays) {
    const fs::path p = Folder() / name;
    WriteFileBytes(p, name);
    // The age counts back from the program's clock, not from the real date. The cast makes the
    // product a time_t: 100 days are 8,640,000 seconds.
    const std::time_t t = NowTime() - static_cast<std::time_t>(ageDays) * 24 * 60 * 60;
    utimbuf times{t, t};
    ASSERT_EQ(utime(p.c_str(), &times), 0);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  ScopedDataDir data_;
  FakeClock clock_;
  // Declared after clock_ because it takes its address; members are destroyed in reverse order, so
  // the scope ends while the clock still exists.
  ScopedClock scoped_{&clock_};
};

// A later start of the day may have rewritten the file: the day's backup
// keeps what the first start found.
TEST_F(AgentBackups, TwoBackupsOnOneDayKeepTheFirstContent) {
  AgentArray agents;
  AgentenManager m(agents);
  const fs::path file = data_.path() / "agenten.suchparameter";
  WriteFileBytes(file, "erste");
  EXPECT_TRUE(m.BackupSearchParameterFile(file.string()));
  // Six hours later but the same date, so the backup name is the same as before.
  clock_.SetLocal(2026, 12, 15, 18, 0, 0);
  WriteFileBytes(file, "zweite");
  EXPECT_TRUE(m.BackupSearchParameterFile(file.string()));
  // The variant that takes the bytes follows the same rule, and a backup that already exists
  // counts as success in both.
  EXPECT_TRUE(m.BackupSearchParameterBytes("dritte"));
  EXPECT_EQ(Names(), std::vector<std::string>{"Backup 2026.12.15.suchparameter"});
  EXPECT_EQ(ReadFileBytes(Folder() / "Backup 2026.12.15.suchparameter"), "erste");
  const std::string log = ReadFileBytes(data_.path() / "Logs" / TheLogger().RunLogName());
  EXPECT_NE(log.find("Suchparameter Backup 2026.12.15 gespeichert"), std::string::npos);
  EXPECT_NE(log.find("Suchparameter Backup 2026.12.15 besteht schon und bleibt erhalten"), std::string::npos);
  // The next day has its own.
  clock_.SetLocal(2026, 12, 16, 8, 0, 0);
  EXPECT_TRUE(m.BackupSearchParameterBytes("vierte"));
  EXPECT_EQ(ReadFileBytes(Folder() / "Backup 2026.12.16.suchparameter"), "vierte");
  EXPECT_EQ(ReadFileBytes(Folder() / "Backup 2026.12.15.suchparameter"), "erste");
}

// A missing source file gives false, leaves no empty backup behind and puts a line in the run log.
TEST_F(AgentBackups, AFailedBackupIsOnlyLogged) {
  AgentArray agents;
  EXPECT_FALSE(AgentenManager(agents).BackupSearchParameterFile((data_.path() / "fehlt.suchparameter").string()));
  EXPECT_TRUE(Names().empty());
  const std::string log = ReadFileBytes(data_.path() / "Logs" / TheLogger().RunLogName());
  EXPECT_NE(log.find("Suchparameter Backup konnte nicht angelegt werden"), std::string::npos);
}

struct PruneCase {
  const char* name;
  int oldFiles;    // 100 days and more
  int youngFiles;  // 89 days and less
  // Counts backups only; the agent file that the test adds comes on top.
  int expectedLeft;
};

// Adding the parameter interface to the existing fixture lets the same set-up serve both plain and
// table-driven tests.
class AgentBackupPruning : public AgentBackups, public ::testing::WithParamInterface<PruneCase> {};

TEST_P(AgentBackupPruning, KeepsWhatItMust) {
  // The index grows with the age, from 100 days upwards, so "Backup old 0" is the newest of the
  // old files.
  for (int i = 0; i < GetParam().oldFiles; ++i) MakeBackup("Backup old " + std::to_string(i) + ".suchparameter", 100 + i);
  // The ages run from 89 days down and the remainder keeps them at 10 or more. The small initial
  // letter matters: if these did not count as backups, 45 old and 6 young files would stay within
  // the limit and nothing would be removed.
  for (int i = 0; i < GetParam().youngFiles; ++i) MakeBackup("backup young " + std::to_string(i) + ".suchparameter", 89 - i % 80);
  MakeBackup("suchparameter.suchparameter", 400);  // the agent file itself is no backup
  AgentenManager::PruneBackups();
  const std::vector<std::string> left = Names();
  EXPECT_EQ(static_cast<int>(left.size()), GetParam().expectedLeft + 1);
  EXPECT_TRUE(fs::exists(Folder() / "suchparameter.suchparameter"));
  for (int i = 0; i < GetParam().youngFiles; ++i)
    EXPECT_TRUE(fs::exists(Folder() / ("backup young " + std::to_string(i) + ".suchparameter")));
  // Runs only where something was removed. With 45 old and 6 young files, 10 stay: the 6 young
  // ones and 10 - 6 = 4 old ones, numbers 0 to 3, aged 100 to 103 days.
  if (GetParam().oldFiles > 0 && GetParam().expectedLeft < GetParam().oldFiles + GetParam().youngFiles) {
    // The newest old files are the ones kept.
    for (int i = 0; i < GetParam().expectedLeft - GetParam().youngFiles; ++i)
      EXPECT_TRUE(fs::exists(Folder() / ("Backup old " + std::to_string(i) + ".suchparameter"))) << i;
  }
}

// Up to 50 backups nothing is removed; the 51st brings them down to the newest ten. Young files
// stay even beyond ten, so 5 old and 60 young leave 60.
INSTANTIATE_TEST_SUITE_P(Table, AgentBackupPruning,
                         ::testing::Values(PruneCase{"FiftyOldFilesStay", 50, 0, 50},
                                           PruneCase{"OfFiftyOneOldFilesTheNewestTenStay", 51, 0, 10},
                                           PruneCase{"YoungFilesAreNeverTouched", 5, 60, 60},
                                           PruneCase{"YoungFilesCountAmongTheNewestTen", 45, 6, 10},
                                           PruneCase{"ManyYoungFilesOnly", 0, 70, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
