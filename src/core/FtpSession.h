#pragma once
// A small FTP client on libcurl for uploads to the maker's support server:
// log in, change to one folder, store files there.
//
//   FtpSession ftp;
//   if (!ftp.Connect(account, "/private/")) ... ftp.ErrorText() ...
//   if (!ftp.PutFile(localPath, remoteName)) ... ftp.ErrorText() ...
//   ftp.Close();
//
// The control connection made by Connect is kept for the following PutFile /
// PutBytes calls (libcurl reconnects by itself when the server dropped it).
// Transfers are binary and passive (EPSV, then PASV). When the server offers
// TLS (AUTH TLS) the session switches to it, with the certificate and the
// host name verified; a server without TLS is used in plain text. The
// credentials never appear in a URL or in an error text. Proxies come from
// the environment (ftp_proxy, all_proxy, no_proxy), as the desktop sets them.
//
// Every wait is bounded: connecting (30 s), each server reply (60 s) and a
// stalled transfer (no byte for 60 s) end with an error. One thread at a time.
#include <string>
#include <string_view>

struct FtpAccount {
  std::string host;  // name or address
  int port = 21;
  std::string user;
  std::string password;
};

class FtpSession {
 public:
  FtpSession();
  ~FtpSession();  // closes the connection (QUIT)
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // Connects, logs in and changes to the folder (an absolute path such as
  // "/private/"). False when any of it fails; ErrorText() tells why.
  bool Connect(const FtpAccount& account, std::string_view folder);
  // Stores the bytes of the local file / the given bytes under remoteName in
  // the folder of Connect. remoteName is one file name: it may hold blanks and
  // any byte except '/', '\\' and control characters. False with ErrorText()
  // when the file cannot be read or the server does not take it.
  bool PutFile(const std::string& localPath, const std::string& remoteName);
  bool PutBytes(std::string_view bytes, const std::string& remoteName);
  // Ends the session (QUIT); Connect may start a new one.
  void Close();

  bool IsConnected() const { return connected_; }
  // Why the last call failed: libcurl's explanation, followed by the server's
  // last refusal in parentheses when there was one ("Failed FTP upload: 550
  // (550 Permission denied.)"). One line, empty after success.
  const std::string& ErrorText() const { return error_; }

 private:
  struct Source;
  bool Store(Source& source, const std::string& remoteName);
  bool Perform(const std::string& url, Source* upload);
  void ApplyCommonOptions();

  void* curl_ = nullptr;  // CURL*
  FtpAccount account_;
  std::string folderUrl_;  // "ftp://host:port/%2Fprivate/"
  bool connected_ = false;
  std::string error_;
  std::string lastReply_;  // last reply line of the server
};

// The text of a file name for an FTP URL: every byte outside A-Z a-z 0-9
// "-._~" percent-encoded.
std::string FtpUrlEscape(std::string_view text);
