/*
 * Answers which city a German post code belongs to and how many kilometres lie between two codes.
 * LoadZipLocationsFromRescource returns the XML text, ParseLocations turns it into table_, and
 * GetCity and GetDistance read that table, so they find only what was parsed before. The table has
 * no lock, so parsing must not overlap with lookups. The error handler is shared by all instances
 * and guarded by a mutex of its own.
 */
#include "lookup/ZipLocationManager.h"

#include "core/DesktopLog.h"
#include "core/UserMessage.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/Codec.h"
#include "platform/Cp1252.h"
#include "platform/XmlDocument.h"

// The table is a resource of this static library; naming its initialiser here
// also keeps the linker from dropping it. Registered once.
static int RegisterPostCodeResource() {
  Q_INIT_RESOURCE(postcodes);
  return 0;
}
static void InitPostCodeResource() { [[maybe_unused]] static const int registered = RegisterPostCodeResource(); }

namespace {

constexpr const char* kPlace = "ZipLocationManager::LoadZipLocationsFromRescource";

std::mutex& HandlerMutex() {
  static std::mutex mutex;
  return mutex;
}

ZipLocationManager::ErrorHandler& Handler() {
  static ZipLocationManager::ErrorHandler handler;
  return handler;
}

void ReportError(const std::string& place, const std::string& message) {
  ZipLocationManager::ErrorHandler handler;
  {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    // The handler is copied under the lock and called after it is released, so a handler that
    // itself calls SetErrorHandler does not block on the mutex.
    handler = Handler();
  }
  if (handler) {
    handler(place, message);
  } else {
    DesktopLog(place, message);
    ShowUserMessage(message, "", 0);
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && cp1252::IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && cp1252::IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsFiveDigitCode(std::string_view s) {
  return s.size() == 5 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ZipLocationManager::LoadZipLocationsFromRescource() {
  return LoadZipLocationsFromRescource(kResourcePath);
}

std::string ZipLocationManager::LoadZipLocationsFromRescource(const std::string& path) {
  InitPostCodeResource();
  QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  if (!file.open(QIODevice::ReadOnly)) {
    ReportError(kPlace, kMissingResourceMessage);
    return {};
  }
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Adds to the table without clearing it. Text that does not parse, or that has no root element,
// leaves the table as it was.
void ZipLocationManager::ParseLocations(std::string_view xml) {
  XmlDocument doc;
  if (!doc.SetDoc(xml)) return;
  if (!doc.FindElem()) return;  // the root element
  doc.IntoElem();
  while (doc.FindElem("LocationInformation")) {
    const std::string country = doc.GetAttrib("country");
    const std::string zip = doc.GetAttrib("zip");
    const std::string longitude = doc.GetAttrib("long");
    const std::string latitude = doc.GetAttrib("lat");
    std::string city = doc.GetAttrib("city");
    if (city.empty()) city = doc.GetAttrib("city1");
    // The table is keyed by the code alone, so a foreign place with the same five digits would
    // otherwise replace the German one.
    if (country != "DE") continue;

    ZipLocation location;
    location.longitude = ParseCoordinate(longitude);
    location.latitude = ParseCoordinate(latitude);
    // The text is UTF-8; the cleaner turns umlauts and "ß" into our letters.
    location.city = DecodeHtmlEntities(city, true);
    location.zip = DecodeHtmlEntities(zip, true);
    // When a code occurs more than once, the last entry wins. The key is the attribute as read,
    // while the record holds the cleaned text.
    table_.insert_or_assign(zip, std::move(location));
  }
}

// Reads the longest number at the start and ignores what follows; text without digits gives 0.
// "9.18" becomes "9,18", is split into "9" and "18" and put together again as "9.18", because
// from_chars accepts only a point, whatever the locale.
double ZipLocationManager::ParseCoordinate(std::string_view text) {
  // Blanks go anywhere; a point reads like the German decimal comma.
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == ' ') continue;
    s += (c == '.') ? ',' : c;
  }

  std::size_t i = 0;
  while (i < s.size() && cp1252::IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const std::size_t intStart = i;
  while (i < s.size() && IsDigitChar(s[i])) ++i;
  const std::string_view intDigits(s.data() + intStart, i - intStart);
  std::string_view fracDigits;
  if (i < s.size() && s[i] == ',') {
    const std::size_t fracStart = i + 1;
    std::size_t j = fracStart;
    while (j < s.size() && IsDigitChar(s[j])) ++j;
    fracDigits = std::string_view(s.data() + fracStart, j - fracStart);
    if (!intDigits.empty() || !fracDigits.empty()) i = j;
  }
  if (intDigits.empty() && fracDigits.empty()) return 0.0;

  // Exponent, only when digits follow; saturated so that no text overflows it.
  long long exponent = 0;
  std::string_view exponentText;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      expNegative = s[j] == '-';
      ++j;
    }
    const std::size_t expStart = j;
    while (j < s.size() && IsDigitChar(s[j])) {
      // Growth stops once the value reaches 100000, so it never exceeds 999999; the remaining
      // digits are still skipped.
      if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
      ++j;
    }
    if (j > expStart) {
      exponentText = std::string_view(s.data() + i, j - i);
      if (expNegative) exponent = -exponent;
    }
  }

  std::string number;
  number.reserve(intDigits.size() + fracDigits.size() + exponentText.size() + 4);
  if (negative) number += '-';
  number += intDigits.empty() ? std::string_view("0") : intDigits;
  number += '.';
  number += fracDigits.empty() ? std::string_view("0") : fracDigits;
  if (!exponentText.empty()) {
    number += 'e';
    number += exponentText.substr(1);
  }

  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero, as the C library does.
    long long magnitude = 0;
    const std::size_t firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string_view::npos) {
      // The power of ten of the first digit that is not zero: "12" gives 1 and "0.005" gives -3.
      // Added to the exponent, its sign tells the two range errors apart: "1e400" gives 400 and so
      // infinity, "1e-400" gives -400 and so zero.
      magnitude = static_cast<long long>(intDigits.size() - firstInt) - 1;
    } else {
      const std::size_t firstFrac = fracDigits.find_first_not_of('0');
      if (firstFrac == std::string_view::npos) return negative ? -0.0 : 0.0;
      magnitude = -static_cast<long long>(firstFrac) - 1;
    }
    const bool tooLarge = magnitude + exponent > 0;
    const double result = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -result : result;
  }
  if (ec != std::errc()) return 0.0;
  return value;
}

const ZipLocation* ZipLocationManager::FindLocation(std::string_view zip) const {
  const auto it = table_.find(zip);
  return it == table_.end() ? nullptr : &it->second;
}

std::string ZipLocationManager::GetCity(std::string_view zip) const {
  const ZipLocation* location = FindLocation(zip);
  return location ? location->city : std::string();
}

// Returns whole kilometres, or -1 when there is no distance. Equal codes give 0 before any lookup,
// even if the table does not know them.
int ZipLocationManager::GetDistance(std::string_view zipA, std::string_view zipB) const {
  const std::string_view a = Trim(zipA);
  const std::string_view b = Trim(zipB);
  // Anything but a German five-digit code has no distance: reading it as 0
  // would let any offer through a radius filter.
  if (!IsFiveDigitCode(a) || !IsFiveDigitCode(b)) return -1;
  if (a == b) return 0;
  const ZipLocation* first = FindLocation(a);
  const ZipLocation* second = FindLocation(b);
  if (!first || !second) return -1;
  const int distance = CalculateDistance(first->longitude, first->latitude, second->longitude, second->latitude);
  return distance < -1 ? -1 : distance;
}

int ZipLocationManager::CalculateDistance(double longitude1, double latitude1, double longitude2,
                                          double latitude2) {
  // The stored distances and radii were measured with this factor.
  constexpr double kPi = 3.1415926;
  constexpr double kEarthRadiusKm = 6378.137;
  const double lambda1 = longitude1 / 180.0 * kPi;
  const double phi1 = latitude1 / 180.0 * kPi;
  const double lambda2 = longitude2 / 180.0 * kPi;
  const double phi2 = latitude2 / 180.0 * kPi;

  const double p = std::sin(phi2) * std::sin(phi1);
  const double q = std::cos(phi2) * std::cos(phi1);
  // Spherical law of cosines: the result is the cosine of the angle between the two places as seen
  // from the earth's centre.
  double c = std::cos(lambda1 - lambda2) * q + p;
  // An infinite coordinate from ParseCoordinate turns the cosine into NaN, which clamp would let
  // through and which has no valid conversion to int.
  if (!std::isfinite(c)) return -1;
  // Rounding can lift the cosine of two places at one position above 1; they
  // are 0 km apart.
  c = std::clamp(c, -1.0, 1.0);
  const double distance = std::acos(c) * kEarthRadiusKm;
  // Cuts off the fraction: two places on the equator one degree apart are 111.3 km from each other
  // and give 111. The largest result is 20037, far inside the range of int.
  return static_cast<int>(distance);  // at most half the circumference
}

void ZipLocationManager::SetErrorHandler(ErrorHandler handler) {
  std::lock_guard<std::mutex> lock(HandlerMutex());
  Handler() = std::move(handler);
}

ZipLocationManager& TheZipLocationManager() {
  static ZipLocationManager manager;
  return manager;
}
