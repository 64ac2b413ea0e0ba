#pragma once
// A small SMTP server inside the test process, on 127.0.0.1 with a port the
// system picks, in one of three modes: plain, STARTTLS offered (after EHLO),
// or SMTPS (TLS from the connect on), with the certificate of the test CA
// (TestTls.h); while a server lives, the program's TLS clients trust that CA
// (SetTlsCaFile). It knows EHLO/HELO, STARTTLS, AUTH PLAIN and LOGIN, MAIL,
// RCPT, DATA, RSET, NOOP and QUIT, and records every command and every mail.
//
//   TestSmtpServer smtp(TestSmtpServer::Mode::StartTls);
//   smtp.SetAccount("user", "secret");
//   ... send to 127.0.0.1:smtp.Port() ...
//   ASSERT_TRUE(smtp.WaitForMails(1, 10s));
//   EXPECT_EQ(smtp.Mails()[0].to, ...);
//
// Every wait inside the server is bounded; the destructor stops it and closes
// all its connections, so a test never hangs on it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct TestSmtpMail {
  std::string from;             // the MAIL FROM path, "<a@b.de>"
  std::vector<std::string> to;  // the accepted RCPT paths, in order
  std::string data;             // the message as sent, dots unstuffed, CR LF lines, without the final "."
  std::string user;             // who logged in (empty: nobody)
  bool tls = false;             // the connection was TLS-protected when DATA came
  int connection = 0;
};

class TestSmtpServer {
 public:
  enum class Mode { Plain, StartTls, Smtps };
  explicit TestSmtpServer(Mode mode = Mode::Plain);
  ~TestSmtpServer();
  TestSmtpServer(const TestSmtpServer&) = delete;
  TestSmtpServer& operator=(const TestSmtpServer&) = delete;

  int Port() const { return port_; }
  // The one account that may log in (default "user" / "pass").
  void SetAccount(std::string user, std::string password);
  // RCPT of this address (without brackets) is refused with 550.
  void RefuseRecipient(std::string address);
  // From now on the server records a mail's message and then answers
  // nothing more on that connection (no "250", no reply to QUIT).
  void SetSilentAfterMessage() { silentAfterMessage_.store(true); }
  // From now on the server accepts a connection and answers nothing at all,
  // not even its greeting; it reads until the client goes.
  void SetSilentFromGreeting() { silentFromGreeting_.store(true); }
  // The connections accepted so far.
  int Connections() const { return nextConnection_.load(); }

  std::vector<TestSmtpMail> Mails() const;
  // Every command line received, in order, with the connection number in
  // front ("1 EHLO host"); AUTH data lines are written "<auth data>".
  std::vector<std::string> Commands() const;
  // Waits (at most timeout) until `count` mails have arrived.
  bool WaitForMails(std::size_t count, std::chrono::milliseconds timeout) const;
  // Waits (at most timeout) until `count` connections have ended.
  bool WaitForClosedConnections(int count, std::chrono::milliseconds timeout) const;

  // Stops listening and ends every connection; the destructor calls it.
  void Stop();

 private:
  void AcceptLoop();
  void Serve(int fd, int connection);

  const Mode mode_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silentAfterMessage_{false};
  std::atomic<bool> silentFromGreeting_{false};
  std::atomic<int> nextConnection_{0};
  std::thread acceptThread_;

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::string user_ = "user";
  std::string password_ = "pass";
  std::set<std::string> refused_;
  std::vector<TestSmtpMail> mails_;
  std::vector<std::string> commands_;
  int closed_ = 0;
  std::vector<std::thread> connections_;
  std::vector<int> openFds_;
};
