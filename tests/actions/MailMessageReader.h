#pragma once
// Reads back a mail as the SMTP server received it: the headers (unfolded),
// the subject with its RFC 2047 words decoded, and the quoted-printable UTF-8
// body; subject and body as Windows-1252 with "\n" line ends, to compare
// with the texts the program's mail is built from.
#include <map>
#include <string>

#include "platform/Cp1252.h"

struct ReadMail {
  std::map<std::string, std::string> headers;  // name -> value (unfolded)
  std::string headerBlock;                     // as received, up to the empty line
  std::string subject;                         // decoded, Windows-1252
  std::string body;                            // decoded, Windows-1252, "\n" lines, no line end at the end
};

namespace mail_reader {

inline int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The domain of a Message-ID of the program's form "<" 32 lower-case
// hexadecimal digits "@" domain ">"; empty when the id has another form.
inline std::string MessageIdDomain(const std::string& id) {
  constexpr std::size_t kDigits = 32;
  if (id.size() < kDigits + 4 || id.front() != '<' || id.back() != '>' || id[kDigits + 1] != '@') return {};
  for (std::size_t i = 1; i <= kDigits; ++i)
    if (Hex(id[i]) < 0 || (id[i] >= 'A' && id[i] <= 'F')) return {};
  const std::string domain = id.substr(kDigits + 2, id.size() - kDigits - 3);
  for (char c : domain)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return {};
  return domain;
}

inline std::string Base64Decode(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const std::size_t v = alphabet.find(c);
    if (v == std::string::npos) continue;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// "=?UTF-8?B?...?=" words (separated by folding white space) decoded; other text kept.
inline std::string DecodeWords(const std::string& value) {
  std::string out;
  std::size_t i = 0;
  bool lastWasWord = false;
  while (i < value.size()) {
    if (value.compare(i, 10, "=?UTF-8?B?") == 0) {
      const std::size_t end = value.find("?=", i + 10);
      if (end == std::string::npos) break;
      out += Base64Decode(value.substr(i + 10, end - i - 10));
      i = end + 2;
      lastWasWord = true;
      continue;
    }
    // White space between two encoded words is not part of the text.
    if (lastWasWord && (value[i] == ' ' || value[i] == '\t')) {
      std::size_t j = value.find_first_not_of(" \t", i);
      if (j != std::string::npos && value.compare(j, 10, "=?UTF-8?B?") == 0) {
        i = j;
        continue;
      }
    }
    lastWasWord = false;
    out += value[i++];
  }
  return cp1252::Utf8ToCp1252(out);
}

inline std::string DecodeQuotedPrintable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=' && i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
      i += 2;  // soft line break
    } else if (text[i] == '=' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 2;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace mail_reader

inline ReadMail ReadSmtpData(const std::string& data) {
  ReadMail mail;
  const std::size_t split = data.find("\r\n\r\n");
  mail.headerBlock = data.substr(0, split);
  std::string unfolded;
  for (std::size_t i = 0; i < mail.headerBlock.size(); ++i) {
    if (mail.headerBlock.compare(i, 3, "\r\n ") == 0 || mail.headerBlock.compare(i, 3, "\r\n\t") == 0) {
      i += 1;  // the line break goes, the blank stays
      continue;
    }
    unfolded += mail.headerBlock[i];
  }
  std::size_t start = 0;
  while (start < unfolded.size()) {
    std::size_t end = unfolded.find("\r\n", start);
    if (end == std::string::npos) end = unfolded.size();
    const std::string line = unfolded.substr(start, end - start);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos)
      mail.headers[line.substr(0, colon)] = line.substr(colon + 1 + (line.size() > colon + 1 && line[colon + 1] == ' '));
    start = end + 2;
  }
  mail.subject = mail_reader::DecodeWords(mail.headers["Subject"]);
  if (split != std::string::npos) {
    std::string body = cp1252::Utf8ToCp1252(mail_reader::DecodeQuotedPrintable(data.substr(split + 4)));
    while (!body.empty() && body.back() == '\n') body.pop_back();
    mail.body = body;
  }
  return mail;
}
