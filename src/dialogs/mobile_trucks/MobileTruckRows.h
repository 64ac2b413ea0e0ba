#pragma once
// The row makers of the Mobile commercial-vehicle dialogs' binding tables and
// the ids of the controls all of them share, so that each dialog's table
// reads as one line per control. Constant data only; any thread.
#include <span>
#include <string>
#include <vector>

#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/FieldBinding.h"
#include "dialogs/common/MakeModelLists.h"
#include "dialogs/mobile_trucks/MobileTruckLists.h"
#include "lookup/MESALookUpManager.h"

namespace mobile_trucks {

// Control ids every Mobile commercial-vehicle dialog uses alike.
enum : int {
  kNameId = 1121, kColourButtonId = 1379, kMakeId = 1004, kModelId = 1159, kFreeTextId = 1400,
  kPriceFromId = 1009, kPriceToId = 1010, kRegFromId = 1012, kRegToId = 1013, kCountryId = 1173,
  kPostCodeId = 1081, kRadiusId = 1080, kAdAgeId = 1030, kRecipientId = 1453, kGrossId = 1156, kNetId = 1157,
  kVatId = 1070, kSendMailId = 1093, kOnlyNewId = 1434,
};

constexpr Place At(int x, int y, int width = 100) { return Place{x, y, width}; }

// "(beliebig)" and the makes of one class of the Mobile lookup, in its order.
template <const LookupTree& (MESALookUpManager::*Makes)() const>
std::vector<std::string> LookupMakes(const AgentDialogHost& host) {
  return MakeEntries((host.MobileLookup().*Makes)());
}

// A list row.
inline FieldBinding ListRow(int id, FieldRule rule, const char* field, ListSource list, Place place,
                            const char* initial = nullptr, ControlKind kind = ControlKind::List) {
  return FieldBinding{
      .id = id, .kind = kind, .rule = rule, .field = field, .list = list, .initial = initial, .place = place};
}
// An editable list that fills a text field and its cache.
inline FieldBinding NumberRow(int id, const char* field, const char* cache, std::span<const char* const> list,
                              Place place, bool exactRestore = false) {
  return FieldBinding{.id = id, .kind = ControlKind::EditableList, .rule = FieldRule::Number, .field = field,
                      .cache = cache, .list = {list}, .place = place, .exactRestore = exactRestore};
}
// An editable list that fills a weight in kg.
inline FieldBinding WeightRow(int id, const char* field, std::span<const char* const> list, Place place) {
  return ListRow(id, FieldRule::Weight, field, {list}, place, nullptr, ControlKind::EditableList);
}
inline FieldBinding EditRow(int id, FieldRule rule, const char* field, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::Edit, .rule = rule, .field = field, .place = place};
}
inline FieldBinding CheckRow(int id, const char* text, const char* field, Place place, const char* initial = nullptr) {
  return FieldBinding{.id = id, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = field,
                      .initial = initial, .text = text, .place = place};
}

// The rows of the shared controls.
inline FieldBinding NameRow(Place p) { return EditRow(kNameId, FieldRule::Name, "Agentname", p); }
inline FieldBinding ModelRow(Place p) { return EditRow(kModelId, FieldRule::Text, "Model", p); }
inline FieldBinding FreeTextRow(Place p) { return EditRow(kFreeTextId, FieldRule::Text, "Freitext", p); }
inline FieldBinding MakeRow(ListBuilder makes, Place p, ControlKind kind = ControlKind::List) {
  return ListRow(kMakeId, FieldRule::Make, "Marke", {.build = makes}, p, nullptr, kind);
}
inline FieldBinding PriceFromRow(Place p, std::span<const char* const> list = PriceFromList()) {
  return NumberRow(kPriceFromId, "Preisvon", "genauPreisvon", list, p);
}
inline FieldBinding PriceToRow(Place p, std::span<const char* const> list = PriceToList()) {
  return NumberRow(kPriceToId, "Preisbis", "genauPreisbis", list, p);
}
inline FieldBinding RegFromRow(Place p) {
  return ListRow(kRegFromId, FieldRule::List, "EZvon", {.build = RegistrationYears}, p);
}
inline FieldBinding RegToRow(Place p) {
  return ListRow(kRegToId, FieldRule::List, "EZbis", {.build = RegistrationYears}, p);
}
inline FieldBinding CountryRow(Place p) {
  return ListRow(kCountryId, FieldRule::List, "Land", {CountryList()}, p, "Deutschland", ControlKind::SortedList);
}
inline FieldBinding PostCodeRow(Place p) { return EditRow(kPostCodeId, FieldRule::PostCode, "PLZ", p); }
inline FieldBinding RadiusRow(Place p) {
  return ListRow(kRadiusId, FieldRule::Radius, "PLZUmkreis", {RadiusList()}, p, "kein");
}
inline FieldBinding SellerRow(Place p) {
  return ListRow(1175, FieldRule::ListOrAny, "Variante", {SellerList()}, p, nullptr, ControlKind::SortedList);
}
inline FieldBinding AdAgeRow(Place p) {
  return ListRow(kAdAgeId, FieldRule::List, "AlterderAnzeige", {AdAgeList()}, p, "1 Woche");
}
inline FieldBinding RecipientRow(Place p) { return EditRow(kRecipientId, FieldRule::Recipient, "emailRecipient", p); }
inline FieldBinding GrossRow(Place p) { return CheckRow(kGrossId, "Bruttopreis", "Bruttopreis", p, "1"); }
inline FieldBinding NetRow(Place p) { return CheckRow(kNetId, "Nettopreis", "Nettpreis", p); }
inline FieldBinding SendMailRow(Place p) {
  return CheckRow(kSendMailId, "Treffer als eMail versenden", "DoSendEmail", p);
}
inline FieldBinding OnlyNewRow(Place p) {
  return CheckRow(kOnlyNewId, "Nur neue Inserate anzeigen", "DoSearchOnlyNewAdverts", p);
}
// "Ballon anzeigen" and "Sound abspielen": ids and texts differ per dialog.
inline FieldBinding BalloonRow(int id, const char* text, Place p) { return CheckRow(id, text, "DoShowBallon", p, "1"); }
inline FieldBinding SoundRow(int id, const char* text, Place p) { return CheckRow(id, text, "DoPlaySound", p, "1"); }

}  // namespace mobile_trucks
