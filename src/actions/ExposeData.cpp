#include "actions/ExposeData.h"

#include <utility>

ExposeData::ExposeData(std::string market, std::string timeText, std::string auxText, std::string listingId)
    : TimeText(std::move(timeText)),
      ListingId(std::move(listingId)),
      AuxText(std::move(auxText)),
      Market(std::move(market)) {}
