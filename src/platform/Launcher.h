#pragma once
// Starting other programs of the desktop (the folder opener, the desktop
// database tools). A program is always started from an argument list, never
// through a shell, so no text of ours is ever read as a command. Tests install
// a RecordingLauncher that only notes the calls.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class Launcher {
 public:
  virtual ~Launcher() = default;
  // True when a program of that name is found on PATH (or, for a path, exists
  // and may be run).
  virtual bool IsAvailable(const std::string& program) = 0;
  // Starts argv[0] (looked up on PATH) with the arguments argv[1..].
  // wait: waits for its end and returns true when it ended with exit code 0.
  // Otherwise returns true when it was started; it is reaped in the background.
  virtual bool Run(const std::vector<std::string>& argv, bool wait) = 0;
};

class SystemLauncher final : public Launcher {
 public:
  bool IsAvailable(const std::string& program) override;
  bool Run(const std::vector<std::string>& argv, bool wait) override;
};

// Notes every call; reports the programs in `available` as present.
class RecordingLauncher final : public Launcher {
 public:
  bool IsAvailable(const std::string& program) override;
  bool Run(const std::vector<std::string>& argv, bool wait) override;
  std::vector<std::vector<std::string>> Calls() const;

  std::vector<std::string> available;
  bool result = true;

 private:
  mutable std::mutex mu_;
  std::vector<std::vector<std::string>> calls_;
};

Launcher& TheLauncher();
// Installs a launcher (not owned); nullptr restores the system launcher.
void SetLauncher(Launcher* launcher);

class ScopedLauncher {
 public:
  explicit ScopedLauncher(Launcher* l) { SetLauncher(l); }
  ~ScopedLauncher() { SetLauncher(nullptr); }
  ScopedLauncher(const ScopedLauncher&) = delete;
  ScopedLauncher& operator=(const ScopedLauncher&) = delete;
};
