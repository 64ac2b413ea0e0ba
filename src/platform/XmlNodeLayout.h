#pragma once
// Direct reads of the XML library's node records, for the walks of
// XmlDocument.cpp that touch every node of a large document (XmlElement::
// ChildrenByName, attribute look-ups). Internal to platform/: only
// XmlDocument.cpp includes it.
//
// pugixml's header keeps its node record opaque, so every read of a name, a
// value or a link is a call into the shared library: a handful of calls per
// element, which a reader of thousands of elements pays thousands of times.
// The record itself is a plain struct that has kept one layout for many
// releases (a header word with the node type in its low four bits, then the
// name, the value and the links). The reads here use that layout, and only
// after LayoutChecked() has made sure, once per process, that on a small
// parsed document every read gives exactly what the library's own calls give
// (types, names, values, links, attributes). When the check fails (another
// build of the library), the callers use the library's calls as before.
//
// Any thread; the check runs once (a function-local static). The records
// belong to their document; the pointers here are borrowed.
#include <cstdint>

#include <pugixml.hpp>

namespace xml_node_layout {

struct Attribute {
  std::uintptr_t header;
  char* name;
  char* value;
  Attribute* previousCyclic;
  Attribute* next;
};

struct Node {
  std::uintptr_t header;  // the node type in the low four bits
  char* name;             // null: none ("")
  char* value;            // null: none ("")
  Node* parent;
  Node* firstChild;
  Node* previousCyclic;  // the last sibling for the first child
  Node* next;
  Attribute* firstAttribute;
};

// Whether the reads below give what the library gives, checked once.
bool LayoutChecked();

inline const Node* Of(const pugi::xml_node_struct* p) { return reinterpret_cast<const Node*>(p); }
inline pugi::xml_node_struct* Raw(const Node* n) {
  return reinterpret_cast<pugi::xml_node_struct*>(const_cast<Node*>(n));
}
inline pugi::xml_node_type TypeOf(const Node* n) { return static_cast<pugi::xml_node_type>(n->header & 15U); }
inline const char* NameOf(const Node* n) { return n->name ? n->name : ""; }
inline const char* ValueOf(const Node* n) { return n->value ? n->value : ""; }
inline const char* NameOf(const Attribute* a) { return a->name ? a->name : ""; }
inline const char* ValueOf(const Attribute* a) { return a->value ? a->value : ""; }

}  // namespace xml_node_layout
