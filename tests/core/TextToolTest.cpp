/*
 * Checks how TextTool splits and joins lists, takes tokens off a text and divides paths. Split and
 * NextToken share their rules: an empty separator means a comma, a longer one counts as a whole,
 * and keepEmpty decides whether empty parts survive. Both work on the caller's arguments, as Split
 * appends to a list and NextToken shortens the text.
 */
#include "core/TextTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Parts = std::vector<std::string>;

namespace {
// Returns a fresh list for each call; since Split appends, a shared one would still hold the parts
// of the case before.
Parts SplitOf(const std::string& text, const std::string& sep, bool keepEmpty) {
  Parts out;
  TextTool::Split(text, sep, out, keepEmpty);
  return out;
}
}  // namespace

TEST(TextToolSplit, Cases) {
  struct Case {
    const char* text;
    const char* sep;
    bool keepEmpty;
    Parts expected;
  };
  const Case cases[] = {
      {"a,,b", ",", false, {"a", "b"}},
      {"a,,b", ",", true, {"a", "", "b"}},
      {"a,b,", ",", false, {"a", "b"}},
      {"a,b,", ",", true, {"a", "b"}},
      {",a", ",", false, {"a"}},
      {",a", ",", true, {"", "a"}},
      {"Golf, Polo", ",", false, {"Golf", " Polo"}},   // not trimmed
      {"Golf", ",", true, {"Golf"}},
      {"", ",", true, {}},
      {",", ",", false, {}},
      {",", ",", true, {""}},
      {"x,y", "", false, {"x", "y"}},                 // empty separator means ","
      {"Kühler&Tür&€", "&", false, {"Kühler", "Tür", "€"}},
      {"a;;b;;;;c", ";;", true, {"a", "b", "", "c"}},  // separator of two characters
      {"1.000 € | 2.000 €", " | ", false, {"1.000 €", "2.000 €"}},
  };
  // A separator at the end opens no further part, even with keepEmpty: "a,b," gives two parts and
  // "," gives one empty part. Joining the parts again therefore does not restore a trailing
  // separator.
  for (const auto& c : cases)
    EXPECT_EQ(SplitOf(c.text, c.sep, c.keepEmpty), c.expected)
        << "'" << c.text << "' at '" << c.sep << "' keep " << c.keepEmpty;
}

TEST(TextToolSplit, AppendsToTheList) {
  Parts list{"alt"};
  TextTool tool;
  tool.Split("neu,neuer", ",", list);
  EXPECT_EQ(list, (Parts{"alt", "neu", "neuer"}));
}

TEST(TextToolJoin, Cases) {
  EXPECT_EQ(TextTool::Join(";", {"a", "b"}), "a;b");
  EXPECT_EQ(TextTool::Join(";", {}), "");
  EXPECT_EQ(TextTool::Join("", {"a", "b", "c"}), "a,b,c");
  EXPECT_EQ(TextTool::Join(", ", {"ä"}), "ä");
  // Empty parts count in a join, so two of them still get the separator between them.
  EXPECT_EQ(TextTool::Join(",", {"", ""}), ",");
}

TEST(TextToolNextToken, Cases) {
  struct Case {
    const char* text;
    const char* sep;
    bool keepEmpty;
    const char* token;
    const char* rest;
  };
  const Case cases[] = {
      {",,x,y", ",", false, "x", "y"},
      {",,x,y", ",", true, "", ",x,y"},
      {"x", ",", false, "x", ""},
      {"", ",", false, "", ""},
      {",,", ",", false, "", ""},
      {"a;b", "", false, "a;b", ""},  // empty separator means ","
      {"a,b", "", false, "a", "b"},
      {"::Öl::Tür", "::", false, "Öl", "Tür"},
  };
  for (const auto& c : cases) {
    // NextToken removes the token and its separator from this copy. Without keepEmpty leading
    // separators go as well, so ",,x,y" gives "x" and leaves "y"; with it the first token is empty
    // and ",x,y" remains.
    std::string text = c.text;
    EXPECT_EQ(TextTool::NextToken(text, c.sep, c.keepEmpty), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(TextToolSplitPath, Cases) {
  struct Case {
    bool isFolder;
    const char* path;
    const char* root;
    const char* folder;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {false, "C:\\dir\\sub\\file.txt", "C:", "dir\\sub", "file", "txt"},
      {false, "C:\\dir.old\\file", "C:", "dir.old", "file", ""},
      {false, "C:\\file.txt", "C:", "", "file", "txt"},
      {false, "C:\\Fahrzeuge\\Übersicht.fahrzeuge", "C:", "Fahrzeuge", "Übersicht", "fahrzeuge"},
      {false, "C:\\dir\\archive.tar.gz", "C:", "dir", "archive.tar", "gz"},
      {false, "C:\\dir\\.hidden", "C:", "dir", "", "hidden"},
      {false, "\\\\server\\share\\dir\\file.txt", "\\\\server\\share", "dir", "file", "txt"},
      {false, "\\\\server\\share", "\\\\server\\share", "", "", ""},
      {false, "\\\\server", "\\\\server", "", "", ""},
      {true, "C:\\dir\\sub", "C:", "dir\\sub", "", ""},
      {true, "C:\\dir\\sub.d", "C:", "dir\\sub.d", "", ""},
      {true, "\\\\server\\share\\dir", "\\\\server\\share", "dir", "", ""},
      {true, "C:", "C:", "", "", ""},
      {false, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // Filled with "x", so an output that SplitPath leaves unwritten fails where an empty part is
    // expected.
    std::string root = "x", folder = "x", name = "x", ext = "x";
    // The extension starts at the last dot of the last component: "archive.tar.gz" gives
    // "archive.tar" and "gz", and the dot in "dir.old" is left alone. With isFolder set the last
    // component belongs to the folder, so "sub.d" stays whole.
    TextTool::SplitPath(c.isFolder, c.path, root, folder, name, ext);
    EXPECT_EQ(root, c.root) << c.path;
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
}
