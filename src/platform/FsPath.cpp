#include "platform/FsPath.h"

#include "platform/Cp1252.h"

std::filesystem::path ToFsPath(std::string_view cp1252Path) {
  return std::filesystem::path(cp1252::Cp1252ToUtf8(cp1252Path));
}

std::string FromFsPath(const std::filesystem::path& path) { return cp1252::Utf8ToCp1252(path.native()); }

std::string FsBytesToText(std::string_view utf8Bytes) { return cp1252::Utf8ToCp1252(utf8Bytes); }
