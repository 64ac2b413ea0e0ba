#pragma once
// The main window's agent-file commands: load, add, save, save as, the
// background save after every change of the agents, the question after
// loading a backup copy, and the remembered last file ("RecentFiles").
//
// The current agent file is the file the listed agents belong to; it changes
// only when a load without adding succeeded or a save wrote a file. A load
// that fails keeps the old agents running and the current file as it was;
// adding a file appends its agents and keeps the current file.
//
// Saving: the document is built on the UI thread from the listed agents;
// only its bytes go to the one save worker, which writes them with
// AtomicWriteFile. A save asked for while one is written waits and is written
// once after it (the newest document wins; never two writers at once, never a
// request dropped). A write error reaches the dealer as a message
// (ShowUserMessage, shown on the UI thread).
//
// Owned by the main window; every call but the worker's own runs on the UI
// thread. The window answers the file dialogs and questions (AgentFileHost),
// tests answer them with a fake.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "agents/AgentenManager.h"
#include "core/Suchparameter.h"

// The file dialogs' filter (Windows form) and default extension.
inline constexpr const char* kAgentFileDialogFilter =
    "Suchparameter (*.suchparameter)|*.suchparameter|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
inline constexpr const char* kAgentFileExtension = "suchparameter";

class AgentFileHost {
 public:
  virtual ~AgentFileHost() = default;
  // The open and save file dialogs for ".suchparameter" files, starting at
  // the initial path; the chosen path, empty when the dealer cancelled.
  virtual std::string ChooseAgentFileToOpen(const std::string& initial) = 0;
  virtual std::string ChooseAgentFileToSave(const std::string& initial) = 0;
  // The question box with "Ja" and "Nein"; true for "Ja".
  virtual bool AskYesNo(const std::string& caption, const std::string& text, int extraHeight) = 0;
  // The window title shows the file title.
  virtual void UpdateTitle(const std::string& fileTitle) = 0;
  // Rebuilds the agent list.
  virtual void RefreshAgentList() = 0;
  // The agent array changed (agents loaded or added): the window hands the
  // new state on to those who read the agents on other threads.
  virtual void AgentsChanged() {}

  // The stored vehicles that go with an agent file (".fahrzeuge" beside it)
  // are the window's: it holds them and knows which file it may write.
  // Writes them beside the current file, before another file takes its
  // place. False only when a write was tried and failed (the dealer is told).
  virtual bool SaveStoredVehicles(const std::string& agentFile) {
    (void)agentFile;
    return true;
  }
  // A load is about to retire the listed agents: their vehicles leave the
  // window (they are saved already).
  virtual void LeaveAgentFile() {}
  // A load made this file the current one: its stored vehicles are read.
  virtual void EnterAgentFile(const std::string& agentFile) { (void)agentFile; }
  // "speichern unter" wrote the agents to another file: the vehicles go
  // beside it as well (with those a file already there holds for them).
  virtual void StoredVehiclesMoveTo(const std::string& agentFile) { (void)agentFile; }
};

class AgentFileCommands {
 public:
  // Writes one file; the default is AtomicWriteFile. Called on the save
  // worker and on the UI thread (synchronous save), never at the same time.
  using WriteFunction = std::function<bool(const std::string& path, std::string_view bytes, std::string* error)>;

  AgentFileCommands(AgentArray& agents, AgentenManager& manager, AgentFileHost& host);
  // Writes a save still waiting, then ends the worker.
  ~AgentFileCommands();
  AgentFileCommands(const AgentFileCommands&) = delete;
  AgentFileCommands& operator=(const AgentFileCommands&) = delete;

  const std::string& CurrentFile() const { return currentFile_; }
  const std::string& FileTitle() const { return fileTitle_; }
  // The start-up names the file that new agents go to when there was none to
  // load (the default file at the first start). Title and registry stay.
  void SetCurrentFile(const std::string& path) { currentFile_ = path; }

  // Loads the file (empty: asks with the open dialog; Cancel gives true and
  // changes nothing). Without adding, the current pair (the agents and their
  // stored vehicles) is saved first, then the present agents are retired and
  // the file becomes the current one (title, registry) and its stored
  // vehicles are read. Agents whose id is in use get a new one. False when
  // the file could not be read or is damaged
  // (AgentenManager::LoadSearchParameterFile); then nothing changed but the
  // save. False as well when the current pair could not be written: the
  // agents and vehicles not saved stay loaded, the file stays current. The
  // day's backup is taken from the bytes read (the first of a day wins).
  bool LoadSearchParameters(std::string path, bool adding);
  // "Suchparameter laden...": the load, then the question whether a loaded
  // backup copy ("backup" in the file name, any case) shall become the
  // default file.
  void OnFileLoadSearchParameters();
  // "Suchparameter hinzufügen...".
  void OnFileAddSearchParameters();
  // "Suchparameter speichern" (F2): into the current file, when there is one.
  void OnFileSaveSearchParameters();
  // "Suchparameter speichern unter ...": the save dialog, starting at the
  // current file or the default file.
  void OnFileSaveSearchParametersAs();
  // Writes the agents now (after the dialog when asked for; an existing file
  // is replaced only after "Ja" when the setting `warnings` is on, "Nein"
  // shows the dialog again). An empty agent array writes nothing. Only a
  // file that was written becomes the current one (title, registry, the
  // vehicles); when the write fails the message says so and everything stays
  // on the file that was current. Into another file than the current one
  // ("speichern unter"), the vehicles of the current file are saved beside it
  // and then go beside the new one. True when the agents were written.
  bool SaveSearchParameters(std::string path, bool withDialog);
  // The background save into the current file; nothing without one or
  // without agents.
  void SaveSearchParametersAsync();
  // The end of the program: waits for the background save, then writes the
  // current file once more. Without a current file the default file
  // ("suchparameter.suchparameter" in the agents folder) becomes current and
  // is written, unless a file lies there already (this run did not load it).
  // True when the file was written.
  bool SaveAtExit();
  // Registry: "last" = the current file, "lasttime" = now. Errors are ignored.
  void SaveRecentFile();

  // Blocks until no save is waiting or being written.
  void WaitForSaves();
  // Files written so far (tests).
  int WritesDone() const;
  void SetWriteFunction(WriteFunction write) { write_ = std::move(write); }
  // Passed to every load (the search-request builder).
  void SetRequestHook(AgentenManager::RequestHook hook) { requestHook_ = std::move(hook); }
  // Passed to every load: true stops it (AgentenManager::SetLoadStop); the
  // load then changes nothing and gives false.
  void SetLoadStop(AgentenManager::LoadStop stop) { loadStop_ = std::move(stop); }

  // The file title: the name after the last separator with every
  // ".suchparameter" removed.
  static std::string TitleOf(const std::string& path);

 private:
  struct Job {
    std::string path;
    std::string bytes;
  };
  bool Write(const std::string& path, const std::string& bytes);
  void WorkerLoop();
  // Before another file becomes the current one: the current file's agents
  // and stored vehicles are written (a file that failed to load never is
  // the current one). False when a write failed.
  bool SaveCurrentPair();
  // The document of the agents, written now (a save waiting for the same
  // file is dropped: this one is newer). False when the write failed.
  bool WriteAgentsNow(const std::string& path);

  AgentArray& agents_;
  AgentenManager& manager_;
  AgentFileHost& host_;
  std::string currentFile_;
  std::string fileTitle_;
  AgentenManager::RequestHook requestHook_;
  AgentenManager::LoadStop loadStop_;
  WriteFunction write_;

  // The save worker: a job waiting, one being written.
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::optional<Job> waiting_;
  bool writing_ = false;
  bool stop_ = false;
  int writes_ = 0;
  std::thread worker_;
  // Held while a file is written, by the worker or the synchronous save.
  std::mutex writeLock_;
};
