#pragma once
// The paths of the program's own data files, in a fixed order: the current
// agent file, then the settings, the column layout, the window layout and the
// three filter files of the Config folder.
#include <string>
#include <vector>

class DataFileList {
 public:
  // Fills the list: the agent file loaded or saved last (the default agent
  // file when none was remembered), then Config folder + "/TamaroConfig.xml",
  // "/tablesconfig.xml", "/viewconfig.xml", "/content.xml", "/plz.xml" and
  // "/telefon.xml".
  DataFileList();
  virtual ~DataFileList() = default;

  int GetSize() const { return static_cast<int>(files_.size()); }
  // The path at the index; empty outside 0..size-1.
  std::string GetAt(int index) const;
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::vector<std::string> files_;
};
