#pragma once
// Names of the settings file and its companions in the Config folder, and the
// status line through which the settings tell the dealer about file problems.
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

// Root element and base name of the settings file.
inline constexpr const char* kSettingsRootName = "TamaroConfig";
// Config folder + "/TamaroConfig.xml".
std::string SettingsFilePath();
// Config folder + "/config.klb", the key=value file of older versions.
std::string LegacySettingsFilePath();
// "Backup " + the local date as "%Y.%m.%d" + " TamaroConfig.xml".
std::string SettingsBackupName(std::time_t t);
// Backups older than this (seconds since their last change) are pruned once
// there are more than kSettingsBackupsKept of them; the newest
// kSettingsBackupsAlwaysKept stay whatever their age.
inline constexpr int kSettingsBackupsKept = 50;
inline constexpr std::size_t kSettingsBackupsAlwaysKept = 10;
inline constexpr long kSettingsBackupMaxAgeSeconds = 7776000;  // 90 days

// The status text of the main window. Called on the UI thread with a message
// for the dealer about the files that outlive a run: a damaged settings file
// kept aside, a save that failed (the settings, the stored vehicles, the
// Parkdeck). A message given before a sink is set waits for it (the last one
// is kept). The program's end points the sink at its gathered messages.
using SettingsStatusSink = std::function<void(const std::string&)>;
void SetSettingsStatusSink(SettingsStatusSink sink);
// Sends a message to the sink (or keeps it until there is one).
void ShowSettingsStatus(const std::string& message);
