/*
 * An FTP server inside the test process that keeps uploads in memory. AcceptLoop runs on one
 * thread and starts a Serve thread for each control connection; Serve reads command lines, answers
 * them and takes a STOR's bytes over a separate data connection, plain or TLS. Session state such
 * as folder, login and TLS lives in Serve's locals, while settings, recorded commands, files and
 * open descriptors are shared under mu_. A test sets the account and folders, lets the client run,
 * then reads Files, FileBytes or Commands.
 */
#include "support/TestFtpServer.h"

#include "support/LoopbackSocket.h"
#include "support/TlsSocket.h"
#include "support/TestTls.h"

#include "platform/TlsTrust.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/time.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string_view>

namespace {

using loopback::Steady;
using loopback::kSlice;
using loopback::SendAll;
using loopback::WaitReadable;
using loopback::ListenLoopback;
using loopback::AcceptTls;
using loopback::EndTls;
using loopback::ReadSome;
using loopback::WriteAll;

constexpr auto kIdleLimit = std::chrono::seconds(15);      // a control connection without a command
constexpr auto kTransferLimit = std::chrono::seconds(30);  // one data connection
constexpr std::size_t kMaxLine = 4096;
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}




// With cwd "/in" the argument "a/" gives "/in/a", and "/b" stays "/b". The root keeps its slash,
// and ".." is taken as a plain name.
std::string Resolve(const std::string& cwd, std::string arg) {
  std::string path = (!arg.empty() && arg[0] == '/') ? arg : (cwd == "/" ? "/" : cwd + "/") + arg;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

TestFtpServer::TestFtpServer() {
  // A TLS write to a client that has gone would otherwise end the test program.
  signal(SIGPIPE, SIG_IGN);
  SetTlsCaFile(TestTls().caFile);
  listenFd_ = ListenLoopback(port_);
  if (listenFd_ < 0) throw std::runtime_error("bind/listen on 127.0.0.1 failed");
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestFtpServer::~TestFtpServer() {
  Stop();
  SetTlsCaFile("");
}

void TestFtpServer::OfferTls(bool offer) {
  std::lock_guard<std::mutex> lock(mu_);
  offerTls_ = offer;
}

void TestFtpServer::Stop() {
  // The exchange lets only the first call do the work, so the destructor may follow an explicit
  // Stop.
  if (stop_.exchange(true)) return;
  {
    // stop_ was set without the mutex. Taking it here means a held STOR has either seen the flag
    // or is already waiting and gets the notify.
    std::lock_guard<std::mutex> lock(mu_);
    cv_.notify_all();
  }
  // The accept thread ends first, so no connection can be added after the list is swapped out
  // below.
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Only shutdown here, which wakes the blocked threads; each Serve closes its own descriptors.
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
    threads.swap(connections_);
  }
  // Joined without mu_, because Serve needs that mutex to finish.
  for (std::thread& t : threads) t.join();
}

void TestFtpServer::SetAccount(std::string user, std::string password) {
  std::lock_guard<std::mutex> lock(mu_);
  user_ = std::move(user);
  password_ = std::move(password);
}

void TestFtpServer::AddFolder(std::string path) {
  std::lock_guard<std::mutex> lock(mu_);
  // Stored in the same form that CWD looks up, so "in/" and "/in" are one folder.
  folders_.insert(Resolve("/", std::move(path)));
}

void TestFtpServer::RefuseStore(std::string name) {
  std::lock_guard<std::mutex> lock(mu_);
  // Compared with the STOR argument as the client sent it, not with the resolved path.
  refused_.insert(std::move(name));
}

void TestFtpServer::HoldStores(std::chrono::milliseconds limit) {
  std::lock_guard<std::mutex> lock(mu_);
  hold_ = true;
  holdLimit_ = limit;
}

void TestFtpServer::Release() {
  std::lock_guard<std::mutex> lock(mu_);
  hold_ = false;
  cv_.notify_all();
}

bool TestFtpServer::WaitForHeldStore(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  // STOR leaves the count up after the hold ends, so this also holds true for a store that was
  // held earlier.
  return cv_.wait_for(lock, timeout, [&] { return heldStores_ > 0; });
}

std::vector<TestFtpFile> TestFtpServer::Files() const {
  std::lock_guard<std::mutex> lock(mu_);
  return files_;
}

std::optional<std::string> TestFtpServer::FileBytes(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mu_);
  // Searched from the newest, so a path stored twice gives the bytes of the last upload.
  for (auto it = files_.rbegin(); it != files_.rend(); ++it)
    if (it->path == path) return it->bytes;
  return std::nullopt;
}

std::vector<std::string> TestFtpServer::Commands() const {
  std::lock_guard<std::mutex> lock(mu_);
  return commands_;
}

void TestFtpServer::AcceptLoop() {
  while (!stop_.load()) {
    int fd = loopback::AcceptWithinSlice(listenFd_);
    if (fd < 0) continue;
    const int connection = ++nextConnection_;
    // The descriptor is listed under the same lock that starts its thread, so Stop can reach every
    // connection it joins.
    std::lock_guard<std::mutex> lock(mu_);
    openFds_.push_back(fd);
    connections_.emplace_back([this, fd, connection] { Serve(fd, connection); });
  }
}

void TestFtpServer::Serve(int fd, int connection) {
  std::string buffer;
  std::string cwd = "/";
  std::string pendingUser;
  bool loggedIn = false;
  int dataListenFd = -1;
  auto closeDataListener = [&] {
    if (dataListenFd >= 0) close(dataListenFd);
    dataListenFd = -1;
  };
  SSL* ssl = nullptr;          // the control connection after AUTH TLS
  bool protectData = false;    // PROT P
  auto reply = [&](const std::string& text) { return WriteAll(fd, ssl, text + "\r\n", stop_); };
  // Read once per connection: a later OfferTls affects new connections only.
  bool offerTls;
  {
    std::lock_guard<std::mutex> lock(mu_);
    offerTls = offerTls_;
  }

  bool open = reply("220 Test FTP server ready");
  while (open && !stop_.load()) {
    // One command line.
    std::size_t eol;
    bool gotLine = true;
    const auto until = Steady::now() + kIdleLimit;
    // One read may bring several commands. After "USER a", CR LF, "PASS b", CR LF the first 8
    // bytes are taken and the rest stays in buffer for the next round, without another read.
    while ((eol = buffer.find("\r\n")) == std::string::npos) {
      char tmp[4096];
      // A line still without an end after more than kMaxLine bytes closes the connection, as does
      // a timeout or a lost client.
      const int n = buffer.size() > kMaxLine ? -1 : ReadSome(fd, ssl, tmp, sizeof tmp, until, stop_);
      if (n <= 0) {
        gotLine = false;
        break;
      }
      buffer.append(tmp, static_cast<std::size_t>(n));
    }
    if (!gotLine) break;
    const std::string line = buffer.substr(0, eol);
    buffer.erase(0, eol + 2);
    // Split at the first blank only, so a file name with blanks stays whole.
    const std::size_t blank = line.find(' ');
    const std::string verb = Upper(line.substr(0, blank));
    const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    {
      // Recorded before it is handled, so refused and unknown commands show up too, as in "1
      // SYST".
      std::lock_guard<std::mutex> lock(mu_);
      commands_.push_back(std::to_string(connection) + " " + line);
    }

    if (verb == "USER") {
      pendingUser = arg;
      loggedIn = false;
      open = reply("331 Password required");
    } else if (verb == "PASS") {
      std::lock_guard<std::mutex> lock(mu_);
      loggedIn = pendingUser == user_ && arg == password_;
      open = reply(loggedIn ? "230 Logged in" : "530 Login incorrect.");
    } else if (!offerTls && (verb == "AUTH" || verb == "PBSZ" || verb == "PROT")) {
      open = reply("502 TLS not available");
    } else if (verb == "AUTH") {
      if (Upper(arg) != "TLS" && Upper(arg) != "SSL" && Upper(arg) != "TLS-C") {
        open = reply("504 Unknown AUTH type");
      } else if (ssl) {
        open = reply("503 Already using TLS");
      } else {
        // The 234 goes out in plain text, since the handshake starts after it. Bytes already
        // buffered behind AUTH came unencrypted and must not count as TLS commands, so they end
        // the connection.
        open = reply("234 Proceed with negotiation") && !buffer.size();
        if (open) ssl = AcceptTls(fd);
        open = open && ssl;
      }
    } else if (verb == "PBSZ") {
      open = reply(ssl ? "200 PBSZ=0" : "503 PBSZ needs TLS");
    } else if (verb == "PROT") {
      const std::string level = Upper(arg);
      if (!ssl) {
        open = reply("503 PROT needs TLS");
      } else if (level == "P" || level == "C") {
        protectData = level == "P";
        open = reply("200 Protection level set");
      } else {
        open = reply("536 Level not supported");
      }
    } else if (verb == "FEAT") {
      open = reply("211-Features:\r\n EPSV\r\n PASV\r\n211 End");
    } else if (verb == "SYST") {
      open = reply("215 UNIX Type: L8");
    } else if (verb == "NOOP") {
      open = reply("200 OK");
    } else if (verb == "QUIT") {
      reply("221 Bye");
      open = false;
    } else if (!loggedIn) {
      open = reply("530 Please log in");
    } else if (verb == "PWD") {
      open = reply("257 \"" + cwd + "\" is the current folder");
    } else if (verb == "CWD") {
      const std::string path = Resolve(cwd, arg);
      bool exists;
      {
        std::lock_guard<std::mutex> lock(mu_);
        exists = folders_.count(path) > 0;
      }
      if (exists) cwd = path;
      open = reply(exists ? "250 Folder changed" : "550 No such folder");
    } else if (verb == "MKD") {
      const std::string path = Resolve(cwd, arg);
      {
        std::lock_guard<std::mutex> lock(mu_);
        // Parents are not checked, and a folder that is already there gets the same 257.
        folders_.insert(path);
      }
      open = reply("257 \"" + path + "\" created");
    } else if (verb == "TYPE") {
      open = reply("200 Type set to " + arg);
    } else if (verb == "EPSV" || verb == "PASV") {
      // A new EPSV or PASV replaces the earlier listener, so a session has one at most.
      closeDataListener();
      int dataPort = 0;
      dataListenFd = ListenLoopback(dataPort);
      if (dataListenFd < 0)
        open = reply("425 Cannot open data connection");
      else if (verb == "EPSV")
        open = reply("229 Entering Extended Passive Mode (|||" + std::to_string(dataPort) + "|)");
      else
        open = reply("227 Entering Passive Mode (127,0,0,1," + std::to_string(dataPort / 256) + "," +
                     std::to_string(dataPort % 256) + ")");
    } else if (verb == "STOR") {
      bool refused;
      {
        std::unique_lock<std::mutex> lock(mu_);
        // Held before any reply, so the client sees a silent server. The wait ends on Release, on
        // Stop or after holdLimit_, and the store then goes on as usual.
        if (hold_) {
          ++heldStores_;
          cv_.notify_all();
          cv_.wait_for(lock, holdLimit_, [&] { return !hold_ || stop_.load(); });
        }
        refused = refused_.count(arg) > 0;
      }
      if (dataListenFd < 0) {
        open = reply("425 Use EPSV or PASV first");
      } else if (refused) {
        closeDataListener();
        open = reply("550 Permission denied.");
      } else if (!reply("150 Ok to send data")) {
        open = false;
      } else {
        // One deadline covers both the wait for the client's data connection and the whole
        // transfer.
        const auto transferUntil = Steady::now() + kTransferLimit;
        int dataFd = -1;
        if (WaitReadable(dataListenFd, transferUntil, stop_))
          dataFd = accept4(dataListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        // A listener serves one transfer; the next STOR needs its own EPSV or PASV.
        closeDataListener();
        std::string bytes;
        bool complete = false;
        if (dataFd >= 0) {
          {
            std::lock_guard<std::mutex> lock(mu_);
            // Listed so that Stop can cut off a running transfer.
            openFds_.push_back(dataFd);
          }
          SSL* dataSsl = protectData ? AcceptTls(dataFd) : nullptr;
          char tmp[16384];
          // A failed TLS handshake skips the loop, and too large a file leaves it; either way
          // complete stays false and the client gets 426.
          while ((!protectData || dataSsl) && bytes.size() <= kMaxFileBytes) {
            const int n = ReadSome(dataFd, dataSsl, tmp, sizeof tmp, transferUntil, stop_);
            // Zero is the regular end of the data; an error or timeout is negative and drops what
            // has arrived.
            if (n == 0) complete = true;
            if (n <= 0) break;
            bytes.append(tmp, static_cast<std::size_t>(n));
          }
          EndTls(dataSsl);
          {
            std::lock_guard<std::mutex> lock(mu_);
            // Taken off the list before close, because the system may reuse the number at once and
            // Stop would then shut down a stranger's socket.
            openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), dataFd), openFds_.end());
          }
          close(dataFd);
        }
        if (complete) {
          {
            std::lock_guard<std::mutex> lock(mu_);
            // Appended even when the path exists, so Files shows each complete upload in order.
            files_.push_back(
                TestFtpFile{Resolve(cwd, arg), arg, std::move(bytes), connection, protectData, ssl != nullptr});
          }
          open = reply("226 Transfer complete");
        } else {
          open = reply("426 Transfer aborted");
        }
      }
    } else {
      open = reply("502 Command not implemented");
    }
  }
  closeDataListener();
  EndTls(ssl);
  {
    std::lock_guard<std::mutex> lock(mu_);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
  }
  close(fd);
}
