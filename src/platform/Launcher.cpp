#include "platform/Launcher.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
SystemLauncher g_systemLauncher;
std::atomic<Launcher*> g_launcher{nullptr};

bool IsRunnableFile(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }
}  // namespace

bool SystemLauncher::IsAvailable(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return IsRunnableFile(program);
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t pos = 0;
  while (pos <= dirs.size()) {
    std::size_t end = dirs.find(':', pos);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(pos, end - pos);
    pos = end + 1;
    if (dir.empty()) dir.assign(1, '.');
    if (IsRunnableFile(dir + "/" + program)) return true;
  }
  return false;
}

bool SystemLauncher::Run(const std::vector<std::string>& argv, bool wait) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  if (!wait) {
    // Nobody waits for a desktop opener; a small thread collects its exit so
    // no zombie stays behind.
    std::thread([pid] {
      int st = 0;
      while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RecordingLauncher::IsAvailable(const std::string& program) {
  return std::find(available.begin(), available.end(), program) != available.end();
}

bool RecordingLauncher::Run(const std::vector<std::string>& argv, bool wait) {
  std::lock_guard<std::mutex> l(mu_);
  calls_.push_back(argv);
  return result;
}

std::vector<std::vector<std::string>> RecordingLauncher::Calls() const {
  std::lock_guard<std::mutex> l(mu_);
  return calls_;
}

Launcher& TheLauncher() {
  Launcher* l = g_launcher.load();
  return l ? *l : g_systemLauncher;
}

void SetLauncher(Launcher* launcher) { g_launcher.store(launcher); }
