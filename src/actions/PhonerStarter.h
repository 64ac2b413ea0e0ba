#pragma once
// PhonerStarter: starts the softphone Phoner when the program starts with
// "Phoner verwenden" on (the main window's second start-up stage, UI thread).
// The softphone is looked for at the setting "Pfad zu Phoner" first, then in
// the program's own folder ("phoner/phoner"); the first that exists is
// started through TheLauncher() from an argument list. Stateless.
#include <string>
#include <vector>

class ApplicationConfig;

class PhonerStarter {
 public:
  // programFolder: where the program lies (GetModuleFolder when empty).
  explicit PhonerStarter(const ApplicationConfig& config, std::string programFolder = {});

  // The places looked at, in order.
  std::vector<std::string> Candidates() const;
  // True when a softphone was found and started; false when none was found
  // or it could not be started (a log line tells which).
  bool Start();

 private:
  const ApplicationConfig& config_;
  std::string programFolder_;
};
