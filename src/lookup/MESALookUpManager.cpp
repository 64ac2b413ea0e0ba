#include "lookup/MESALookUpManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/Codec.h"
#include "core/TextTool.h"
#include "lookup/LookupMessages.h"
#include "platform/Cp1252.h"
#include "platform/ShortBytes.h"
#include "platform/XmlDocument.h"

MESALookUpManager theMesaLookup;

struct MESALookUpManager::ClassInfo {
  const char* key;         // MesaKey of the class
  int id;
  const char* marketName;  // the agent market key of its hits
  const char* statusName;  // shown while its makes load
};

namespace {

constexpr const char* kOwner = "\nMESALookUpManager";

std::string Clean(const std::string& text) {
  return DecodeHtmlEntities(text, true);
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && cp1252::IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && cp1252::IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The name match of the look-ups: upper-cased (umlauts included) and trimmed.
class NameKey {
 public:
  explicit NameKey(const std::string& text) : wanted_(cp1252::Upper(TrimSpace(text))) {}
  bool Matches(const std::string& text) const { return cp1252::Upper(TrimSpace(text)) == wanted_; }

 private:
  std::string wanted_;
};

// Steps into the element `name` among the current parent's children, searched
// from the first child. False when there is none; the cursor stays.
bool EnterSet(XmlDocument& doc, std::string_view name) {
  doc.ResetMainPos();
  return doc.FindElem(name) && doc.IntoElem();
}

// Into the root element (whatever its name) and its child `Classes`.
bool EnterClasses(XmlDocument& doc) {
  doc.ResetPos();
  return doc.FindElem() && doc.IntoElem() && EnterSet(doc, "Classes");
}

// MesaKey, MesaValue (cleaned), HomepageKey, HomepageValue (cleaned).
std::unique_ptr<HierarchicalLookupData> ReadNode(const XmlDocument& doc) {
  return std::make_unique<HierarchicalLookupData>(doc.GetAttrib("MesaKey"), Clean(doc.GetAttrib("MesaValue")),
                                                  doc.GetAttrib("HomepageKey"),
                                                  Clean(doc.GetAttrib("HomepageValue")));
}

void ReadModels(XmlDocument& doc, HierarchicalLookupData& make) {
  doc.ResetMainPos();
  if (doc.FindElem("Models") && doc.IntoElem()) {
    while (doc.FindElem("Model")) {
      auto model = ReadNode(doc);
      if (model->homepageValue.empty()) continue;  // a model the web site does not show
      make.children.push_back(std::move(model));
    }
    doc.OutOfElem();  // the main position stays on Models: the groups follow it
  }
  if (!doc.FindElem("ModelGroups") || !doc.IntoElem()) return;
  while (doc.FindElem("ModelGroup")) {
    auto owned = ReadNode(doc);
    owned->isGroup = true;
    HierarchicalLookupData* group = owned.get();
    make.children.push_back(std::move(owned));
    // The group's members are the make's own records whose homepage key stands
    // in the group's key list (the Model elements inside the group are not read).
    std::vector<std::string> pieces;
    TextTool::Split(group->homepageKey, ",", pieces, false);
    for (const std::string& piece : pieces) {
      for (const auto& child : make.children) {
        if (child->homepageKey == piece) group->members.push_back(child.get());
      }
    }
  }
  doc.OutOfElem();
}

}  // namespace

const MESALookUpManager::ClassInfo* MESALookUpManager::Classes(std::size_t& count) {
  // In the order the loader compares the keys.
  static const ClassInfo table[] = {
      {"AgriculturalVehicle", kMobileAgriculturalVehicle, "Mobile (Agrarfahrzeug)", "Mobile (Alle LKW)"},
      {"ForkliftTruck", kMobileForkliftTruck, "Mobile (Stapler)", "Mobile (Alle LKW)"},
      {"Motorbike", kMobileMotorbike, "Mobile (Motorrad)", "Mobile (Motorrad)"},
      {"Motorhome", kMobileMotorhome, "Mobile (Wohn)", "Mobile (Wohn)"},
      {"SemiTrailerTruck", kMobileSemiTrailerTruck, "Mobile (SZM)", "Mobile (SZM)"},
      {"ConstructionMachine", kMobileConstructionMachine, "Mobile (Baumaschinen)", "Mobile (Baumaschinen)"},
      {"Bus", kMobileBus, "Mobile (Busse)", "Mobile (Busse)"},
      {"Trailer", kMobileTrailer, "Mobile (Anhänger)", "Mobile (Anhänger)"},
      {"SemiTrailer", kMobileSemiTrailer, "Mobile (Auflieger)", "Mobile (Auflieger)"},
      {"TruckOver7500", kMobileTruckOver7500, "Mobile (LKW über 7,5t)", "Mobile (LKW über 7,5t)"},
      {"VanUpTo7500", kMobileVanUpTo7500, "Mobile (LKW bis 7,5t)", "Mobile (LKW bis 7,5t)"},
      {"Car", kMobileCar, "Mobile (PKW)", "Mobile (PKW)"},
  };
  count = sizeof(table) / sizeof(table[0]);
  return table;
}

const MESALookUpManager::ClassInfo* MESALookUpManager::ClassOfId(int classId) {
  std::size_t count = 0;
  const ClassInfo* table = Classes(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].id == classId) return &table[i];
  }
  return nullptr;
}

LookupTree& MESALookUpManager::MakesRef(int classId) {
  switch (classId) {
    case kMobileCar: return carMakes_;
    case kMobileVanUpTo7500: return vanMakes_;
    case kMobileSemiTrailer: return semiTrailerMakes_;
    case kMobileTrailer: return trailerMakes_;
    case kMobileBus: return busMakes_;
    case kMobileMotorbike: return motorbikeMakes_;
    case kMobileTruckOver7500: return truckMakes_;
    case kMobileSemiTrailerTruck: return tractorMakes_;
    case kMobileMotorhome: return motorhomeMakes_;
    case kMobileConstructionMachine: return constructionMakes_;
    case kMobileForkliftTruck: return forkliftMakes_;
    default: return agriculturalMakes_;
  }
}

const LookupTree* MESALookUpManager::MakesOfClass(int classId) const {
  if (!ClassOfId(classId)) return nullptr;
  return &const_cast<MESALookUpManager*>(this)->MakesRef(classId);
}

// The records of a list by key, upper-cased and trimmed as NameKey matches
// them; each key's records in load order, so the first of the class wins as
// in a walk over the list. An open-addressing table: the readers look up a
// key for every feature of every ad.
class MESALookUpManager::KeyIndex {
 public:
  explicit KeyIndex(const LookupTree& list) {
    // The table has room for every record's key, so the entries are added
    // to it as they come: a key met before is found where it stands.
    std::size_t size = 16;
    while (size < list.size() * 2) size *= 2;
    slots_.assign(size, kEmpty);
    mask_ = size - 1;
    for (const auto& node : list) {
      std::string key = cp1252::Upper(TrimSpace(node->key));
      const std::size_t hash = HashOf(key);
      std::size_t slot = hash & mask_;
      while (slots_[slot] != kEmpty && (hot_[slots_[slot]].hash != hash || entries_[slots_[slot]].key != key))
        slot = (slot + 1) & mask_;
      if (slots_[slot] == kEmpty) {
        slots_[slot] = static_cast<std::uint32_t>(entries_.size());
        hot_.push_back(Hot{WordsOf(key), hash, node.get(), node->classId, static_cast<std::uint32_t>(key.size())});
        entries_.push_back(Entry{std::move(key), {}});
      }
      entries_[slots_[slot]].nodes.push_back(node.get());
    }
  }

  const HierarchicalLookupData* Find(std::string_view key, int classId) const {
    // Trimmed as TrimSpace does (cp1252::IsSpace), without a call per byte.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // The usual key: up to 32 ASCII bytes, nothing to trim. Read into four
    // words (the last bytes by a load that overlaps the word before), folded
    // and hashed as below, and compared as words.
    if (key.size() - 1 < 32 && !space(key.front()) && !space(key.back())) {
      const std::size_t n = key.size(), full = n / 8;  // full: the whole words
      const char* p = key.data();
      // The words stay in registers (a word array on the stack, written
      // byte-wise and read whole, stalls the loads).
      const auto word = [&](std::size_t i) -> std::uint64_t {
        if (8 * i + 8 <= n) return short_bytes::LoadWord<std::uint64_t>(p + 8 * i);
        if (8 * i >= n) return 0;
        if (n >= 8) return short_bytes::LoadWord<std::uint64_t>(p + n - 8) >> (8 * (8 - n % 8));
        if (n >= 4) return short_bytes::LoadWord<std::uint32_t>(p) | std::uint64_t{short_bytes::LoadWord<std::uint32_t>(p + n - 4)} << (8 * (n - 4));
        return std::uint64_t{static_cast<unsigned char>(p[0])} |
               std::uint64_t{static_cast<unsigned char>(p[n / 2])} << (8 * (n / 2)) |
               std::uint64_t{static_cast<unsigned char>(p[n - 1])} << (8 * (n - 1));
      };
      std::uint64_t w0 = word(0), w1 = word(1), w2 = word(2), w3 = word(3);
      if (!((w0 | w1 | w2 | w3) & 0x8080808080808080ull)) {
        w0 = FoldAscii(w0);
        w1 = FoldAscii(w1);
        w2 = FoldAscii(w2);
        w3 = FoldAscii(w3);
        std::uint64_t h = 14695981039346656037ull ^ n;
        if (full > 0) h = Mix(h, w0);
        if (full > 1) h = Mix(h, w1);
        if (full > 2) h = Mix(h, w2);
        if (full > 3) h = Mix(h, w3);
        const std::uint64_t tail = full == 0 ? w0 : full == 1 ? w1 : full == 2 ? w2 : full == 3 ? w3 : 0;
        return Probe(Finish(h, tail), classId, [&](const Hot& e, std::size_t) {
          return e.size == n && e.words[0] == w0 && e.words[1] == w1 && e.words[2] == w2 && e.words[3] == w3;
        });
      }
    }
    while (!key.empty() && space(key.front())) key.remove_prefix(1);
    while (!key.empty() && space(key.back())) key.remove_suffix(1);
    // Keys are short: folded on the stack, a long one in a string.
    char small[64];
    std::string large;
    char* folded = small;
    if (key.size() > sizeof small) {
      large.resize(key.size());
      folded = large.data();
    }
    const std::array<char, 256>& upper = UpperTable();
    // Folded and hashed (as HashOf) in one pass, eight bytes at a time: in
    // ASCII, a to z lose the case bit, as the table has it.
    std::uint64_t h = 14695981039346656037ull ^ key.size();
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
      std::uint64_t chunk = short_bytes::LoadWord<std::uint64_t>(key.data() + i);
      if (!(chunk & 0x8080808080808080ull)) {
        chunk = FoldAscii(chunk);
      } else {
        chunk = 0;
        for (std::size_t j = 0; j < 8; ++j)
          chunk |= std::uint64_t{static_cast<unsigned char>(upper[static_cast<unsigned char>(key[i + j])])} << (8 * j);
      }
      std::memcpy(folded + i, &chunk, 8);
      h = Mix(h, chunk);
    }
    std::uint64_t tail = 0;
    for (std::size_t j = i; j < key.size(); ++j) {
      folded[j] = upper[static_cast<unsigned char>(key[j])];
      tail |= std::uint64_t{static_cast<unsigned char>(folded[j])} << (8 * (j - i));
    }
    const std::string_view wanted(folded, key.size());
    return Probe(Finish(h, tail), classId,
                 [&](const Hot&, std::size_t e) { return SameBytes(entries_[e].key, wanted); });
  }

 private:
  // What a look-up reads of a key, in one cache line: a usual look-up
  // finds its record here without reaching the key's own Entry.
  struct alignas(64) Hot {
    std::array<std::uint64_t, 4> words;  // the key's first 32 bytes, zero after its end
    std::size_t hash;
    const HierarchicalLookupData* first;  // the key's first record
    int firstClass;                       // and its class
    std::uint32_t size;                   // the key's length
  };
  struct Entry {
    std::string key;
    std::vector<const HierarchicalLookupData*> nodes;  // the key's records in load order
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  // Eight bytes at a time (keys are short), mixed so that the low bits (the
  // slot) see every byte. Find computes the same while it folds the key.
  static std::size_t HashOf(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) h = Mix(h, short_bytes::LoadWord<std::uint64_t>(s.data() + i));
    std::uint64_t tail = 0;
    for (std::size_t j = i; j < s.size(); ++j) tail |= std::uint64_t{static_cast<unsigned char>(s[j])} << (8 * (j - i));
    return Finish(h, tail);
  }
  // The last, partial word of HashOf, and the hash it gives.
  static std::size_t Finish(std::uint64_t h, std::uint64_t tail) {
    h = (h ^ tail) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
  // The first record of the class (any class for 0) of the entry with this
  // hash whose key `same` accepts; null when there is none.
  template <class Same>
  const HierarchicalLookupData* Probe(std::size_t hash, int classId, const Same& same) const {
    for (std::size_t slot = hash & mask_; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
      const std::size_t index = slots_[slot];
      const Hot& e = hot_[index];
      if (e.hash != hash || !same(e, index)) continue;
      if (classId == 0 || e.firstClass == classId) return e.first;
      for (const HierarchicalLookupData* node : entries_[index].nodes)
        if (node->classId == classId) return node;
      return nullptr;
    }
    return nullptr;
  }
  // a == b for the short keys, inline: whole words, the last one overlapping
  // the one before.
  static bool SameBytes(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const auto word = [](const char* p, auto w) {
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8)
        if (word(x + i, std::uint64_t{}) != word(y + i, std::uint64_t{})) return false;
      return word(x + n - 8, std::uint64_t{}) == word(y + n - 8, std::uint64_t{});
    }
    if (n >= 4)
      return word(x, std::uint32_t{}) == word(y, std::uint32_t{}) &&
             word(x + n - 4, std::uint32_t{}) == word(y + n - 4, std::uint32_t{});
    for (std::size_t i = 0; i < n; ++i)
      if (x[i] != y[i]) return false;
    return true;
  }
  // Eight ASCII bytes upper-cased: a to z lose the case bit, as the table has it.
  static std::uint64_t FoldAscii(std::uint64_t chunk) {
    const std::uint64_t fromA = chunk + 0x1F1F1F1F1F1F1F1Full;  // bit 7 from 'a' (0x61) on
    const std::uint64_t pastZ = chunk + 0x0505050505050505ull;  // bit 7 from '{' (0x7B) on
    return chunk ^ ((fromA & ~pastZ & 0x8080808080808080ull) >> 2);
  }
  // One full word of HashOf.
  static std::uint64_t Mix(std::uint64_t h, std::uint64_t chunk) {
    h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  }
  static std::array<std::uint64_t, 4> WordsOf(std::string_view key) {
    std::array<std::uint64_t, 4> words{};
    std::memcpy(words.data(), key.data(), std::min(key.size(), sizeof words));
    return words;
  }
  static const std::array<char, 256>& UpperTable() {
    static const std::array<char, 256> table = [] {
      std::array<char, 256> t{};
      for (int c = 0; c < 256; ++c) t[c] = cp1252::ToUpper(static_cast<char>(c));
      return t;
    }();
    return table;
  }

  std::vector<Hot> hot_;  // by entry
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;
};

MESALookUpManager::MESALookUpManager() = default;
MESALookUpManager::~MESALookUpManager() = default;

// ---- loading ----------------------------------------------------------------

bool MESALookUpManager::LoadFromXml(const std::string& text) {
  if (loaded_) {
    LogLookupLine("Lookup Mobile ist bereits geladen, ein weiterer Text wird nicht gelesen");
    return false;
  }
  XmlDocument doc;
  if (!doc.SetDoc(text)) {
    ShowLookupMessage("Ein Fehler ist aufgetreten.\n " + doc.GetError() + kOwner);
    return false;
  }
  doc.ResetPos();
  if (!doc.FindElem()) return false;  // an empty text: nothing to read

  // One parse, three passes: makes and models with fuels and gears, then
  // features, then categories.
  LoadMakesAndModels(doc);
  LoadFeatures(doc);
  LoadCategories(doc);
  featureKeys_ = std::make_unique<const KeyIndex>(features_);
  categoryKeys_ = std::make_unique<const KeyIndex>(categories_);
  carMakeKeys_ = std::make_unique<const KeyIndex>(carMakes_);
  loaded_ = true;
  if (!HasMakes()) {
    ShowLookupMessage(std::string("Ein Fehler ist aufgetreten.\n Keine Marken gefunden.") + kOwner);
  }
  return true;
}

bool MESALookUpManager::HasMakes() const {
  std::size_t count = 0;
  const ClassInfo* table = Classes(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!MakesOfClass(table[i].id)->empty()) return true;
  }
  return false;
}

void MESALookUpManager::LoadMakesAndModels(XmlDocument& doc) {
  if (EnterClasses(doc)) {
    std::size_t count = 0;
    const ClassInfo* table = Classes(count);
    while (doc.FindElem("Class")) {
      const std::string key = doc.GetAttrib("MesaKey");
      const ClassInfo* info = nullptr;
      for (std::size_t i = 0; i < count && !info; ++i) {
        if (key == table[i].key) info = &table[i];  // exact, case included
      }
      if (!info) continue;
      ShowLoadStatus(info->statusName);
      LookupTree& makes = MakesRef(info->id);
      const bool car = info->id == kMobileCar;
      const bool bySite = car || info->id == kMobileMotorbike;
      if (!doc.IntoElem()) continue;
      if (EnterSet(doc, "Makes")) {
        while (doc.FindElem("Make")) {
          // Car and motorbike makes of foreign sites only ("IT", "FR,IT", even "DE") are left out.
          if (bySite && !doc.GetAttrib("Sites").empty()) continue;
          auto make = ReadNode(doc);
          if (car && doc.IntoElem()) {
            ReadModels(doc, *make);
            doc.OutOfElem();
          }
          makes.push_back(std::move(make));
        }
        doc.OutOfElem();
      }
      doc.OutOfElem();
    }
  }
  LoadCodedSet(doc, "Fuels", "Fuel", fuels_);
  LoadCodedSet(doc, "Gears", "Gear", gears_);
}

void MESALookUpManager::LoadCodedSet(XmlDocument& doc, const char* set, const char* item, Table& into) {
  doc.ResetPos();
  if (!doc.FindElem() || !doc.IntoElem() || !EnterSet(doc, set)) return;
  while (doc.FindElem(item)) {
    std::string key = doc.GetAttrib("MesaKey");
    auto value = std::make_unique<LookupDataItem>(key, Clean(doc.GetAttrib("MesaValue")),
                                                  doc.GetAttrib("HomepageKey"), doc.GetAttrib("HomepageValue"));
    into.insert_or_assign(std::move(key), std::move(value));  // a later item replaces an earlier one
  }
}

void MESALookUpManager::LoadFeatures(XmlDocument& doc) { LoadClassItems(doc, "Features", "Feature", features_); }

void MESALookUpManager::LoadCategories(XmlDocument& doc) {
  LoadClassItems(doc, "Categories", "Category", categories_);
}

void MESALookUpManager::LoadClassItems(XmlDocument& doc, const char* set, const char* item, LookupTree& into) {
  if (!EnterClasses(doc)) return;
  while (doc.FindElem("Class")) {
    const int classId = GetClassId(doc.GetAttrib("MesaKey"));  // every class, 0 when unknown
    if (!doc.IntoElem()) continue;
    if (EnterSet(doc, set)) {
      while (doc.FindElem(item)) {
        auto node = ReadNode(doc);
        if (node->value.empty()) continue;
        node->classId = classId;
        into.push_back(std::move(node));
      }
      doc.OutOfElem();
    }
    doc.OutOfElem();
  }
}

// ---- classes ----------------------------------------------------------------

namespace {

// cp1252::ToLower(a) == cp1252::ToLower(b), ASCII inline.
bool SameLetter(char a, char b) {
  const auto ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
  if ((ua | ub) >= 0x80) return cp1252::ToLower(a) == cp1252::ToLower(b);
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; };
  return lower(ua) == lower(ub);
}

}  // namespace

int MESALookUpManager::GetClassId(std::string_view classKey) {
  std::size_t count = 0;
  const ClassInfo* table = Classes(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Same length, same letters but for case; the table's key read only as
    // far as it agrees.
    const char* key = table[i].key;
    std::size_t at = 0;
    while (at < classKey.size() && key[at] != '\0' && SameLetter(key[at], classKey[at])) ++at;
    if (at == classKey.size() && key[at] == '\0') return table[i].id;
  }
  return kMobileNoClass;
}

std::string MESALookUpManager::GetClassName(int classId) {
  const ClassInfo* info = ClassOfId(classId);
  return info ? info->key : "Undefiniert";
}

std::string MESALookUpManager::GetMarketName(int classId) {
  const ClassInfo* info = ClassOfId(classId);
  return info ? info->marketName : "Mobile (PKW)";
}

void MESALookUpManager::ShowLoadStatus(const std::string& name) const {
  if (statusWindow_) statusWindow_("Lade Lookup " + name);
}

const LookupTree* MESALookUpManager::MakesOfCategory(const std::string& category) const {
  static const struct {
    const char* category;
    int classId;
  } categories[] = {
      {"alle LKW bis 7,5t u. Transporter", kMobileVanUpTo7500},
      {"alle LKW über 7,5t", kMobileTruckOver7500},
      {"alle Sattelzugmaschinen", kMobileSemiTrailerTruck},
      {"alle Anhänger", kMobileTrailer},
      {"alle Auflieger", kMobileSemiTrailer},
      {"alle Baumaschinen", kMobileConstructionMachine},
      {"alle Busse", kMobileBus},
      {"alle Stapler", kMobileForkliftTruck},
      {"alle Agrarfahrzeuge", kMobileAgriculturalVehicle},
  };
  for (const auto& c : categories) {
    if (category == c.category) return MakesOfClass(c.classId);
  }
  return nullptr;
}

// ---- look-ups ---------------------------------------------------------------

const HierarchicalLookupData* MESALookUpManager::FindCarMake(const std::string& name) const {
  return FindByDisplayName(carMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindVanUpTo7500Make(const std::string& name) const {
  return FindByDisplayName(vanMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindSemiTrailerMake(const std::string& name) const {
  return FindByDisplayName(semiTrailerMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindTrailerMake(const std::string& name) const {
  return FindByDisplayName(trailerMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindBusMake(const std::string& name) const {
  return FindByDisplayName(busMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindMotorbikeMake(const std::string& name) const {
  return FindByDisplayName(motorbikeMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindTruckOver7500Make(const std::string& name) const {
  return FindByDisplayName(truckMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindSemiTrailerTruckMake(const std::string& name) const {
  return FindByDisplayName(tractorMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindMotorhomeMake(const std::string& name) const {
  return FindByDisplayName(motorhomeMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindConstructionMachineMake(const std::string& name) const {
  return FindByDisplayName(constructionMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindForkliftMake(const std::string& name) const {
  return FindByDisplayName(forkliftMakes_, name);
}
const HierarchicalLookupData* MESALookUpManager::FindAgriculturalMake(const std::string& name) const {
  return FindByDisplayName(agriculturalMakes_, name);
}

std::string MESALookUpManager::GetCarMakeName(std::string_view makeKey) const {
  // The first make of that key in the list (any class: the list holds car
  // makes only); none before the reference data is loaded.
  const HierarchicalLookupData* make = carMakeKeys_ ? carMakeKeys_->Find(makeKey, 0) : nullptr;
  return make ? make->DisplayName() : std::string(makeKey);
}

const HierarchicalLookupData* MESALookUpManager::FindModel(const HierarchicalLookupData* carMake,
                                                           const std::string& name) const {
  return carMake ? FindByDisplayName(carMake->children, name) : nullptr;
}

namespace {

// The first record whose value matches and whose class fits (0: any).
const HierarchicalLookupData* FindByValueInClass(const LookupTree& list, const std::string& text, int classId) {
  const NameKey wanted(text);
  for (const auto& node : list) {
    if (!wanted.Matches(node->value)) continue;
    if (classId == 0 || node->classId == classId) return node.get();
  }
  return nullptr;
}

}  // namespace

const HierarchicalLookupData* MESALookUpManager::FindCategoryByName(const std::string& value) const {
  return FindByValueInClass(categories_, value, 0);
}

const HierarchicalLookupData* MESALookUpManager::FindCategoryByKey(std::string_view key, int classId) const {
  return categoryKeys_ ? categoryKeys_->Find(key, classId) : nullptr;
}

const HierarchicalLookupData* MESALookUpManager::FindFeatureByKey(std::string_view key, int classId) const {
  return featureKeys_ ? featureKeys_->Find(key, classId) : nullptr;
}

const HierarchicalLookupData* MESALookUpManager::FindFeatureByName(const std::string& value, int classId) const {
  return FindByValueInClass(features_, value, classId);
}

std::string MESALookUpManager::TranslateFeatureKeys(std::string_view keys, int classId) const {
  // The keys between the commas (empty ones skipped), read in place; the
  // texts of those that have one, joined by ", ".
  std::string texts;
  texts.reserve(keys.size() + keys.size() / 2);  // the German texts run about as long as the keys
  const std::string_view all = keys;
  for (std::size_t start = 0; start < all.size();) {
    std::size_t comma = all.find(',', start);
    if (comma == std::string_view::npos) comma = all.size();
    if (comma > start) {
      const HierarchicalLookupData* feature = FindFeatureByKey(all.substr(start, comma - start), classId);
      if (feature && !feature->value.empty()) {
        if (!texts.empty()) texts += ", ";
        texts += feature->value;
      }
    }
    start = comma + 1;
  }
  return texts;
}

std::string MESALookUpManager::TranslateFeatureNames(const std::string& values, int classId) const {
  std::vector<std::string> pieces, keys;
  TextTool::Split(values, ",", pieces, false);
  for (const std::string& piece : pieces) {
    const HierarchicalLookupData* feature = FindFeatureByName(piece, classId);
    if (feature && !feature->key.empty()) keys.push_back(feature->key);
  }
  return TextTool::Join(", ", keys);
}

namespace {

// find(), never operator[]: a look-up must not add an entry to a table that
// other threads read at the same time.
std::string ValueOf(const MESALookUpManager::Table& table, std::string_view key) {
  auto it = table.find(key);
  return it != table.end() && it->second ? it->second->value : std::string();
}

std::string KeyOf(const MESALookUpManager::Table& table, const std::string& value) {
  const std::string_view wanted = TrimSpace(value);
  for (const auto& [key, item] : table) {
    if (item && item->value == wanted) return key;
  }
  return std::string();
}

void AppendNames(const MESALookUpManager::Table& table, std::vector<std::string>& names) {
  for (const auto& entry : table) {
    if (entry.second) names.push_back(entry.second->homepageValue);
  }
}

}  // namespace

std::string MESALookUpManager::GetFuel(std::string_view key) const { return ValueOf(fuels_, key); }
std::string MESALookUpManager::GetGear(std::string_view key) const { return ValueOf(gears_, key); }
std::string MESALookUpManager::FindFuelKey(const std::string& value) const { return KeyOf(fuels_, value); }
std::string MESALookUpManager::FindGearKey(const std::string& value) const { return KeyOf(gears_, value); }
void MESALookUpManager::GetFuelNames(std::vector<std::string>& names) const { AppendNames(fuels_, names); }
void MESALookUpManager::GetGearNames(std::vector<std::string>& names) const { AppendNames(gears_, names); }

void MESALookUpManager::FillMakeEntries(const std::string& listKey, MakeList& makes) const {
  makes.push_back(std::make_unique<OD_Marken>(kAnyText, "all"));
  for (const auto& entry : makeEntries_) {
    if (!entry || entry->listKey != listKey) continue;
    makes.push_back(
        std::make_unique<OD_Marken>(entry->makeName == "Other" ? "Andere" : entry->makeName, entry->makeCode));
  }
}

void MESALookUpManager::FillModelEntries(const std::string& listKey, ModelList& models) const {
  for (const auto& entry : modelEntries_) {
    if (!entry || entry->listKey != listKey) continue;
    models.push_back(std::make_unique<OD_Modelle>(entry->makeCode, entry->modelName, entry->modelCode));
  }
}

std::string MESALookUpManager::GetModelGroupText(const std::string& modelKey) const {
  const std::string wanted = cp1252::Lower(modelKey);
  for (const auto& entry : modelGroupEntries_) {
    if (entry && cp1252::Lower(entry->modelName) == wanted) return entry->modelCode;
  }
  return "no group";
}

// ---- binding ----------------------------------------------------------------

void MESALookUpManager::AssignClassMake(AgentLookupFields& agent, const LookupTree* makes,
                                        const char* logText) const {
  if (agent.make == kAnyText) return;
  if (makes) {
    // Without makes of the class every text would look unknown: the agent
    // keeps its text and stays as it is (a failed load was reported).
    if (makes->empty()) return;
    if (const HierarchicalLookupData* make = FindByDisplayName(*makes, agent.make)) {
      agent.makeRecord = make;
      return;
    }
  } else if (!HasMakes()) {
    return;  // an unknown category, but no reference data to judge it by
  }
  LogLookupLine(logText + agent.make + kUnresolvedLogTail);
  SetAgentAside(agent);
}

void MESALookUpManager::AssignCarMakeModel(AgentLookupFields agent) const {
  if (agent.make == kAnyText || carMakes_.empty()) return;
  const HierarchicalLookupData* make = FindCarMake(agent.make);
  if (!make) {
    LogLookupLine("Fehlende Marke bei mobile " + agent.make + kUnresolvedLogTail);
    SetAgentAside(agent);
    return;
  }
  agent.makeRecord = make;
  if (agent.model == kAnyText) return;
  if (const HierarchicalLookupData* model = FindModel(make, agent.model)) {
    agent.modelRecord = model;
    return;
  }
  LogLookupLine("Fehlendes Modell bei mobile " + agent.make + " " + agent.model + kUnresolvedLogTail);
  SetAgentAside(agent);
}

void MESALookUpManager::AssignVanUpTo7500Make(AgentLookupFields agent) const {
  AssignClassMake(agent, &vanMakes_, "Fehlende Marke bei mobile LKW bis 7,5t ");
}
void MESALookUpManager::AssignTruckOver7500Make(AgentLookupFields agent) const {
  AssignClassMake(agent, &truckMakes_, "Fehlende Marke bei mobile LKW über 7,5t ");
}
void MESALookUpManager::AssignSemiTrailerMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &semiTrailerMakes_, "Fehlende Marke bei mobile Auflieger");
}
void MESALookUpManager::AssignTrailerMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &trailerMakes_, "Fehlende Marke bei mobile Anhänger");
}
void MESALookUpManager::AssignBusMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &busMakes_, "Fehlende Marke bei mobile Bus");
}
void MESALookUpManager::AssignConstructionMachineMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &constructionMakes_, "Fehlende Marke bei mobile Baumaschinen");
}
void MESALookUpManager::AssignSemiTrailerTruckMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &tractorMakes_, "Fehlende Marke bei mobile Sattelzugmaschinen");
}
void MESALookUpManager::AssignMotorbikeMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &motorbikeMakes_, "Fehlende Marke bei mobile Motorrad");
}
void MESALookUpManager::AssignMotorhomeMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &motorhomeMakes_, "Fehlende Marke bei mobile Wohnmobil");
}
void MESALookUpManager::AssignForkliftMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &forkliftMakes_, "Fehlende Marke bei mobile Gabelstapler");
}
void MESALookUpManager::AssignAgriculturalMake(AgentLookupFields agent) const {
  AssignClassMake(agent, &agriculturalMakes_, "Fehlende Marke bei mobile Agrafahrzeuge");
}
void MESALookUpManager::AssignAllTrucksMake(AgentLookupFields agent) const {
  AssignClassMake(agent, MakesOfCategory(agent.category), "Fehlende Marke bei mobile Alle LKW ");
}

bool MESALookUpManager::AssignByMarketKey(const std::string& marketKey, AgentLookupFields agent) const {
  static const struct {
    const char* market;
    void (MESALookUpManager::*binder)(AgentLookupFields) const;
  } binders[] = {
      {"Mobile (PKW)", &MESALookUpManager::AssignCarMakeModel},
      {"Mobile (LKW bis 7,5t)", &MESALookUpManager::AssignVanUpTo7500Make},
      {"Mobile (LKW über 7,5t)", &MESALookUpManager::AssignTruckOver7500Make},
      {"Mobile (Auflieger)", &MESALookUpManager::AssignSemiTrailerMake},
      {"Mobile (Anhänger)", &MESALookUpManager::AssignTrailerMake},
      {"Mobile (Busse)", &MESALookUpManager::AssignBusMake},
      {"Mobile (Baumaschinen)", &MESALookUpManager::AssignConstructionMachineMake},
      {"Mobile (SZM)", &MESALookUpManager::AssignSemiTrailerTruckMake},
      {"Mobile (Motorrad)", &MESALookUpManager::AssignMotorbikeMake},
      {"Mobile (Wohn)", &MESALookUpManager::AssignMotorhomeMake},
      {kMobileAllTrucksMarket, &MESALookUpManager::AssignAllTrucksMake},
  };
  for (const auto& b : binders) {
    if (marketKey == b.market) {
      (this->*b.binder)(agent);
      return true;
    }
  }
  return false;
}

void MESALookUpManager::MarkAgentForRevision(AgentLookupFields agent) const { MarkNameForRevision(agent.name); }
