#pragma once
// PhoneDialer: turns a seller's number as a marketplace wrote it into the
// digit string the dealer's telephone dials, and places the call.
//
// Callers: the calling controller (actions/CallingController.h) and the
// number choice dialog; each makes one on the stack for a single call, on the
// UI thread. It reads the settings (outside-line prefix, suffix, country
// prefix, Skype) at every call and keeps nothing.
//
// The call goes out through the desktop: the system's telephony is the
// handler of "tel:" addresses, Skype the handler of "skype:" addresses (or a
// SkypeCaller when one is given). Programs are started from argument lists
// through TheLauncher(), never through a shell.
#include <string>
#include <vector>

class ApplicationConfig;

// The Skype side of a call (CSkypeApi); not owned by the dialler.
class SkypeCaller {
 public:
  virtual ~SkypeCaller() = default;
  // True when calls go through "skype:" addresses.
  virtual bool UsesUri() const = 0;
  // Opens "skype:<number>?call"; false when it could not be started.
  virtual bool CallViaUri(const std::string& number) = 0;
  // Sends or queues "CALL <number>"; true when it went out at once.
  virtual bool Call(const std::string& number) = 0;
};

// What became of one call; `error` is the text for the dealer when it failed.
struct DialResult {
  bool placed = false;
  std::string error;
};

class PhoneDialer {
 public:
  explicit PhoneDialer(const ApplicationConfig& config, SkypeCaller* skype = nullptr);

  // The number as digits only: "+" becomes "00", a written trunk "(0)" is
  // dropped after a country prefix and kept as "0" elsewhere, every other
  // non-digit goes, a trunk 0 behind a known country prefix at the start
  // goes, and without the country prefix setting a leading "0049" becomes "0".
  std::string NormalizeNumber(const std::string& text) const;
  static std::string NormalizeNumber(const std::string& text, bool keepCountryPrefix);
  // What is dialled: outside-line prefix + normalised number + suffix.
  std::string DialString(const std::string& number) const;

  // Calls the number (an empty number does nothing and counts as not placed
  // without an error text). A failed start is logged and described.
  DialResult Dial(const std::string& number);
  DialResult CallViaSkype(const std::string& dialString);

  // The argument vectors that start a telephone or Skype call.
  static std::vector<std::string> TelephoneArguments(const std::string& dialString);
  static std::vector<std::string> SkypeArguments(const std::string& dialString);
  // Percent-encodes everything but letters, digits and "-._~".
  static std::string PercentEncode(const std::string& text);

  static constexpr const char* kCallFailedMessage = "Der Anruf konnte nicht gestartet werden: ";

 private:
  const ApplicationConfig& config_;
  SkypeCaller* skype_;
};
