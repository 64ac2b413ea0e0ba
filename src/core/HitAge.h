#pragma once
// Age of a hit by its found time.
#include <string_view>

// True when a found time "dd.mm.yy - HH:MM:SS" (read by position, the year
// plus 2000) lies less than 60 seconds back from now (TheClock()). "null" and
// texts that give no valid time are false.
bool IsWithinLastMinute(std::string_view foundTime);
