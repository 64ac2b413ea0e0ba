#pragma once
// The small key=value settings files of older versions, in the Config folder
// of the data root. Only "config.klb" is still read: start-up takes its proxy
// values over once (ApplicationConfig::ImportLegacyProxySettings) and deletes it.
//
// Format: one "key=value" line each, CR LF line ends. A line's key is all
// before its first "=", its value all after it; keys compare exactly (case and
// blanks count). Lines without "=" match no key and are kept when rewriting.
#include <string>

class OldStyleConfig {
 public:
  // Remembers the file name inside the Config folder; touches no file.
  explicit OldStyleConfig(std::string fileName);
  virtual ~OldStyleConfig();

  // The value of the first line with the key, blanks, tabs and line ends
  // removed at both ends; empty when the key is missing or the file cannot be
  // read. A missing file is created empty.
  std::string GetValue(const std::string& key) const;
  // Rewrites every line with the key as key=value (appends one when none has
  // it); the other lines stay as they are. The file is replaced in one step.
  void SetValue(const std::string& key, const std::string& value) const;
  void SetValue(const std::string& key, int value) const;

  // Config folder + "/" + file name.
  std::string FilePath() const;

 private:
  std::string fileName_;
};

// A new empty text.
std::string MakeEmptyString();
