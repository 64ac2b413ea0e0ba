#pragma once
// Dumps of feed data that could not be read (Logger::DumpXml), limited so that
// a broken feed cannot fill the disk: at most kDumpsPerDay files per name
// prefix and day, then one run-log line for that prefix and day and nothing
// more until the next day. Every feed parser dumps through DumpMalformedRecord.
// Any thread.
#include <string>

inline constexpr int kDumpsPerDay = 100;

// Writes the text with Logger::DumpXml unless the prefix's limit for today is
// reached. True when it was written.
bool DumpMalformedRecord(const std::string& prefix, const std::string& text);
// Forgets the counts (tests).
void ResetDumpCounts();
