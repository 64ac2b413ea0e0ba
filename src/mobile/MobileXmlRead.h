#pragma once
// Reading the Mobile API's documents with XmlDocument: an element is looked up
// among the children of its parent, each search starting at the first child,
// so the order of siblings does not matter. A missing element gives empty
// values. The cursor is the same after each call as before it.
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
