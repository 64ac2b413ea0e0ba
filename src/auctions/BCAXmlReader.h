#pragma once
// The readers of the auction data server's two XML answers: the auction list
// (ParseBCAAuctions) and a vehicle list (ParseBCAVehicles; the same document
// for the vehicles of one auction and for the live search).
//
// The maker's own elements live in its extension namespace
// (kBcaExtensionNamespace). The reader finds the prefix that the document's
// declarations bind to that URI, whatever the server chose, and reads those
// elements as if they were written "zr:"; a document without the declaration
// is read with the prefix "zr" itself. Other names are matched exactly, a
// child anywhere among its parent's children; a missing element or attribute
// reads as the empty text.
//
// Results: an empty or blank answer, a text that is not well-formed XML, or
// one whose list element is missing, is not an answer of the server (nothing,
// and `error` says why: "leere Antwort" for a blank one). A list element
// without entries is a good answer without entries.
//
// Free functions without state; the manager's workers call them (any thread).
#include <optional>
#include <string>
#include <string_view>

#include "auctions/BCAAuction.h"
#include "core/CarContainerList.h"

class BCALookup;
struct BCAThreadContainer;

inline constexpr const char* kBcaExtensionNamespace = "https://www.kolibra-tamaro.de/ZRExtension";

// The auctions in document order.
std::optional<BCAAuctionList> ParseBCAAuctions(std::string_view text, std::string* error = nullptr);

// The vehicles in document order, each a new record of the market "BCA" with
// the auction flag set; a vehicle without vehicle id is left out. `vehiclePageUrl` + the percent-encoded vehicle id is
// its detail page, and the vehicle id is its URL id as well; the ids of body, colour, gearbox, fuel, emission class and
// sticker, VAT type and currency are named through `lookup` (empty names
// without one).
std::optional<CarContainerArray> ParseBCAVehicles(std::string_view text, const std::string& vehiclePageUrl,
                                                  const BCALookup* lookup, std::string* error = nullptr);
// The same with the page address and lookup of a run.
std::optional<CarContainerArray> ParseBCAVehicles(std::string_view text, const BCAThreadContainer& run,
                                                  std::string* error = nullptr);
