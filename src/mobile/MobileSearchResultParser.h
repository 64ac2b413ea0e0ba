#pragma once
// One entry of a Mobile bridge search page (an ad document under the page's
// element prefix) into a Vehicle of the agent.
//
// Stateless; the caller's thread.
#include <memory>
#include <string>

#include "search/Vehicle.h"

class XmlDocument;
class suchparameter;

class MobileSearchResultParser {
 public:
  // `doc`'s main position is the entry; it is again when the call returns.
  // `roundText` takes the entry's modification time when it is empty.
  // `prefix` is the page's element prefix with its colon ("ns2:").
  static std::unique_ptr<Vehicle> CreateVehicle(const suchparameter& agent, XmlDocument& doc,
                                                std::string& roundText, const std::string& prefix);
  // "2011-07" -> "07/11"; any text that is not 7 characters with "-" fifth
  // gives the empty text.
  static std::string FormatApiMonth(const std::string& text);
};
