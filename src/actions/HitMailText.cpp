#include "actions/HitMailText.h"

#include <cstdint>
#include <cstdio>

#include "config/ApplicationConfig.h"
#include "core/Codec.h"
#include "core/RecordConvert.h"
#include "platform/Cp1252.h"
#include "platform/HttpTransport.h"

namespace {

constexpr const char* kWhite = " \t\r\n";
constexpr const char* kMessageIdFallbackDomain = "kolibra-tamaro.local";
constexpr std::size_t kMaxEncodedWordPayload = 45;  // bytes of UTF-8 per "=?UTF-8?B?...?=" (60 base64 characters)

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kWhite) - first + 1));
}

std::string PriceValue(const CarContainer& v) {
  std::string price = Trimmed(v.Preis);
  record_convert::RemoveAll(price, "€");
  return Trimmed(price);
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A date of RFC 5322 in UTC, without the locale.
std::string MailDate(std::time_t t) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday % 7], tm.tm_mday,
                kMonths[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// The domain a Message-ID names: the sender's, when it is one a header can
// carry as it stands (letters, digits, "-" and "." between labels).
std::string MessageIdDomain(const std::string& sender) {
  const std::string address = Trimmed(WithoutControlCharacters(sender));
  const std::size_t at = address.rfind('@');
  if (at == std::string::npos) return kMessageIdFallbackDomain;
  std::string domain = address.substr(at + 1);
  while (!domain.empty() && domain.back() == '>') domain.pop_back();
  if (domain.empty() || domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string::npos)
    return kMessageIdFallbackDomain;
  for (char c : domain) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '-' && c != '.') return kMessageIdFallbackDomain;
  }
  return domain;
}

// An address for a header: without control characters, and printed in
// angle brackets so that no text of it is read as a name.
std::string HeaderAddress(const std::string& address) {
  std::string a = WithoutControlCharacters(address);
  std::string clean;
  for (char c : a)
    if (c != '<' && c != '>' && c != ',' && c != ';') clean += c;
  return "<" + cp1252::Cp1252ToUtf8(Trimmed(clean)) + ">";
}

}  // namespace

HitMailSettings HitMailSettings::From(const ApplicationConfig& config) {
  HitMailSettings s;
  s.useMapi = config.mail_UseMapi;
  s.useSsl = config.mail_UseSSL;
  s.useTls = config.mail_UseTLS;
  s.showSmtpMessage = config.mail_ShowSmtpMessage;
  s.mobileBrowserUrl = config.mail_use_mobilBrowersUrl;
  config.ReadShared([&s](const ApplicationConfig& c) {
    s.serverHost = c.mail_ServerHost;
    s.serverPort = c.mail_ServerPort;
    s.username = c.mail_Username;
    s.password = c.mail_Password;
    s.sender = c.mail_MailSender;
  });
  return s;
}

std::string HitMailLink(const CarContainer& vehicle, bool mobileBrowserUrl, const std::string& mobileAdPageUrl) {
  const std::string market = vehicle.Boerse;
  if (mobileBrowserUrl && market.rfind("Mobile", 0) == 0 && !mobileAdPageUrl.empty()) return mobileAdPageUrl;
  return vehicle.detailurl;
}

HitMailText BuildHitMail(const CarContainer& v, const std::string& link) {
  HitMailText mail;
  const std::string name = Trimmed(v.Autoname);
  const std::string price = PriceValue(v);
  mail.subject = name + " " + price + " Euro";

  std::string& b = mail.body;
  b = name + "\n\n";
  b += "Preis: " + price + " Euro\n";
  const std::pair<const char*, std::string> lines[] = {
      {"Erstzulassung: ", v.EZ},          {"Leistung: ", v.KW},
      {"Kilometerstand: ", v.KM},         {"Kategorie: ", v.Aufbau},
      {"Farbe: ", v.Farbe},               {"Telefon: ", v.Telefon},
      {"Getriebeart: ", v.Getriebeart},   {"Kraftstoffart: ", v.Kraftstoff},
      {"Schadstoffklasse: ", v.EmissionClass}, {"Umweltplakette: ", v.EmissionSticker},
      {"Standtage: ", v.standtage},       {"Ort: ", v.Ort},
  };
  for (const auto& [label, value] : lines) b += label + Trimmed(value) + "\n";
  b += "\nZum Inserat:\n";
  b += link;
  if (!v.Features.empty()) b += "\n\nAusstattung:\n" + std::string(v.Features);
  if (!v.freetext.empty()) b += "\n\nBeschreibung:\n" + DecodeHtmlEntities(v.freetext.view(), false);
  b = Trimmed(b);
  return mail;
}

std::string WithoutControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out += c;
  }
  return out;
}

std::vector<std::string> SplitRecipients(const std::string& recipients) {
  std::vector<std::string> out;
  std::string current;
  const auto flush = [&] {
    std::string a = Trimmed(WithoutControlCharacters(current));
    if (!a.empty()) out.push_back(std::move(a));
    current.clear();
  };
  for (char c : recipients) {
    if (c == ';' || c == ',') flush();
    else current += c;
  }
  flush();
  return out;
}

std::string EncodeSubjectHeader(const std::string& cp1252Subject) {
  const std::string subject = WithoutControlCharacters(cp1252Subject);
  if (IsAscii(subject) && subject.size() <= 900) return subject;
  const std::string utf8 = cp1252::Cp1252ToUtf8(subject);
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t end = std::min(utf8.size(), i + kMaxEncodedWordPayload);
    // Never inside a character: an encoded word holds whole characters.
    while (end < utf8.size() && end > i && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + HttpBase64(std::string_view(utf8).substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

std::string EncodeBodyQuotedPrintable(const std::string& cp1252Body) {
  static const char* kHex = "0123456789ABCDEF";
  const std::string utf8 = cp1252::Cp1252ToUtf8(cp1252Body);
  std::string out;
  std::string line;  // the encoded line being built
  const auto endLine = [&](bool soft) {
    // A blank or tab at the end of a line would be lost on the way.
    if (!soft && !line.empty() && (line.back() == ' ' || line.back() == '\t')) {
      const char last = line.back();
      line.pop_back();
      line += last == ' ' ? "=20" : "=09";
    }
    out += line;
    out += soft ? "=\r\n" : "\r\n";
    line.clear();
  };
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '\r') {
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      endLine(false);
      continue;
    }
    if (c == '\n') {
      endLine(false);
      continue;
    }
    std::string piece;
    if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
      piece = static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      continue;  // other control characters do not belong in the text
    } else {
      piece = {'=', kHex[c >> 4], kHex[c & 15]};
    }
    // A "." at the start of a line is written encoded, so no server reads it
    // as the end of the message.
    if (line.empty() && c == '.') piece = "=2E";
    if (line.size() + piece.size() > 75) endLine(true);
    line += piece;
  }
  if (!line.empty()) endLine(false);
  return out;
}

std::string MailMessageId(const std::string& sender) {
  static const char* kHex = "0123456789abcdef";
  const Guid random = Guid::Create();
  std::string id = "<";
  for (const std::uint8_t b : random.bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id + "@" + MessageIdDomain(sender) + ">";
}

std::string BuildSmtpMessage(const SmtpMessageParts& parts) {
  std::string m;
  m += "Date: " + MailDate(parts.date) + "\r\n";
  m += "Message-ID: " + MailMessageId(parts.sender) + "\r\n";
  m += "From: " + HeaderAddress(parts.sender) + "\r\n";
  std::string to;
  for (const std::string& r : parts.recipients) {
    if (!to.empty()) to += ",\r\n ";
    to += HeaderAddress(r);
  }
  m += "To: " + to + "\r\n";
  m += "Reply-To: " + HeaderAddress(parts.sender) + "\r\n";
  m += "Subject: " + EncodeSubjectHeader(parts.text.subject) + "\r\n";
  m += "X-Mailer: " + cp1252::Cp1252ToUtf8(WithoutControlCharacters(parts.mailer)) + "\r\n";
  m += "X-Priority: 3 (Normal)\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\n";
  m += "Content-Transfer-Encoding: quoted-printable\r\n";
  m += "\r\n";
  m += EncodeBodyQuotedPrintable(parts.text.body);
  return m;
}
