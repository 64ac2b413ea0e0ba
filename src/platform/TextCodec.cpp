/*
 * Converts text unit by unit through the cp1252 functions, one byte to one QChar and back.
 */
#include "platform/TextCodec.h"

#include "platform/Cp1252.h"

QString ToQString(std::string_view text) {
  QString r;
  r.reserve(static_cast<qsizetype>(text.size()));
  for (char ch : text) r.append(QChar(static_cast<char16_t>(cp1252::ToUnicode(static_cast<unsigned char>(ch)))));
  return r;
}

std::string FromQString(const QString& text) {
  std::string r;
  r.reserve(static_cast<size_t>(text.size()));
  for (QChar qc : text) {
    if (qc.isSurrogate()) {
      // A surrogate pair is one character, so only its high half adds a '?'.
      if (qc.isHighSurrogate()) r += '?';
      continue;
    }
    unsigned char out;
    r += cp1252::FromUnicode(qc.unicode(), out) ? static_cast<char>(out) : '?';
  }
  return r;
}
