#pragma once
// The texts of a hit mail: subject and body built from the vehicle, and the
// whole message as it goes to the SMTP server. Plain functions, any thread;
// the mail queue (actions/VehicleMailQueue.h) calls them on its worker.
//
// Subject: name, a blank, the price without "€" and " Euro". Body: the name,
// an empty line, the data lines ("Preis: ... Euro", "Erstzulassung: ", ...),
// "Zum Inserat:" and the link, then the equipment and the description, each
// after an empty line. Values are put in directly (never as markers that a
// later value could hit), each trimmed.
//
// The message (BuildSmtpMessage): a new Message-ID each time; the subject loses every control character
// (a vehicle name with CR LF adds no header) and is RFC 2047-encoded when it
// holds more than ASCII; the body is UTF-8, declared so, sent quoted-printable
// with CR LF line ends; addresses lose every control character. The program's
// texts are Windows-1252 and are converted here.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/CarContainer.h"

class ApplicationConfig;

// The mail settings, copied on the UI thread when a mail is queued.
struct HitMailSettings {
  bool useMapi = false;
  std::string serverHost;
  std::string serverPort;  // as typed; see SmtpPort
  std::string username;
  std::string password;
  std::string sender;
  bool useSsl = false;
  bool useTls = false;
  bool showSmtpMessage = false;
  bool mobileBrowserUrl = false;

  // A consistent copy (under the settings lock).
  static HitMailSettings From(const ApplicationConfig& config);
};

struct HitMailText {
  std::string subject;  // Windows-1252
  std::string body;     // Windows-1252, lines end in "\n", no line end at the end
};

// The link of the mail: the detail URL, or, with the option on and a market
// key beginning with "Mobile", the mobile-site page of the listing id (given
// by `mobileAdPageUrl`, which may be empty: then the detail URL).
std::string HitMailLink(const CarContainer& vehicle, bool mobileBrowserUrl,
                        const std::string& mobileAdPageUrl);
// Subject and body of the vehicle's mail with this link.
HitMailText BuildHitMail(const CarContainer& vehicle, const std::string& link);

// The text without control characters (bytes below 0x20 and 0x7F).
std::string WithoutControlCharacters(std::string_view text);
// The addresses of a recipient text: split at ";" and ",", each trimmed and
// without control characters, empty ones left out.
std::vector<std::string> SplitRecipients(const std::string& recipients);
// The subject header's value: ASCII as it is, else RFC 2047 encoded words
// ("=?UTF-8?B?...?=") folded onto lines of at most 76 characters.
std::string EncodeSubjectHeader(const std::string& cp1252Subject);
// The body as quoted-printable UTF-8 with CR LF line ends.
std::string EncodeBodyQuotedPrintable(const std::string& cp1252Body);

struct SmtpMessageParts {
  std::string sender;                   // Windows-1252
  std::vector<std::string> recipients;  // from SplitRecipients
  HitMailText text;
  std::string mailer;                   // "X-Mailer" (the window title)
  std::time_t date = 0;
};
// A new Message-ID for one message: "<", the 32 hexadecimal digits of a new
// random guid (the system's random source), "@", the sender's domain (its
// address after the last "@"), ">"; a sender without a domain a header can
// carry gives "kolibra-tamaro.local".
std::string MailMessageId(const std::string& sender);
// The complete message, headers and body, lines ending in CR LF, with a
// Message-ID of its own.
std::string BuildSmtpMessage(const SmtpMessageParts& parts);
