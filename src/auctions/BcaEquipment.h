#pragma once
// The 36 equipment wishes of an auction agent: the agent flag (by its element
// in the agent file), the auction data server's feature code the vehicle must
// carry, the reason text when it does not, and the check box of the BCA agent
// dialog that sets the flag (its text, id and place among the boxes).
//
// The rows stand in the order in which the BCA filter checks them: the first
// wanted flag whose code a vehicle lacks gives the reason. The dialog lays its
// boxes out by `boxPlace` (column by column, 18 boxes a column), which differs
// from the check order in one pair ("Sportfahrwerk" before "Skisack").
//
// Constant data and pure functions; any thread.
#include <span>
#include <string>

#include "core/Suchparameter.h"

class CarContainer;
struct AgentCriteria;

struct BcaEquipmentFlag {
  const char* element;                  // the agent flag's element name
  unsigned char suchparameter::*flag;   // that flag
  const char* featureCode;              // "FC001" ...
  const char* reason;                   // "Kein ABS" ...
  const char* boxText;                  // the dialog's box
  int boxId;
  int boxPlace;                         // 0 ... 35
};

// The 36 rows in check order.
std::span<const BcaEquipmentFlag> BcaEquipmentFlags();

// The reason of the first set flag whose feature code the vehicle lacks
// (CarContainer::HasEquipment: trimmed, case ignored); empty when the vehicle
// meets every wish. Flags that are not set ask for nothing.
std::string MissingBcaEquipment(const suchparameter& agent, const CarContainer& vehicle);
// The same for an agent of the filters' snapshot (its flags as the snapshot
// saw them).
std::string MissingBcaEquipment(const AgentCriteria& agent, const CarContainer& vehicle);
