/*
 * Checks the order and bounds of the list of data files: one agent file first, then six fixed
 * files of the Config folder.
 */
#include "config/DataFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataFolders.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> ConfigFiles() {
  const std::string c = GetConfigFolder() + "/";
  return {c + "TamaroConfig.xml", c + "tablesconfig.xml", c + "viewconfig.xml",
          c + "content.xml",      c + "plz.xml",          c + "telefon.xml"};
}

// One agent file and six config files make seven, so 6 is the last index and 7 already gives an
// empty text.
TEST(DataFileList, DefaultAgentFileThenTheConfigFiles) {
  ScopedDataDir data;
  DataFileList list;
  std::vector<std::string> expected = {GetDefaultSuchparameterFile()};
  for (const std::string& f : ConfigFiles()) expected.push_back(f);
  EXPECT_EQ(list.Files(), expected);
  EXPECT_EQ(list.GetSize(), 7);
  EXPECT_EQ(list.GetAt(6), GetConfigFolder() + "/telefon.xml");
  EXPECT_EQ(list.GetAt(7), "");
}

// The recent file replaces the default entry and adds none, so the size stays seven. It is set
// before the list is built.
TEST(DataFileList, TheAgentFileUsedLastComesFirst) {
  ScopedDataDir data;
  ASSERT_TRUE(SetRecentFile("/home/händler/Agenten.suchparameter"));
  DataFileList list;
  ASSERT_EQ(list.GetSize(), 7);
  EXPECT_EQ(list.GetAt(0), "/home/händler/Agenten.suchparameter");
  EXPECT_EQ(std::vector<std::string>(list.Files().begin() + 1, list.Files().end()), ConfigFiles());
}

}  // namespace
