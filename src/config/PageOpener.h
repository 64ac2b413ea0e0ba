#pragma once
// Opening web pages and hits in the dealer's browser on short-lived threads,
// so the user interface never waits for a browser. Only http and https
// addresses and the program's own pages in the data folder's "HTML" folder
// are opened; anything else is refused with a log line.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

class CarContainer;

// What opening a hit reads of it. The thread holds the hit through a
// shared_ptr, so it stays alive while the thread runs.
class OpenableHit {
 public:
  virtual ~OpenableHit() = default;
  virtual std::string MarketKey() const = 0;  // "Mobile (PKW)", "AutoScout24", ...
  virtual std::string FoundTime() const = 0;  // "dd.mm.yy - HH:MM:SS"
  virtual std::string DetailUrl() const = 0;  // the stored detail URL
  // The URL id and source of the hit, from which its page is built when no
  // URL was stored.
  virtual std::string UrlId() const { return {}; }
  virtual std::string Source() const { return {}; }
  // A copy of the hit's record, taken when opening began, for the local
  // detail page; null when the opener made none.
  virtual std::shared_ptr<const CarContainer> Vehicle() const { return nullptr; }
};

// The detail-page URL of a hit (the URL builder's GetDetailUrl: its stored
// URL, or one built from its market key and listing id). An empty function
// restores the default, which takes the stored URL.
using DetailUrlFunction = std::function<std::string(const OpenableHit& hit)>;
void SetDetailUrlFunction(DetailUrlFunction fn);

// Builds and opens the local HTML detail page of a fresh Mobile hit
// (ShowLocalDetailPage). Without one, such a hit opens its URL.
using LocalDetailPageFunction = std::function<void(const std::shared_ptr<const OpenableHit>& hit)>;
void SetLocalDetailPageFunction(LocalDetailPageFunction fn);

// Whether a page may be opened: an http or https address, or a file (path or
// file:// URL) inside the folder of the program's own pages (the data
// folder's "HTML" folder, GetHtmlFolder()).
bool IsOpenablePage(const std::string& target, const std::string& localPageFolder);

// The thread bodies. Both return 0.
// Opens the URL with the browser chosen in the options (theBrowserManagment)
// through TheLauncher(): the browser program with the URL as its argument, or
// the desktop's opener (xdg-open) for the choice "standard".
int OpenUrlThread(std::string url);
// Opens a hit: the local detail page for a Mobile hit found less than a
// minute ago, else its detail URL.
int OpenVehicleThread(std::shared_ptr<const OpenableHit> hit);

// Start the bodies on threads of their own.
void StartOpenUrlThread(std::string url);
void StartOpenVehicleThread(std::shared_ptr<const OpenableHit> hit);
// Waits until no thread started here runs any more (shut-down, tests);
// false when the time ran out.
bool WaitForPageThreads(std::chrono::milliseconds timeout);

// Forgets that the dealer's own browser program was found (tests).
void ForgetUserBrowserCheck();
