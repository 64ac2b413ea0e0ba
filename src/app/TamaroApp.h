#pragma once
// The application: the program-wide texts of start-up, the guard against a
// second running instance and the life of the main window.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

class QApplication;

// Sets the product strings; the first step of start-up.
void InitProductStrings();
// The main window title: product name, " Version " and the version.
std::string MainWindowTitle();
// The name of the settings file's root element ("TamaroConfig").
std::string GetSettingsRootName();
// "http://" + the maker server's host + "/kbphp/".
std::string GetServerBaseUrl();
// "http://" + the maker server's host + "/pub/" + the update file's name.
std::string GetUpdateUrl();
// The command line as the program got it, without the program itself; the
// agent-file stage of start-up reads a ".suchparameter" path from it.
std::string GetCommandLineText();
void SetCommandLineText(const std::string& text);
// The arguments joined by blanks; an argument holding a blank is quoted.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// Set once when the program begins to end; workers stop when they see it.
std::atomic<bool>& TerminateFlag();

// The second start's message to the dealer.
std::string AlreadyRunningText();
// The message of a start that found no place for its lock (reason: why,
// Windows-1252 text); the start goes on without it.
std::string NoInstanceLockText(const std::string& reason);

// Without a graphical session Qt aborts while it starts. Given the values of
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (nullptr when unset), the one
// line (German, then English, UTF-8) that the program prints instead before it
// ends with kNoDisplayExitCode; empty when a platform is chosen or a display
// is there.
std::string NoDisplayText(const char* platform, const char* display, const char* waylandDisplay);
constexpr int kNoDisplayExitCode = 2;

class TamaroApp {
 public:
  // Runs the whole program: guards against a second instance, sets up the
  // services (setUpServices, once the guard is taken), registers the file
  // types, opens the main window and returns when it has closed. The result
  // is the process's exit code: 0, or 1 when another instance runs.
  // beforeEventLoop runs once the window is up, right before the event loop;
  // afterStartup once the second start-up stage has ended (UI thread).
  int InitInstance(QApplication& app, const std::function<void()>& setUpServices,
                   const std::function<void()>& beforeEventLoop = {},
                   const std::function<void()>& afterStartup = {});
};
