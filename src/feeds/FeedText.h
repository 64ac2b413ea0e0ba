#pragma once
// The text conversions of the feed criteria, Windows-1252 case rules: upper,
// lower, no blanks (every blank removed), trimmed, and the number readings the
// criteria share.
#include <string>
#include <string_view>

namespace feed_text {

std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
// Every blank (' ') removed.
std::string NoBlanks(std::string_view text);
std::string UpperNoBlanks(std::string_view text);
std::string LowerNoBlanks(std::string_view text);
std::string Trimmed(std::string_view text);
// The same without a copy: a view into `text`.
std::string_view TrimmedView(std::string_view text);
// Every occurrence of `what` removed.
std::string Without(std::string text, std::string_view what);

// What DecodeHtmlEntities(text, cutTo255) gives (core/Codec.h), without its
// passes for the usual feed text: printable ASCII and the letters the cleaner
// keeps (umlauts, ß, €), with "&" only where no entity can start (neither "#"
// nor a letter follows it). Such a text loses nothing but its runs of blanks
// and the blanks at both ends (then the cut); any other text goes through
// DecodeHtmlEntities.
std::string CleanedText(std::string_view text, bool cutTo255);
// Whether `text` is printable ASCII without "%", "&", "'", "<", ">" and "\\"
// (a text the cleaner changes only in its blanks); if so, `blankRun` tells
// whether two blanks stand together in it.
bool IsPlainAscii(std::string_view text, bool& blankRun);
// CleanedText of such a text: runs of blanks made one, blanks at both ends
// removed, then the cut.
std::string CleanedPlainText(std::string_view text, bool blankRun, bool cutTo255);
// The same written into `out` (whatever it held before is replaced; its
// room is kept).
void CleanPlainTextInto(std::string& out, std::string_view text, bool blankRun, bool cutTo255);

// What one reading of a text tells the feed readers:
//   kPlain: IsPlainAscii;
//   kKept:  else the cleaner changes nothing but blanks (printable ASCII and
//           the letters it keeps above 127, "&" only where neither "#", "_"
//           nor a letter follows, so no XML reader sees a reference in it);
//   kOther: anything else (the cleaner or an XML reader may change it).
// For kPlain and kKept, `blankRun` tells whether two blanks stand together
// and CleanedPlainText gives what CleanedText gives.
enum class TextShape : unsigned char { kPlain, kKept, kOther };
TextShape ShapeOf(std::string_view text, bool& blankRun);
// Whether `text` holds `part` with ASCII letters in either case (the feed's
// keys and the texts looked for are ASCII; no other Windows-1252 letter folds
// into an ASCII one).
bool ContainsAsciiNoCase(std::string_view text, std::string_view part);

}  // namespace feed_text
