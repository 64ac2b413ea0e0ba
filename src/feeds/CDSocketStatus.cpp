/*
 * Looks up status names by number and holds the feed's two shared values, each a static built on
 * the first call of its accessor.
 */
#include "feeds/CDSocketStatus.h"

#include <array>

namespace {

// The position is the enum value, so a new status needs its name at the same place.
constexpr std::array<const char*, 14> kStatusNames = {
    "CDSocketStatusUnkown",
    "CDSocketStatusWinsockError",
    "CDSocketStatusWinsockOk",
    "CDSocketStatusConnectError",
    "CDSocketStatusConnectOk",
    "CDSocketStatusSendAuthentificationFail",
    "CDSocketStatusRecieveAuthentificationFail",
    "CDSocketStatusRunLoopRunning",
    "CDSocketStatusRunLoopEnded",
    "CDSocketStatusError",
    "CDSocketStatusOK",
    "CDSocketJsonLengthOverflow",
    "CDSocketTimeout",
    "CDSocketStatusVehiclesMissing",
};

}  // namespace

std::string CDSocketStatusText(int status) {
  // Both ends are checked before the cast: -1 and 14 give the undefined text, 13 the last name.
  if (status < 0 || status >= static_cast<int>(kStatusNames.size())) return "CDSocketStatusUndefined";
  return kStatusNames[static_cast<std::size_t>(status)];
}

std::atomic<int>& CurrentSocketStatus() {
  static std::atomic<int> status{CDSocketStatusUnkown};
  return status;
}

std::atomic<std::int64_t>& LastVehicleTime() {
  static std::atomic<std::int64_t> seconds{0};
  return seconds;
}
