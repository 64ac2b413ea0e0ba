#pragma once
// Short forms of the binding-table rows the TruckScout24 dialogs declare:
// plain and sorted lists, edits, check boxes, the seller list and the radius
// list, with their places in dialog units. Constant expressions only; any
// thread.
#include "dialogs/common/FieldBinding.h"

namespace truckscout {

constexpr Place At(int x, int y, int width = 120) { return Place{x, y, width}; }

// A drop-down list stored by the list rule.
inline FieldBinding ListRow(int id, const char* field, ListSource list, Place place, const char* initial = nullptr,
                            ControlKind kind = ControlKind::List) {
  return FieldBinding{.id = id, .kind = kind, .rule = FieldRule::List, .field = field, .list = list,
                      .initial = initial, .place = place};
}
inline FieldBinding SortedListRow(int id, const char* field, ListSource list, Place place,
                                  const char* initial = nullptr) {
  return ListRow(id, field, list, place, initial, ControlKind::SortedList);
}
inline FieldBinding EditRow(int id, FieldRule rule, const char* field, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::Edit, .rule = rule, .field = field, .place = place};
}
inline FieldBinding CheckRow(int id, const char* text, const char* field, Place place, const char* initial = nullptr) {
  return FieldBinding{.id = id, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = field,
                      .initial = initial, .text = text, .place = place};
}
// The seller list into "NurHaendler" and "NurPrivat".
inline FieldBinding SellerRow(int id, ListSource list, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::List, .rule = FieldRule::Seller, .field = "NurHaendler",
                      .list = list, .place = place};
}
// The radius list into "PLZUmkreis" without " km".
inline FieldBinding RadiusRow(int id, ListSource list, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::List, .rule = FieldRule::Radius, .field = "PLZUmkreis",
                      .list = list, .place = place};
}

// Boxes one under the other, 12 units apart from `first`.
constexpr Place Column(Place first, int n) { return Place{first.x, first.y + 12 * n, first.width}; }

}  // namespace truckscout
