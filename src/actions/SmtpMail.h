#pragma once
// Sends one prepared message through an SMTP server with libcurl: the mail
// settings' server, port rule, account and transport security.
//
//   "SSL verwenden" on:  smtps:// (TLS from the connect on; SSL wins over TLS)
//   "TLS verwenden" on:  smtp:// with STARTTLS required
//   neither:             smtp:// without TLS (as the dealer chose)
// The port is the typed port; a text that is no number gives 0, and 0 (typed
// or given) lets libcurl take the protocol's default. A typed number outside
// 0 to 65535 is refused, nothing is sent.
// Certificates and host names are verified (platform/TlsTrust.h); with SSL or
// TLS chosen nothing goes out in plain text. Each recipient gets its own
// RCPT; one refused recipient fails the mail.
//
// Every wait is bounded (connect 30 s, each server reply 60 s, a stalled
// transfer 60 s); 60 s in which no byte moves also count on the program's
// clock (TheClock), so a test with a FakeClock sees a silent server's
// time-out ("Server antwortet nicht") without waiting it out. `abort`, when
// set by another thread, ends the transfer
// at the next progress call (about a second), also while the server's final
// reply or the QUIT reply is awaited. Runs on the mail worker; one call per
// mail.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

struct SmtpRequest {
  std::string host;
  std::string portText;
  bool useSsl = false;
  bool useTls = false;
  std::string username;
  std::string password;
  std::string sender;                   // MAIL FROM (Windows-1252)
  std::vector<std::string> recipients;  // one RCPT each
  std::string message;                  // headers and body, CR LF lines
};

struct SmtpResult {
  bool ok = false;
  std::string error;   // why not (one line, libcurl's text for the run log), empty on success
  std::string reason;  // the same in the dealer's words ("Server antwortet nicht", ...)
};

// A port as the mail settings dialog takes it: empty, or a whole number
// from 0 to 65535 (empty and 0: the default port).
bool IsSmtpPortText(std::string_view text);
// The port the request connects to; 0: libcurl's default for the scheme.
unsigned SmtpPort(const SmtpRequest& request);
// "smtps://host:port" or "smtp://host" ...; empty when the host is no plain
// name or address, or the port text is a number outside 0 to 65535 (no
// port wraps around to another one).
std::string SmtpUrl(const SmtpRequest& request);

SmtpResult SendSmtpMail(const SmtpRequest& request, const std::atomic<bool>* abort);
