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
// PutBytes calls (libcurl reconnects by itself when the server dropped it,
// and after a failed transfer a new one is made).
// Transfers are binary and passive (EPSV, then PASV). The session requires
// explicit TLS (AUTH TLS) for the control and the data connections, TLS 1.2,
// with the certificate and the host name verified against the system's store
// and TAMARO_CA_FILE (platform/TlsTrust.h); a server without TLS is refused
// before the user name is sent ("Der Support-Server bietet keine
// verschlüsselte Verbindung an."). The credentials never appear in a URL or
// in an error text. The account's proxy (WebRequestProxy, core/WebSupport.h)
// carries both connections as HTTP tunnels; without one the session goes
// direct, whatever the environment says.
//
// Remote names are the program's Windows-1252 text; they go to the server as
// UTF-8.
//
// Every wait is bounded: connecting (30 s), each server reply (60 s) and a
// stalled transfer (no byte for 60 s) end with an error. A stop flag
// (SetCancelFlag) ends whatever call is under way within moments, whatever
// the server does: libcurl's progress callback reads it, and so does the
// loop that drives the transfer. One thread at a time.
#include "platform/HttpTransport.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

struct FtpAccount {
  std::string host;  // name or address
  int port = 21;
  std::string user;
  std::string password;
  HttpProxy proxy;   // Direct unless the settings name one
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
  // A flag that ends Connect, PutFile and PutBytes early once set (not
  // owned; null: none). The call then fails with a text that says so, and
  // the connection is dropped without a QUIT.
  void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
  // The last call ended because the stop flag was set.
  bool Cancelled() const { return cancelled_; }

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

  int Run();  // one transfer; libcurl's result code
  void* curl_ = nullptr;   // CURL*
  void* multi_ = nullptr;  // CURLM* that keeps the control connection
  FtpAccount account_;
  std::string folderUrl_;  // "ftp://host:port/%2Fprivate/"
  std::string proxyUrl_;   // "http://host:port" of a named proxy
  bool connected_ = false;
  const std::atomic<bool>* cancel_ = nullptr;
  bool cancelled_ = false;
  bool freshConnection_ = false;  // the last transfer failed: do not reuse its connection
  std::string error_;
  std::string lastReply_;  // last reply line of the server
};

// Takes one line libcurl hands over from the control connection into
// lastReply when it is a reply line (three digits, the first 1-5): control
// characters become blanks, at most kMaxFtpReplyText characters are kept. Other
// lines (inside a multi-line reply) leave lastReply as it was. Called by the
// session for every line it receives.
inline constexpr std::size_t kMaxFtpReplyText = 300;
void NoteFtpReply(std::string_view received, std::string& lastReply);

// The text of a file name for an FTP URL: every byte outside A-Z a-z 0-9
// "-._~" percent-encoded.
std::string FtpUrlEscape(std::string_view text);
