#pragma once
// Secrets never reach a log file, a status line or a window. Every log channel
// (dumps included) passes its texts through MaskSecrets, which masks
// credentials where they stand and leaves every other byte as it was:
//  - the value of every "Authorization:" / "Proxy-Authorization:" header (the
//    scheme word such as "Basic" stays);
//  - the password of the user information of a URL (scheme://user:*****@host);
//  - the value of fields named like a secret ("ClientToken", "ClientKey",
//    "...SessionId", "password", "passwort", "kennwort", "proxypass") in the
//    forms name: value, name=value, name="value", "name": "value" and
//    <name>value</name>;
//  - a secret the program registered (passwords, the service credential, the
//    client tokens, the session ids), or its Base64 form, where it stands as a
//    whole token: no letter or digit touches it on either side, and it is at
//    least kMinTokenSecretLength characters long. A shorter secret ("an",
//    "1234") is masked only in the places above: elsewhere it cannot be told
//    from an ordinary word or number, and masking it would corrupt the logs.
// A masked value shows as "*****"; the service credential (a registered
// secret, or a value in one of the places equal to it) as "<iyik>".
#include <cstddef>
#include <string>
#include <string_view>

// The name under which the settings register the service credential.
inline constexpr const char* kServiceCredentialSecret = "serviceCredential";
inline constexpr const char* kServiceCredentialMask = "<iyik>";
inline constexpr const char* kSecretMask = "*****";
// The shortest registered secret that is also masked as a token outside the
// credential places.
inline constexpr std::size_t kMinTokenSecretLength = 6;

// Registers (or replaces) the secret kept under name; an empty value forgets it.
// The settings call it after loading (serviceCredential, proxypass,
// mail_Password, the server accounts), the service clients whenever a client
// token or a session id changes.
void SetLogSecret(const std::string& name, const std::string& value);
// Forgets every registered secret (tests).
void ClearLogSecrets();

std::string MaskSecrets(std::string_view text);
