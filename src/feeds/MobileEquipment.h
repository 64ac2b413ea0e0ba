#pragma once
// The equipment tables of the Mobile category filters: the car filter's list
// of modern equipment (keywords in the features), its free-text patterns, and
// the bus filter's list. Each row: the agent's flag, what the vehicle's text
// (lower case, Windows-1252) must hold, and the reason when it does not. Rows
// run in this order; the last failing row gives the reason.
#include <array>
#include <cstddef>

#include "core/Suchparameter.h"

inline constexpr std::size_t kMobileCarEquipmentRowCount = 45;
inline constexpr std::size_t kMobileBusEquipmentRowCount = 14;
inline constexpr std::size_t kMobilePatternRowCount = 7;

struct MobileEquipmentRow {
  unsigned char suchparameter::*flag;
  const char* keyword;  // or, in the pattern table, the pattern
  const char* reason;
};

const std::array<MobileEquipmentRow, kMobileCarEquipmentRowCount>& MobileCarEquipmentRows();
const std::array<MobileEquipmentRow, kMobileBusEquipmentRowCount>& MobileBusEquipmentRows();
// Patterns of alternatives, "(a|b|c)", "\-" a literal hyphen.
const std::array<MobileEquipmentRow, kMobilePatternRowCount>& MobilePatternRows();
