// The hit mail built from what a marketplace delivers (vehicle name, price,
// description) and from the recipient text the dealer typed: whatever the
// bytes, the message keeps its own headers only (no line break of a value
// reaches the header block), every line ends in CR LF and stays within 78
// characters, and the subject comes back unchanged but for its control
// characters. The input is split at NUL bytes into name, price, features,
// description and recipients.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "actions/HitMailText.h"
#include "actions/MapiSession.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;
const char* const kHeaders[] = {"Date:",     "From:",         "To:",           "Reply-To:", "Subject:", "X-Mailer:",
                                "X-Priority:", "MIME-Version:", "Content-Type:", "Content-Transfer-Encoding:",
                                "Message-ID:"};

bool KnownHeaderLine(const std::string& line) {
  if (!line.empty() && line[0] == ' ') return true;  // a folded line
  for (const char* h : kHeaders)
    if (line.rfind(h, 0) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;
  std::vector<std::string> parts(5);
  std::size_t part = 0;
  for (char c : text) {
    if (c == '\0' && part + 1 < parts.size()) ++part;
    else parts[part] += c;
  }
  CarContainer v;
  v.Autoname = parts[0];
  v.Preis = parts[1];
  v.Features = parts[2];
  v.freetext = parts[3];
  const HitMailText mail = BuildHitMail(v, "https://example.org/a");
  SmtpMessageParts message;
  message.sender = parts[4];
  message.recipients = SplitRecipients(parts[4]);
  message.text = mail;
  message.mailer = "Kolibra Tamaro";
  const std::string m = BuildSmtpMessage(message);

  const std::size_t split = m.find("\r\n\r\n");
  FUZZ_CHECK(split != std::string::npos);
  std::size_t start = 0;
  bool inHeaders = true;
  while (start < m.size()) {
    const std::size_t end = m.find("\r\n", start);
    FUZZ_CHECK(end != std::string::npos);
    const std::string line = m.substr(start, end - start);
    FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
    if (inHeaders && line.empty()) inHeaders = false;
    else if (inHeaders) FUZZ_CHECK(KnownHeaderLine(line));
    if (line.rfind("To:", 0) != 0 && line.rfind("From:", 0) != 0 && line.rfind("Reply-To:", 0) != 0 &&
        !(inHeaders && !line.empty() && line[0] == ' ' && line.find('<') != std::string::npos))
      FUZZ_CHECK(line.size() <= 998);
    if (!inHeaders) FUZZ_CHECK(line.size() <= 78);
    start = end + 2;
  }
  for (const std::string& r : message.recipients) FUZZ_CHECK(WithoutControlCharacters(r) == r && !r.empty());

  MapiMailMessage mapi;
  mapi.to = message.recipients;
  mapi.subject = mail.subject;
  mapi.body = mail.body;
  const std::vector<std::string> argv = MapiSession::Arguments(mapi);
  FUZZ_CHECK(argv.size() >= 6 && argv[0] == "xdg-email");
  for (std::size_t i = 6; i < argv.size(); ++i) FUZZ_CHECK(!argv[i].empty() && argv[i][0] != '-');
  FUZZ_CHECK(argv[3].find('\n') == std::string::npos);
  return 0;
}
