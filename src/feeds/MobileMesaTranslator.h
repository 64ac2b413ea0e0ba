#pragma once
// MobileMesaTranslator: the fixed upper-case keys of the Mobile marketplace's
// data (colours, climatisation, condition, interior, drive, doors, emission
// sticker, truck cab, wheel formula, seller type) turned into the German texts
// the dealer sees in hits and that the agent dialogs store.
//
// Keys compare exactly: case counts, nothing is trimmed. Each operation says
// what an unknown key gives (the key itself or the empty text; the sticker
// gives "keine"). Holds no data: any thread, any number of instances.
#include <string>
#include <string_view>
#include <vector>

class MobileMesaTranslator {
 public:
  virtual ~MobileMesaTranslator() = default;

  std::string TranslateColor(std::string_view key) const;           // unknown: the key
  std::string TranslateClimatisation(std::string_view key) const;   // unknown: the key
  std::string TranslateCondition(std::string_view key) const;       // unknown: the key
  std::string TranslateInteriorType(std::string_view key) const;    // unknown: the key
  std::string TranslateDrive(std::string_view key) const;           // unknown: the key
  std::string TranslateDoorCount(std::string_view key) const;       // unknown: ""
  std::string TranslateEmissionSticker(std::string_view key) const; // unknown: "keine"
  std::string TranslateDrivingCab(std::string_view key) const;      // unknown: ""
  std::string TranslateWheelFormula(std::string_view key) const;    // unknown: ""
  std::string TranslateSellerType(std::string_view key) const;      // unknown: ""
  // Appends the parts of the text between "," separators (TextTool::Split).
  static void SplitList(std::string_view text, std::vector<std::string>& list);
};
