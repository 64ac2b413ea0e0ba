#pragma once
// The values that the Windows program kept in the current user's registry (the
// last agent file, the program folder, the browser choice) live in a small
// text file of ours: sections named after the registry key, one "name=value"
// line per value. Keys and value names compare without regard to case, as in
// the registry. Every change rewrites the file through a temporary file.
//
// Layout of the file:
//   [Software\Kolibra Tamaro\RecentFiles]
//   last=/home/dealer/agents.suchparameter
// In names and values a backslash, CR and LF are written as \\, \r and \n; in
// names also '=' as \=. Lines the store does not understand are kept as they are.
#include <filesystem>
#include <string>

class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

  // The store of this user: under the data root when TAMARO_DATA_DIR is set
  // (tests, scripted runs), else $XDG_CONFIG_HOME/Kolibra Tamaro/registry.ini.
  static std::filesystem::path DefaultFile();
  static RegistryStore Default() { return RegistryStore(DefaultFile()); }

  const std::filesystem::path& file() const { return file_; }

  // False when the file, the key or the value is missing or the file cannot be read.
  bool ReadString(const std::string& key, const std::string& name, std::string* value) const;
  // Creates the key and the value as needed. False when the file exists but
  // cannot be read (it is then left alone), when the key holds a line break, or
  // when the new file cannot be written; *error says why.
  bool WriteString(const std::string& key, const std::string& name, const std::string& value,
                   std::string* error = nullptr) const;
  // Removes one value; true when it is gone afterwards.
  bool DeleteValue(const std::string& key, const std::string& name, std::string* error = nullptr) const;

 private:
  std::filesystem::path file_;
};
