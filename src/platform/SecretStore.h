#pragma once
// Protection of the passwords the settings file keeps (mail and proxy
// password). Windows did this with the user's data-protection service; here a
// value is sealed with AES-256-GCM under a random key of this user, which lies
// in a file only the user may read (0600):
//   $TAMARO_DATA_DIR/tamaro.key                     when TAMARO_DATA_DIR is set
//   $XDG_CONFIG_HOME (or ~/.config)/Kolibra Tamaro/tamaro.key   otherwise
// The key is made at the first protection and never replaced: a key file that
// exists but cannot be used is an error, not a reason to make a new one.
//
// Protected text: "{AES256GCM}" + Base64 of nonce (12 bytes), cipher text and
// tag (16 bytes). A text without that form is no protected value; the settings
// take it as a plain password, as older files held them.
#include <filesystem>
#include <string>
#include <string_view>

inline constexpr std::string_view kProtectedSecretPrefix = "{AES256GCM}";

// The key file of this user (see above).
std::filesystem::path SecretKeyFile();

// True when the text has the form of a protected value (prefix and a Base64
// body long enough for nonce and tag). Says nothing about whether it opens.
bool LooksProtected(std::string_view text);

// Seals plain bytes; makes the key file when there is none. False with a
// German error text when the key cannot be read or made.
bool ProtectSecret(std::string_view plain, std::string* protectedText, std::string* error = nullptr);

// Opens a protected text. False with an error text when it has not the form of
// a protected value, the key is missing or unreadable, or the value was sealed
// with another key or changed.
bool UnprotectSecret(std::string_view protectedText, std::string* plain, std::string* error = nullptr);
