/*
 * Translates the settings object into the small option structs that the vehicle and agent records
 * take, and calls the records with them. The structs are built anew on each call, so a changed
 * setting takes effect at the next call.
 */
#include "config/RecordSettings.h"

// IsActive is not carried over: the resulting key is the same whether suppression is on or off,
// and a caller that cares has to check the switch itself.
DuplicateKeySwitches DuplicateKeySwitchesFrom(const SupressConfig& s) {
  DuplicateKeySwitches d;
  d.IncludeMakeModell = s.IncludeMakeModell;
  d.IncludeCategory = s.IncludeCategory;
  d.IncludePrice = s.IncludePrice;
  d.IncludeFirstRegistration = s.IncludeFirstRegistration;
  d.IncludeMileage = s.IncludeMileage;
  d.IncludePower = s.IncludePower;
  d.IncludeColor = s.IncludeColor;
  d.IncludeCity = s.IncludeCity;
  d.IncludePlatform = s.IncludePlatform;
  d.SuppressIncludeAgentID = s.SuppressIncludeAgentID;
  return d;
}

HitCountOptions HitCountOptionsFrom(const ApplicationConfig& config) {
  HitCountOptions o;
  o.showSuppressedDuplicates = config.supress.ShowSuppressedDuplicatesInSortlist;
  o.showSuppressedSpareParts = config.supress.ShowSuppressedSparePartsInSortlist;
  o.showSuppressedZipFilter = config.supress.ShowSuppressedZipFilterInSortlist;
  o.useDoubleCounting = config.useDoubleCountingEX;
  o.loadVehiclesOnStartup = config.loadvehiclesonstartup;
  return o;
}

std::string HitHashFromSettings(CarContainer& hit) {
  return hit.GetHash(DuplicateKeySwitchesFrom(theConfig.supress));
}

std::string AgentHitCountText(const suchparameter& agent) {
  return agent.GetHitCountText(HitCountOptionsFrom(theConfig));
}

std::string AgentColumnText(const suchparameter& agent, int column) {
  return agent.GetColumnText(column, theConfig.useDoubleCountingEX);
}
