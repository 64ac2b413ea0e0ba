#pragma once
// Log lines of the desktop services (opening pages, the notification sound,
// browser detection). They go to the run log; tests may install a sink.
#include <functional>
#include <string>

// place: class and method joined by "::"; text: Windows-1252.
using DesktopLogSink = std::function<void(const std::string& place, const std::string& text)>;

// Installs the sink; an empty function restores the run log.
void SetDesktopLogSink(DesktopLogSink sink);
// Writes one line through the sink. Safe from any thread.
void DesktopLog(const std::string& place, const std::string& text);
