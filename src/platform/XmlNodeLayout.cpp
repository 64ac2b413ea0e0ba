#include "platform/XmlNodeLayout.h"

#include <cstring>

namespace xml_node_layout {
namespace {

static_assert(sizeof(pugi::xml_node) == sizeof(void*) && sizeof(pugi::xml_attribute) == sizeof(void*));
static_assert(pugi::node_document == 1 && pugi::node_element == 2 && pugi::node_pcdata == 3 &&
              pugi::node_cdata == 4 && pugi::node_comment == 5);

const Node* OfNode(const pugi::xml_node& n) { return Of(n.internal_object()); }
const Attribute* OfAttribute(const pugi::xml_attribute& a) {
  return reinterpret_cast<const Attribute*>(a.internal_object());
}

// A text as the library hands it out and as read here: the same characters,
// and the very same pointer where the library gives a text of the node's own.
bool SameText(const char* library, const char* read, const char* stored) {
  if (std::strcmp(library, read) != 0) return false;
  return stored == nullptr || stored == library;
}

bool SameAttributes(const pugi::xml_node& n) {
  const Attribute* read = Of(n.internal_object())->firstAttribute;
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    if (read != OfAttribute(a) || !SameText(a.name(), NameOf(read), read->name) ||
        !SameText(a.value(), ValueOf(read), read->value))
      return false;
    read = read->next;
  }
  return read == nullptr;
}

// Every node below `n` and `n` itself read both ways.
bool SameTree(const pugi::xml_node& n) {
  const Node* read = OfNode(n);
  if (TypeOf(read) != n.type() || read->parent != OfNode(n.parent()) || read->firstChild != OfNode(n.first_child()) ||
      read->next != OfNode(n.next_sibling()))
    return false;
  if (n.type() != pugi::node_document &&
      (!SameText(n.name(), NameOf(read), read->name) || !SameText(n.value(), ValueOf(read), read->value)))
    return false;
  // The first child's backward link is the last child.
  if (read->firstChild && read->firstChild->previousCyclic != OfNode(n.last_child())) return false;
  if (n.previous_sibling() && read->previousCyclic != OfNode(n.previous_sibling())) return false;
  if (!SameAttributes(n)) return false;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (!SameTree(c)) return false;
  return true;
}

bool Check() {
  // Each kind of node the program's documents hold, attributes in both
  // quotes, texts beside elements, an entity resolved by the parser.
  static const char kProbe[] =
      "<r a='1' b=\"zwei\"><x>t&amp;u</x><![CDATA[c<d>]]><!--m--><y/>rest<z k='v'><w>u</w><w/></z></r>";
  pugi::xml_document doc;
  const unsigned options = pugi::parse_cdata | pugi::parse_comments | pugi::parse_ws_pcdata_single |
                           pugi::parse_escapes;
  if (!doc.load_buffer(kProbe, sizeof kProbe - 1, options, pugi::encoding_utf8)) return false;
  // The probe must have produced what it is meant to test.
  const pugi::xml_node r = doc.first_child();
  if (std::strcmp(r.name(), "r") != 0 || std::strcmp(r.child_value("x"), "t&u") != 0 ||
      r.first_child().next_sibling().type() != pugi::node_cdata)
    return false;
  return SameTree(doc);
}

}  // namespace

bool LayoutChecked() {
  static const bool checked = Check();
  return checked;
}

}  // namespace xml_node_layout
