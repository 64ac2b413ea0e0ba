#pragma once
// The elements of the hit text (core/HitText.h) as each writer of the
// searches writes them, in its order, and the builder that writes a hit text
// field by field to one of these lists.
//
// Every list begins with "treffer". A writer sets the values it has; the
// builder writes every element of its list in the list's order, escaped, an
// unset one as an empty element - so no marketplace text can add or replace
// an element, and no element is ever missing.
#include <map>
#include <string>
#include <vector>

using HitTagList = std::vector<const char*>;

// Vehicle::ToHitXml (AutoScout24 threads, MotoScout24 list thread, Mobile
// bridge thread): 33 elements.
const HitTagList& VehicleHitTags();
// The TruckScout24 search thread.
const HitTagList& TruckscoutHitTags();
// The TruckScout24 list-page thread.
const HitTagList& TruckscoutListHitTags();
// The CaraWorld and Autoanzeigen threads.
const HitTagList& CaraworldHitTags();
// The Classic Driver thread.
const HitTagList& ClassicDriverHitTags();

class HitTextBuilder {
 public:
  explicit HitTextBuilder(const HitTagList& tags) : tags_(tags) {}
  // Sets the value of an element of the list; a tag outside the list is a
  // programming error and is not written.
  HitTextBuilder& Set(const std::string& tag, std::string value);
  // Every element of the list in order; unset ones empty.
  std::string Text() const;

 private:
  const HitTagList& tags_;
  std::map<std::string, std::string> values_;
};
