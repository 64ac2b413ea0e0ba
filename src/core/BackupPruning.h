// Pruning of the dated backups the program keeps of its own files (the
// settings file and the agent files, one backup a day each).
//
// The callers collect their backup files (each knows its folder and names)
// and hand them here with their rule; this decides which to delete and
// deletes them. Runs on the caller's thread; touches only the given files.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <vector>

struct BackupFile {
  std::filesystem::path path;
  std::time_t changed = 0;  // last change: the file system keeps no creation time
};

struct BackupKeepRule {
  std::size_t limit = 0;       // up to this many backups, none is deleted
  std::size_t alwaysKept = 0;  // the newest ones that stay whatever their age
  long long maxAgeSeconds = 0; // older ones go once there are more than `limit`
};

// With more than rule.limit backups, deletes those older than
// rule.maxAgeSeconds at `now`, except the newest rule.alwaysKept, so that a
// long pause never takes every backup. Returns how many were deleted.
std::size_t PruneBackupFiles(std::vector<BackupFile> backups, const BackupKeepRule& rule, std::time_t now);
