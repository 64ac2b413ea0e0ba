#pragma once
// The German texts of the Mobile API's value keys that the ad and search-page
// readers show: colour, climatisation, condition, door count and emission
// sticker. Keys compare exactly (case and blanks included). Fixed tables: any
// thread.
#include <string>

namespace mobile_api {
// Unknown keys come back unchanged.
std::string ColourText(const std::string& key);
std::string ClimatisationText(const std::string& key);
std::string ConditionText(const std::string& key);
// Unknown keys give the empty text.
std::string DoorCountText(const std::string& key);
// Unknown and empty keys give "keine".
std::string EmissionStickerText(const std::string& key);
}  // namespace mobile_api
