#pragma once
// Log lines of the desktop services (opening pages, the notification sound,
// browser detection). Until the program connects its logger they go to stderr.
#include <functional>
#include <string>

// place: class and method joined by "::"; text: Windows-1252.
using DesktopLogSink = std::function<void(const std::string& place, const std::string& text)>;

// Installs the sink; an empty function restores the stderr default.
void SetDesktopLogSink(DesktopLogSink sink);
// Writes one line through the sink. Safe from any thread.
void DesktopLog(const std::string& place, const std::string& text);
