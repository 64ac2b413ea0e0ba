#pragma once
// Short forms of the rows of an agent dialog's binding table (FieldBinding),
// for the constant tables the dialogs declare: a list, an editable number
// list with its integer cache (or a bound by its format), a text box, a
// check box, and a place in dialog units. Pure constants; any thread.
#include <span>

#include "dialogs/common/FieldBinding.h"

namespace binding_rows {

constexpr Place At(int x, int y, int width = 100) { return Place{x, y, width}; }

// A list row; `initial` nullptr: the first entry.
inline FieldBinding ListRow(int id, FieldRule rule, const char* field, ListSource list, Place place,
                            const char* initial = nullptr, ControlKind kind = ControlKind::List) {
  return FieldBinding{.id = id, .kind = kind, .rule = rule, .field = field, .list = list, .initial = initial, .place = place};
}
// An editable list that fills a text field and its integer cache.
inline FieldBinding NumberRow(int id, const char* field, const char* cache, std::span<const char* const> list,
                              Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::EditableList, .rule = FieldRule::Number, .field = field,
                      .cache = cache, .list = {list}, .place = place};
}
inline FieldBinding EditRow(int id, FieldRule rule, const char* field, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::Edit, .rule = rule, .field = field, .place = place};
}
// A list row of another control kind.
inline FieldBinding ListRow(int id, FieldRule rule, const char* field, ListSource list, Place place,
                            ControlKind kind, const char* initial = nullptr) {
  return FieldBinding{.id = id, .kind = kind, .rule = rule, .field = field, .list = list, .initial = initial,
                      .place = place};
}
// An editable list that fills the integer `cache` by the format.
inline FieldBinding BoundRow(int id, const char* field, const char* cache, std::span<const char* const> list,
                             const BoundFormat& format, Place place) {
  return FieldBinding{.id = id, .kind = ControlKind::EditableList, .rule = FieldRule::Bound, .field = field,
                      .cache = cache, .list = {list}, .place = place, .bound = &format};
}
// A check box; `initial` "1": ticked when the dialog opens.
inline FieldBinding CheckRow(int id, const char* text, const char* field, Place place, const char* initial = nullptr) {
  return FieldBinding{.id = id, .kind = ControlKind::Check, .rule = FieldRule::Check, .field = field,
                      .initial = initial, .text = text, .place = place};
}

}  // namespace binding_rows
