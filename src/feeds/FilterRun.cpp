#include "feeds/FilterRun.h"

#include "core/DataFolders.h"
#include "feeds/FilterReasonLog.h"
#include "platform/Clock.h"

FilterRun::FilterRun() : logsFolder(GetLogsFolder()) {}

bool FilterRun::ReasonFileFull() const {
  // The first ask of a walk (a walk of one vehicle asks once) goes to the log
  // alone.
  if (!asked_) {
    asked_ = true;
    return TheFilterReasonLog().TodayFull(logsFolder);
  }
  const auto before = static_cast<long long>(NowTime());
  if (full_ && before == fullSecond_) return true;
  if (!TheFilterReasonLog().TodayFull(logsFolder)) return false;
  // Kept only when the answer was given within the one second.
  if (static_cast<long long>(NowTime()) == before) {
    full_ = true;
    fullSecond_ = before;
  }
  return true;
}
