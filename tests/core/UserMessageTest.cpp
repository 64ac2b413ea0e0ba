// The program's end gathers the messages that would open boxes: in the order
// they came, each once, none reaching the handler; after the take, later
// ones go to the run log, or to standard error when the run log cannot be
// written.
#include "core/UserMessage.h"

#include "core/DataFolders.h"
#include "core/Logger.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class UserMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDataFolders());
    SetUserMessageHandler([this](const std::string& text, const std::string&, int) { shown.push_back(text); });
  }
  void TearDown() override { SetUserMessageHandler({}); }
  static std::string RunLog() { return ReadFileBytes(fs::path(GetLogsFolder()) / TheLogger().RunLogName()); }

  ScopedDataDir data_;
  std::vector<std::string> shown;
};

}  // namespace

TEST_F(UserMessages, TheEndGathersEachMessageOnceAndLogsThoseAfterTheTake) {
  ShowUserMessage("vorher", "", 0);
  {
    UserMessageGathering gathering;
    ShowUserMessage("eins", "", 0);
    ShowUserMessage("zwei", "", 0);
    ShowUserMessage("eins", "", 0);
    // A box handed to the UI thread before the end opens no more.
    EXPECT_TRUE(TakenByGathering("drei"));
    // The end's own message reaches the screen.
    ShowUserMessageNow("die eine Meldung", "", 0);
    EXPECT_EQ(gathering.Take(), (std::vector<std::string>{"eins", "zwei", "drei"}));
    ShowUserMessage("danach", "", 0);
    EXPECT_TRUE(gathering.Take().empty());
  }
  EXPECT_NE(RunLog().find("Meldung beim Beenden: danach"), std::string::npos) << RunLog();
  EXPECT_FALSE(TakenByGathering("wieder"));
  ShowUserMessage("wieder", "", 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"vorher", "die eine Meldung", "wieder"}));
}

TEST_F(UserMessages, ALineTheRunLogCannotTakeGoesToStandardError) {
  LogOrTellStandardError("ins Protokoll");
  EXPECT_NE(RunLog().find("ins Protokoll"), std::string::npos);
  // A folder where the run log would be: the line cannot be written there.
  const fs::path runLog = fs::path(GetLogsFolder()) / TheLogger().RunLogName();
  fs::remove(runLog);
  fs::create_directories(runLog);
  testing::internal::CaptureStderr();
  LogOrTellStandardError("Beim Beenden: Datei x konnte nicht geschrieben werden: Kein Platz (Größe)");
  const std::string err = testing::internal::GetCapturedStderr();
  fs::remove_all(runLog);
  EXPECT_EQ(err, "Beim Beenden: Datei x konnte nicht geschrieben werden: Kein Platz (Gr\xc3\xb6\xc3\x9f" "e)\n");
}
