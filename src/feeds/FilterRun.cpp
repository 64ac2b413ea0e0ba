#include "feeds/FilterRun.h"

#include "core/DataFolders.h"

FilterRun::FilterRun() : logsFolder(GetLogsFolder()) {}
