#pragma once
// Widgets are touched only on the UI thread; workers hand work over here.
#include <functional>

// Runs the function on the UI thread: at once when called there, else
// queued to the application object; with `wait` the caller waits until it
// has run. Without an application object nothing runs.
void RunOnUiThread(std::function<void()> fn, bool wait);
bool IsUiThread();

// Lets messages of the code below the widgets (ShowUserMessage, the
// logger's message sink, RandomRange's range message) appear as the
// program's message box on the UI thread; the sender does not wait.
void InstallUiMessageHandler();
