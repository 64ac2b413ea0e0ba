/*
 * Works out the user's home, data, config and desktop folders from environment variables, the
 * account entry and user-dirs.dirs. UserHomeFolder is the base: the other lookups fall back to
 * fixed places under it, and the desktop parser puts it in for $HOME. An empty result means that
 * no home was found to build on. No folder is created or checked for existence.
 */
#include "platform/XdgDirs.h"

#include "platform/SafeWrite.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

std::string EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The root "/" keeps its slash; "/data//" becomes "/data".
std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string AbsoluteEnvOr(const char* name, const char* underHome) {
  std::string v = EnvValue(name);
  // A relative value is ignored like a missing one.
  if (!v.empty() && v[0] == '/') return WithoutTrailingSlash(v);
  std::string home = UserHomeFolder();
  if (home.empty()) return {};
  return home + underHome;
}

}  // namespace

std::string UserHomeFolder() {
  std::string home = EnvValue("HOME");
  if (!home.empty() && home[0] == '/') return WithoutTrailingSlash(home);
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd pw {};
  struct passwd* result = nullptr;
  // The account entry steps in when HOME is unset or relative.
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
      result->pw_dir[0] == '/')
    return WithoutTrailingSlash(result->pw_dir);
  return {};
}

std::string XdgDataHome() { return AbsoluteEnvOr("XDG_DATA_HOME", "/.local/share"); }

std::string XdgConfigHome() { return AbsoluteEnvOr("XDG_CONFIG_HOME", "/.config"); }

std::string ParseUserDirsDesktop(std::string_view fileText, const std::string& home) {
  // Lines of the form XDG_DESKTOP_DIR="$HOME/Desktop" (shell syntax, only
  // "$HOME/..." or an absolute path is allowed by the format).
  std::size_t pos = 0;
  std::string found;
  while (pos <= fileText.size()) {
    std::size_t end = fileText.find('\n', pos);
    if (end == std::string_view::npos) end = fileText.size();
    std::string_view line = fileText.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view key = "XDG_DESKTOP_DIR=";
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    if (line.size() < 2 || line.front() != '"') continue;
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) continue;
    std::string_view value = line.substr(1, close - 1);
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // The backslash is dropped and the character after it kept.
      if (value[i] == '\\' && i + 1 < value.size()) result += value[++i];
      else result += value[i];
    }
    // "$HOME" is five characters: with home "/home/u", "$HOME/Desktop" becomes "/home/u" plus
    // "/Desktop".
    if (result.rfind("$HOME", 0) == 0) {
      if (home.empty()) continue;
      result = home + result.substr(5);
    }
    if (result.empty() || result[0] != '/') continue;
    // The last valid line wins; a malformed later one leaves the earlier find in place.
    found = WithoutTrailingSlash(result);
  }
  return found;
}

std::string XdgDesktopFolder() {
  std::string home = UserHomeFolder();
  std::string config = XdgConfigHome();
  if (!config.empty()) {
    std::string text;
    if (ReadWholeFile(config + "/user-dirs.dirs", &text)) {
      std::string desktop = ParseUserDirsDesktop(text, home);
      if (!desktop.empty()) return desktop;
    }
  }
  if (home.empty()) return {};
  return home + "/Desktop";
}
