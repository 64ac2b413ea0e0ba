/*
 * Collects the paths once, in the constructor, so an existing object does not follow a later
 * change of the agent file; index 0 is the agent file, and the filter files come last in the order
 * of kFilterFiles.
 */
#include "config/DataFileList.h"

#include "config/ItemComponent.h"
#include "config/TableColumnsManagment.h"
#include "config/ViewConfig.h"
#include "core/DataFolders.h"

DataFileList::DataFileList() {
  std::string agents = GetRecentFile();
  if (agents.empty()) agents = GetDefaultSuchparameterFile();
  files_.push_back(agents);

  const std::string config = GetConfigFolder() + "/";
  files_.push_back(config + "TamaroConfig.xml");
  files_.push_back(config + TableColumnsManagment::kFileName);
  files_.push_back(config + ViewConfig::kFileName);
  for (const FilterFile& file : kFilterFiles) files_.push_back(config + file.fileName);
}

std::string DataFileList::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return {};
  return files_[static_cast<size_t>(index)];
}
