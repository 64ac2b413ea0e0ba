#include "core/FtpSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FsPath.h"
#include "platform/HttpTransport.h"

namespace {

constexpr long kConnectTimeoutMs = 30000;
constexpr long kReplyTimeoutS = 60;
constexpr long kStallTimeoutS = 60;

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
  auto* last = static_cast<std::string*>(user);
  std::string line = OneLine(std::string_view(data, n));
  // Reply lines begin with three digits; the lines inside a multi-line reply do not.
  if (line.size() >= 3 && line[0] >= '1' && line[0] <= '5' && line[1] >= '0' && line[1] <= '9' && line[2] >= '0' &&
      line[2] <= '9')
    *last = line.substr(0, 300);
  return n;
}

// libcurl would otherwise write a received body (there is none for uploads) to stdout.
size_t OnBody(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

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
  // Cleaning up the handle ends its cached control connection with QUIT.
  if (curl_) curl_easy_cleanup(Handle(curl_));
  curl_ = nullptr;
  connected_ = false;
}

void FtpSession::ApplyCommonOptions() {
  CURL* curl = Handle(curl_);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERNAME, account_.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, account_.password.c_str());
  // TLS when the server offers it, never an unverified one.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Passive, binary, one CWD to the absolute folder.
  curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
  curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
  // A proxy of the environment carries the control and data connections as tunnels.
  curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyTimeoutS);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallTimeoutS);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnReply);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &lastReply_);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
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
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
  if (rc == CURLE_OK) {
    error_.clear();
    return true;
  }
  std::string text = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc));
  if (upload && !upload->readError.empty()) text = "Read error: " + upload->readError;
  text = OneLine(text);
  if (!lastReply_.empty() && (lastReply_[0] == '4' || lastReply_[0] == '5')) text += " (" + lastReply_ + ")";
  error_ = text;
  return false;
}

bool FtpSession::Connect(const FtpAccount& account, std::string_view folder) {
  Close();
  error_.clear();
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
  CurlGlobalInit();
  curl_ = curl_easy_init();
  if (!curl_) {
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
  return Perform(folderUrl_ + FtpUrlEscape(remoteName), &source);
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
