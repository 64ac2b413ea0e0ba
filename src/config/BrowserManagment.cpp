/*
 * Keeps the browser choice and the user's own program path, and resolves the choice to a program
 * with what a BrowserDetector reported. One mutex guards the texts, the installed list and the
 * detecting flag. The setters write without waiting, while the getters that hand out detection
 * results block until the flag is clear. Detection runs on the caller's thread through Detect, or
 * on a background thread that ends by waking the waiters.
 */
#include "config/BrowserManagment.h"

#include "platform/Cp1252.h"

browser_managment theBrowserManagment;

browser_managment::browser_managment() : defaultBrowserCommand_("Not found"), browser_("standard") {}

browser_managment::~browser_managment() {
  // Destroying a joinable std::thread ends the program, so a detection still running is waited for
  // here.
  if (detectThread_.joinable()) detectThread_.join();
}

void browser_managment::Detect(BrowserDetector& detector) {
  // Both queries run before the lock is taken, so a slow desktop does not hold up SetBrowser or
  // GetBrowser.
  std::string command = detector.DefaultBrowserProgram();
  std::vector<InstalledBrowser> installed = detector.InstalledBrowsers();
  std::lock_guard<std::mutex> l(mu_);
  defaultBrowserCommand_ = command.empty() ? "Not found" : command;
  installed_ = std::move(installed);
}

void browser_managment::DetectInBackground(BrowserDetector& detector) {
  {
    std::lock_guard<std::mutex> l(mu_);
    // The thread is joined only in the destructor, so it stays joinable after finishing and a
    // later call returns here too.
    if (detecting_ || detectThread_.joinable()) return;  // once
    detecting_ = true;
  }
  detectThread_ = std::thread([this, &detector] {
    Detect(detector);
    // Detect has released the non-recursive mutex by now; clearing the flag after it means that
    // woken waiters find the results stored.
    std::lock_guard<std::mutex> l(mu_);
    detecting_ = false;
    detected_.notify_all();
  });
}

void browser_managment::WaitForDetection() const {
  std::unique_lock<std::mutex> l(mu_);
  detected_.wait(l, [this] { return !detecting_; });
}

void browser_managment::SetBrowser(const std::string& choice) {
  const std::string word = cp1252::Lower(choice);
  for (const char* known : {"standard", "iexplore", "opera", "chrome", "firefox", "edge", "user"}) {
    if (word == known) {
      std::lock_guard<std::mutex> l(mu_);
      browser_ = word;
      return;
    }
  }
}

std::string browser_managment::GetBrowser() const {
  std::lock_guard<std::mutex> l(mu_);
  return browser_;
}

bool browser_managment::IsUserBrowser() const {
  std::lock_guard<std::mutex> l(mu_);
  return browser_ == "user";
}

void browser_managment::SetUserBrowserPath(const std::string& path) {
  std::string clean;
  for (char c : path)
    if (c != '"') clean += c;
  std::lock_guard<std::mutex> l(mu_);
  userBrowserPath_ = clean;
}

std::string browser_managment::GetUserBrowserPath() const {
  std::lock_guard<std::mutex> l(mu_);
  return userBrowserPath_;
}

std::string browser_managment::GetBrowserPath() const {
  std::unique_lock<std::mutex> l(mu_);
  detected_.wait(l, [this] { return !detecting_; });
  if (browser_ == "user") return userBrowserPath_;
  if (browser_ == "standard") return defaultBrowserCommand_;
  for (const InstalledBrowser& b : installed_)
    if (b.choice == browser_) return b.program;
  return {};
}

std::string browser_managment::GetDefaultBrowserCommand() const {
  std::unique_lock<std::mutex> l(mu_);
  detected_.wait(l, [this] { return !detecting_; });
  return defaultBrowserCommand_;
}

std::vector<InstalledBrowser> browser_managment::GetInstalledBrowsers() const {
  std::unique_lock<std::mutex> l(mu_);
  detected_.wait(l, [this] { return !detecting_; });
  return installed_;
}
