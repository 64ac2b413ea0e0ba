#pragma once
// Paths inside the program are the file system's bytes, exactly as the
// environment, the system calls and the file dialogs give them: they are never
// turned into Windows-1252 text on their way to a system call, so a folder
// named with characters the code page lacks ("łukasz") is still found.
//
// Only where a path is shown to the dealer or written into one of the
// program's own Windows-1252 files (logs, messages) is it converted, with
// PathText; that form is for reading only and never used as a path again.
#include <filesystem>
#include <string>
#include <string_view>

// The file-system path of a path held in a std::string (the bytes unchanged).
std::filesystem::path ToFsPath(std::string_view pathBytes);
// The bytes of a file-system path.
std::string FromFsPath(const std::filesystem::path& path);
// A path as Windows-1252 text for messages and log lines: the file system's
// UTF-8 decoded, every character the code page lacks (and every byte that is
// not UTF-8) shown as '?'.
std::string PathText(const std::string& pathBytes);
inline std::string PathText(const char* pathBytes) { return PathText(std::string(pathBytes)); }
inline std::string PathText(const std::filesystem::path& path) { return PathText(path.native()); }
// A Windows-1252 text (a name typed by the dealer, a name in the program's
// own files) as file-system bytes.
std::string TextToFsBytes(std::string_view cp1252Text);
