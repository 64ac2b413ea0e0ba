#include "support/TestSmtpServer.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/TlsTrust.h"
#include "support/LoopbackSocket.h"
#include "support/TestTls.h"
#include "support/TlsSocket.h"

namespace {

using loopback::Steady;

constexpr auto kIdleLimit = std::chrono::seconds(15);  // a connection without a line
constexpr std::size_t kMaxLine = 4096;
constexpr std::size_t kMaxMessage = 16u * 1024 * 1024;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Base64Decode(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// The address inside "<...>" of a MAIL/RCPT argument ("TO:<a@b> SIZE=1").
std::string PathOf(const std::string& arg) {
  const std::size_t open = arg.find('<');
  const std::size_t close = arg.find('>', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return {};
  return arg.substr(open, close - open + 1);
}

}  // namespace

TestSmtpServer::TestSmtpServer(Mode mode) : mode_(mode) {
  // A TLS write to a client that has gone would otherwise end the test program.
  signal(SIGPIPE, SIG_IGN);
  SetTlsCaFile(TestTls().caFile);
  listenFd_ = loopback::ListenLoopback(port_);
  if (listenFd_ < 0) throw std::runtime_error("bind/listen on 127.0.0.1 failed");
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestSmtpServer::~TestSmtpServer() {
  Stop();
  SetTlsCaFile("");
}

void TestSmtpServer::Stop() {
  if (stop_.exchange(true)) return;
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
    threads.swap(connections_);
    cv_.notify_all();
  }
  for (std::thread& t : threads) t.join();
}

void TestSmtpServer::SetAccount(std::string user, std::string password) {
  std::lock_guard<std::mutex> lock(mu_);
  user_ = std::move(user);
  password_ = std::move(password);
}

void TestSmtpServer::RefuseRecipient(std::string address) {
  std::lock_guard<std::mutex> lock(mu_);
  refused_.insert("<" + address + ">");
}

std::vector<TestSmtpMail> TestSmtpServer::Mails() const {
  std::lock_guard<std::mutex> lock(mu_);
  return mails_;
}

std::vector<std::string> TestSmtpServer::Commands() const {
  std::lock_guard<std::mutex> lock(mu_);
  return commands_;
}

bool TestSmtpServer::WaitForMails(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return mails_.size() >= count; });
}

bool TestSmtpServer::WaitForClosedConnections(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return closed_ >= count; });
}

void TestSmtpServer::AcceptLoop() {
  while (!stop_.load()) {
    const int fd = loopback::AcceptWithinSlice(listenFd_);
    if (fd < 0) continue;
    const int connection = ++nextConnection_;
    std::lock_guard<std::mutex> lock(mu_);
    openFds_.push_back(fd);
    connections_.emplace_back([this, fd, connection] { Serve(fd, connection); });
  }
}

void TestSmtpServer::Serve(int fd, int connection) {
  SSL* ssl = mode_ == Mode::Smtps ? loopback::AcceptTls(fd) : nullptr;
  bool open = mode_ != Mode::Smtps || ssl;
  std::string buffer;
  std::string user;  // logged in
  TestSmtpMail mail;
  bool inMail = false;
  auto reply = [&](const std::string& text) { return loopback::WriteAll(fd, ssl, text + "\r\n", stop_); };
  auto note = [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(mu_);
    commands_.push_back(std::to_string(connection) + " " + line);
  };
  // One line without its CR LF; false at the end of the connection.
  auto readLine = [&](std::string& line) {
    std::size_t eol;
    const auto until = Steady::now() + kIdleLimit;
    while ((eol = buffer.find("\r\n")) == std::string::npos) {
      char tmp[4096];
      const int n = buffer.size() > kMaxMessage ? -1 : loopback::ReadSome(fd, ssl, tmp, sizeof tmp, until, stop_);
      if (n <= 0) return false;
      buffer.append(tmp, static_cast<std::size_t>(n));
    }
    line = buffer.substr(0, eol);
    buffer.erase(0, eol + 2);
    return true;
  };
  auto checkLogin = [&](const std::string& name, const std::string& password) {
    std::lock_guard<std::mutex> lock(mu_);
    return name == user_ && password == password_;
  };

  std::string line;
  if (open && silentFromGreeting_.load()) {
    while (!stop_.load() && readLine(line)) note(line);
    open = false;
  }
  open = open && reply("220 127.0.0.1 Test SMTP server ready");
  while (open && !stop_.load() && readLine(line)) {
    if (line.size() > kMaxLine) break;
    const std::size_t blank = line.find(' ');
    const std::string verb = Upper(line.substr(0, blank));
    const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    note(verb == "AUTH" ? "AUTH " + Upper(arg.substr(0, arg.find(' '))) : line);

    if (verb == "EHLO") {
      std::string text = "250-127.0.0.1\r\n";
      if (mode_ == Mode::StartTls && !ssl) text += "250-STARTTLS\r\n";
      else text += "250-AUTH PLAIN LOGIN\r\n";
      open = reply(text + "250 8BITMIME");
    } else if (verb == "HELO") {
      open = reply("250 127.0.0.1");
    } else if (verb == "STARTTLS") {
      if (mode_ != Mode::StartTls || ssl) {
        open = reply("502 Not available");
      } else {
        open = reply("220 Ready to start TLS") && buffer.empty();
        if (open) ssl = loopback::AcceptTls(fd);
        open = open && ssl;
        user.clear();
        inMail = false;
      }
    } else if (verb == "AUTH") {
      const std::string mechanism = Upper(arg.substr(0, arg.find(' ')));
      const std::string initial = arg.find(' ') == std::string::npos ? std::string() : arg.substr(arg.find(' ') + 1);
      std::string name, password;
      bool ok = true;
      if (mechanism == "PLAIN") {
        std::string data = initial;
        if (data.empty()) ok = reply("334 ") && readLine(data);
        note("<auth data>");
        const std::string plain = Base64Decode(data);
        const std::size_t a = plain.find('\0');
        const std::size_t b = a == std::string::npos ? a : plain.find('\0', a + 1);
        if (b != std::string::npos) {
          name = plain.substr(a + 1, b - a - 1);
          password = plain.substr(b + 1);
        }
      } else if (mechanism == "LOGIN") {
        std::string n = initial, p;
        if (n.empty()) ok = reply("334 VXNlcm5hbWU6") && readLine(n);
        ok = ok && reply("334 UGFzc3dvcmQ6") && readLine(p);
        note("<auth data>");
        name = Base64Decode(n);
        password = Base64Decode(p);
      } else {
        open = reply("504 Unknown mechanism");
        continue;
      }
      if (!ok) break;
      const bool accepted = checkLogin(name, password);
      if (accepted) user = name;
      open = reply(accepted ? "235 Authentication succeeded" : "535 Authentication failed");
    } else if (verb == "MAIL") {
      mail = TestSmtpMail{};
      mail.from = PathOf(arg);
      mail.user = user;
      mail.connection = connection;
      inMail = true;
      open = reply("250 OK");
    } else if (verb == "RCPT") {
      const std::string path = PathOf(arg);
      bool refused;
      {
        std::lock_guard<std::mutex> lock(mu_);
        refused = refused_.count(path) > 0;
      }
      if (!inMail) {
        open = reply("503 MAIL first");
      } else if (refused) {
        open = reply("550 No such user here");
      } else {
        mail.to.push_back(path);
        open = reply("250 OK");
      }
    } else if (verb == "DATA") {
      if (!inMail || mail.to.empty()) {
        open = reply("503 No valid recipients");
        continue;
      }
      if (!reply("354 End data with <CR><LF>.<CR><LF>")) break;
      std::string data, dataLine;
      bool complete = false;
      while (readLine(dataLine)) {
        if (dataLine == ".") {
          complete = true;
          break;
        }
        if (!dataLine.empty() && dataLine[0] == '.') dataLine.erase(0, 1);
        data += dataLine + "\r\n";
      }
      if (!complete) break;
      mail.data = std::move(data);
      mail.tls = ssl != nullptr;
      inMail = false;
      {
        std::lock_guard<std::mutex> lock(mu_);
        mails_.push_back(mail);
        cv_.notify_all();
      }
      if (silentAfterMessage_.load()) {
        // A server that hangs after the message: it reads on (QUIT too) and
        // answers nothing until the client goes.
        while (!stop_.load() && readLine(dataLine)) note(dataLine);
        break;
      }
      open = reply("250 OK: queued");
    } else if (verb == "RSET") {
      inMail = false;
      open = reply("250 OK");
    } else if (verb == "NOOP") {
      open = reply("250 OK");
    } else if (verb == "QUIT") {
      reply("221 Bye");
      open = false;
    } else {
      open = reply("502 Command not implemented");
    }
  }
  loopback::EndTls(ssl);
  {
    std::lock_guard<std::mutex> lock(mu_);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ++closed_;
    cv_.notify_all();
  }
  close(fd);
}
