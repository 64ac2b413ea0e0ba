#pragma once
// The start's look at what it is about to read: the data folder, its
// sub-folders and the files the start loads (the settings, the agent file).
// A folder or file that is there but cannot be read (another user's, closed
// to this one) would otherwise look like a first start. TamaroApp calls it
// once on the UI thread after the data folders are made and tells the dealer
// in one message; the loads themselves never save over what they could not
// read.
#include <string>
#include <vector>

// One line per folder or file that cannot be read: "<path>: <reason>" (path as
// PathText, reason as the system gives it, e.g. "Permission denied"). A
// folder inside a folder already listed is not listed again, the files always
// are; a missing folder or file is no problem. folders and files: file-system paths in
// Windows-1252 text, as the data folder functions give them.
std::vector<std::string> UnreadableDataPlaces(const std::vector<std::string>& folders,
                                              const std::vector<std::string>& files);

// The start's one message about them (Windows-1252); empty when none.
std::string UnreadableDataText(const std::vector<std::string>& places);

// The places the start's message named (lines of UnreadableDataPlaces). A load
// that then finds one of them closed logs it without a message of its own:
// the dealer has been told once. Any thread.
void RememberToldPlaces(const std::vector<std::string>& places);
// The start's message named this path (file-system bytes) or a folder it
// lies in.
bool ToldUnreadable(const std::string& path);
