#pragma once
// The equipment table of the AutoScout24 feed filter: one row per equipment
// wish of an agent - the agent's flag, the AutoScout24 equipment code that the
// vehicle's code list must hold, and the reason when it does not. Rows run in
// this order; the first missing item decides.
#include <array>

#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"

struct AS24EquipmentRow {
  unsigned char suchparameter::*flag;
  const char* code;    // AutoScout24 equipment code
  const char* reason;
};

const std::array<AS24EquipmentRow, kAS24EquipmentRowCount>& AS24EquipmentRows();
