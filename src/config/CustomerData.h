#pragma once
// The installation's customer data: the customer id and the customer key
// that the maker's services send with their requests (the server routing,
// the Mobile bridge, the vehicle servers, the live feed, the support
// uploads). Both come from the settings ("Erweiterte Einstellungen");
// nothing is built in.
//
// While a service lacks what it sends, it sends nothing and says so: the
// first refusal of a service writes one line to the run log, later ones stay
// quiet until the data are complete again. Any thread.
#include <string>

enum class CustomerDataUse {
  Id,        // the request carries the customer id only
  IdAndKey,  // the request carries the customer id and the key
};

// Whether the settings hold what a request of this kind carries.
bool CustomerDataComplete(CustomerDataUse use);

// The text of the refusal: "Kundendaten fehlen: ..." with where to enter them.
std::string CustomerDataMissingText(CustomerDataUse use);

// Forgets which services have told of missing data, so that each tells again
// at its next refusal: the settings dialog calls it when the dealer changed
// the data.
void ForgetCustomerDataRefusals();

// CustomerDataComplete, and on a refusal the run log line
// "<service>: <missing text> Nicht gesendet." once per service.
bool CustomerDataReady(CustomerDataUse use, const std::string& service);
