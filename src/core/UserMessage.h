#pragma once
// Messages to the dealer from code below the widgets. The user interface
// installs a handler that shows the program's message box on the UI thread;
// until then a message is only logged.
//
// The program's end opens no box of its own accord: while a
// UserMessageGathering lives, every message is gathered instead of shown,
// also one handed to the UI thread before and shown only now
// (TakenByGathering). The end then says them in one message, or writes them
// to the run log when nobody asked for the end at the screen.
#include <functional>
#include <string>
#include <vector>

// text and caption are Windows-1252; extraHeight: pixels added to the box.
using UserMessageHandler = std::function<void(const std::string& text, const std::string& caption, int extraHeight)>;

// Installs the handler; an empty function restores the logging default.
void SetUserMessageHandler(UserMessageHandler handler);
// Shows (or logs) the message. Safe from any thread; does not wait for the dealer.
void ShowUserMessage(const std::string& text, const std::string& caption, int extraHeight);
// Shows the message through the handler even while messages are gathered:
// the one message in which the end says what it gathered.
void ShowUserMessageNow(const std::string& text, const std::string& caption, int extraHeight);
// For a handler that shows its box later on another thread: true when the
// message was gathered (or logged) instead and the box must stay closed.
bool TakenByGathering(const std::string& text);

// Writes a line to the run log, or to standard error when the run log
// cannot be written (a full or read-only data folder).
void LogOrTellStandardError(const std::string& text);

// Gathers the messages from construction on (one at a time, for the end of
// the program). Take hands over what was gathered; messages after the take
// go to the run log (LogOrTellStandardError). The destructor restores the
// handler. Any thread.
class UserMessageGathering {
 public:
  UserMessageGathering();
  ~UserMessageGathering();
  UserMessageGathering(const UserMessageGathering&) = delete;
  UserMessageGathering& operator=(const UserMessageGathering&) = delete;
  // The texts gathered so far, each once, in the order they came.
  std::vector<std::string> Take();
};
