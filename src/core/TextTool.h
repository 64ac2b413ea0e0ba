#pragma once
// Splitting, joining and cutting of Windows-1252 texts at a separator, and the
// splitting of Windows paths. Stateless: make one on the stack or call the
// operations directly.
#include <string>
#include <vector>

class TextTool {
 public:
  // Appends the parts of `text` between occurrences of `separator` to `list`
  // (not emptied first). An empty separator means ",". Parts are not trimmed.
  // Empty parts are kept only with `keepEmpty`; an empty part after the last
  // separator is never appended.
  static void Split(std::string text, std::string separator, std::vector<std::string>& list,
                    bool keepEmpty = false);

  // The elements with `separator` (empty means ",") between each two.
  static std::string Join(std::string separator, const std::vector<std::string>& list);

  // Cuts the next token off the front of `text`, together with its separator
  // (empty means ","). Without `keepEmpty` leading separators are skipped first.
  // The last token takes the whole rest and leaves `text` empty.
  static std::string NextToken(std::string& text, std::string separator, bool keepEmpty = false);

  // Splits a Windows path ("\" separated) into root (drive "C:" or network share
  // "\\server\share"), folder (without its outer backslashes), name and extension
  // (without the dot). With `pathIsFolder` everything behind the root is the folder.
  static void SplitPath(bool pathIsFolder, const std::string& path, std::string& root,
                        std::string& folder, std::string& name, std::string& extension);
};
