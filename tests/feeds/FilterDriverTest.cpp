// The filter driver with stub filters: the walk over the agents, the known
// keys, the filter-reason file (golden bytes, concurrent writers, the size
// cap, day change, open failure) and failures inside a filter.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

#include "FeedTestSupport.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "feeds/FilterReasonLog.h"
#include "feeds/FilterRun.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Decides by agent id: a CheckAgent code, or a CheckVehicle reason; every
// other agent takes the vehicle (and writes a distance, as a criterion does).
class StubFilter : public ZRServerFilterBase {
 public:
  // An id without an entry gives 0, which lets the driver go on to CheckVehicle. Any other code
  // rejects the vehicle before its criteria are looked at, so a test picks the stage of rejection
  // by the map it fills.
  int CheckAgent(const AgentCriteria& agent) const override {
    auto it = codes.find(agent.id);
    return it == codes.end() ? 0 : it->second;
  }
  std::string CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const override {
    // Counted before the throw and before the reason lookup, so a call that fails still counts.
    // The index operator creates the entry, which is why a missing key proves that the agent was
    // never asked.
    ++vehicleChecks[agent.id];
    if (agent.id == throwingId) throw std::runtime_error("kaputt");
    auto it = reasons.find(agent.id);
    if (it != reasons.end()) return it->second;
    // Reached only when the agent takes the vehicle. The hit text must carry this distance, which
    // shows that the driver builds it from the vehicle the filter has changed, not from the
    // caller's original.
    vehicle.details.distance = "7 km";
    return {};
  }
  std::map<std::string, int> codes;
  std::map<std::string, std::string> reasons;
  std::string throwingId;
  // Mutable because both check methods are const and the count is only bookkeeping for the tests.
  mutable std::map<std::string, int> vehicleChecks;
};

class FilterDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed time decides both the day in the reason file's name, 2024-03-15, and the date text
    // inside each block, "15.03.24 - 10:20:30". Golden bytes hold only while this clock is in
    // place.
    clock_.SetLocal(2024, 3, 15, 10, 20, 30);
    // The switch belongs to the process-wide logger, so its old value is kept for TearDown. The
    // tests for exceptions and open failures read the error log and need it on.
    saved_ = TheLogger().WritesErrorLog();
    TheLogger().SetWriteErrorLog(1);
  }
  void TearDown() override {
    // The driver writes to one shared reason log that keeps its file open between calls. TearDown
    // runs before the fixture's members are destroyed, so the file is released before data_ goes.
    TheFilterReasonLog().Close();
    TheLogger().SetWriteErrorLog(saved_ ? 1 : 0);
  }

  // The agent is shared with agents_, so a test may still change the returned object until it
  // takes a snapshot. The order of the calls is the order of the driver's walk and of the lines in
  // a block.
  std::shared_ptr<suchparameter> Agent(const std::string& id) {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Agentname = "Agent " + id;
    agents_.push_back(a);
    return a;
  }
  // Builds a new snapshot on each call. Known keys still carry over from one call to the next
  // because they are kept with the agents, not with the snapshot.
  AgentSnapshot Snapshot() const { return *BuildAgentSnapshot(agents_, IgnoreNothing()); }
  // The model is left empty, which gives the two spaces between make and description in the
  // expected blocks. Listing id and date are the parameters because the known key is made of them
  // and the agent id.
  static VehicleDetails Vehicle(const std::string& adId = "4711", const std::string& date = "2024-03-15T08:00:00") {
    VehicleDetails v;
    v.adId = adId;
    v.make = "VW";
    v.modelDescription = "Golf 1.4 TSI";
    v.modificationDate = date;
    return v;
  }
  // The folder is asked for on each call, so within a nested ScopedDataDir the same call names the
  // file in the other folder. After moving the clock a test must pass the new day itself.
  fs::path ReasonFile(const std::string& day = "2024-03-15") const {
    return fs::path(GetLogsFolder()) / ("FilterReasons " + day + ".txt");
  }
  // A missing file and an empty one both give an empty string. Tests that need the file to be
  // absent ask fs::exists instead.
  std::string ReasonBytes() const { return fs::exists(ReasonFile()) ? ReadFileBytes(ReasonFile()) : std::string(); }

  ScopedDataDir data_;
  FakeClock clock_;
  // Declared after clock_ because it holds its address: members are destroyed in reverse order, so
  // the fake clock is uninstalled before it disappears.
  ScopedClock scoped_{&clock_};
  AgentArray agents_;
  StubFilter filter_;
  bool saved_ = false;
};

TEST_F(FilterDriver, EmptyArrayGivesNothingAndWritesNothing) {
  EXPECT_EQ(filter_.Filter(Vehicle(), Snapshot()), "");
  // With no agent there is no rejection to report, so not even the two heading lines are written.
  EXPECT_FALSE(fs::exists(ReasonFile()));
}

TEST_F(FilterDriver, ThreeRejectingAgentsWriteOneGoldenBlock) {
  Agent("A");
  Agent("B");
  Agent("C");
  // Two codes with a text of their own and one without. The 5 must show up in the block as the
  // bare number.
  filter_.codes = {{"A", ZRServerFilterBase::kInactive}, {"B", ZRServerFilterBase::kNotStarted}, {"C", 5}};
  VehicleDetails v = Vehicle();
  v.model = "";
  EXPECT_EQ(filter_.Filter(v, Snapshot()), "");
  // One heading for the vehicle, then one line for each rejecting agent in walk order, then an
  // empty line that closes the block. Line ends are CR LF, and the tabs and the space before the
  // first line end are part of the format.
  EXPECT_EQ(ReasonBytes(),
            "AdId: 4711\t Fahrzeug: VW  Golf 1.4 TSI\t Datum: 15.03.24 - 10:20:30 \r\n"
            "Reason\t\t\tAgentenname\r\n"
            "Inaktiv\t\t\tAgent A\r\n"
            "Bestand lesen\t\t\tAgent B\r\n"
            "5\t\t\tAgent C\r\n"
            "\r\n");
  // A nonzero agent code alone settles the matter, so CheckVehicle was not called for these three
  // agents.
  EXPECT_TRUE(filter_.vehicleChecks.empty());
}

TEST_F(FilterDriver, AgentCodesGiveTheirReasons) {
  EXPECT_EQ(ZRServerFilterBase::AgentCodeReason(-4), "Inaktiv");
  EXPECT_EQ(ZRServerFilterBase::AgentCodeReason(-3), "Bestand lesen");
  EXPECT_EQ(ZRServerFilterBase::AgentCodeReason(-2), "Falsche Börse oder Klasse");
  EXPECT_EQ(ZRServerFilterBase::AgentCodeReason(-1), "Unsichtbar");
  EXPECT_EQ(ZRServerFilterBase::AgentCodeReason(7), "7");
}

TEST_F(FilterDriver, HitCarriesTheCriteriaWritesAndWritesNoBlock) {
  Agent("R");
  // The flag makes this agent see the net price, so the hit must show 7563 and not 9000.
  Agent("T")->Nettpreis = 1;
  filter_.reasons = {{"R", "Marke"}};
  VehicleDetails v = Vehicle();
  v.price = "9000";
  v.netPrice = "7563";
  const std::string hit = filter_.Filter(v, Snapshot());
  EXPECT_NE(hit.find("<agentid>T</agentid>"), std::string::npos);
  EXPECT_NE(hit.find("<entfernung>7 km</entfernung>"), std::string::npos);
  EXPECT_NE(hit.find("<autopreis>7563</autopreis>"), std::string::npos);
  // R's rejection was noted before T took the vehicle. A hit discards such notes: a block is
  // written only when the walk ends without one.
  EXPECT_FALSE(fs::exists(ReasonFile()));
}

TEST_F(FilterDriver, FirstTakerThatKnowsTheVehicleEndsTheWalk) {
  Agent("R");
  auto first = Agent("K");
  Agent("L");
  filter_.reasons = {{"R", "Marke"}};
  // The key goes in before the snapshot is taken and is built by the driver's own KnownKey, so
  // that the two match. The result is false because the agent did not have it yet.
  EXPECT_FALSE(first->AddKnownId(ZRServerFilterBase::KnownKey("K", Vehicle()), false));
  EXPECT_EQ(filter_.Filter(Vehicle(), Snapshot()), "");
  // K's criteria accept the vehicle, but K knows it already. That ends the walk with no hit, and
  // L, standing behind K, gets no chance at it.
  EXPECT_EQ(filter_.vehicleChecks.count("L"), 0u);
  const std::string bytes = ReasonBytes();
  // The search text runs up to the empty line that closes the block, so it also proves that no
  // line for L follows.
  EXPECT_NE(bytes.find("Marke\t\t\tAgent R\r\nSuchparameter kennt das Fahrzeug schon\t\t\tAgent K\r\n\r\n"),
            std::string::npos)
      << bytes;
}

TEST_F(FilterDriver, KnownKeyByModificationDate) {
  struct Case {
    const char* first;
    const char* second;
    bool secondIsHit;
  } cases[] = {
      {"2024-03-15T08:00:00+01:00", "2024-03-15T08:00:00+01:00", false},
      {"2024-03-15T08:00:00+01:00", "2024-03-15T08:45:10+02:00", false},  // 25 characters: first 14 count
      {"2024-03-15T08:00:00+01:00", "2024-03-15T18:00:00+01:00", true},   // differs within 14
      {"2024-03-15T08:00:00+0100", "2024-03-15T08:00:00+0200", true},     // 24 counts whole
      {"2024-03-15T08:00:00+01:000", "2024-03-15T08:00:00+01:001", true}, // 26 counts whole
  };
  int n = 0;
  for (const Case& c : cases) {
    agents_.clear();
    // A fresh agent with a new id for each case, so a key remembered in an earlier case cannot
    // decide this one.
    Agent("A" + std::to_string(++n));
    // Both calls use the same snapshot. The key stored by the first hit must be visible to the
    // second call without a rebuild.
    const AgentSnapshot snapshot = Snapshot();
    // This call has to be a hit, since taking the vehicle is what stores the key. In the second
    // case both dates shorten to "2024-03-15T08:", so the later vehicle counts as known; in the
    // third, "T18:" against "T08:" makes it a new one.
    EXPECT_NE(filter_.Filter(Vehicle("9", c.first), snapshot), "") << c.first;
    EXPECT_EQ(filter_.Filter(Vehicle("9", c.second), snapshot) != "", c.secondIsHit) << c.second;
  }
}

// The known key's text: agent id, listing id, and the modification date (of
// a 25-character date its first 14 characters).
TEST_F(FilterDriver, KnownKeyText) {
  const struct {
    const char* date;
    const char* key;
  } cases[] = {
      {"2024-03-15T08:00:00+01:00", "A177" "2024-03-15T08:"},
      {"2024-03-15T08:00:00+0100", "A177" "2024-03-15T08:00:00+0100"},
      {"2024-03-15T08:00:00+01:000", "A177" "2024-03-15T08:00:00+01:000"},
      {"", "A177"},
  };
  for (const auto& c : cases) {
    VehicleDetails v;
    v.adId = "77";
    v.modificationDate = c.date;
    // The parts are joined without separators: "A1" and "77" give "A177", and the date follows. An
    // empty date adds nothing.
    EXPECT_EQ(ZRServerFilterBase::KnownKey("A1", v), c.key) << c.date;
  }
}

TEST_F(FilterDriver, ExceptionInAFilterEndsTheCallWithAnErrorEntry) {
  Agent("X");
  filter_.throwingId = "X";
  // The exception stays inside Filter. The caller gets the same empty text as for a rejected
  // vehicle, and only the error log tells the two apart.
  EXPECT_EQ(filter_.Filter(Vehicle(), Snapshot()), "");
  const std::string log = ReadFileBytes(fs::path(GetLogsFolder()) / kErrorLogFile);
  EXPECT_NE(log.find("ZRServerFilterBase::Filter"), std::string::npos);
  // The entry names the kind of error as CException although a std::runtime_error was thrown; the
  // original text follows in it.
  EXPECT_NE(log.find("CException"), std::string::npos);
  EXPECT_NE(log.find("kaputt"), std::string::npos);
}

TEST_F(FilterDriver, CurrentSnapshotIsUsedWithoutOne) {
  Agent("P");
  PublishAgentSnapshot(agents_, IgnoreNothing());
  EXPECT_NE(filter_.Filter(Vehicle("p1")).find("<agentid>P</agentid>"), std::string::npos);
  // The published snapshot outlives the fixture, so an empty one replaces it and later tests do
  // not meet agent P.
  PublishAgentSnapshot({}, IgnoreNothing());
}

// ---- the filter-reason file ------------------------------------------------------------------

FilteredOutContainer Record(const std::string& adId, const std::string& reason, const std::string& agent) {
  FilteredOutContainer r;
  r.adId = adId;
  r.vehicleText = " Audi A4 ";
  // The space at the end belongs to the text; the golden blocks show it before the line end.
  r.timeStamp = "15.03.24 - 10:20:30 ";
  r.reason = reason;
  r.agentName = agent;
  return r;
}

TEST_F(FilterDriver, TwoWritersLeaveWholeBlocks) {
  // The blocks differ in length and already in their listing id, so neither is the start of the
  // other and the loop below can tell them apart at any position.
  const std::string blockA = FilterReasonLog::FormatBlock({Record("A", "Marke", "eins"), Record("A", "Farbe", "zwei")});
  const std::string blockB = FilterReasonLog::FormatBlock({Record("B", "zu teuer 1", "drei")});
  FilterReasonLog log;
  auto writer = [&log](const std::string& block) {
    for (int i = 0; i < 300; ++i) log.WriteBlock(block);
  };
  std::thread a(writer, blockA), b(writer, blockB);
  a.join();
  b.join();
  log.Close();
  std::string bytes = ReasonBytes();
  int countA = 0, countB = 0;
  // Takes one whole block off the front each time. Bytes that start neither block end the test
  // through FAIL, so the loop cannot spin on a torn file.
  while (!bytes.empty()) {
    if (bytes.rfind(blockA, 0) == 0) {
      ++countA;
      bytes.erase(0, blockA.size());
    } else if (bytes.rfind(blockB, 0) == 0) {
      ++countB;
      bytes.erase(0, blockB.size());
    } else {
      FAIL() << "torn block at: " << bytes.substr(0, 80);
    }
  }
  EXPECT_EQ(countA, 300);
  EXPECT_EQ(countB, 300);
}

TEST_F(FilterDriver, CapStopsTheDayWithOneRunLogLine) {
  const std::string block = FilterReasonLog::FormatBlock({Record("C", "Marke", "eins")});
  // Room for three blocks and ten bytes. The fourth would pass the cap and is dropped whole, so
  // the file ends at exactly three blocks and the other seven writes leave nothing but the one run
  // log line.
  FilterReasonLog log(block.size() * 3 + 10);
  for (int i = 0; i < 10; ++i) log.WriteBlock(block);
  log.Close();
  EXPECT_EQ(ReasonBytes().size(), block.size() * 3);
  const std::string runLog = ReadFileBytes(fs::path(GetLogsFolder()) / TheLogger().RunLogName());
  const auto first = runLog.find("Größengrenze");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(runLog.find("Größengrenze", first + 1), std::string::npos);
  // The next day starts a new file.
  clock_.SetLocal(2024, 3, 16, 0, 0, 1);
  // The same object goes on after Close. The full state belonged to the old day, so this block
  // lands in a new file.
  log.WriteBlock(block);
  log.Close();
  EXPECT_EQ(ReadFileBytes(ReasonFile("2024-03-16")), block);
}

// TodayFull says whether a block written now would be dropped by the cap.
TEST_F(FilterDriver, TodayFullOnlyWhileTodaysFileInThisFolderIsAtTheCap) {
  const std::string block = FilterReasonLog::FormatBlock({Record("C", "Marke", "eins")});
  FilterReasonLog log(block.size() * 2 + 10);
  EXPECT_FALSE(log.TodayFull(GetLogsFolder()));  // not opened yet
  log.WriteBlock(block);
  log.WriteBlock(block);
  EXPECT_FALSE(log.TodayFull(GetLogsFolder()));  // at two blocks, below the cap
  log.WriteBlock(block);          // would pass the cap: dropped
  EXPECT_TRUE(log.TodayFull(GetLogsFolder()));
  // The dropped block left no partial bytes. The log is still open here, so written blocks can be
  // read without closing it.
  EXPECT_EQ(ReasonBytes(), block + block);
  // Another logs folder has a file of its own.
  {
    // Moves the logs folder for the length of this scope. The log notices the change at the next
    // write and opens the file there; afterwards the first folder is in force again.
    ScopedDataDir other;
    EXPECT_FALSE(log.TodayFull(GetLogsFolder()));
    log.WriteBlock(block);
    EXPECT_EQ(ReadFileBytes(ReasonFile()), block);
  }
  log.Close();
  EXPECT_FALSE(log.TodayFull(GetLogsFolder()));  // closed: the next block finds out again
  log.WriteBlock(block);
  // The write opened the file again, found two blocks in it and dropped the third. The cap counts
  // what is on disk, not what this object has written.
  EXPECT_TRUE(log.TodayFull(GetLogsFolder()));
  // The next day starts a new file.
  clock_.SetLocal(2024, 3, 16, 0, 0, 1);
  // The new date alone changes the answer, before anything is written for that day.
  EXPECT_FALSE(log.TodayFull(GetLogsFolder()));
  log.WriteBlock(block);
  EXPECT_EQ(ReadFileBytes(ReasonFile("2024-03-16")), block);
}

// Past the cap the driver formats nothing, and its decisions stay the same;
// up to the cap the file holds exactly the blocks of the rejected vehicles.
TEST_F(FilterDriver, PastTheCapTheDriverDecidesAsBeforeAndTheFileStays) {
  Agent("A");
  Agent("B");
  filter_.reasons = {{"A", "Marke 1"}};
  filter_.codes = {{"B", ZRServerFilterBase::kWrongMarket}};
  // The listing ids used here have one digit each, so the block of each rejected vehicle has this
  // length.
  const std::string oneBlock =
      "AdId: 1\t Fahrzeug: VW  Golf 1.4 TSI\t Datum: 15.03.24 - 10:20:30 \r\n"
      "Reason\t\t\tAgentenname\r\n"
      "Marke 1\t\t\tAgent A\r\n"
      "Falsche Börse oder Klasse\t\t\tAgent B\r\n"
      "\r\n";
  // Fill today's file up to just below the cap, then reject vehicles.
  fs::create_directories(GetLogsFolder());
  WriteFileBytes(ReasonFile(), "");
  // Growing the file by its size leaves room for exactly one more block without producing the
  // filling by hand.
  fs::resize_file(ReasonFile(), FilterReasonLog::kDefaultCapBytes - oneBlock.size());
  EXPECT_EQ(filter_.Filter(Vehicle("1"), Snapshot()), "");
  // The file is now exactly as large as the cap, which is still allowed. The day counts as full
  // only once a block has been dropped.
  EXPECT_FALSE(TheFilterReasonLog().TodayFull(GetLogsFolder()));
  EXPECT_EQ(filter_.Filter(Vehicle("2"), Snapshot()), "");  // reaches the cap: dropped
  EXPECT_TRUE(TheFilterReasonLog().TodayFull(GetLogsFolder()));
  EXPECT_EQ(filter_.Filter(Vehicle("3"), Snapshot()), "");
  filter_.reasons.clear();  // A takes the next one
  EXPECT_NE(filter_.Filter(Vehicle("4"), Snapshot()), "");
  // A accepted vehicle 4 one call earlier and remembered it, even though the reason file takes no
  // more blocks.
  EXPECT_EQ(filter_.Filter(Vehicle("4"), Snapshot()), "");  // known now
  TheFilterReasonLog().Close();
  ASSERT_EQ(fs::file_size(ReasonFile()), FilterReasonLog::kDefaultCapBytes);
  std::ifstream in(ReasonFile(), std::ios::binary);
  // Reads only the last block. The size check before it is an ASSERT because this offset is
  // meaningless for a file of another length.
  in.seekg(static_cast<std::streamoff>(FilterReasonLog::kDefaultCapBytes - oneBlock.size()));
  std::string tail(oneBlock.size(), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  EXPECT_EQ(tail, oneBlock);
}

TEST_F(FilterDriver, DayChangeRemovesFilesOlderThanThreeDays) {
  fs::create_directories(GetLogsFolder());
  const fs::path old = fs::path(GetLogsFolder()) / "FilterReasons 2024-03-01.txt";
  const fs::path young = fs::path(GetLogsFolder()) / "FilterReasons 2024-03-14.txt";
  WriteFileBytes(old, "alt");
  WriteFileBytes(young, "jung");
  // By name the files are 14 days and one day older than the faked date, by write time four days
  // and two days older than the real one. Either way the first is past the limit of three days and
  // the second is not.
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 4));
  fs::last_write_time(young, fs::file_time_type::clock::now() - std::chrono::hours(24 * 2));
  FilterReasonLog log;
  // The first write of a new log object counts as a change of day, so a single block is enough to
  // start the clearing.
  log.WriteBlock("x\r\n");
  log.Close();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(young));
}

// The check against the logs folder a walk resolved: true only for the very
// folder of the open, capped file, on the file's day.
TEST_F(FilterDriver, TodayFullForAFolderOnlyForTheFolderOfTheCappedFile) {
  const std::string block = FilterReasonLog::FormatBlock({Record("C", "Marke", "eins")});
  FilterReasonLog log(block.size() + 10);
  const std::string folder = GetLogsFolder();
  EXPECT_FALSE(log.TodayFull(folder));  // not opened yet
  log.WriteBlock(block);
  EXPECT_FALSE(log.TodayFull(folder));  // below the cap
  log.WriteBlock(block);                // would pass the cap: dropped
  struct Case {
    std::string folder;
    bool full;
  };
  // The folder is compared as text. A trailing slash names the same directory and still gives
  // false, as do the parent, a shortened or lengthened name and the path of the file itself.
  const Case cases[] = {
      {folder, true},
      {folder + "/", false},
      {folder.substr(0, folder.size() - 1), false},
      {folder + "s", false},
      {folder.substr(0, folder.rfind('/')), false},
      {"", false},
      {folder + "/FilterReasons 2024-03-15.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(log.TodayFull(c.folder), c.full) << c.folder;
  EXPECT_EQ(log.TodayFull(GetLogsFolder()), log.TodayFull(folder));
  clock_.SetLocal(2024, 3, 16, 0, 0, 1);  // the next day's file is another one
  EXPECT_FALSE(log.TodayFull(folder));
}

// A run reads the logs folder when it is made and keeps it; the next run
// reads the folder set meanwhile.
TEST_F(FilterDriver, ARunKeepsTheLogsFolderItWasMadeWith) {
  const FilterRun first;
  EXPECT_EQ(first.logsFolder, GetLogsFolder());
  ScopedDataDir other;
  const FilterRun second;
  EXPECT_EQ(second.logsFolder, GetLogsFolder());
  // The first run still holds the old folder although the setting changed after it was made.
  EXPECT_NE(first.logsFolder, second.logsFolder);
}

// Vehicles judged within one run write the same blocks as vehicles judged
// one by one.
TEST_F(FilterDriver, ARunWritesTheSameBlocksAsSingleCalls) {
  Agent("A");
  Agent("B");
  filter_.reasons = {{"A", "Marke 1"}};
  filter_.codes = {{"B", ZRServerFilterBase::kWrongMarket}};
  // Judges three vehicles and hands back the bytes they left. The run is passed on only when asked
  // for; otherwise the driver gets none from the caller.
  const auto judgeAll = [&](bool inOneRun) {
    const FilterRun run;
    const AgentSnapshot snapshot = Snapshot();
    for (const char* id : {"1", "2", "3"}) {
      FilterVehicle vehicle(Vehicle(id));
      EXPECT_EQ(inOneRun ? filter_.FilterPrepared(vehicle, snapshot, run) : filter_.FilterPrepared(vehicle, snapshot),
                "");
    }
    const std::string bytes = ReasonBytes();
    // Closed before the file is removed, so that the second pass opens a new file and its bytes
    // can be compared from the start.
    TheFilterReasonLog().Close();
    fs::remove(ReasonFile());
    return bytes;
  };
  const std::string single = judgeAll(false);
  // Makes sure that the third vehicle's block is there, since two empty results would be equal as
  // well.
  EXPECT_NE(single.find("AdId: 3\t"), std::string::npos);
  EXPECT_EQ(judgeAll(true), single);
}

TEST_F(FilterDriver, OpenFailureGivesOneErrorLineADay) {
  // This also creates the logs folder itself. A directory at that path cannot be opened for
  // writing, so both writes below fail, and only the first may log an error.
  fs::create_directories(ReasonFile());  // a folder where the file should be
  FilterReasonLog log;
  log.WriteBlock("x\r\n");
  log.WriteBlock("y\r\n");
  const std::string errors = ReadFileBytes(fs::path(GetLogsFolder()) / kErrorLogFile);
  const auto first = errors.find("ZRServerFilterBase::WriteFilterReasons");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(errors.find("ZRServerFilterBase::WriteFilterReasons", first + 1), std::string::npos);
}

}  // namespace
