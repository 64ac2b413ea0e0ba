#pragma once
// Reading the Mobile API's documents with XmlDocument: an element is looked up
// among the children of its parent, each search starting at the first child,
// so the order of siblings does not matter. A missing element gives empty
// values. The cursor is the same after each call as before it.
//
// FirstChildren does the same lookups for a reader that takes a whole
// document in one walk (XmlElement handles instead of the cursor).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/XmlDocument.h"

// Attribute `attribute` of the element reached by `path` below the current
// parent; empty when a step is missing.
std::string PathAttrib(XmlDocument& doc, std::initializer_list<std::string_view> path, std::string_view attribute);
// Steps into the element reached by `path` below the current parent (its
// children are then searched); false, cursor unchanged, when a step is missing.
bool EnterPath(XmlDocument& doc, std::initializer_list<std::string_view> path);

// A field of `Parts` per child name: the first child element of that name.
template <class Parts>
struct ChildField {
  std::string_view name;
  XmlElement Parts::*field;
};

// The first child element of `parent` for each name of `fields`, found in
// one pass over the children: the same elements as a search from the first
// child for each name. Names not found stay null.
template <class Parts, std::size_t N>
Parts FirstChildren(const XmlElement& parent, const ChildField<Parts> (&fields)[N]) {
  Parts parts{};
  for (XmlElement child = parent.FirstChild(); child; child = child.NextSibling()) {
    const std::string_view name = child.Name();
    for (const ChildField<Parts>& f : fields) {
      if (name != f.name) continue;
      if (!(parts.*f.field)) parts.*f.field = child;
      break;
    }
  }
  return parts;
}
