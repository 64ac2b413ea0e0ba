#pragma once
// MobileZRServerParser: one record of the Mobile feed of the maker's vehicle
// server (a "<Table>" element whose children carry one value each, named by a
// short code) becomes a VehicleDetails with the German texts the Mobile agent
// dialogs store: class, make, category, fuel, gearbox and features through the
// Mobile reference data (theMesaLookup), the API constants through
// MobileMesaTranslator.
//
// Called by the Mobile feed reader for every record of a page (ParseNext,
// with the page's walk). Stateless: any thread (the reference data is only
// read; a walk belongs to one thread). A record that is not XML gives an
// empty record (class 0) and is dumped with the prefix "mobile" (within the
// dump limit, FeedDumps.h); Parse never throws.
#include <string>
#include <string_view>

#include "feeds/DataSetWalk.h"
#include "feeds/VehicleDetails.h"
#include "lookup/MESALookUpManager.h"

namespace MobileZRServerParser {

// The record, or an empty one after an error (one error-log entry).
// The reference data is the program's (theMesaLookup) unless one is given.
VehicleDetails Parse(std::string_view recordText, const MESALookUpManager& lookup = theMesaLookup);
// The vehicle of the next record of a page's walk (records without their
// "<Table>" passed over); `read` false (and an empty record) at the walk's
// end. A record in the feed's usual shape is read straight from the answer,
// its texts repaired as they are taken; any other goes through the walk's
// record and Parse. Either way the vehicle is the one Parse gives for the
// record that CutDataSet and NextTableRecord give.
VehicleDetails ParseNext(DataSetWalk& walk, bool& read, const MESALookUpManager& lookup = theMesaLookup);
// The field reading; a malformed record gives the empty record (dumped).
VehicleDetails ParseTable(std::string_view recordText, const MESALookUpManager& lookup = theMesaLookup);
// The motorhome make keys of the feed -> display names (exact; any other text
// unchanged; several results begin with a blank).
std::string NormalizeCamperMake(std::string make);

}  // namespace MobileZRServerParser
