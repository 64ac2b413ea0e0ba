// The AutoScout24 dialogs and the car master in the running program: the
// commands 40001, 40035 and 40173 of the real main window open their
// dialogs; the car master's OK lists both agents, announces each in the run
// log and saves them once; "Agent bearbeiten" opens an AutoScout24 agent in
// its dialog again.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowDialogFixture.h"

#include <fstream>
#include <sstream>

#include "../ui/UiTestHelpers.h"
#include "agents/AgentDialogFactory.h"
#include "agents/AgentFileCommands.h"
#include "app/AgentenTableController.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "dialogs/autoscout/dlg_motoscout.h"
#include "dialogs/mobile/dlg_PKWmaster.h"
#include "platform/FsPath.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

namespace {

// A file that can't be opened gives an empty string rather than an error, so a missing log or
// agent file shows up as a failed count or search in the test. Binary mode keeps the bytes as they
// were stored.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The tests arm a handler with ConfirmNext or WhenShown first and send the main window's command
// afterwards, because the handler has to be waiting when the command opens its dialog.
class AutoscoutDialogWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "pkw.suchparameter"; }
  // Names the agent in the next dialog of that class and confirms it.
  template <class Dialog>
  void ConfirmNext(const std::string& name, std::string* caption = nullptr, bool* editing = nullptr) {
    // The handler holds copies of the two pointers and writes through them once the dialog is
    // shown, so the caller's variables must outlive the command. Caption and mode are read before
    // the click on OK, while the dialog is still open.
    WhenShown<Dialog>([name, caption, editing](Dialog* d) {
      if (caption) *caption = FromQString(d->windowTitle());
      if (editing) *editing = d->IsEditing();
      FindControl<QLineEdit>(d, 1121)->setText(ToQString(name));
      QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
    });
  }
  // Reads the log from disk at each call, so a result covers just the lines written up to then.
  std::string RunLog() const { return ReadBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName()); }

};

}  // namespace

TEST_F(AutoscoutDialogWiring, TheDialogsAreRegisteredForTheirKeys) {
  for (const char* key : {"AutoScout24", "AutoScout24 (Moto)", "PKWMaster"})
    EXPECT_TRUE(dlg_->AgentDialogs().HasDialog(key)) << key;
}

TEST_F(AutoscoutDialogWiring, Commands40001And40035FileTheirAgents) {
  const struct {
    int command;
    const char* key;
    const char* caption;
  } rows[] = {{40001, "AutoScout24", "Agent für AutoScout24"},
              {40035, "AutoScout24 (Moto)", "Agent für AutoScout24 (Motorräder)"}};
  // Number of agents expected so far. It is raised inside the size check below, giving 1 after the
  // first command and 2 after the second.
  std::size_t n = 0;
  for (const auto& r : rows) {
    std::string caption;
    // The dialog class is a template argument and must be known at compile time, so it is chosen
    // by a branch instead of a table column.
    if (r.command == 40001) ConfirmNext<dlg_autoscout>(r.key, &caption);
    else ConfirmNext<dlg_motoscout>(r.key, &caption);
    EXPECT_TRUE(dlg_->OnCommand(r.command));
    EXPECT_EQ(caption, r.caption);
    ASSERT_EQ(dlg_->m_Agents.size(), ++n);
    EXPECT_EQ(dlg_->m_Agents.back()->Boerse, r.key);
    EXPECT_EQ(dlg_->m_Agents.back()->Agentname, r.key);
    EXPECT_EQ(started_.back(), dlg_->m_Agents.back()->ID);
  }
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 2);
  // The searched text is also the beginning of the line for "AutoScout24 (Moto)", so both agents
  // count here.
  EXPECT_EQ(Count(RunLog(), "Agent angelegt für AutoScout24"), 2u);
}

TEST_F(AutoscoutDialogWiring, TheCarMastersOkListsAnnouncesAndSavesBothAgentsOnce) {
  // Taken as a baseline, so that the check below measures the writes this one OK causes.
  const int writesBefore = dlg_->AgentFiles().WritesDone();
  ConfirmNext<dlg_PKWmaster>("Golf gesucht");
  EXPECT_TRUE(dlg_->OnCommand(40173));
  ASSERT_EQ(dlg_->m_Agents.size(), 2u);
  EXPECT_EQ(dlg_->m_Agents[0]->Boerse, "AutoScout24");
  EXPECT_EQ(dlg_->m_Agents[1]->Boerse, "Mobile (PKW)");
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 2);
  EXPECT_EQ(started_.size(), 2u);
  const std::string log = RunLog();
  EXPECT_EQ(Count(log, "Agent angelegt für "), 2u);
  EXPECT_EQ(Count(log, "Agent angelegt für AutoScout24"), 1u);
  EXPECT_EQ(Count(log, "Agent angelegt für Mobile (PKW)"), 1u);
  // Must come before the write count and the file are read, or a save still under way could be
  // missed.
  dlg_->AgentFiles().WaitForSaves();
  EXPECT_EQ(dlg_->AgentFiles().WritesDone(), writesBefore + 1);
  const std::string saved = ReadBytes(file_);
  EXPECT_EQ(Count(saved, "Golf gesucht"), 2u);
  EXPECT_NE(saved.find(dlg_->m_Agents[0]->ID), std::string::npos);
  EXPECT_NE(saved.find(dlg_->m_Agents[1]->ID), std::string::npos);
}

TEST_F(AutoscoutDialogWiring, EditingAnAutoscoutAgentOpensItsDialogAgain) {
  ConfirmNext<dlg_autoscout>("Erster Name");
  dlg_->OnCommand(40001);
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  // A copy, not a reference, since the list changes when the edited agent is confirmed.
  const std::string oldId = dlg_->m_Agents[0]->ID;
  dlg_->SelectAgentById(oldId);
  bool editing = false;
  ConfirmNext<dlg_autoscout>("Zweiter Name", nullptr, &editing);
  EXPECT_TRUE(dlg_->OnCommand(ID_AGENT_EDIT));
  EXPECT_TRUE(editing);
  ASSERT_EQ(dlg_->m_Agents.size(), 2u);
  // The confirmed edit is at the front with a new ID, and the list has grown to two entries, the
  // second carrying the ID "000". Code that walks the list after an edit must expect both.
  EXPECT_EQ(dlg_->m_Agents[0]->Agentname, "Zweiter Name");
  EXPECT_NE(dlg_->m_Agents[0]->ID, oldId);
  EXPECT_EQ(dlg_->m_Agents[1]->ID, "000");
}

// Leaving by reject must neither add an agent nor start one, even though this dialog creates two
// on OK.
TEST_F(AutoscoutDialogWiring, CancellingTheCarMasterFilesNothing) {
  WhenShown<dlg_PKWmaster>([](dlg_PKWmaster* d) { d->reject(); });
  dlg_->OnCommand(40173);
  EXPECT_TRUE(dlg_->m_Agents.empty());
  EXPECT_TRUE(started_.empty());
}
