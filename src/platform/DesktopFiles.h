#pragma once
// File types on the desktop: where Windows kept the program's file classes in
// the registry, the desktop reads a shared-mime-info package (the type's name,
// description, pattern and icon) and a .desktop entry (the program that opens
// it) from the user's data folder ($XDG_DATA_HOME/mime/packages and
// $XDG_DATA_HOME/applications). All texts here are UTF-8.
#include <string>
#include <string_view>

// Text escaped for XML character data and attribute values.
std::string XmlEscape(std::string_view text);

// A shared-mime-info package that declares one MIME type with its comment,
// its file-name pattern (for example "*.suchparameter") and, when iconName is
// not empty, its icon name.
std::string MimePackageXml(const std::string& mimeType, const std::string& globPattern, const std::string& comment,
                           const std::string& iconName);

// One argument of a .desktop Exec line: in double quotes, with '"', '`', '$'
// and '\' escaped and '%' doubled, as the desktop entry format asks.
std::string DesktopExecArgument(const std::string& arg);

// A .desktop entry of a hidden application that opens one file of the MIME type:
// Exec is the quoted program followed by %f; Icon names the program's icon
// when iconName is not empty.
std::string DesktopEntryText(const std::string& name, const std::string& programPath, const std::string& mimeType,
                             const std::string& iconName = {});

// Writes bytes to $XDG_DATA_HOME/<subFolder>/<fileName> (folders created as
// needed) through a temporary file, unless the file already holds exactly these
// bytes; the file is readable for all (0644), as the desktop's files are.
// *changed tells whether the file was written.
bool InstallUserDataFile(const std::string& subFolder, const std::string& fileName, const std::string& bytes,
                         bool* changed, std::string* error);

// Copies a file to $XDG_DATA_HOME/<subFolder>/<fileName> unless an identical copy is there.
bool InstallUserDataCopy(const std::string& sourcePath, const std::string& subFolder, const std::string& fileName,
                         bool* changed, std::string* error);

// Runs a desktop database tool (update-mime-database, update-desktop-database)
// on $XDG_DATA_HOME/<subFolder> through TheLauncher(), only when the tool is
// installed. True when it ran and succeeded; false when it is missing or failed.
bool RefreshUserDatabase(const std::string& tool, const std::string& subFolder);
