#pragma once
// Messages to the dealer from code below the widgets. The user interface
// installs a handler that shows the program's message box on the UI thread;
// until then a message is only logged.
#include <functional>
#include <string>

// text and caption are Windows-1252; extraHeight: pixels added to the box.
using UserMessageHandler = std::function<void(const std::string& text, const std::string& caption, int extraHeight)>;

// Installs the handler; an empty function restores the logging default.
void SetUserMessageHandler(UserMessageHandler handler);
// Shows (or logs) the message. Safe from any thread; does not wait for the dealer.
void ShowUserMessage(const std::string& text, const std::string& caption, int extraHeight);
