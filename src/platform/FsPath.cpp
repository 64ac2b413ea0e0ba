/*
 * Converts between path objects, path bytes and Windows-1252 text; only PathText and TextToFsBytes
 * recode, the other two keep the bytes.
 */
#include "platform/FsPath.h"

#include "platform/Cp1252.h"

std::filesystem::path ToFsPath(std::string_view pathBytes) { return std::filesystem::path(std::string(pathBytes)); }

std::string FromFsPath(const std::filesystem::path& path) { return path.native(); }

std::string PathText(const std::string& pathBytes) { return cp1252::Utf8ToCp1252(pathBytes); }

std::string TextToFsBytes(std::string_view cp1252Text) { return cp1252::Cp1252ToUtf8(cp1252Text); }
