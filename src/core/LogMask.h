#pragma once
// Secrets never reach a log file, a status line or a window. Every log channel
// passes its texts through MaskSecrets, which hides
//  - the secrets the program registered (passwords, the service credential,
//    the client tokens, the session ids), also in their Base64 form;
//  - the value of every "Authorization:" / "Proxy-Authorization:" header (the
//    scheme word such as "Basic" stays);
//  - the value of fields named like a secret ("ClientToken", "...SessionId",
//    "password", "passwort", "kennwort", "proxypass") in the forms
//    name: value, name=value, name="value" and <name>value</name>.
// The service credential is shown as "<iyik>", every other secret as "*****".
#include <string>
#include <string_view>

// The name under which the settings register the service credential.
inline constexpr const char* kServiceCredentialSecret = "serviceCredential";
inline constexpr const char* kServiceCredentialMask = "<iyik>";
inline constexpr const char* kSecretMask = "*****";

// Registers (or replaces) the secret kept under name; an empty value forgets it.
// The settings call it after loading (serviceCredential, proxypass,
// mail_Password, the server accounts), the service clients whenever a client
// token or a session id changes.
void SetLogSecret(const std::string& name, const std::string& value);
// Forgets every registered secret (tests).
void ClearLogSecrets();

std::string MaskSecrets(std::string_view text);
