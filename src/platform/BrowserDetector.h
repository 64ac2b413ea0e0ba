#pragma once
// Finding the web browsers of the desktop: the default browser of the
// freedesktop settings and the usual browser programs on the PATH.
#include <string>
#include <string_view>
#include <vector>

struct InstalledBrowser {
  std::string choice;   // "firefox", "chrome", "opera" or "edge"
  std::string program;  // full path, Windows-1252
};

class BrowserDetector {
 public:
  virtual ~BrowserDetector() = default;
  // Program of the desktop's default web browser; empty when none is known.
  virtual std::string DefaultBrowserProgram() = 0;
  // The browsers found, at most one per choice, in the order firefox,
  // chrome, opera, edge.
  virtual std::vector<InstalledBrowser> InstalledBrowsers() = 0;
};

// Asks xdg-settings (or xdg-mime) for the default browser's desktop entry and
// reads its Exec line; looks the usual browser programs up on the PATH.
class SystemBrowserDetector final : public BrowserDetector {
 public:
  std::string DefaultBrowserProgram() override;
  std::vector<InstalledBrowser> InstalledBrowsers() override;
};

// The program of a desktop entry (UTF-8 text of a .desktop file): the first
// argument of the Exec key of the [Desktop Entry] group, unquoted; empty when
// there is none.
std::string DesktopEntryProgram(std::string_view desktopEntry);

// Program names looked for per choice, in order of preference.
const std::vector<std::string>& BrowserProgramNames(std::string_view choice);
