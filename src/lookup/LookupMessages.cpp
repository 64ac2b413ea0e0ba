/*
 * Routes messages and log lines through two process-wide receivers, falling back to
 * ShowUserMessage and the logger while one is empty. Receivers are swapped without a lock, so
 * install them before other threads report.
 */
#include "lookup/LookupMessages.h"

#include <cstdio>
#include <utility>

#include "core/Logger.h"
#include "core/UserMessage.h"

namespace {

// Built on first use, so static initialisers elsewhere can already report.
LookupTextSink& MessageSink() {
  static LookupTextSink sink;
  return sink;
}

LookupTextSink& LogSink() {
  static LookupTextSink sink;
  return sink;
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
    ShowUserMessage(text, "", 0);
  }
}

void LogLookupLine(const std::string& text) {
  if (LogSink()) {
    LogSink()(text);
  } else {
    TheLogger().Log(text);
  }
}

ScopedLookupSinks::ScopedLookupSinks(LookupTextSink messages, LookupTextSink log)
    : oldMessages_(SetLookupMessageSink(std::move(messages))), oldLog_(SetLookupLogSink(std::move(log))) {}

// Nested objects must end in reverse order, or an outdated receiver is put back.
ScopedLookupSinks::~ScopedLookupSinks() {
  SetLookupMessageSink(std::move(oldMessages_));
  SetLookupLogSink(std::move(oldLog_));
}
