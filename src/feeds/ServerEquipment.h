#pragma once
// The equipment table of the feed filters: one row per equipment wish of an
// agent - the agent's flag, the words of which the vehicle's features (lower
// case) must hold one, and the reason when none occurs. Rows run in this order;
// the last failing row gives the reason.
#include <array>
#include <cstddef>

#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"

struct EquipmentRow {
  unsigned char suchparameter::*flag;
  const char* keyword;   // lower case, Windows-1252
  const char* keyword2;  // a second spelling, or nullptr
  const char* reason;
};

const std::array<EquipmentRow, kEquipmentRowCount>& EquipmentRows();
