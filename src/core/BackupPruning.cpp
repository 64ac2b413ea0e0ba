#include "core/BackupPruning.h"

#include <algorithm>
#include <system_error>

std::size_t PruneBackupFiles(std::vector<BackupFile> backups, const BackupKeepRule& rule, std::time_t now) {
  if (backups.size() <= rule.limit) return 0;
  std::sort(backups.begin(), backups.end(),
            [](const BackupFile& a, const BackupFile& b) { return a.changed > b.changed; });
  std::size_t removed = 0;
  for (std::size_t i = rule.alwaysKept; i < backups.size(); ++i) {
    if (static_cast<long long>(now) - static_cast<long long>(backups[i].changed) <= rule.maxAgeSeconds) continue;
    std::error_code ec;
    if (std::filesystem::remove(backups[i].path, ec)) ++removed;
  }
  return removed;
}
