#pragma once
// A small FTP server inside the test process, on 127.0.0.1 with a port the
// system picks. It knows one account, passive mode (EPSV and PASV), binary
// STOR into folders it keeps in memory, and records every command and every
// stored file with its bytes. It offers explicit TLS (AUTH TLS, PBSZ, PROT P)
// with the certificate of the test CA (TestTls.h); while a server lives, the
// program's TLS clients trust that CA (SetTlsCaFile). OfferTls(false) makes
// it a server without TLS, which answers AUTH with 502.
//
//   TestFtpServer ftp;
//   ftp.SetAccount("user", "secret");
//   ... upload to 127.0.0.1:ftp.Port() ...
//   EXPECT_EQ(ftp.FileBytes("/private/name"), bytes);
//
// Every wait inside the server is bounded; the destructor stops it and closes
// all its connections, so a test never hangs on it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct TestFtpFile {
  std::string path;    // folder + "/" + name as stored ("/private/K1 Errorlog ... .txt")
  std::string name;    // the STOR argument
  std::string bytes;   // exactly what arrived on the data connection
  int connection = 0;  // number of the control connection it came on
  bool tls = false;    // the data connection was TLS-protected
  bool controlTls = false;  // the control connection was TLS-protected when STOR came
};

class TestFtpServer {
 public:
  TestFtpServer();
  ~TestFtpServer();
  TestFtpServer(const TestFtpServer&) = delete;
  TestFtpServer& operator=(const TestFtpServer&) = delete;

  int Port() const { return port_; }

  // Whether AUTH TLS is taken (default true).
  void OfferTls(bool offer);
  // The one account that may log in (default "user" / "pass").
  void SetAccount(std::string user, std::string password);
  // Folders that exist besides "/" (default: "/private").
  void AddFolder(std::string path);
  // STOR of this name (the command's argument) is refused with 550.
  void RefuseStore(std::string name);
  // STOR waits before its first reply until Release() (at most `limit`).
  void HoldStores(std::chrono::milliseconds limit = std::chrono::seconds(10));
  void Release();

  std::vector<TestFtpFile> Files() const;
  // Bytes of the file stored under path; nothing when none was stored.
  std::optional<std::string> FileBytes(const std::string& path) const;
  // Every command line received, in order ("USER user", "STOR x"), with the
  // connection number in front: "1 USER user".
  std::vector<std::string> Commands() const;
  int ConnectionCount() const { return nextConnection_.load(); }
  // Waits (at most timeout) until a STOR has started waiting in HoldStores mode.
  bool WaitForHeldStore(std::chrono::milliseconds timeout) const;

  // Stops listening and ends every connection; the destructor calls it.
  void Stop();

 private:
  void AcceptLoop();
  void Serve(int fd, int connection);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> nextConnection_{0};
  std::thread acceptThread_;

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::string user_ = "user";
  std::string password_ = "pass";
  std::set<std::string> folders_{"/", "/private"};
  std::set<std::string> refused_;
  bool offerTls_ = true;
  bool hold_ = false;
  std::chrono::milliseconds holdLimit_{10000};
  int heldStores_ = 0;
  std::vector<TestFtpFile> files_;
  std::vector<std::string> commands_;
  std::vector<std::thread> connections_;
  std::vector<int> openFds_;
};
