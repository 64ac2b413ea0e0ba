// The agent-file commands in a data folder of their own: load, add, save
// with its dialog and question, the backup question, the background save and
// its failures.
#include "agents/AgentFileCommands.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "agents/AgentFileFixture.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/UserMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Plays the window for the commands: answers come from queues that a test fills beforehand, and
// the calls are recorded for comparison. An empty queue acts like a cancelled dialog or a Nein, so
// a test has to queue one answer for each dialog it wants to get through.
class FakeFileHost : public AgentFileHost {
 public:
  std::string ChooseAgentFileToOpen(const std::string& initial) override {
    openInitials.push_back(initial);
    return Next(openAnswers);
  }
  std::string ChooseAgentFileToSave(const std::string& initial) override {
    saveInitials.push_back(initial);
    return Next(saveAnswers);
  }
  bool AskYesNo(const std::string& caption, const std::string& text, int) override {
    questions.push_back(caption + "|" + text);
    // A question without a queued answer counts as Nein, but it is already in the list, so a test
    // can still see that it was asked.
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void UpdateTitle(const std::string& title) override { titles.push_back(title); }
  void RefreshAgentList() override { ++refreshes; }
  bool SaveStoredVehicles(const std::string& agentFile) override {
    // Recorded before the answer is given, so a save that fails appears in events as well.
    events.push_back("save " + Name(agentFile));
    return vehiclesWritten;
  }
  void LeaveAgentFile() override { events.push_back("leave"); }
  void EnterAgentFile(const std::string& agentFile) override { events.push_back("enter " + Name(agentFile)); }
  void StoredVehiclesMoveTo(const std::string& agentFile) override { events.push_back("move " + Name(agentFile)); }

  std::vector<std::string> events;  // the stored-vehicle steps, by file name
  bool vehiclesWritten = true;      // what SaveStoredVehicles answers
  std::deque<std::string> openAnswers, saveAnswers;
  std::deque<bool> answers;
  std::vector<std::string> openInitials, saveInitials, questions, titles;
  int refreshes = 0;

 private:
  // Events keep the bare file name, so that expectations don't depend on the temporary folder.
  static std::string Name(const std::string& path) { return fs::path(path).filename().string(); }
  static std::string Next(std::deque<std::string>& q) {
    if (q.empty()) return {};
    std::string s = q.front();
    q.pop_front();
    return s;
  }
};

// Gives each test its own data folder, fixed clock and empty agent list. The order of the members
// matters: scopedClock_ takes the address of clock_, and files_ is built from agents_, manager_
// and host_, so these have to be declared first.
class AgentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    // The fixed time makes two results predictable: the day in the backup's file name and the
    // "lasttime" entry in the registry.
    clock_.SetLocal(2026, 12, 15, 10, 0, 0);
    // theConfig outlives a single test and some tests switch the warnings off, so each one starts
    // with them on again.
    theConfig.warnings = true;
    SetUserMessageHandler([this](const std::string& text, const std::string&, int) {
      // The lock covers a message that a background save raises while the test reads the list.
      std::lock_guard<std::mutex> guard(messagesLock_);
      messages_.push_back(text);
    });
  }
  // The handler captures this fixture, and messages_ is destroyed before files_, so the handler
  // goes while all members still exist.
  void TearDown() override { SetUserMessageHandler({}); }

  std::string Path(const std::string& name) const { return (data_.path() / name).string(); }
  // A file holding agents with these ids (market key "AutoScout24").
  std::string WriteAgents(const std::string& name, const std::vector<std::string>& ids) {
    // The name repeats the id, so an agent can still be recognised after loading has given it
    // another id.
    std::vector<std::vector<std::string>> agents;
    for (const std::string& id : ids)
      agents.push_back({"<ID>" + id + "</ID>", "<Agentname>" + id + "</Agentname>", "<Boerse>AutoScout24</Boerse>"});
    const std::string path = Path(name);
    WriteFileBytes(path, AgentFile(agents));
    return path;
  }
  // Ids of the visible agents in array order. Retired records are left out although they still
  // stand in agents_, so this list can be shorter than the array.
  std::vector<std::string> ListedIds() const {
    std::vector<std::string> ids;
    for (const auto& a : agents_)
      if (a->visible == 1) ids.push_back(a->ID);
    return ids;
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> guard(messagesLock_);
    return messages_;
  }

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock scopedClock_{&clock_};
  AgentArray agents_;
  AgentenManager manager_{agents_};
  FakeFileHost host_;
  AgentFileCommands files_{agents_, manager_, host_};
  std::mutex messagesLock_;
  std::vector<std::string> messages_;
};

TEST_F(AgentFiles, LoadMakesTheFileCurrentWithTitleRegistryAndBackup) {
  const std::string a = WriteAgents("meine.suchparameter", {"AAAAAAAAAA", "BBBBBBBBBB"});
  // The second argument chooses between replacing (false) and adding (true). Replacing is what
  // moves the current file, title and registry entry.
  ASSERT_TRUE(files_.LoadSearchParameters(a, false));
  EXPECT_EQ(ListedIds(), (std::vector<std::string>{"AAAAAAAAAA", "BBBBBBBBBB"}));
  EXPECT_EQ(files_.CurrentFile(), a);
  EXPECT_EQ(host_.titles, std::vector<std::string>{"meine"});
  EXPECT_EQ(host_.refreshes, 1);
  std::string last, lastTime;
  ASSERT_TRUE(RegistryStore::Default().ReadString(ProgramRegistryKey("RecentFiles"), "last", &last));
  ASSERT_TRUE(RegistryStore::Default().ReadString(ProgramRegistryKey("RecentFiles"), "lasttime", &lastTime));
  EXPECT_EQ(last, a);
  EXPECT_EQ(lastTime, "Dienstag, Dezember 15, 2026 10:00:00");
  // The backup carries the day of the fake clock and must equal the loaded file byte for byte.
  EXPECT_EQ(ReadFileBytes(fs::path(GetSuchparameterFolder()) / "Backup 2026.12.15.suchparameter"), ReadFileBytes(a));
}

TEST_F(AgentFiles, LoadingAnotherFileRetiresTheOldAgents) {
  ASSERT_TRUE(files_.LoadSearchParameters(WriteAgents("a.suchparameter", {"AAAAAAAAAA"}), false));
  // Taken before the second load, to look at the same record after it has been retired.
  const auto old = agents_[0];
  ASSERT_TRUE(files_.LoadSearchParameters(WriteAgents("b.suchparameter", {"BBBBBBBBBB"}), false));
  EXPECT_EQ(ListedIds(), std::vector<std::string>{"BBBBBBBBBB"});
  EXPECT_EQ(old->ID, "000");
  EXPECT_EQ(old->command.load(), AgentCommand::Break);
  EXPECT_EQ(agents_.size(), 2u);  // the old record stays for its thread
  EXPECT_EQ(host_.titles.back(), "b");
}

// The current pair is written before another file's agents come in: the
// agents (also a change not saved yet) and then their vehicles; the agents
// leave the window only once the new file was read, and its vehicles follow.
TEST_F(AgentFiles, LoadingAnotherFileSavesTheCurrentPairFirst) {
  const std::string a = WriteAgents("a.suchparameter", {"AAAAAAAAAA"});
  ASSERT_TRUE(files_.LoadSearchParameters(a, false));
  EXPECT_EQ(host_.events, (std::vector<std::string>{"leave", "enter a.suchparameter"}));  // no current pair yet
  // Changed in memory only. Finding the new name in the first file afterwards shows that loading
  // the second one wrote the first without a save command.
  agents_[0]->Agentname = "geändert";
  host_.events.clear();
  const std::string b = WriteAgents("b.suchparameter", {"BBBBBBBBBB"});
  ASSERT_TRUE(files_.LoadSearchParameters(b, false));
  EXPECT_NE(ReadFileBytes(a).find("<Agentname>geändert</Agentname>"), std::string::npos);
  EXPECT_EQ(host_.events,
            (std::vector<std::string>{"save a.suchparameter", "leave", "enter b.suchparameter"}));

  // A file that cannot be read: the pair is saved, nothing leaves.
  host_.events.clear();
  // The second file is current by now, so its pair is the one saved. The save comes before the
  // read, which is why it happens even though the read then fails.
  EXPECT_FALSE(files_.LoadSearchParameters(Path("fehlt.suchparameter"), false));
  EXPECT_EQ(host_.events, std::vector<std::string>{"save b.suchparameter"});
  EXPECT_EQ(ListedIds(), std::vector<std::string>{"BBBBBBBBBB"});

  // Adding keeps the pair as it is.
  host_.events.clear();
  ASSERT_TRUE(files_.LoadSearchParameters(WriteAgents("c.suchparameter", {"CCCCCCCCCC"}), true));
  EXPECT_TRUE(host_.events.empty());
}

// "speichern unter": the vehicles of the current file are saved beside it,
// then go with the agents to the new file; a save into the current file
// moves nothing.
TEST_F(AgentFiles, SaveAsSavesTheOldVehiclesAndMovesThemToTheNewFile) {
  // The last "speichern unter" below picks a file that exists by then. With warnings on it would
  // ask, get the fake's Nein and never reach the write.
  theConfig.warnings = false;
  const std::string a = WriteAgents("a.suchparameter", {"AAAAAAAAAA"});
  ASSERT_TRUE(files_.LoadSearchParameters(a, false));
  host_.events.clear();
  host_.saveAnswers = {Path("neu.suchparameter")};
  files_.OnFileSaveSearchParametersAs();
  EXPECT_EQ(host_.events, (std::vector<std::string>{"save a.suchparameter", "move neu.suchparameter"}));
  EXPECT_EQ(files_.CurrentFile(), Path("neu.suchparameter"));
  host_.events.clear();
  // The new file is current here, so a plain save and a "speichern unter" to the same path are
  // both expected to leave the vehicles alone.
  files_.OnFileSaveSearchParameters();
  host_.saveAnswers = {Path("neu.suchparameter")};
  files_.OnFileSaveSearchParametersAs();
  EXPECT_TRUE(host_.events.empty());
}

// Every command that would move the dealer to another file stays on the
// current one when a write fails: current file, title, registry entry and
// the vehicles' steps are those before the command.
TEST_F(AgentFiles, AWriteThatFailsMovesTheDealerNowhere) {
  // One row of the failure table: which of the two writes fails, the command to run and the
  // vehicle steps expected. The command gets the host too, so that each row can queue its own
  // dialog answer.
  struct Case {
    const char* name;
    bool agentWriteFails;    // every AtomicWriteFile fails at the rename
    bool vehicleWriteFails;  // the host cannot write the stored vehicles
    std::function<void(AgentFileCommands&, FakeFileHost&, const std::string& other)> command;
    std::vector<std::string> events;  // the vehicles' steps the command takes
  };
  // The expected events show the order inside the commands. "speichern unter" writes the agents
  // first, so a failure there leaves the vehicles untouched. Loading still saves the vehicles when
  // the agents' write has failed, and either failure stops it before "leave".
  const std::vector<Case> cases = {
      {"speichern unter", true, false,
       [](AgentFileCommands& f, FakeFileHost& h, const std::string& other) {
         h.saveAnswers = {other};
         f.OnFileSaveSearchParametersAs();
       },
       {}},
      {"Sicherheitskopie als Standarddatei", true, false,
       [](AgentFileCommands& f, FakeFileHost&, const std::string&) {
         f.SaveSearchParameters(GetDefaultSuchparameterFile(), false);
       },
       {}},
      {"laden, Agenten nicht gespeichert", true, false,
       [](AgentFileCommands& f, FakeFileHost& h, const std::string& other) {
         h.openAnswers = {other};
         f.OnFileLoadSearchParameters();
       },
       {"save a.suchparameter"}},
      {"laden, Fahrzeuge nicht gespeichert", false, true,
       [](AgentFileCommands& f, FakeFileHost& h, const std::string& other) {
         h.openAnswers = {other};
         f.OnFileLoadSearchParameters();
       },
       {"save a.suchparameter"}},
  };
  theConfig.warnings = false;
  // With the folder in place, the row that writes the default file can fail at the injected rename
  // and not for want of a folder.
  std::filesystem::create_directories(GetSuchparameterFolder());
  const std::string a = WriteAgents("a.suchparameter", {"AAAAAAAAAA"});
  const std::string other = WriteAgents("b.suchparameter", {"BBBBBBBBBB"});
  ASSERT_TRUE(files_.LoadSearchParameters(a, false));
  // Kept for comparison, because the first row tries to write over this file and must leave its
  // bytes as they were.
  const std::string otherBytes = ReadFileBytes(other);
  const std::string key = ProgramRegistryKey("RecentFiles");
  for (const Case& c : cases) {
    host_.events.clear();
    host_.titles.clear();
    host_.vehiclesWritten = !c.vehicleWriteFails;
    {
      // The optional sets the failure up just for the rows that want it, and the block lifts it
      // again before the checks and the next row.
      std::optional<ScopedAtomicFileFault> fault;
      if (c.agentWriteFails) fault.emplace(AtomicFileFault{AtomicFileFault::Step::Rename, 0});
      c.command(files_, host_, other);
    }
    host_.vehiclesWritten = true;
    EXPECT_EQ(files_.CurrentFile(), a) << c.name;
    EXPECT_EQ(files_.FileTitle(), "a") << c.name;
    EXPECT_TRUE(host_.titles.empty()) << c.name;
    EXPECT_EQ(host_.events, c.events) << c.name;
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"AAAAAAAAAA"}) << c.name;
    std::string last;
    ASSERT_TRUE(RegistryStore::Default().ReadString(key, "last", &last));
    EXPECT_EQ(last, a) << c.name;
    EXPECT_EQ(ReadFileBytes(other), otherBytes) << c.name;
    // Checked after each row, but aimed at the second: its failed write must not leave a default
    // file behind.
    EXPECT_FALSE(fs::exists(GetDefaultSuchparameterFile())) << c.name;
  }
}

TEST_F(AgentFiles, AddingKeepsAgentsTitleAndCurrentFileAndRenamesUsedIds) {
  const std::string a = WriteAgents("a.suchparameter", {"AAAAAAAAAA", "BBBBBBBBBB"});
  ASSERT_TRUE(files_.LoadSearchParameters(a, false));
  const std::string b = WriteAgents("b.suchparameter", {"BBBBBBBBBB", "CCCCCCCCCC"});
  ASSERT_TRUE(files_.LoadSearchParameters(b, true));
  // The first file gives A and B, the second brings another B and C, so four agents are listed.
  // The third one is the second file's B: it gets a fresh id of ten characters, while its name
  // still shows where it came from.
  const auto ids = ListedIds();
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[0], "AAAAAAAAAA");
  EXPECT_EQ(ids[1], "BBBBBBBBBB");
  EXPECT_NE(ids[2], "BBBBBBBBBB");  // in use: a new id
  EXPECT_EQ(ids[2].size(), 10u);
  EXPECT_EQ(ids[3], "CCCCCCCCCC");
  EXPECT_EQ(agents_[2]->Agentname, "BBBBBBBBBB");
  EXPECT_EQ(files_.CurrentFile(), a);
  EXPECT_EQ(host_.titles, std::vector<std::string>{"a"});
  std::string last;
  RegistryStore::Default().ReadString(ProgramRegistryKey("RecentFiles"), "last", &last);
  EXPECT_EQ(last, a);
  // Both loads refresh the list, whereas the title was set by the first alone.
  EXPECT_EQ(host_.refreshes, 2);
}

TEST_F(AgentFiles, AFailedLoadChangesNothing) {
  const std::string a = WriteAgents("a.suchparameter", {"AAAAAAAAAA"});
  ASSERT_TRUE(files_.LoadSearchParameters(a, false));
  // Marked as started, so that a failed load which retired the agent would show in the box and in
  // the command.
  agents_[0]->state = 1;
  EXPECT_FALSE(files_.LoadSearchParameters(Path("fehlt.suchparameter"), false));
  EXPECT_EQ(ListedIds(), std::vector<std::string>{"AAAAAAAAAA"});
  EXPECT_EQ(agents_[0]->Agentaktiv.load(), 1);
  EXPECT_EQ(agents_[0]->command.load(), AgentCommand::None);
  EXPECT_EQ(files_.CurrentFile(), a);
  EXPECT_EQ(host_.titles.size(), 1u);
  EXPECT_EQ(Messages().size(), 1u);  // "nicht gefunden"
}

// The program ends while a file loads: the stop is asked every few agents,
// and a stopped load changes nothing and tells the dealer nothing.
TEST_F(AgentFiles, AStoppedLoadChangesNothingAndWritesNoBackup) {
  const std::string a = WriteAgents("a.suchparameter", {"AAAAAAAAAA"});
  ASSERT_TRUE(files_.LoadSearchParameters(a, false));
  std::vector<std::string> many;
  // Builds distinct ids of ten characters: 1000000007 loses its first digit and gets an "M" in
  // front, giving "M000000007".
  for (int i = 0; i < 200; ++i) many.push_back("M" + std::to_string(1000000000 + i).substr(1));
  const std::string b = WriteAgents("b.suchparameter", many);
  const fs::path backup = fs::path(GetSuchparameterFolder()) / "Backup 2026.12.15.suchparameter";
  // The first load has already written today's backup. Unless it is removed, the check further
  // down could not tell whether the stopped load wrote one.
  fs::remove(backup);
  int asked = 0;
  // Answers yes at the second question, so the load is already under way when it is stopped. With
  // 200 agents it could ask again later; a count of exactly 2 shows that it ends at the first yes.
  files_.SetLoadStop([&] { return ++asked == 2; });
  EXPECT_FALSE(files_.LoadSearchParameters(b, false));
  EXPECT_EQ(asked, 2);  // once at the first agent, once 64 agents later
  EXPECT_EQ(ListedIds(), std::vector<std::string>{"AAAAAAAAAA"});
  EXPECT_EQ(agents_[0]->command.load(), AgentCommand::None);
  EXPECT_EQ(files_.CurrentFile(), a);
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_TRUE(Messages().empty());
  // Without a stop the same file loads whole.
  files_.SetLoadStop([] { return false; });
  ASSERT_TRUE(files_.LoadSearchParameters(b, false));
  EXPECT_EQ(ListedIds().size(), 200u);
}

TEST_F(AgentFiles, CancellingTheOpenDialogChangesNothing) {
  // An empty path opens the dialog, and the fake has no answer queued, which acts as a cancel. The
  // result is true all the same: cancelling does not count as a failed load.
  EXPECT_TRUE(files_.LoadSearchParameters("", false));
  EXPECT_EQ(host_.openInitials, std::vector<std::string>{GetDefaultSuchparameterFile()});
  EXPECT_TRUE(agents_.empty());
  EXPECT_EQ(host_.refreshes, 0);
}

TEST_F(AgentFiles, LoadingABackupAsksAndJaWritesTheDefaultFile) {
  // Dated a day before the fake clock, so the backup that loading writes for today gets a
  // different name and cannot replace this one.
  const std::string backup = (fs::path(GetSuchparameterFolder()) / "Backup 2026.12.14.suchparameter").string();
  WriteFileBytes(backup, ReadFileBytes(WriteAgents("x.suchparameter", {"AAAAAAAAAA"})));
  host_.openAnswers = {backup};
  host_.answers = {true};
  files_.OnFileLoadSearchParameters();
  ASSERT_EQ(host_.questions.size(), 1u);
  // The 25 characters are the caption, 24 long, and the bar that the fake puts before the text.
  // The wording of the question is left open.
  EXPECT_EQ(host_.questions[0].substr(0, 25), "Sicherheitskopie geladen|");
  const std::string def = GetDefaultSuchparameterFile();
  // Compared with what the manager would write now, so the default file must hold the agents that
  // were just loaded.
  EXPECT_EQ(ReadFileBytes(def), manager_.SaveSearchParameterFile());
  EXPECT_EQ(files_.CurrentFile(), def);
  EXPECT_EQ(host_.titles.back(), "suchparameter");
}

TEST_F(AgentFiles, LoadingABackupAndNeinLeavesTheDefaultFileAlone) {
  // The word stands inside the name and in capitals, and the question is still expected.
  const std::string backup = WriteAgents("mein BACKUP.suchparameter", {"AAAAAAAAAA"});
  host_.openAnswers = {backup};
  host_.answers = {false};
  files_.OnFileLoadSearchParameters();
  EXPECT_EQ(host_.questions.size(), 1u);
  EXPECT_FALSE(fs::exists(GetDefaultSuchparameterFile()));
  // After a Nein the backup itself remains the current file, so later saves go there.
  EXPECT_EQ(files_.CurrentFile(), backup);
}

TEST_F(AgentFiles, SaveAsOverAnExistingFileAsksAndNeinAsksForAnotherName) {
  agents_.push_back(Agent("AAAAAAAAAA", "AutoScout24"));
  const std::string target = Path("ziel.suchparameter");
  WriteFileBytes(target, "alt");
  // Nein to the first question leads back to the dialog, so each round uses up one name and one
  // answer. The second dialog is expected to start at the refused name instead of the default
  // file.
  host_.saveAnswers = {target, target};
  host_.answers = {false, true};
  files_.OnFileSaveSearchParametersAs();
  EXPECT_EQ(host_.saveInitials, (std::vector<std::string>{GetDefaultSuchparameterFile(), target}));
  ASSERT_EQ(host_.questions.size(), 2u);
  EXPECT_EQ(host_.questions[0], "Datei speichern|Soll die bereits existierende Datei ersetzt werden?");
  EXPECT_EQ(ReadFileBytes(target), manager_.SaveSearchParameterFile());
  EXPECT_EQ(files_.CurrentFile(), target);
  EXPECT_EQ(host_.titles.back(), "ziel");
}

TEST_F(AgentFiles, WithoutWarningsAnExistingFileIsReplacedAtOnce) {
  theConfig.warnings = false;
  agents_.push_back(Agent("AAAAAAAAAA", "AutoScout24"));
  const std::string target = Path("ziel.suchparameter");
  WriteFileBytes(target, "alt");
  host_.saveAnswers = {target};
  files_.OnFileSaveSearchParametersAs();
  // No answer is queued either: had the question been asked, the fake's Nein would have kept the
  // old file.
  EXPECT_TRUE(host_.questions.empty());
  EXPECT_EQ(ReadFileBytes(target), manager_.SaveSearchParameterFile());
}

TEST_F(AgentFiles, AnEmptyArrayWritesNothing) {
  // A current file is set, so the empty array is the one reason left for writing nothing.
  files_.SetCurrentFile(Path("leer.suchparameter"));
  files_.OnFileSaveSearchParameters();
  files_.SaveSearchParametersAsync();
  files_.WaitForSaves();
  host_.saveAnswers = {Path("leer2.suchparameter")};
  files_.OnFileSaveSearchParametersAs();
  EXPECT_FALSE(fs::exists(Path("leer.suchparameter")));
  EXPECT_FALSE(fs::exists(Path("leer2.suchparameter")));
  // With no agents, "speichern unter" gives up before it opens the dialog.
  EXPECT_TRUE(host_.saveInitials.empty());
  EXPECT_EQ(files_.WritesDone(), 0);
}

TEST_F(AgentFiles, SaveWithoutCurrentFileDoesNothing) {
  // The reverse of the test before: there is an agent to save, but no current file to save it to.
  agents_.push_back(Agent("AAAAAAAAAA", "AutoScout24"));
  files_.OnFileSaveSearchParameters();
  files_.SaveSearchParametersAsync();
  files_.WaitForSaves();
  EXPECT_EQ(files_.WritesDone(), 0);
}

TEST_F(AgentFiles, TwoChangesDuringOneSlowSaveGiveExactlyTwoWritesTheLastHoldingBoth) {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, release = false;
  std::vector<std::string> written;
  // Takes the place of the file writer and holds the first write until the test releases it. The
  // bytes are noted before the wait, so they show what the save had collected when it began.
  files_.SetWriteFunction([&](const std::string& path, std::string_view bytes, std::string* error) {
    std::unique_lock<std::mutex> guard(m);
    written.emplace_back(bytes);
    if (written.size() == 1) {
      entered = true;
      cv.notify_all();
      // The condition guards against a wake-up without a release, and against a release that comes
      // before the wait.
      cv.wait(guard, [&] { return release; });
    }
    // The lock protects just the shared variables, so it is given up before the real write.
    guard.unlock();
    return AtomicWriteFile(path, bytes, error);
  });
  agents_.push_back(Agent("AAAAAAAAAA", "AutoScout24"));
  files_.SetCurrentFile(Path("langsam.suchparameter"));
  files_.SaveSearchParametersAsync();
  {
    std::unique_lock<std::mutex> guard(m);
    // The second agent may be added only once the first write has its bytes. Otherwise it could
    // slip into that write, and the check on written[0] would depend on timing.
    cv.wait(guard, [&] { return entered; });
  }
  agents_.push_back(Agent("BBBBBBBBBB", "AutoScout24"));
  files_.SaveSearchParametersAsync();
  agents_.push_back(Agent("CCCCCCCCCC", "AutoScout24"));
  // Both requests fall into the time when the first write is held, so they are expected to merge
  // into one later write with B and C. That makes two writes for three requests.
  files_.SaveSearchParametersAsync();
  {
    std::lock_guard<std::mutex> guard(m);
    release = true;
  }
  cv.notify_all();
  // Needed before written is read without the lock, and before the local variables that the write
  // function refers to go out of scope.
  files_.WaitForSaves();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].find("BBBBBBBBBB"), std::string::npos);
  EXPECT_NE(written[1].find("BBBBBBBBBB"), std::string::npos);
  EXPECT_NE(written[1].find("CCCCCCCCCC"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Path("langsam.suchparameter")), written[1]);
}

TEST_F(AgentFiles, AnInjectedWriteFailureKeepsTheOldFileAndSaysSoOnce) {
  agents_.push_back(Agent("AAAAAAAAAA", "AutoScout24"));
  const std::string target = Path("fest.suchparameter");
  WriteFileBytes(target, "alt");
  files_.SetCurrentFile(target);
  {
    ScopedAtomicFileFault fault({AtomicFileFault::Step::Rename, 0});
    files_.SaveSearchParametersAsync();
    // Waiting inside the block keeps the failure in force until the background write has run into
    // it.
    files_.WaitForSaves();
  }
  EXPECT_EQ(ReadFileBytes(target), "alt");
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("nicht gespeichert"), std::string::npos);
}

TEST_F(AgentFiles, TheExitWritesTheCurrentFileAfterTheBackgroundSave) {
  agents_.push_back(Agent("AAAAAAAAAA", "AutoScout24"));
  // No current file: the default file in the agents folder becomes current.
  std::filesystem::create_directories(GetSuchparameterFolder());
  files_.SaveAtExit();
  EXPECT_EQ(files_.WritesDone(), 1);
  EXPECT_EQ(files_.CurrentFile(), GetDefaultSuchparameterFile());
  const std::string first = ReadFileBytes(GetDefaultSuchparameterFile());
  EXPECT_NE(first.find("AAAAAAAAAA"), std::string::npos);
  // A default file this run did not load is never written over.
  files_.SetCurrentFile("");
  agents_[0]->Agentname = "anders";
  files_.SaveAtExit();
  EXPECT_EQ(files_.WritesDone(), 1);
  EXPECT_EQ(ReadFileBytes(GetDefaultSuchparameterFile()), first);
  EXPECT_EQ(files_.CurrentFile(), "");
  files_.SetCurrentFile(Path("ende.suchparameter"));
  files_.SaveSearchParametersAsync();
  // Changed after the background save was requested. The exit has to write after that save, or the
  // older name could end up as the last one in the file.
  agents_[0]->Agentname = "zuletzt";
  files_.SaveAtExit();
  EXPECT_NE(ReadFileBytes(Path("ende.suchparameter")).find("zuletzt"), std::string::npos);
}

TEST(AgentFileTitle, NameWithoutFolderAndExtension) {
  EXPECT_EQ(AgentFileCommands::TitleOf("/a/b/meine.suchparameter"), "meine");
  // The extension is taken off as often as it occurs, and the next line expects a backslash to end
  // the folder part too. A different extension such as ".txt" stays in the title.
  EXPECT_EQ(AgentFileCommands::TitleOf("x.suchparameter.suchparameter"), "x");
  EXPECT_EQ(AgentFileCommands::TitleOf("C:\\daten\\alt.suchparameter"), "alt");
  EXPECT_EQ(AgentFileCommands::TitleOf("/a/liste.txt"), "liste.txt");
}

}  // namespace
