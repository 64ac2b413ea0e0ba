/*
 * Translates German agent wording into marketplace keys in two ways. Colour and body-type texts
 * are searched for each table word, so one text can yield several keys, while a climatisation text
 * must equal one choice as a whole. Keys are appended to the caller's vector, so several calls can
 * share one vector. A separate switch turns the status number of a bridge request into its name.
 */
#include "lookup/MobileValueMaps.h"

namespace {

struct WordKey {
  const char* word;
  const char* key;
};

// A row also matches inside a longer word: "hellblau" adds BLUE. A new row whose word is part of
// another row's word would therefore add its key for both.
void AddContained(const std::string& text, const WordKey* rows, std::size_t count,
                  std::vector<std::string>& values) {
  for (std::size_t i = 0; i < count; ++i) {
    if (text.find(rows[i].word) != std::string::npos) values.emplace_back(rows[i].key);
  }
}

}  // namespace

void AddMobileColourValues(std::string colourText, std::vector<std::string>& values) {
  // The umlaut rows match only if the agent text has the same byte encoding as these literals.
  static const WordKey rows[] = {
      {"beige", "BEIGE"},   {"blau", "BLUE"},     {"braun", "BROWN"},   {"gelb", "YELLOW"},
      {"grau", "GREY"},     {"gold", "GOLD"},     {"grün", "GREEN"},    {"orange", "ORANGE"},
      {"rot", "RED"},       {"schwarz", "BLACK"}, {"silber", "SILVER"}, {"violett", "PURPLE"},
      {"weiß", "WHITE"},
  };
  // The count must be taken here, where rows is still an array; inside AddContained it is only a
  // pointer.
  AddContained(colourText, rows, sizeof(rows) / sizeof(rows[0]), values);
}

void AddMobileBodyTypeValues(std::string bodyTypeText, std::vector<std::string>& values) {
  static const WordKey rows[] = {
      {"Cabrio/Roadster", "Cabrio"},     {"Geländewagen/Pickup", "OffRoad"}, {"Kleinwagen", "SmallCar"},
      {"Kombi", "EstateCar"},            {"Limousine", "Limousine"},         {"Sportwagen/Coupe", "SportsCar"},
      {"Van/Kleinbus", "Van"},           {"andere", "OtherCar"},
  };
  AddContained(bodyTypeText, rows, sizeof(rows) / sizeof(rows[0]), values);
}

void AddMobileClimatisationValues(std::string climatisationText, std::vector<std::string>& values) {
  static const char* const kAutomatic[] = {"AUTOMATIC_CLIMATISATION", "AUTOMATIC_CLIMATISATION_2_ZONES",
                                           "AUTOMATIC_CLIMATISATION_3_ZONES",
                                           "AUTOMATIC_CLIMATISATION_4_ZONES"};
  auto addAutomatic = [&values] {
    for (const char* key : kAutomatic) values.emplace_back(key);
  };
  // A text that equals none of the choices, the empty one included, adds nothing.
  if (climatisationText == "ohne") {
    values.emplace_back("NO_CLIMATISATION");
  } else if (climatisationText == "Klimaautomatik") {
    addAutomatic();
  } else if (climatisationText == "Klimatisierung" || climatisationText == "Klimaanlage") {
    values.emplace_back("MANUAL_CLIMATISATION");
  } else if (climatisationText == "Klimaanlage oder -automatik") {
    // This choice adds five keys, the manual one first.
    values.emplace_back("MANUAL_CLIMATISATION");
    addAutomatic();
  }
}

std::string ServiceRequestStatusToString(int status) {
  switch (status) {
    case 0: return "ServiceRequestStatusUnknown";
    case 1: return "ServiceRequestStatusOk";
    case 2: return "ServiceRequestStatusBadRequest";
    case 3: return "ServiceRequestStatusError";
    case 4: return "ServiceRequestStatusOldCacheObject";
    case 5: return "ServiceRequestStatusQuotaExceeded";
    case 6: return "ServiceRequestStatusRefused";
    case 7: return "ServiceRequestTimeoutExternal";
    case 8: return "ServiceRequestBridgeFailure";
    default: return std::string();
  }
}
