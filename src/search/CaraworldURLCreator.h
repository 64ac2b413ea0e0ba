#pragma once
// CaraworldURLCreator: the search addresses of CaraWorld agents, caravans
// ("Caraworld (Wohnwagen und Caravans)") and motorhomes ("Caraworld (Wohn-
// und Reisemobile)"). The marketplace addresses its result pages by path
// segments: "/name/value", or for a range "/name/from%7Cto" with "*" for an
// open bound. The CaraWorld search thread pages through the address.
//
// A criterion counts as set when it is neither "(beliebig)" nor empty (the
// agent's defaults for berths, weights and payload are empty). Make, model and
// bounds are percent-encoded (SearchUrlText.h).
//
// No state; callers make one on the stack. UI thread.
#include <string>

class suchparameter;

class CaraworldURLCreator {
 public:
  // Write the agent's search URL; a failed build keeps the old one.
  void CreateWohnwagenUrl(suchparameter& agent) const;
  void CreateReisemobilUrl(suchparameter& agent) const;
  // The segments both kinds share: price, berths, registration, total weight,
  // length, payload, seller, offer kind and beds.
  std::string AppendCommonCriteria(const suchparameter& agent) const;
};
