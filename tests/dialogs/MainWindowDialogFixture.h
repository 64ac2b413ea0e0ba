#pragma once
// The real main window for the tests that drive agent dialogs through its
// commands: a temporary data folder, automatic agent colours off, messages
// swallowed, agent threads recorded instead of started, and an agent file of
// the test's own that the background saves write. A test adds what start-up
// would have filled before or after the window is made. UI thread.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "agents/AgentFileCommands.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "support/TempDir.h"

class MainWindowDialogTest : public ::testing::Test {
 protected:
  // The agent file's name in the data folder.
  virtual const char* AgentFileName() const { return "agenten.suchparameter"; }
  // What start-up fills before the window exists, and after it is made.
  virtual void BeforeWindow() {}
  virtual void AfterWindow() {}
  // False: the agents' search threads really start (the test stops them).
  virtual bool RecordThreads() const { return true; }

  void SetUp() override {
    InitProductStrings();
    ASSERT_TRUE(CreateDataFolders());
    savedColours_ = theConfig.automaticColorAgents;
    theConfig.automaticColorAgents = false;
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
    BeforeWindow();
    dlg_ = std::make_unique<TamaroDlg>();
    if (RecordThreads())
      dlg_->SetAgentThreadStarter([this](const std::shared_ptr<suchparameter>& a) { started_.push_back(a->ID); });
    AfterWindow();
    file_ = (data_.path() / AgentFileName()).string();
    dlg_->AgentFiles().SetCurrentFile(file_);
  }
  void TearDown() override {
    dlg_.reset();
    // A window that ended raises the program's end flag; the next test's
    // searches must not see it.
    TerminateFlag().store(false);
    SetUserMessageHandler({});
    theConfig.automaticColorAgents = savedColours_;
  }
  // The agent file as the saves left it.
  std::string SavedFile() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ScopedDataDir data_;
  std::unique_ptr<TamaroDlg> dlg_;
  std::vector<std::string> started_;  // ids of the agents whose thread was to start
  std::string file_;
  bool savedColours_ = false;
};
