#pragma once
// Paths inside the program are Windows-1252 text like every other text; the
// file system of the desktop names its files in UTF-8. These two functions are
// the border between the two.
#include <filesystem>
#include <string>
#include <string_view>

// The file-system path of a Windows-1252 path text.
std::filesystem::path ToFsPath(std::string_view cp1252Path);
// The Windows-1252 path text of a file-system path (characters the code page
// lacks become '?').
std::string FromFsPath(const std::filesystem::path& path);
// The same for raw file-system bytes (environment values, link targets).
std::string FsBytesToText(std::string_view utf8Bytes);
