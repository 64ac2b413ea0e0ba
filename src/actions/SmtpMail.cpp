#include "actions/SmtpMail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/Convert.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/TlsTrust.h"

namespace {

constexpr long kConnectTimeoutMs = 30000;
constexpr long kReplyTimeoutS = 60;
constexpr long kStallTimeoutS = 60;

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// The host as it goes into the URL: a plain name or IPv4 address, or an IPv6
// address in brackets; empty for anything else.
std::string UrlHost(const std::string& host) {
  if (host.empty()) return {};
  if (std::all_of(host.begin(), host.end(), IsHostChar)) return host;
  std::string h = host;
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  const bool v6 = h.find(':') != std::string::npos && std::all_of(h.begin(), h.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
  });
  return v6 ? "[" + h + "]" : std::string();
}

struct Upload {
  const std::string* bytes = nullptr;
  std::size_t offset = 0;
  static size_t Read(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, self->bytes->size() - self->offset);
    std::memcpy(buffer, self->bytes->data() + self->offset, n);
    self->offset += n;
    return n;
  }
};

// What the progress calls watch: the abort flag, and the time since bytes
// last moved by the program's clock (TheClock), so the server's silence ends
// the transfer after kReplyTimeoutS also where a test moves the time.
// libcurl's own time-outs stay as they are behind it.
struct Progress {
  const std::atomic<bool>* abort = nullptr;
  curl_off_t moved = -1;
  std::uint64_t movedAtMs = 0;
  bool timedOut = false;

  static int Call(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    (void)dltotal;
    (void)ultotal;
    auto* self = static_cast<Progress*>(user);
    if (self->abort && self->abort->load()) return 1;
    const std::uint64_t now = TheClock().TickMs();
    if (dlnow + ulnow != self->moved) {
      self->moved = dlnow + ulnow;
      self->movedAtMs = now;
      return 0;
    }
    if (now - self->movedAtMs < static_cast<std::uint64_t>(kReplyTimeoutS) * 1000) return 0;
    self->timedOut = true;
    return 1;
  }
};

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// An address for MAIL FROM / RCPT TO, in angle brackets.
std::string Envelope(const std::string& address) {
  std::string a;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F && c != '<' && c != '>') a += c;
  }
  return "<" + cp1252::Cp1252ToUtf8(a) + ">";
}

// The dealer's words for a failed transfer.
std::string SmtpFailureReason(CURLcode rc, const std::string& error) {
  switch (rc) {
    case CURLE_ABORTED_BY_CALLBACK:
      return "Versand beim Beenden abgebrochen";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Mailserver nicht gefunden";
    case CURLE_COULDNT_CONNECT:
      return "keine Verbindung zum Mailserver";
    case CURLE_LOGIN_DENIED:
      return "Anmeldung abgelehnt";
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return "TLS-Verbindung fehlgeschlagen";
    case CURLE_SEND_ERROR:
      // libcurl reports a refused MAIL, RCPT or DATA this way, with the code.
      if (error.find(" failed: ") != std::string::npos) return "Server lehnt die Mail ab";
      return "Server antwortet nicht";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
      return "Server antwortet nicht";
    default:
      return "Fehler beim Versand";
  }
}

// The port number of the text: 0 for a text that is no number and for "0"
// (both: the default port), -1 for a number that names no port (outside 0
// to 65535), which must never wrap around to another one.
long SmtpPortNumber(const std::string& text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const long port = TextToLongCaught(text);
  return port >= 0 && port <= 65535 ? port : -1;
}

bool SmtpPortInRange(const SmtpRequest& r) { return SmtpPortNumber(r.portText) >= 0; }

}  // namespace

bool IsSmtpPortText(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const long port = TextToLongCaught(text);
  return port >= 0 && port <= 65535;
}

unsigned SmtpPort(const SmtpRequest& r) {
  const long port = SmtpPortNumber(r.portText);
  return port > 0 ? static_cast<unsigned>(port) : 0;
}

std::string SmtpUrl(const SmtpRequest& r) {
  const std::string host = UrlHost(r.host);
  if (host.empty() || !SmtpPortInRange(r)) return {};
  std::string url = std::string(r.useSsl ? "smtps://" : "smtp://") + host;
  if (const unsigned port = SmtpPort(r)) url += ":" + std::to_string(port);
  return url;
}

SmtpResult SendSmtpMail(const SmtpRequest& r, const std::atomic<bool>* abort) {
  SmtpResult result;
  const std::string url = SmtpUrl(r);
  if (url.empty()) {
    result.error = r.host.empty()             ? "Kein Mailserver eingetragen"
                   : !SmtpPortInRange(r)      ? "Ungültiger Port: " + r.portText
                                              : "Ungültiger Mailserver: " + r.host;
    result.reason = result.error;
    return result;
  }
  if (r.recipients.empty()) {
    result.error = "Keine Empfängeradresse";
    result.reason = result.error;
    return result;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = curl_easy_strerror(CURLE_FAILED_INIT);
    return result;
  }
  curl_slist* rcpt = nullptr;
  std::vector<std::string> envelopes;
  for (const std::string& to : r.recipients) envelopes.push_back(Envelope(to));
  for (const std::string& to : envelopes) rcpt = curl_slist_append(rcpt, to.c_str());
  const std::string from = Envelope(r.sender);
  Upload upload{&r.message, 0};
  char errorBuffer[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A stop while the host name is still being looked up ends the request
  // at once: the lookup's thread is left to finish on its own.
  curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  if (!r.username.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, r.username.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, r.password.c_str());
  }
  // STARTTLS is required, not tried: a server (or anyone in between) that
  // refuses it gets neither the password nor the mail.
  if (!r.useSsl && r.useTls) curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  ApplyTlsTrust(curl);
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Upload::Read);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyTimeoutS);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallTimeoutS);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  Progress progress;
  progress.abort = abort;
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress::Call);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
  // The connection ends with this handle, so the QUIT exchange, too, is
  // watched by the progress callback (a cached connection would be closed
  // later by libcurl's own handle, which waits for the reply undisturbed).
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);

  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    result.ok = true;
  } else {
    result.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc));
    if (rc == CURLE_USE_SSL_FAILED) result.error = "Der Mailserver bietet kein STARTTLS an";
    if ((rc == CURLE_SSL_CACERT_BADFILE || rc == CURLE_PEER_FAILED_VERIFICATION) && !TlsTrustProblem().empty())
      result.error = TlsTrustProblem();
    if (rc == CURLE_ABORTED_BY_CALLBACK) result.error = "Versand beim Beenden abgebrochen";
    if (rc == CURLE_ABORTED_BY_CALLBACK && progress.timedOut)
      result.error = "Keine Antwort des Mailservers in " + std::to_string(kReplyTimeoutS) + " s";
    // libcurl's texts are ASCII; the line is one line.
    std::replace(result.error.begin(), result.error.end(), '\n', ' ');
    result.reason = progress.timedOut ? SmtpFailureReason(CURLE_OPERATION_TIMEDOUT, result.error)
                                      : SmtpFailureReason(rc, result.error);
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(rcpt);
  return result;
}
