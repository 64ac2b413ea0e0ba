#pragma once
// Set-up of the targets that read Mobile records: the fuzz data folder and the
// shipped Mobile reference data in theMesaLookup. Call once per process
// (`static const bool ready = FuzzMobileSetUp();`).
#include <string>

#include "FuzzSupport.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"

inline bool FuzzMobileSetUp() {
  FuzzDataFolder();
  std::string mobile;
  return LoadXmlResource(kMobileLookupResource, mobile) && theMesaLookup.LoadFromXml(mobile);
}
