#include "core/HitAge.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/Cp1252.h"

namespace {

// The number at a fixed position, as the stored texts are read: trimmed, the
// leading digits, 0 when there are none or the text is too short.
int FieldAt(std::string_view text, size_t pos, size_t len) {
  if (pos >= text.size()) return 0;
  std::string part(text.substr(pos, len));
  long v = std::strtol(part.c_str(), nullptr, 10);
  if (v > 9999 || v < -9999) return 0;
  return static_cast<int>(v);
}

}  // namespace

bool IsWithinLastMinute(std::string_view foundTime) {
  if (foundTime == "null") return false;
  const int day = FieldAt(foundTime, 0, 2);
  const int month = FieldAt(foundTime, 3, 2);
  const int year = FieldAt(foundTime, 6, 2) + 2000;
  const int hour = FieldAt(foundTime, 11, 2);
  const int minute = FieldAt(foundTime, 14, 2);
  const int second = FieldAt(foundTime, 17, 2);
  const std::time_t found = MakeLocalTime(year, month, day, hour, minute, second);
  if (found == static_cast<std::time_t>(-1)) return false;
  return NowTime() - found < 60;
}
