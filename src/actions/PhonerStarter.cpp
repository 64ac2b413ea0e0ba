/*
 * Looks for the softphone at the configured path, then below the program folder, and starts the
 * first regular file it finds.
 */
#include "actions/PhonerStarter.h"

#include <filesystem>
#include <system_error>

#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "core/SystemInfo.h"
#include "platform/FsPath.h"
#include "platform/Launcher.h"

PhonerStarter::PhonerStarter(const ApplicationConfig& config, std::string programFolder)
    : config_(config), programFolder_(std::move(programFolder)) {}

std::vector<std::string> PhonerStarter::Candidates() const {
  std::vector<std::string> candidates;
  if (!config_.PathToPhoner.empty()) candidates.push_back(config_.PathToPhoner);
  const std::string folder = programFolder_.empty() ? GetModuleFolder() : programFolder_;
  candidates.push_back(folder + "/phoner/phoner");
  return candidates;
}

bool PhonerStarter::Start() {
  for (const std::string& candidate : Candidates()) {
    std::error_code ec;
    // With the error code overload a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(ToFsPath(candidate), ec)) continue;
    if (TheLauncher().Run({candidate}, false)) return true;
    TheLogger().Log("Phoner konnte nicht gestartet werden: " + candidate);
    // A file that exists but does not start ends the search; the next candidate is not tried.
    return false;
  }
  return false;
}
