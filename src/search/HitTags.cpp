/*
 * Holds the fixed element lists of the hit texts and writes a hit text from one of them. Values
 * are first collected by name in any order; Text then walks the chosen list, so the list alone
 * decides which elements appear and in what order.
 */
#include "search/HitTags.h"

#include "core/HitText.h"

const HitTagList& VehicleHitTags() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. HitTextBuilder relies on this, as it stores only a reference to its list.
  static const HitTagList tags = {
      "treffer",    "autoname",      "make",         "model",          "autobau",          "autopreis",
      "autoez",     "autokilometer", "autoleistung", "autofarbe",      "autoort",          "autoboerse",
      "entfernung", "telefon",       "autoid",       "autourlid",      "agentid",          "kraftstoff",
      "emissionc",  "emissions",     "features",     "getriebeart",    "modificationTime", "creationTime",
      "dealerID",   "huDate",        "galleryImage", "licensedWeight", "source",           "detailurl",
      "mwst",       "eMailsenden",   "privat",
  };
  return tags;
}

const HitTagList& TruckscoutHitTags() {
  static const HitTagList tags = {
      "treffer",   "autoname",   "autobau",    "autopreis", "autoez",       "autokilometer", "autoleistung",
      "autofarbe", "autoort",    "autoboerse", "autoid",    "telefon",      "autourlid",     "agentid",
      "entfernung", "galleryImage", "kraftstoff", "emissionc", "getriebeart", "eMailsenden",
  };
  return tags;
}

const HitTagList& TruckscoutListHitTags() {
  static const HitTagList tags = {
      "treffer",   "autoname", "autobau",    "autopreis", "autoez",  "autokilometer", "autoleistung",
      "autofarbe", "autoort",  "autoboerse", "autoid",    "telefon", "autourlid",     "agentid",
      "entfernung", "galleryImage", "kraftstoff", "eMailsenden",
  };
  return tags;
}

const HitTagList& CaraworldHitTags() {
  static const HitTagList tags = {
      "treffer",   "autoname", "autobau",    "autopreis", "autoez", "autokilometer", "autoleistung", "autofarbe",
      "autoort",   "autoboerse", "telefon",  "autoid",    "autourlid", "agentid",    "privat",       "eMailsenden",
  };
  return tags;
}

const HitTagList& ClassicDriverHitTags() {
  static const HitTagList tags = {
      "treffer",   "autoname", "autobau",    "autopreis", "autoez", "autokilometer", "autoleistung", "autofarbe",
      "autoort",   "autoboerse", "telefon",  "autoid",    "kraftstoff", "autourlid", "agentid",     "eMailsenden",
  };
  return tags;
}

HitTextBuilder& HitTextBuilder::Set(const std::string& tag, std::string value) {
  // A second call for the same tag replaces the earlier value. Returning the builder lets calls be
  // chained.
  values_[tag] = std::move(value);
  return *this;
}

std::string HitTextBuilder::Text() const {
  std::string text;
  text.reserve(64 * tags_.size());
  for (const char* tag : tags_) {
    // Uses find because operator[] would insert missing tags and can't be called in a const
    // method. An unset tag is written with an empty value.
    auto it = values_.find(tag);
    AppendHitElement(text, tag, it == values_.end() ? std::string() : it->second);
  }
  return text;
}
