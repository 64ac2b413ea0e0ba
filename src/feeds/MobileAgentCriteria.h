#pragma once
// The part of a prepared agent (AgentCriteria, AgentSnapshot.h) that only the
// Mobile category filters read: days online, the model record, the doors or
// drive choice, interior and equipment wishes as bit sets over the Mobile
// tables (MobileEquipment.h), the all-trucks category and the new/used wishes.
// Filled with the rest of the agent on the UI thread; read-only afterwards.
#include <bitset>
#include <string>

#include "feeds/MobileEquipment.h"

class HierarchicalLookupData;
class suchparameter;

struct MobileAgentCriteria {
  int daysMin = -1;  // standtageMin, -1 not set
  int daysMax = -1;  // standtageMax
  // The model record of the Mobile lookup (owned by the lookup, which lives
  // until the program ends); null when the model is not in the lookup.
  const HierarchicalLookupData* modelEntry = nullptr;
  std::string body;       // Aufbau as stored: the doors choice of a car agent
  std::string bodyUpper;  // Aufbau upper: the drive choice of a motorbike agent
  // Interior wishes, in the order fabric, part leather, full leather,
  // Alcantara, velours, other.
  std::bitset<6> interior;
  std::bitset<kMobileCarEquipmentRowCount> carEquipment;
  std::bitset<kMobileBusEquipmentRowCount> busEquipment;
  std::bitset<kMobilePatternRowCount> patterns;
  // The vehicle class the all-trucks agent's category demands, 0 for none,
  // and the reason when the vehicle is of another class.
  int requiredClass = 0;
  const char* categoryReason = "";
  bool onlyNew = false;   // Neufahrzeug
  bool onlyUsed = false;  // Gebrauchtanzeigen
};

MobileAgentCriteria PrepareMobileAgentCriteria(const suchparameter& agent);
