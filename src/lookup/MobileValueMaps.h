#pragma once
// The Mobile bridge's value keys for an agent's colour, body-type and
// climatisation texts, the result record of one bridge request, and the names
// of its status numbers. Fixed tables, no state: safe from any thread.
#include <string>
#include <vector>

// The result of one Mobile bridge request (mobile/MobileService.h).
struct ServiceResponse {
  ServiceResponse() = default;

  std::string text;  // the answer's text, as the bridge client sets it
  int status = 0;    // see ServiceRequestStatusToString
};

// Each appends to `values` (never removes, sorts or de-duplicates what it
// holds already). Colour and body type: every table row whose German word
// occurs in the agent's text (exact bytes, case-sensitive) adds its key once,
// in table order. Climatisation: the whole text names one row.
void AddMobileColourValues(std::string colourText, std::vector<std::string>& values);
void AddMobileBodyTypeValues(std::string bodyTypeText, std::vector<std::string>& values);
void AddMobileClimatisationValues(std::string climatisationText, std::vector<std::string>& values);

// "ServiceRequestStatusOk" for 1 and so on; an empty text for unknown numbers.
std::string ServiceRequestStatusToString(int status);
