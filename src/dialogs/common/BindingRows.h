#pragma once
// Short builders of binding-table rows (FieldBinding.h), for dialogs whose
// tables are mostly lists, bounds, edits and boxes. Constants only; any
// thread.
#include <span>

#include "dialogs/common/FieldBinding.h"

namespace binding_rows {

constexpr Place At(int x, int y, int width = 100) { return Place{x, y, width}; }

inline FieldBinding EditRow(int id, FieldRule rule, const char* field, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::Edit, .rule = rule, .field = field, .place = place};
}
inline FieldBinding ListRow(int id, FieldRule rule, const char* field, ListSource list, Place place,
                            ControlKind kind = ControlKind::List, const char* initial = nullptr) {
  return FieldBinding{.id = id, .kind = kind, .rule = rule, .field = field, .list = list, .initial = initial,
                      .place = place};
}
// An editable list that fills the integer `cache` by the format.
inline FieldBinding BoundRow(int id, const char* field, const char* cache, std::span<const char* const> list,
                             const BoundFormat& format, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::EditableList, .rule = FieldRule::Bound, .field = field,
                      .cache = cache, .list = {list}, .place = place, .bound = &format};
}
inline FieldBinding CheckRow(int id, const char* text, const char* field, Place place,
                             const char* initial = nullptr) {
  return FieldBinding{.id = id, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = field,
                      .initial = initial, .text = text, .place = place};
}

}  // namespace binding_rows
