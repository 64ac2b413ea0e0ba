/*
 * Joins the failures of the program's end into one message and estimates how far its box must
 * grow.
 */
#include "actions/EndSequence.h"

#include <algorithm>

namespace {

// The message box's text field: 88 pixels high, about 46 bold characters a
// line, 16 pixels a line.
constexpr int kFieldHeight = 88;
constexpr std::size_t kCharsPerLine = 46;
constexpr int kLineHeight = 16;

int LinesOf(const std::string& text) {
  int lines = 0;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = text.find('\n', at);
    const std::size_t length = (end == std::string::npos ? text.size() : end) - at;
    // Rounds up to whole lines, and an empty line still takes one.
    lines += static_cast<int>(std::max<std::size_t>(1, (length + kCharsPerLine - 1) / kCharsPerLine));
    if (end == std::string::npos) return lines;
    at = end + 1;
  }
}

}  // namespace

EndFailureMessage ComposeEndFailureMessage(const std::vector<std::string>& failures) {
  EndFailureMessage message;
  message.text = "Beim Beenden konnte nicht alles gespeichert werden:";
  for (const std::string& failure : failures) message.text += "\n\n" + failure;
  // Two failures of 60 characters need 2 + 1 + 2 + 1 + 2 = 8 lines or 128 pixels, so the box grows
  // by 40; a single one fits.
  message.extraHeight = std::max(0, LinesOf(message.text) * kLineHeight - kFieldHeight);
  return message;
}
