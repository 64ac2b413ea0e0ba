#include "lookup/LookupMessages.h"

#include <cstdio>
#include <utility>

#include "platform/Cp1252.h"

namespace {

LookupTextSink& MessageSink() {
  static LookupTextSink sink;
  return sink;
}

LookupTextSink& LogSink() {
  static LookupTextSink sink;
  return sink;
}

void ToStderr(const char* kind, const std::string& text) {
  std::string utf8 = cp1252::Cp1252ToUtf8(text);
  std::fprintf(stderr, "%s: %s\n", kind, utf8.c_str());
}

}  // namespace

LookupTextSink SetLookupMessageSink(LookupTextSink sink) {
  return std::exchange(MessageSink(), std::move(sink));
}

LookupTextSink SetLookupLogSink(LookupTextSink sink) { return std::exchange(LogSink(), std::move(sink)); }

void ShowLookupMessage(const std::string& text) {
  if (MessageSink()) {
    MessageSink()(text);
  } else {
    ToStderr("Meldung", text);
  }
}

void LogLookupLine(const std::string& text) {
  if (LogSink()) {
    LogSink()(text);
  } else {
    ToStderr("Runlog", text);
  }
}

ScopedLookupSinks::ScopedLookupSinks(LookupTextSink messages, LookupTextSink log)
    : oldMessages_(SetLookupMessageSink(std::move(messages))), oldLog_(SetLookupLogSink(std::move(log))) {}

ScopedLookupSinks::~ScopedLookupSinks() {
  SetLookupMessageSink(std::move(oldMessages_));
  SetLookupLogSink(std::move(oldLog_));
}
