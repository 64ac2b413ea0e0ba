#pragma once
// Reading and writing of the small XML files of the Config folder: the column
// layout, the window layout and the three filter term lists.
//
// Reading follows the program's own way (lines joined, every CR white space).
// Writing goes through a temporary file that replaces the old one, so a failed
// write leaves the old file as it was. A file that existed but could not be
// read or parsed is never written over: before the first save after such a
// load it is renamed aside ("<name>.defekt-<date>-<time>"), so the dealer can
// still recover what it held.
#include <functional>
#include <string>

class XmlDocument;

enum class LayoutFileLoad {
  Missing,     // no file at the path
  Loaded,      // read and parsed
  Unreadable,  // the file exists but could not be read
  Malformed,   // read, but not well-formed XML or without a root element (the document is empty)
};

// Reads and parses the file into `doc`. For Unreadable and Malformed, *error
// (when given) says why; the document is then empty.
LayoutFileLoad LoadLayoutFile(const std::string& path, XmlDocument& doc, std::string* error = nullptr);

// Writes the document to the file through a temporary file. With
// keepBrokenFile the file now at the path is first renamed aside; when that
// fails nothing is written. False with a German error text on failure.
bool SaveLayoutFile(const XmlDocument& doc, const std::string& path, bool keepBrokenFile,
                    std::string* error = nullptr);

// The name under which a broken file is kept: path + ".defekt-YYYYMMDD-HHMMSS"
// (with "-2", "-3", ... appended when that name is taken).
std::string BrokenFileName(const std::string& path);

// Messages to the dealer about these files (a file that could not be read or
// written). Every message also goes to the run log. The window layer installs a
// message box; without a handler the run log line is all. nullptr removes it.
using LayoutMessageHandler = std::function<void(const std::string& text)>;
void SetLayoutMessageHandler(LayoutMessageHandler handler);
void ShowLayoutMessage(const std::string& text);
