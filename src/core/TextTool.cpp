/*
 * Splits and joins lists, takes tokens off a text one by one, and cuts a backslash path into its
 * parts. In the list functions an empty separator stands for a comma.
 */
#include "core/TextTool.h"

void TextTool::Split(std::string text, std::string separator, std::vector<std::string>& list,
                     bool keepEmpty) {
  if (separator.empty()) separator.assign(1, ',');
  size_t start = 0;
  for (;;) {
    size_t pos = text.find(separator, start);
    if (pos == std::string::npos) break;
    if (pos > start || keepEmpty) list.push_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
  // A rest of no length is not added even with keepEmpty: "a,,b," gives "a", "" and "b".
  if (start < text.size()) list.push_back(text.substr(start));
}

std::string TextTool::Join(std::string separator, const std::vector<std::string>& list) {
  if (separator.empty()) separator.assign(1, ',');
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += separator;
    out += list[i];
  }
  return out;
}

std::string TextTool::NextToken(std::string& text, std::string separator, bool keepEmpty) {
  if (separator.empty()) separator.assign(1, ',');
  if (!keepEmpty) {
    size_t skip = 0;
    while (text.compare(skip, separator.size(), separator) == 0) skip += separator.size();
    text.erase(0, skip);
  }
  size_t pos = text.find(separator);
  std::string token;
  if (pos == std::string::npos) {
    // The last token leaves text empty, while "a,b" gives "a" and leaves "b" for the next call.
    token.swap(text);
  } else {
    token = text.substr(0, pos);
    text.erase(0, pos + separator.size());
  }
  return token;
}

// For a file, "C:\dir\file.txt" gives "C:", "dir", "file" and "txt". Root and folder come without
// the backslash behind them, and the parts are cleared first, so one that is not found stays
// empty.
void TextTool::SplitPath(bool pathIsFolder, const std::string& path, std::string& root,
                         std::string& folder, std::string& name, std::string& extension) {
  root.clear();
  folder.clear();
  name.clear();
  extension.clear();

  if (path.compare(0, 2, "\\\\") == 0) {
    // Network path: the root ends before the backslash behind the share name.
    size_t first = path.find('\\', 3);
    size_t second = first == std::string::npos ? first : path.find('\\', first + 1);
    if (second == std::string::npos) {
      root = path;
      return;
    }
    root = path.substr(0, second);
  } else {
    root = path.substr(0, 2);
  }

  // The folder begins behind the root and the backslash that follows it.
  const size_t folderStart = root.size() + 1;
  if (pathIsFolder) {
    if (folderStart < path.size()) folder = path.substr(folderStart);
    return;
  }

  const size_t lastSlash = path.rfind('\\');
  const size_t nameStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
  // For "C:\f.txt" the last backslash is at 2 and folderStart is 3; without this test the length
  // would wrap around.
  if (lastSlash != std::string::npos && lastSlash > folderStart)
    folder = path.substr(folderStart, lastSlash - folderStart);

  const size_t dot = path.rfind('.');
  // A dot before the last backslash belongs to a folder, so "C:\a.b\file" has no extension.
  if (dot == std::string::npos || (lastSlash != std::string::npos && dot < lastSlash)) {
    name = path.substr(nameStart);
  } else {
    // A dot right behind the last backslash still leaves the name empty.
    if (dot > nameStart) name = path.substr(nameStart, dot - nameStart);
    extension = path.substr(dot + 1);
  }
}
