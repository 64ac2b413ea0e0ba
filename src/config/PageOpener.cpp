/*
 * Checks a page address and hands it to a browser, on detached threads that are counted. A hit is
 * first turned into an address or passed to the local page function; an address then goes through
 * IsOpenablePage before Launch picks the program. The installed functions and the confirmed
 * browser path share one mutex, while the thread count has its own. Both functions should be
 * installed before the first hit is opened, as each opening uses what is set at that moment.
 * Shut-down can wait for the count to reach zero.
 */
#include "config/PageOpener.h"

#include <QString>
#include <QUrl>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "config/BrowserManagment.h"
#include "core/DataFolders.h"
#include "core/DesktopLog.h"
#include "core/HitAge.h"
#include "core/UserMessage.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/Launcher.h"
#include "platform/TextCodec.h"

namespace {

std::mutex g_mu;
DetailUrlFunction g_detailUrl;
LocalDetailPageFunction g_localPage;
// The dealer's own browser program once found in this run; a changed path is
// looked for again.
std::string g_confirmedUserBrowser;

// The count of running page threads. Never destroyed: a detached thread may
// still be finishing while the program exits.
struct PageThreads {
  std::mutex mu;
  std::condition_variable cv;
  int running = 0;
};
PageThreads& Threads() {
  static PageThreads* threads = new PageThreads;
  return *threads;
}

void PageThreadEnded() {
  PageThreads& t = Threads();
  std::lock_guard<std::mutex> l(t.mu);
  --t.running;
  t.cv.notify_all();
}

std::string SchemeOf(const std::string& target) {
  const size_t colon = target.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  for (size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
  }
  return cp1252::Lower(target.substr(0, colon));
}

bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::error_code ec;
  // Both paths are resolved first, so ".." and symbolic links cannot make an outside file look
  // like an inside one. The comparison goes by whole components: "/d/HTML2/a" is not inside
  // "/d/HTML", which a plain text prefix test would accept.
  const std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  const std::filesystem::path d = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  auto fi = f.begin();
  for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
    if (di->empty()) continue;  // trailing separator of the folder
    if (fi == f.end() || *fi != *di) return false;
  }
  // Something must remain after the folder's components, so the folder itself is not accepted.
  return fi != f.end() && !fi->empty();
}

bool StartBrowser(const std::string& program, const std::string& url) {
  if (TheLauncher().Run({program, url}, false)) return true;
  DesktopLog("OpenUrlThread", "Der Browser konnte nicht gestartet werden: " + program);
  return false;
}

void Launch(const std::string& url) {
  Launcher& launcher = TheLauncher();
  const std::string choice = theBrowserManagment.GetBrowser();
  const std::string program = theBrowserManagment.GetBrowserPath();

  if (choice == "user") {
    bool confirmed;
    {
      std::lock_guard<std::mutex> l(g_mu);
      // Comparing the path, not just a flag, makes a changed option count as unconfirmed.
      confirmed = !program.empty() && g_confirmedUserBrowser == program;
    }
    if (!confirmed) {
      // The look-up runs without the lock, so a slow one does not hold up other page threads. Two
      // threads may both do it and then store the same path.
      if (!launcher.IsAvailable(program)) {
        ShowUserMessage("Der in den Optionen angegebene Browser wurde nicht gefunden.", "", 20);
        return;
      }
      std::lock_guard<std::mutex> l(g_mu);
      g_confirmedUserBrowser = program;
    }
    StartBrowser(program, url);
    return;
  }

  if (choice != "standard") {
    // An empty path means the chosen browser was not found, and the standard browser takes over. A
    // program that has a path but fails to start is only logged, without this fallback.
    if (!program.empty()) {
      StartBrowser(program, url);
      return;
    }
    DesktopLog("OpenUrlThread",
               "Der Browser \"" + choice + "\" ist nicht installiert; die Seite wird mit dem Standardbrowser geöffnet.");
  }
  if (!launcher.Run({"xdg-open", url}, false))
    DesktopLog("OpenUrlThread", "Die Seite konnte nicht mit dem Standardbrowser geöffnet werden (xdg-open).");
}

template <typename Body>
void StartPageThread(Body body) {
  {
    PageThreads& t = Threads();
    std::lock_guard<std::mutex> l(t.mu);
    // Counted before the thread exists, so that a WaitForPageThreads called right after the start
    // already sees it.
    ++t.running;
  }
  auto run = [body = std::move(body)]() mutable {
    // The body must not let an exception out: that would end the program and skip the count below.
    // Both thread bodies therefore catch std::exception themselves.
    body();
    PageThreadEnded();
  };
  try {
    std::thread(std::move(run)).detach();
  } catch (const std::exception& e) {
    // No thread was created, so the count is taken back here; otherwise WaitForPageThreads would
    // run into its timeout each time.
    PageThreadEnded();
    DesktopLog("StartPageThread", e.what());
  }
}

}  // namespace

void SetDetailUrlFunction(DetailUrlFunction fn) {
  std::lock_guard<std::mutex> l(g_mu);
  g_detailUrl = std::move(fn);
}

void SetLocalDetailPageFunction(LocalDetailPageFunction fn) {
  std::lock_guard<std::mutex> l(g_mu);
  g_localPage = std::move(fn);
}

void ForgetUserBrowserCheck() {
  std::lock_guard<std::mutex> l(g_mu);
  g_confirmedUserBrowser.clear();
}

bool IsOpenablePage(const std::string& target, const std::string& localPageFolder) {
  const std::string scheme = SchemeOf(target);
  if (scheme == "http" || scheme == "https") {
    const size_t colon = target.find(':');
    return target.compare(colon, 3, "://") == 0 && target.size() > colon + 3;
  }
  if (localPageFolder.empty()) return false;
  std::string path;
  if (scheme == "file") {
    const QUrl u(ToQString(target));
    // A file URL that names a host is refused, as its path would not refer to this machine.
    if (!u.isValid() || !u.isLocalFile() || !u.host().isEmpty()) return false;
    path = FromQString(u.toLocalFile());
  } else if (scheme.empty() && !target.empty() && target[0] == '/') {
    path = target;
  } else {
    return false;
  }
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  return IsInsideFolder(ToFsPath(path), ToFsPath(localPageFolder));
}

int OpenUrlThread(std::string url) {
  try {
    if (!IsOpenablePage(url, GetHtmlFolder())) {
      const std::string scheme = SchemeOf(url);
      DesktopLog("OpenUrlThread", "Seite nicht geöffnet: nur http- und https-Adressen und eigene Seiten werden geöffnet (" +
                                      (scheme.empty() ? std::string("ohne Schema") : "Schema \"" + scheme + "\"") + ")");
      return 0;
    }
    Launch(url);
  } catch (const std::exception& e) {
    DesktopLog("OpenUrlThread", e.what());
  }
  return 0;
}

int OpenVehicleThread(std::shared_ptr<const OpenableHit> hit) {
  if (!hit) return 0;
  try {
    DetailUrlFunction detailUrl;
    LocalDetailPageFunction localPage;
    {
      // Copies are taken so that the functions run without the lock; they may take long or set a
      // function themselves.
      std::lock_guard<std::mutex> l(g_mu);
      detailUrl = g_detailUrl;
      localPage = g_localPage;
    }
    std::string url = detailUrl ? detailUrl(*hit) : hit->DetailUrl();
    // A prefix test: "Mobile (PKW)" qualifies, "AutoScout24" does not.
    if (hit->MarketKey().rfind("Mobile (", 0) == 0 && IsWithinLastMinute(hit->FoundTime())) {
      if (localPage) {
        localPage(hit);
        return 0;
      }
      DesktopLog("OpenVehicleThread", "Keine lokale Detailseite verfügbar; die Adresse wird geöffnet.");
    }
    // Already on a thread of its own: open the page here.
    OpenUrlThread(std::move(url));
  } catch (const std::exception& e) {
    DesktopLog("OpenVehicleThread", e.what());
  }
  return 0;
}

void StartOpenUrlThread(std::string url) {
  StartPageThread([url = std::move(url)]() mutable { OpenUrlThread(std::move(url)); });
}

void StartOpenVehicleThread(std::shared_ptr<const OpenableHit> hit) {
  StartPageThread([hit = std::move(hit)]() mutable { OpenVehicleThread(std::move(hit)); });
}

bool WaitForPageThreads(std::chrono::milliseconds timeout) {
  PageThreads& t = Threads();
  std::unique_lock<std::mutex> l(t.mu);
  // The predicate is checked before waiting, so this returns at once when no thread runs. It does
  // not keep new threads from starting afterwards.
  return t.cv.wait_for(l, timeout, [&t] { return t.running == 0; });
}
