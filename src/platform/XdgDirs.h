#pragma once
// The per-user folders of the desktop (XDG base directories). All results are
// file-system bytes (UTF-8), without a trailing '/'; the empty text when the
// system cannot name the folder. Nothing is created.
#include <string>
#include <string_view>

// $HOME, else the home folder of the user's account.
std::string UserHomeFolder();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string XdgDataHome();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string XdgConfigHome();
// The desktop folder from user-dirs.dirs (XDG_DESKTOP_DIR), else ~/Desktop.
std::string XdgDesktopFolder();

// The value of XDG_DESKTOP_DIR in the text of a user-dirs.dirs file, with
// "$HOME" replaced by home; the empty text when the file does not name it.
std::string ParseUserDirsDesktop(std::string_view fileText, const std::string& home);
