#include "core/FtpSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/HttpTransport.h"
#include "platform/TlsTrust.h"

namespace {

constexpr long kConnectTimeoutMs = 30000;
constexpr long kReplyTimeoutS = 60;
constexpr long kStallTimeoutS = 60;
constexpr int kPollSliceMs = 5;

constexpr const char* kNoTlsMessage = "Der Support-Server bietet keine verschlüsselte Verbindung an.";

CURL* Handle(void* p) { return static_cast<CURL*>(p); }

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

// The host as it goes into a URL; empty when it is not a plain name, an IPv4
// address or an IPv6 address.
std::string UrlHost(const std::string& host) {
  if (host.empty()) return {};
  bool plain = true;
  for (char c : host) plain = plain && IsHostChar(c);
  if (plain) return host;
  std::string_view h = host;
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  for (char c : h) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != ':' && c != '.') return {};
  }
  if (h.find(':') == std::string_view::npos) return {};
  std::string bracketed;
  bracketed.reserve(h.size() + 2);
  bracketed += '[';
  bracketed += h;
  bracketed += ']';
  return bracketed;
}

// One line without line breaks or other control characters.
std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

size_t OnReply(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  NoteFtpReply(std::string_view(data, n), *static_cast<std::string*>(user));
  return n;
}

// libcurl would otherwise write a received body (there is none for uploads) to stdout.
size_t OnBody(char*, size_t size, size_t count, void*) { return size * count; }

// A non-zero answer makes libcurl abort the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel && cancel->load() ? 1 : 0;
}

bool IsSet(const std::atomic<bool>* flag) { return flag && flag->load(); }

constexpr const char* kCancelledText = "Transfer cancelled: the program is ending";

}  // namespace

void NoteFtpReply(std::string_view received, std::string& lastReply) {
  std::string line = OneLine(received);
  // Reply lines begin with three digits; the lines inside a multi-line reply do not.
  if (line.size() >= 3 && line[0] >= '1' && line[0] <= '5' && line[1] >= '0' && line[1] <= '9' && line[2] >= '0' &&
      line[2] <= '9')
    lastReply = line.substr(0, kMaxFtpReplyText);
}

struct FtpSession::Source {
  std::FILE* file = nullptr;
  std::string_view bytes;
  std::size_t offset = 0;
  std::string readError;

  static size_t Read(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<Source*>(user);
    const size_t room = size * count;
    if (self->file) {
      size_t n = std::fread(buffer, 1, room, self->file);
      if (n < room && std::ferror(self->file)) {
        self->readError = std::error_code(errno, std::generic_category()).message();
        return CURL_READFUNC_ABORT;
      }
      return n;
    }
    size_t n = std::min(room, self->bytes.size() - self->offset);
    std::copy_n(self->bytes.data() + self->offset, n, buffer);
    self->offset += n;
    return n;
  }
};

std::string FtpUrlEscape(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

FtpSession::FtpSession() = default;

FtpSession::~FtpSession() { Close(); }

void FtpSession::Close() {
  // Cleaning up the multi handle ends its cached control connection with QUIT.
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  if (curl_) curl_easy_cleanup(Handle(curl_));
  multi_ = nullptr;
  curl_ = nullptr;
  connected_ = false;
  freshConnection_ = false;
}

void FtpSession::ApplyCommonOptions() {
  CURL* curl = Handle(curl_);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A stop while the host name is still being looked up ends the request
  // at once: the lookup's thread is left to finish on its own.
  curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(curl, CURLOPT_USERNAME, account_.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, account_.password.c_str());
  // Explicit TLS for the control and every data connection, verified; a
  // server (or anyone in between) that refuses AUTH TLS gets no password.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  ApplyTlsTrust(curl);
  // TLS 1.2 only. Over TLS 1.3 vsftpd (the usual Linux FTP server) loses
  // uploads now and then: it reads the end of a data connection as a failure
  // ("426 Failure reading network stream") for files above about 100 KB, so
  // some uploads of large error logs failed. TLS 1.2 carries them every time.
  curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                   static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
  // Passive, binary, one CWD to the absolute folder.
  curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
  curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
  // The proxy rule of every client (core/WebSupport.h WebRequestProxy): an
  // HTTP proxy carries the control and data connections as tunnels, and only
  // the named proxy gets the proxy account.
  const HttpProxy& proxy = account_.proxy;
  if (proxy.mode == HttpProxy::Mode::Direct) {
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    if (proxy.mode == HttpProxy::Mode::Named) {
      curl_easy_setopt(curl, CURLOPT_PROXY, proxyUrl_.c_str());
      curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
      if (proxy.auth) {
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.auth->user.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.auth->password.c_str());
      }
    }
  }
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyTimeoutS);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallTimeoutS);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnReply);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &lastReply_);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel_));
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

// The transfer driven by hand rather than by curl_easy_perform: on a reused
// control connection libcurl (7.88) opens the data connection only after its
// next wait for activity, which curl_easy_perform lets run a whole second,
// so every upload after the first stood still for one second. Short waits
// end that at once; libcurl's own time-outs still bound the transfer.
int FtpSession::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  CURL* curl = Handle(curl_);
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode rc = CURLE_FAILED_INIT;
  for (bool done = false; !done;) {
    // Between two short waits: the stop ends the transfer also in the steps
    // in which libcurl does not call its progress callback (waiting for a
    // server's reply). Removed mid-transfer, the connection is dropped
    // without a QUIT.
    if (IsSet(cancel_)) {
      rc = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) {
        rc = msg->data.result;
        done = true;
      }
    }
    if (done || running == 0) break;
    curl_multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr);
  }
  curl_multi_remove_handle(multi, curl);
  return rc;
}

bool FtpSession::Perform(const std::string& url, Source* upload) {
  CURL* curl = Handle(curl_);
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  lastReply_.clear();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  if (upload) {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Source::Read);
    curl_easy_setopt(curl, CURLOPT_READDATA, upload);
  } else {
    // Log in and change the folder, transfer nothing.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  }
  // After a failed transfer the next one starts on a new control connection:
  // a refusal that comes while the TLS handshake of the data connection is
  // under way (the server drops the waiting connection) leaves libcurl one
  // reply behind on the old one.
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, freshConnection_ ? 1L : 0L);
  const CURLcode rc = static_cast<CURLcode>(Run());
  freshConnection_ = rc != CURLE_OK;
  cancelled_ = rc == CURLE_ABORTED_BY_CALLBACK && IsSet(cancel_);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
  if (rc == CURLE_OK) {
    error_.clear();
    return true;
  }
  std::string text = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc));
  if (rc == CURLE_USE_SSL_FAILED) text = kNoTlsMessage;
  if ((rc == CURLE_SSL_CACERT_BADFILE || rc == CURLE_PEER_FAILED_VERIFICATION) && !TlsTrustProblem().empty())
    text = TlsTrustProblem();
  if (upload && !upload->readError.empty()) text = "Read error: " + upload->readError;
  if (cancelled_) text = kCancelledText;
  text = OneLine(text);
  if (!lastReply_.empty() && (lastReply_[0] == '4' || lastReply_[0] == '5')) text += " (" + lastReply_ + ")";
  error_ = text;
  return false;
}

bool FtpSession::Connect(const FtpAccount& account, std::string_view folder) {
  Close();
  error_.clear();
  cancelled_ = false;
  proxyUrl_.clear();
  const std::string host = UrlHost(account.host);
  if (host.empty()) {
    error_ = "Invalid FTP server name: \"" + OneLine(account.host) + "\"";
    return false;
  }
  if (account.port < 1 || account.port > 65535) {
    error_ = "Invalid FTP port: " + std::to_string(account.port);
    return false;
  }
  // An absolute folder: "%2F" keeps the leading slash in the CWD command.
  std::string url = "ftp://" + host + ":" + std::to_string(account.port) + "/%2F";
  std::string_view rest = folder;
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (!part.empty()) url += FtpUrlEscape(part) + "/";
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (account.proxy.mode == HttpProxy::Mode::Named) {
    const std::string proxyHost = UrlHost(account.proxy.host);
    const std::string proxyPort = account.proxy.port.empty() ? std::string("80") : account.proxy.port;
    const long portNumber = std::strtol(proxyPort.c_str(), nullptr, 10);
    if (proxyHost.empty() || proxyPort.find_first_not_of("0123456789") != std::string::npos || proxyPort.size() > 5 ||
        portNumber < 1 || portNumber > 65535) {
      error_ = "Proxy host or port not usable";
      return false;
    }
    proxyUrl_ = "http://" + proxyHost + ":" + proxyPort;
  }
  CurlGlobalInit();
  curl_ = curl_easy_init();
  multi_ = curl_multi_init();
  if (!curl_ || !multi_) {
    Close();
    error_ = "libcurl could not be initialised";
    return false;
  }
  account_ = account;
  folderUrl_ = url;
  ApplyCommonOptions();
  connected_ = Perform(folderUrl_, nullptr);
  if (!connected_) Close();
  return connected_;
}

bool FtpSession::Store(Source& source, const std::string& remoteName) {
  if (!curl_ || !connected_) {
    error_ = "Not connected to the FTP server";
    return false;
  }
  bool clean = !remoteName.empty() && remoteName != "." && remoteName != "..";
  for (char c : remoteName) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) clean = false;
  }
  if (!clean) {
    error_ = "Invalid remote file name: \"" + OneLine(remoteName) + "\"";
    return false;
  }
  // The program's texts are Windows-1252; the server stores the name's bytes,
  // and Linux servers name their files in UTF-8.
  return Perform(folderUrl_ + FtpUrlEscape(cp1252::Cp1252ToUtf8(remoteName)), &source);
}

bool FtpSession::PutBytes(std::string_view bytes, const std::string& remoteName) {
  Source source;
  source.bytes = bytes;
  return Store(source, remoteName);
}

bool FtpSession::PutFile(const std::string& localPath, const std::string& remoteName) {
  const std::filesystem::path path = ToFsPath(localPath);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error_ = "Cannot read \"" + OneLine(PathText(localPath)) + "\": " +
             (ec ? ec.message() : std::string(std::filesystem::exists(path, ec) ? "not a file" : "file not found"));
    return false;
  }
  Source source;
  source.file = std::fopen(path.c_str(), "rb");
  if (!source.file) {
    error_ = "Cannot read \"" + OneLine(PathText(localPath)) + "\": " + std::error_code(errno, std::generic_category()).message();
    return false;
  }
  const bool ok = Store(source, remoteName);
  std::fclose(source.file);
  return ok;
}
