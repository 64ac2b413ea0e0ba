#include "agents/AgentFileCommands.h"

#include <algorithm>
#include <filesystem>

#include "agents/AgentCommands.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/TextHelpers.h"
#include "core/RecordConvert.h"
#include "core/UserMessage.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/Registry.h"

namespace {

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Also true for a file that cannot be looked at (a folder on the way
// that cannot be searched): such a file is not missing, and never replaced.
bool FileExists(const std::string& path) { return MayExist(ToFsPath(path)); }

}  // namespace

AgentFileCommands::AgentFileCommands(AgentArray& agents, AgentenManager& manager, AgentFileHost& host)
    : agents_(agents), manager_(manager), host_(host) {}

AgentFileCommands::~AgentFileCommands() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::string AgentFileCommands::TitleOf(const std::string& path) {
  std::string title = NameOf(path);
  record_convert::RemoveAll(title, ".suchparameter");
  return title;
}

// ---- loading ---------------------------------------------------------------------

bool AgentFileCommands::LoadSearchParameters(std::string path, bool adding) {
  if (path.empty()) {
    path = host_.ChooseAgentFileToOpen(GetDefaultSuchparameterFile());
    if (path.empty()) return true;
  }
  // Nothing of the current pair is lost, whatever the new file turns out to
  // be: what could not be written stays loaded and current.
  if (!adding && !SaveCurrentPair()) {
    TheLogger().Log("Suchparameter nicht geladen: die aktuellen Dateien konnten nicht gespeichert werden: " + path);
    return false;
  }
  // Read aside first: a file that cannot be read leaves everything as it was.
  AgentArray loaded;
  AgentenManager reader(loaded);
  reader.SetRequestHook(requestHook_);
  reader.SetLoadStop(loadStop_);
  std::string fileBytes;
  if (!reader.LoadSearchParameterFile(path, &fileBytes)) return false;
  // The day's backup holds the file as it was read, before anything of this
  // run could change it.
  if (std::any_of(loaded.begin(), loaded.end(), [](const auto& a) { return a && a->visible == 1; }))
    manager_.BackupSearchParameterBytes(fileBytes);

  if (!adding) {
    host_.LeaveAgentFile();
    for (const auto& a : agents_)
      if (a) RetireAgent(*a);
  }
  manager_.AppendLoadedAgents(loaded, reader.TakeLoadedIds());
  host_.AgentsChanged();
  if (!adding) {
    currentFile_ = path;
    fileTitle_ = TitleOf(path);
    host_.UpdateTitle(fileTitle_);
    SaveRecentFile();
    host_.EnterAgentFile(path);
  }
  host_.RefreshAgentList();
  return true;
}

void AgentFileCommands::OnFileLoadSearchParameters() {
  LoadSearchParameters({}, false);
  if (currentFile_.empty() || !ContainsNoCase(NameOf(currentFile_), "backup")) return;
  if (host_.AskYesNo("Sicherheitskopie geladen",
                     "Sie haben eine Sicherheitskopie (Backup) geladen. \nWollen Sie diese Sicherheitskopie in "
                     "Zukunft als Suchparameter verwenden?",
                     40))
    SaveSearchParameters(GetDefaultSuchparameterFile(), false);
}

void AgentFileCommands::OnFileAddSearchParameters() { LoadSearchParameters({}, true); }

// ---- saving ----------------------------------------------------------------------

void AgentFileCommands::OnFileSaveSearchParameters() {
  if (!currentFile_.empty()) SaveSearchParameters(currentFile_, false);
}

void AgentFileCommands::OnFileSaveSearchParametersAs() { SaveSearchParameters(currentFile_, true); }

bool AgentFileCommands::SaveSearchParameters(std::string path, bool withDialog) {
  if (agents_.empty()) return false;
  if (withDialog) {
    std::string initial = path.empty() ? GetDefaultSuchparameterFile() : path;
    for (;;) {
      std::string chosen = host_.ChooseAgentFileToSave(initial);
      if (chosen.empty()) return false;
      if (FileExists(chosen) && theConfig.warnings &&
          !host_.AskYesNo("Datei speichern", "Soll die bereits existierende Datei ersetzt werden?", 0)) {
        initial = chosen;
        continue;
      }
      path = std::move(chosen);
      break;
    }
  }
  if (path.empty()) return false;
  // A file that was not written never becomes the current one: title,
  // registry and vehicles stay with the file they belong to.
  if (!WriteAgentsNow(path)) return false;
  if (path != currentFile_) {
    // "speichern unter": the vehicles stay with the file they were found
    // for, and go with the agents to the new one.
    if (!currentFile_.empty()) host_.SaveStoredVehicles(currentFile_);
    host_.StoredVehiclesMoveTo(path);
  }
  currentFile_ = path;
  fileTitle_ = TitleOf(path);
  host_.UpdateTitle(fileTitle_);
  SaveRecentFile();
  return true;
}

bool AgentFileCommands::WriteAgentsNow(const std::string& path) {
  const std::string bytes = manager_.SaveSearchParameterFile();
  {
    // This document is newer than one waiting for the same file.
    std::lock_guard<std::mutex> guard(lock_);
    if (waiting_ && waiting_->path == path) waiting_.reset();
  }
  return Write(path, bytes);
}

bool AgentFileCommands::SaveCurrentPair() {
  if (currentFile_.empty()) return true;
  // The file stays the current one until the next has been read: title
  // and registry stay as they are.
  const bool agentsWritten = agents_.empty() || WriteAgentsNow(currentFile_);
  const bool vehiclesWritten = host_.SaveStoredVehicles(currentFile_);
  return agentsWritten && vehiclesWritten;
}

void AgentFileCommands::SaveSearchParametersAsync() {
  if (currentFile_.empty() || agents_.empty()) return;
  Job job{currentFile_, manager_.SaveSearchParameterFile()};
  {
    std::lock_guard<std::mutex> guard(lock_);
    waiting_ = std::move(job);
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  }
  changed_.notify_all();
}

bool AgentFileCommands::SaveAtExit() {
  WaitForSaves();
  if (currentFile_.empty()) {
    // No file yet: the default file becomes the current one - unless a file
    // lies there that this run did not load (it failed to load, or belongs
    // to nobody here): that one is never written over.
    const std::string fallback = GetDefaultSuchparameterFile();
    if (FileExists(fallback)) {
      TheLogger().Log("Suchparameter nicht gespeichert: " + fallback + " wurde nicht geladen");
      return false;
    }
    currentFile_ = fallback;
  }
  return SaveSearchParameters(currentFile_, false);
}

void AgentFileCommands::WorkerLoop() {
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return waiting_.has_value() || stop_; });
    if (!waiting_) return;  // stopped with nothing left to write
    Job job = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    guard.unlock();
    Write(job.path, job.bytes);
    guard.lock();
    writing_ = false;
    changed_.notify_all();
  }
}

bool AgentFileCommands::Write(const std::string& path, const std::string& bytes) {
  std::string error;
  bool ok;
  {
    std::lock_guard<std::mutex> writing(writeLock_);
    ok = write_ ? write_(path, bytes, &error) : AtomicWriteFile(path, bytes, &error);
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    ++writes_;
  }
  if (!ok) {
    TheLogger().Log("Suchparameter nicht gespeichert: " + error);
    ShowUserMessage("Die Suchparameter konnten nicht gespeichert werden:\n" + path + "\n" + error, "", 30);
  }
  return ok;
}

void AgentFileCommands::WaitForSaves() {
  std::unique_lock<std::mutex> guard(lock_);
  changed_.wait(guard, [this] { return !waiting_ && !writing_; });
}

int AgentFileCommands::WritesDone() const {
  std::lock_guard<std::mutex> guard(lock_);
  return writes_;
}

void AgentFileCommands::SaveRecentFile() {
  const RegistryStore registry = RegistryStore::Default();
  const std::string key = ProgramRegistryKey("RecentFiles");
  registry.WriteStrings(key, {{"last", currentFile_}, {"lasttime", FormatCreatedTime(NowTime())}});
}
