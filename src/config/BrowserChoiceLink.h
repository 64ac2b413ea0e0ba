#pragma once
// The settings file keeps the browser choice ("my_browser") and the path of
// the dealer's own browser ("user_browser_path"); the browser choice object
// owns them while the program runs. It plugs itself in here at start-up:
//   static BrowserChoiceAdapter<browser_managment> link(theBrowserManagment);
//   SetBrowserChoiceLink(&link);
// Until then a small keeper of the same rules holds the two values.
#include <string>

class BrowserChoiceLink {
 public:
  virtual ~BrowserChoiceLink() = default;
  // Lower-cased; "standard", "iexplore", "firefox", "opera", "chrome", "edge"
  // and "user" become the choice, any other word is ignored.
  virtual void SetBrowser(const std::string& choice) = 0;
  virtual std::string GetBrowser() const = 0;
  // Stored without double quotes.
  virtual void SetUserBrowserPath(const std::string& path) = 0;
  virtual std::string GetUserBrowserPath() const = 0;
};

// Adapts any object with these four members (the browser choice object).
template <class T>
class BrowserChoiceAdapter final : public BrowserChoiceLink {
 public:
  explicit BrowserChoiceAdapter(T& target) : target_(target) {}
  void SetBrowser(const std::string& choice) override { target_.SetBrowser(choice); }
  std::string GetBrowser() const override { return target_.GetBrowser(); }
  void SetUserBrowserPath(const std::string& path) override { target_.SetUserBrowserPath(path); }
  std::string GetUserBrowserPath() const override { return target_.GetUserBrowserPath(); }

 private:
  T& target_;
};

// The link in use (not owned; it must outlive every Load and Save). nullptr
// goes back to the built-in keeper.
void SetBrowserChoiceLink(BrowserChoiceLink* link);
BrowserChoiceLink& TheBrowserChoiceLink();
