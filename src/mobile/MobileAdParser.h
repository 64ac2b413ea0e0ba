#pragma once
// The readers that complete and check a bridge search's Vehicle from its ad
// document (canonical prefixes "ad" and "seller", MobileDetailsLoader.h).
// Each check only clears `valid`; a vehicle already invalid is left alone.
//
// Stateless; the caller's thread.
#include <functional>
#include <string>

class Vehicle;
class suchparameter;

class MobileAdParser {
 public:
  // Title, colour, emission class and sticker, features and phone from the
  // document; every other field stays. "ad:specifics" counts only after
  // "ad:model-description".
  static void FillVehicle(Vehicle& vehicle, const std::string& document, const suchparameter& agent);
  // The agent's free text must occur in the description or the title.
  static void CheckFreeText(Vehicle& vehicle, const std::string& document, const suchparameter& agent);
  static bool MatchFreeText(const std::string& document, const std::string& searchText);
  // An agent that asks for company vehicles takes only those.
  static void CheckCompanyVehicle(Vehicle& vehicle, const std::string& document, const suchparameter& agent);
  static bool IsCompanyVehicle(const std::string& document, bool companyFlag);
  // A vehicle created before the agent's ad-age window fails. A choice
  // without a window ("(beliebig)", or one the window function gives no time
  // for) restricts nothing.
  static void CheckAdAge(Vehicle& vehicle, const std::string& document, const suchparameter& agent);
  // "+49 30/1234" of the seller's phone; empty without a number.
  static std::string GetSellerPhone(const std::string& document);

  // The oldest creation time ("YYYY-MM-DDTHH:MM:SS") a choice of the ad age
  // allows, or the empty text for no window. Set at start-up by whoever owns
  // the choices; without one nothing is restricted. Not thread-safe to set
  // while searches run.
  using CreationTimeMinFunction = std::function<std::string(const std::string& choice)>;
  static void SetCreationTimeMinFunction(CreationTimeMinFunction function);
};
