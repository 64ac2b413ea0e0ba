#pragma once
// VersionNumber: a program file's four-part version (major, minor, build,
// revision), compared part by part in that order. Plain value, any thread.
#include <cstdint>
#include <ostream>
#include <string>

struct VersionNumber {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  std::uint32_t revision = 0;

  VersionNumber() = default;
  VersionNumber(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
      : major(a), minor(b), build(c), revision(d) {}

  friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
  friend bool operator<(const VersionNumber& a, const VersionNumber& b) {
    if (a.major != b.major) return a.major < b.major;
    if (a.minor != b.minor) return a.minor < b.minor;
    if (a.build != b.build) return a.build < b.build;
    return a.revision < b.revision;
  }
  friend bool operator>(const VersionNumber& a, const VersionNumber& b) { return b < a; }

  // "major.minor.build.revision" and a line break.
  std::string Text() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build) + "." +
           std::to_string(revision) + "\n";
  }
  friend std::ostream& operator<<(std::ostream& out, const VersionNumber& v) {
    return out << v.major << '.' << v.minor << '.' << v.build << '.' << v.revision;
  }
};
