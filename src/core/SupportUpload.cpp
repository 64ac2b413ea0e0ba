/*
 * Builds remote file names fit for an FTP server and produces a copy of the settings text with its
 * passwords blanked. Both name builders end in SafeFtpFileName, which maps the text byte by byte.
 * The settings copy is loaded into an in-memory document, walked recursively, and turned back into
 * text only after the whole walk has succeeded.
 */
#include "core/SupportUpload.h"

#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/XmlDocument.h"

namespace {

// Deeper documents are not the program's settings file.
constexpr int kMaxDepth = 32;

std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7F) ? ' ' : c;
  }
  return out;
}

// Empties every password element below the cursor's parent. False when the
// document nests deeper than any settings file.
bool BlankPasswords(XmlDocument& doc, int depth) {
  // The first call has depth 0, so depth 32 is still walked and a call with depth 33 makes the
  // whole copy fail.
  if (depth > kMaxDepth) return false;
  doc.ResetMainPos();
  while (doc.FindElem()) {
    if (IsPasswordElementName(doc.GetTagName())) {
      // An element with children cannot take a text: it goes as a whole.
      if (!doc.SetData("")) doc.RemoveElem();
      continue;
    }
    if (doc.IntoElem()) {
      // All levels share the one cursor of doc, so it is moved back out before the result is
      // looked at.
      const bool ok = BlankPasswords(doc, depth + 1);
      doc.OutOfElem();
      if (!ok) return false;
    }
  }
  return true;
}

}  // namespace

std::string SupportTimeText(const std::tm& localTime) {
  return SafeFtpFileName(FormatTimeText(localTime, "%A %B %d %Y %H:%M:%S", TimeNames::German));
}

std::string SafeFtpFileName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a byte such as 0xE4 would be negative and pass for a control
    // character; hence the unsigned value.
    auto u = static_cast<unsigned char>(c);
    if (c == ':')
      out += '-';
    else if (c == ',')
      continue;
    else if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F)
      out += '_';
    else
      out += c;
  }
  return out;
}

std::string SupportRemoteName(std::string_view clientId, std::string_view kind, std::string_view timeText,
                              std::string_view extension) {
  std::string name(clientId);
  name += ' ';
  name += kind;
  name += ' ';
  name += timeText;
  name += ' ';
  name += extension;
  return SafeFtpFileName(name);
}

bool IsPasswordElementName(std::string_view name) {
  const std::string lower = cp1252::Lower(name);
  auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
  // "pass" counts only at the end, so "proxypass" matches but "passive_mode" does not; the size
  // test keeps size() - 4 from wrapping around.
  return has("password") || has("passwort") || has("kennwort") ||
         (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, "pass") == 0);
}

bool SettingsCopyWithoutPasswords(const std::string& path, std::string& text, std::string& error) {
  // Cleared first, so a caller that gets false holds an empty text.
  text.clear();
  error.clear();
  XmlDocument doc;
  if (!doc.LoadFile(path)) {
    error = "Settings file \"" + OneLine(PathText(path)) + "\" not readable: " + OneLine(doc.GetError());
    return false;
  }
  doc.ResetPos();
  if (!BlankPasswords(doc, 0)) {
    error = "Settings file \"" + OneLine(PathText(path)) + "\" nests too deeply";
    return false;
  }
  text = doc.GetDoc();
  return true;
}
