/*
 * Reduces a seller's number to digits, adds the configured prefix and suffix, and hands the result
 * to the telephone or to Skype. Dial runs the whole path: it rejects input without digits, builds
 * the text with DialString, which normalises first, and then branches on the Skype setting.
 * CallViaSkype takes a finished dial string and does not normalise again. Failures come back as a
 * DialResult with a German text and are logged as well.
 */
#include "actions/PhoneDialer.h"

#include <array>
#include <string_view>

#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "core/TextHelpers.h"
#include "platform/Launcher.h"

namespace {

// The international prefixes whose trunk 0 the dealer's telephone must not
// dial, in the order they are tried; the first that starts the number wins.
constexpr std::array<std::string_view, 21> kCountryTrunkPrefixes = {
    "00490",  "00320",  "00440",  "003720", "00330", "00300",  "00390",
    "003850", "003710", "003700", "003520", "005990", "00310", "00430",
    "00480",  "003750", "0070",   "00460",  "00410", "003860", "00340",
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of the text before `end` start with a country prefix ("00...").
bool CountryPrefixBefore(const std::string& text, std::size_t end) {
  // Two digits decide the answer, so collecting stops there. A "+" counts because the caller has
  // already turned it into "00"; a national number such as "089" gives "08" and fails the test.
  std::string digits;
  for (std::size_t i = 0; i < end && digits.size() < 2; ++i)
    if (IsDigit(text[i])) digits += text[i];
  return digits == "00";
}

}  // namespace

PhoneDialer::PhoneDialer(const ApplicationConfig& config, SkypeCaller* skype) : config_(config), skype_(skype) {}

std::string PhoneDialer::NormalizeNumber(const std::string& text) const {
  return NormalizeNumber(text, config_.auslandsvorwahl);
}

// With keepCountryPrefix false, "+49 (0)89 123" becomes "0049 (0)89 123", loses the "(0)", shrinks
// to "004989123" and ends as "089123". With it true the result stays "004989123".
std::string PhoneDialer::NormalizeNumber(const std::string& text, bool keepCountryPrefix) {
  std::string plus;
  for (char c : text) {
    if (c == '+') plus += "00";
    else plus += c;
  }
  // The written trunk prefix.
  std::string trunk;
  // This has to run before KeepDigits, which would strip the brackets and leave a bare 0 that can
  // no longer be told from a dialled digit.
  for (std::size_t i = 0; i < plus.size();) {
    if (plus.compare(i, 3, "(0)") == 0) {
      if (!CountryPrefixBefore(plus, i)) trunk += '0';
      i += 3;
    } else {
      trunk += plus[i++];
    }
  }
  std::string digits = KeepDigits(trunk);
  for (std::string_view prefix : kCountryTrunkPrefixes) {
    if (digits.starts_with(prefix)) {
      // Each table entry ends in the trunk 0, so size - 1 is its position: "0049089123" matches
      // "00490" and becomes "004989123".
      digits.erase(prefix.size() - 1, 1);
      break;
    }
  }
  // Comes after the trunk 0 is removed; the other way round "0049089123" would turn into
  // "0089123", with one 0 too many.
  if (!keepCountryPrefix && digits.starts_with("0049")) digits.replace(0, 4, "0");
  return digits;
}

std::string PhoneDialer::DialString(const std::string& number) const {
  std::string n = NormalizeNumber(number);
  if (!config_.amtskennziffer.empty()) n = config_.amtskennziffer + n;
  if (!config_.phoneNumberPostfix.empty()) n += config_.phoneNumberPostfix;
  return n;
}

DialResult PhoneDialer::Dial(const std::string& number) {
  if (number.empty()) return {};
  // Tested on the normalised number, because DialString could still return the outside-line prefix
  // or suffix alone and that would be dialled.
  if (NormalizeNumber(number).empty()) {
    TheLogger().Log("Anrufen nicht möglich, keine Ziffern: " + number);
    return {false, kCallFailedMessage + number};
  }
  const std::string n = DialString(number);
  if (config_.Skype) return CallViaSkype(n);
  TheLogger().Log("Anrufen Telefon: " + n);
  if (!TheLauncher().Run(TelephoneArguments(n), false)) {
    TheLogger().Log("Anrufen Telefon fehlgeschlagen: " + n);
    return {false, kCallFailedMessage + n};
  }
  return {true, {}};
}

DialResult PhoneDialer::CallViaSkype(const std::string& dialString) {
  TheLogger().Log("Anrufen Skype: " + dialString);
  // Without a SkypeCaller the address is opened directly through the launcher, so skype_ may be
  // null here but not at the Call below.
  if (!skype_ || skype_->UsesUri()) {
    const bool started =
        skype_ ? skype_->CallViaUri(dialString) : TheLauncher().Run(SkypeArguments(dialString), false);
    if (started) return {true, {}};
    TheLogger().Log("Anrufen Skype fehlgeschlagen");
    return {false, kCallFailedMessage + dialString};
  }
  if (skype_->Call(dialString)) {
    TheLogger().Log("Anrufen Skype erfolgreich");
    return {true, {}};
  }
  // The number waits in the bridge's queue until the client attaches.
  TheLogger().Log("Anrufen Skype fehlgeschlagen");
  return {false, "Skype ist nicht verbunden. Die Nummer " + dialString + " wird gewählt, sobald Skype bereit ist."};
}

std::vector<std::string> PhoneDialer::TelephoneArguments(const std::string& dialString) {
  return {"xdg-open", "tel:" + PercentEncode(dialString)};
}

std::vector<std::string> PhoneDialer::SkypeArguments(const std::string& dialString) {
  return {"xdg-open", "skype:" + PercentEncode(dialString) + "?call"};
}

std::string PhoneDialer::PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the shift within 0 to 15 for characters above 127 too. A "#" (0x23) in the
  // suffix becomes "%23".
  for (unsigned char c : text) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
