#pragma once
// The dealer's choice of the program that opens web pages. The settings keep
// the choice and the path of the dealer's own program (my_browser,
// user_browser_path) and hand them in with SetBrowser/SetUserBrowserPath.
// All operations are safe from any thread.
//
// Finding the browsers asks the desktop's tools (xdg-settings, xdg-mime),
// which takes seconds on some desktops; main starts it on a thread of its own
// (DetectInBackground) so the window shows at once, and the first question
// that needs the answer (opening a page, the options dialog) waits for it.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/BrowserDetector.h"

class browser_managment {
 public:
  // Choice "standard", no user program, nothing detected yet.
  browser_managment();
  virtual ~browser_managment();
  browser_managment(const browser_managment&) = delete;
  browser_managment& operator=(const browser_managment&) = delete;

  // Finds the desktop's default browser and the installed browsers.
  void Detect(BrowserDetector& detector);
  // Detect on a thread of its own; returns at once. The detector must live
  // until WaitForDetection returned. Run once, at start-up.
  void DetectInBackground(BrowserDetector& detector);
  // Returns when no detection runs in the background any more.
  void WaitForDetection() const;

  // Lower-cases the word; "standard", "iexplore", "firefox", "opera",
  // "chrome", "edge" and "user" become the choice, any other word is ignored.
  void SetBrowser(const std::string& choice);
  std::string GetBrowser() const;
  bool IsUserBrowser() const;

  // Stores the path without its double quotes (empty clears it).
  void SetUserBrowserPath(const std::string& path);
  std::string GetUserBrowserPath() const;

  // The program for the choice: the user path for "user"; the installed
  // program for "firefox", "chrome", "opera" and "edge" (empty when that
  // browser is not installed; "iexplore" never is); the default browser's
  // program for "standard".
  std::string GetBrowserPath() const;
  // The default browser's program, "Not found" when none was detected.
  std::string GetDefaultBrowserCommand() const;
  // The browsers found by Detect (for the options dialog).
  std::vector<InstalledBrowser> GetInstalledBrowsers() const;

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable detected_;
  bool detecting_ = false;
  std::thread detectThread_;
  std::string defaultBrowserCommand_;
  std::string userBrowserPath_;
  std::string browser_;
  std::vector<InstalledBrowser> installed_;
};

// The one browser choice of the program.
extern browser_managment theBrowserManagment;
