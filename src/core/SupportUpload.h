#pragma once
// Pieces of the support upload that need no settings: the remote file names,
// the settings copy without passwords, and the message hook.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

// The folder on the maker's support server that receives every file.
inline constexpr const char* kSupportFtpFolder = "/private/";
// The name under which the upload password is registered with SetLogSecret.
inline constexpr const char* kSupportFtpPasswordSecret = "SupportFtpPassword";

// Shows a message to the dealer: text in the body of the box, title as its
// title. The main window installs its message box; called on the thread that
// runs the upload (a worker), so the UI hands it over to its own thread.
using SupportMessageSink = std::function<void(const std::string& text, const std::string& title)>;

// The time part of the remote names: "%A %B %d %Y %H-%M-%S" with German names
// ("Dienstag März 05 2024 14-07-09"). Windows sent "%A, %B %d, %Y, %H:%M:%S";
// FTP servers refuse ':' and ',' in file names, so the commas are left out and
// the colons become '-'.
std::string SupportTimeText(const std::tm& localTime);

// One remote name: clientId + " " + kind + " " + timeText + " " + extension,
// such as "K123 Errorlog Dienstag März 05 2024 14-07-09 .txt" (the blank
// before the extension belongs to the name; with an empty id the name begins
// with a blank). The whole name goes through SafeFtpFileName.
std::string SupportRemoteName(std::string_view clientId, std::string_view kind, std::string_view timeText,
                              std::string_view extension);

// A text made fit for a remote file name: ':' becomes '-', ',' is dropped,
// '/', '\\' and control characters become '_'.
std::string SafeFtpFileName(std::string_view text);

// Whether an element of the settings file holds a password ("mail_Password",
// "proxypass", and any name with "password", "passwort" or "kennwort" in it or
// ending in "pass", case-insensitive).
bool IsPasswordElementName(std::string_view name);

// Reads the settings file at path and gives its text with the value of every
// password element emptied, in the layout of the program's own files. False
// with a one-line reason when the file cannot be read or is not well-formed
// XML (then nothing may be sent: the passwords could not be removed).
bool SettingsCopyWithoutPasswords(const std::string& path, std::string& text, std::string& error);
