// The quick reader of ad documents: one pass over the bytes with a stack of
// the open elements, taking the values of MobileAdValues.h as their start
// tags pass. It reads only the plain form and hands everything else to the
// tree reader, so what it accepts is a document the XML layer reads the same
// way: the same elements, the same attribute values (references resolved by
// XmlUnescape, as the layer does), the same text of the description (blank
// text kept only where the layer keeps it).
#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <utility>

#include "mobile/MobileAdValues.h"
#include "platform/XmlDocument.h"

namespace {

constexpr unsigned char kSpace = 1, kNameStart = 2, kNameChar = 4;

// White space as the XML parser counts it; the names the scanner reads.
constexpr std::array<unsigned char, 256> kChars = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned char c : {' ', '\t', '\r', '\n'}) t[c] = kSpace;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kNameStart | kNameChar;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kNameStart | kNameChar;
  t['_'] = kNameStart | kNameChar;
  for (int c = '0'; c <= '9'; ++c) t[c] = kNameChar;
  for (unsigned char c : {'-', '.', ':'}) t[c] = kNameChar;
  return t;
}();

bool Is(char c, unsigned char what) { return (kChars[static_cast<unsigned char>(c)] & what) != 0; }

// The end of the name that starts at p: sixteen bytes at a time while they
// lie inside the text, then byte by byte up to the text's closing zero.
const char* NameEnd(const char* p, const char* end) {
  const __m128i lowA = _mm_set1_epi8('a' - 1), highZ = _mm_set1_epi8('z' + 1), caseBit = _mm_set1_epi8(0x20);
  // "-", ".", "/", digits and ":" are 0x2D to 0x3A; "/" is no name character.
  const __m128i lowDash = _mm_set1_epi8(0x2C), highColon = _mm_set1_epi8(0x3B);
  const __m128i slash = _mm_set1_epi8('/'), underscore = _mm_set1_epi8('_');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i folded = _mm_or_si128(v, caseBit);
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, lowA), _mm_cmplt_epi8(folded, highZ));
    const __m128i punct = _mm_andnot_si128(_mm_cmpeq_epi8(v, slash),
                                           _mm_and_si128(_mm_cmpgt_epi8(v, lowDash), _mm_cmplt_epi8(v, highColon)));
    const __m128i name = _mm_or_si128(_mm_or_si128(letter, punct), _mm_cmpeq_epi8(v, underscore));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(name)) & 0xFFFFu;
    if (other) return p + __builtin_ctz(other);
  }
  while (Is(*p, kNameChar)) ++p;
  return p;
}

// The first `quote` at or after p (null when there is none); `reference`
// tells whether a "&" comes before it.
const char* ValueEnd(const char* p, const char* end, char quote, bool& reference) {
  const __m128i q = _mm_set1_epi8(quote), amp = _mm_set1_epi8('&');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, q)));
    const unsigned amps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, amp)));
    if (quotes) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(quotes));
      if (amps & ((1u << at) - 1)) reference = true;
      return p + at;
    }
    if (amps) reference = true;
  }
  for (; p < end; ++p) {
    if (*p == quote) return p;
    if (*p == '&') reference = true;
  }
  return nullptr;
}

// The names compared here are short: whole words at a time, inline (the
// last word may overlap the one before it).
template <class Word>
Word Load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

[[gnu::always_inline]] inline bool SameName(std::string_view a, const char* b) {
  const std::size_t n = a.size();
  const char* x = a.data();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (Load<std::uint64_t>(x + i) != Load<std::uint64_t>(b + i)) return false;
    return Load<std::uint64_t>(x + n - 8) == Load<std::uint64_t>(b + n - 8);
  }
  if (n >= 4) return Load<std::uint32_t>(x) == Load<std::uint32_t>(b) && Load<std::uint32_t>(x + n - 4) == Load<std::uint32_t>(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != b[i]) return false;
  return true;
}

[[gnu::always_inline]] inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SameName(a, b.data());
}

// What an open element is to the reader.
enum class Part : unsigned char {
  Other,  // nothing inside is read
  Document,
  Ad,
  Vehicle,
  Features,
  Specifics,
  Color,
  Description,
  Images,
  Image,
  Price,
  Seller,
  Address,
};

// Scratch slots after the fields: the attributes of the repeated elements.
constexpr int kFeatureKey = kAdFieldCount;
constexpr int kRepresentationSize = kAdFieldCount + 1;
constexpr int kRepresentationUrl = kAdFieldCount + 2;
constexpr int kSlotCount = kAdFieldCount + 3;

enum class Then : unsigned char { Nothing, Feature, Representation };

// Bytes a tag is expected to hold at some place, compared in one go: up to
// kPatternRoom bytes, read only where that many are left in the text.
constexpr std::size_t kPatternRoom = 32;

struct Pattern {
  // The pieces one after the other; no pattern when they do not fit.
  constexpr Pattern(std::initializer_list<std::string_view> pieces) {
    std::size_t total = 0;
    for (std::string_view piece : pieces) total += piece.size();
    if (total > kPatternRoom) return;
    for (std::string_view piece : pieces)
      for (char c : piece) bytes[size++] = c;
    mask = size == kPatternRoom ? ~std::uint32_t{0} : (std::uint32_t{1} << size) - 1;
  }

  // The text at p (with kPatternRoom bytes to read) begins with the pattern.
  [[gnu::always_inline]] bool At(const char* p) const {
    const __m128i lo = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data())));
    const __m128i hi = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + 16)));
    const std::uint32_t same = static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
                               static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16;
    return mask && (same & mask) == mask;
  }

  std::array<char, kPatternRoom> bytes{};
  std::uint32_t mask = 0;  // one bit per byte; 0: no pattern
  unsigned char size = 0;
};

// An attribute the reader takes. A name of up to seven bytes is matched
// together with the "=" after it as one masked word. Its lead is how it
// follows the attribute before it in the service's documents: a blank, the
// name and '="'.
struct AttribRule {
  constexpr AttribRule() = default;
  constexpr AttribRule(std::string_view n, int s) : name(n), slot(s), lead({" ", n, "=\""}) {
    if (n.size() >= 8) return;
    for (std::size_t i = 0; i <= n.size(); ++i)
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(i < n.size() ? n[i] : '=')) << (8 * i);
    mask = n.size() == 7 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * (n.size() + 1))) - 1;
  }

  std::string_view name;
  int slot = -1;
  std::uint64_t word = 0;  // the name and "=", little-endian
  std::uint64_t mask = 0;  // 0: compared byte by byte
  Pattern lead{};
};

// A child element the reader takes: the first of its name below its parent,
// or with `every` each of them.
//
// Its head is what its start tag begins with in the service's documents: the
// name, and for a rule with attributes a blank, the first attribute's name
// and '="' (or only the name when that is too long). A tag that begins with
// the head is known by one compare.
struct ChildRule {
  constexpr ChildRule(std::string_view n, Part p = Part::Other, bool e = false, Then t = Then::Nothing,
                      std::array<AttribRule, 3> a = {})
      : name(n), part(p), every(e), then(t), attribs(a), head({n}) {
    for (const AttribRule& attrib : attribs) attribCount += attrib.slot >= 0;
    if (attribCount == 0) return;
    const Pattern withValue({n, " ", attribs[0].name, "=\""});
    if (!withValue.mask) return;
    head = withValue;
    headValue = true;
  }

  std::string_view name;
  Part part = Part::Other;
  bool every = false;
  Then then = Then::Nothing;
  std::array<AttribRule, 3> attribs{};
  Pattern head;
  bool headValue = false;  // the head ends at the first attribute's value
  unsigned char attribCount = 0;
};

constexpr ChildRule kDocumentRules[] = {{"ad:ad", Part::Ad, false, Then::Nothing, {{{"key", kAdId}}}}};

constexpr ChildRule kAdRules[] = {
    {"ad:creation-date", Part::Other, false, Then::Nothing, {{{"value", kCreationDate}}}},
    {"ad:modification-date", Part::Other, false, Then::Nothing, {{{"value", kModificationDate}}}},
    {"ad:vehicle", Part::Vehicle},
    {"ad:description", Part::Description},
    {"ad:images", Part::Images},
    {"ad:price", Part::Price},
    {"seller:seller", Part::Seller},
};

constexpr ChildRule kVehicleRules[] = {
    {"ad:class", Part::Other, false, Then::Nothing, {{{"key", kClassKey}}}},
    {"ad:category", Part::Other, false, Then::Nothing, {{{"key", kCategoryKey}}}},
    {"ad:make", Part::Other, false, Then::Nothing, {{{"key", kMakeKey}}}},
    {"ad:model-description", Part::Other, false, Then::Nothing, {{{"value", kModel}}}},
    {"ad:damage-and-unrepaired", Part::Other, false, Then::Nothing, {{{"value", kDamage}}}},
    {"ad:features", Part::Features},
    {"ad:specifics", Part::Specifics},
};

constexpr ChildRule kFeaturesRules[] = {{"ad:feature", Part::Other, true, Then::Feature, {{{"key", kFeatureKey}}}}};

constexpr ChildRule kSpecificsRules[] = {
    {"ad:exterior-color", Part::Color, false, Then::Nothing, {{{"key", kColorKey}}}},
    {"ad:mileage", Part::Other, false, Then::Nothing, {{{"value", kMileage}}}},
    {"ad:general-inspection", Part::Other, false, Then::Nothing, {{{"value", kGeneralInspection}}}},
    {"ad:door-count", Part::Other, false, Then::Nothing, {{{"key", kDoorCount}}}},
    {"ad:num-seats", Part::Other, false, Then::Nothing, {{{"Value", kSeats}}}},
    {"ad:first-registration", Part::Other, false, Then::Nothing, {{{"value", kFirstRegistration}}}},
    {"ad:emission-class", Part::Other, false, Then::Nothing, {{{"key", kEmissionClass}}}},
    {"ad:emission-sticker", Part::Other, false, Then::Nothing, {{{"key", kStickerKey}}}},
    {"ad:fuel", Part::Other, false, Then::Nothing, {{{"key", kFuelKey}}}},
    {"ad:gearbox", Part::Other, false, Then::Nothing, {{{"key", kGearKey}}}},
    {"ad:power", Part::Other, false, Then::Nothing, {{{"value", kPower}}}},
    {"ad:climatisation", Part::Other, false, Then::Nothing, {{{"key", kClimatisationKey}}}},
    {"ad:cubic-capacity", Part::Other, false, Then::Nothing, {{{"value", kCubicCapacity}}}},
    {"ad:condition", Part::Other, false, Then::Nothing, {{{"key", kConditionKey}}}},
};

constexpr ChildRule kColorRules[] = {{"ad:metalic", Part::Other, false, Then::Nothing, {{{"value", kMetallic}}}}};

constexpr ChildRule kImagesRules[] = {{"ad:image", Part::Image, true}};

constexpr ChildRule kImageRules[] = {
    {"ad:representation",
     Part::Other,
     true,
     Then::Representation,
     {{{"size", kRepresentationSize}, {"url", kRepresentationUrl}}}},
};

constexpr ChildRule kPriceRules[] = {
    {"ad:consumer-price-amount", Part::Other, false, Then::Nothing, {{{"value", kPrice}}}},
    {"ad:vatable", Part::Other, false, Then::Nothing, {{{"value", kVatable}}}},
};

constexpr ChildRule kSellerRules[] = {
    {"seller:type", Part::Other, false, Then::Nothing, {{{"value", kSellerKind}}}},
    {"seller:company-name", Part::Other, false, Then::Nothing, {{{"value", kCompanyName}}}},
    {"seller:address", Part::Address},
    {"seller:phone",
     Part::Other,
     false,
     Then::Nothing,
     {{{"country-calling-code", kCallingCode}, {"area-code", kAreaCode}, {"number", kNumber}}}},
};

constexpr ChildRule kAddressRules[] = {
    {"seller:zipcode", Part::Other, false, Then::Nothing, {{{"value", kZip}}}},
    {"seller:city", Part::Other, false, Then::Nothing, {{{"value", kCity}}}},
    {"seller:country-code", Part::Other, false, Then::Nothing, {{{"value", kCountryCode}}}},
};

constexpr std::span<const ChildRule> RulesOf(Part part) {
  switch (part) {
    case Part::Document: return kDocumentRules;
    case Part::Ad: return kAdRules;
    case Part::Vehicle: return kVehicleRules;
    case Part::Features: return kFeaturesRules;
    case Part::Specifics: return kSpecificsRules;
    case Part::Color: return kColorRules;
    case Part::Images: return kImagesRules;
    case Part::Image: return kImageRules;
    case Part::Price: return kPriceRules;
    case Part::Seller: return kSellerRules;
    case Part::Address: return kAddressRules;
    case Part::Other:
    case Part::Description: break;
  }
  return {};
}

// Plain data: the stack is not cleared before a scan, a frame is written
// when its element opens.
struct Frame {
  const char* name;
  std::uint32_t size;
  Part part;
  unsigned char next;  // the rule tried first: the one after the last child's
  unsigned taken;      // the rules of single children already used

  std::string_view Name() const { return {name, size}; }
};

// Deeper documents go to the tree reader.
constexpr int kMaxDepth = 48;

class Scanner {
 public:
  Scanner(const std::string& text, AdValues& values, std::forward_list<std::string>& store)
      : p_(text.c_str()), end_(text.c_str() + text.size()), values_(values), store_(store) {}

  bool Run() {
    // A zero byte ends the parser's text early; such texts are not ours.
    if (std::memchr(p_, '\0', static_cast<std::size_t>(end_ - p_))) return false;
    SkipSpace();
    if (std::strncmp(p_, "<?xml", 5) == 0 && Is(p_[5], kSpace)) {
      const char* close = Find(p_ + 5, "?>");
      if (!close) return false;
      p_ = close + 2;
      SkipSpace();
    }
    stack_[0] = Frame{nullptr, 0, Part::Document, 0, 0};
    depth_ = 1;
    if (*p_ != '<' || !Is(p_[1], kNameStart)) return false;
    ++p_;
    if (!StartTag()) return false;
    while (depth_ > 1) {
      if (!Content()) return false;
    }
    SkipSpace();
    if (p_ != end_) return false;
    for (int f = 0; f < kAdFieldCount; ++f) values_.field[f] = slot_[f];
    return true;
  }

 private:
  void SkipSpace() { p_ = SkipBlanks(p_); }
  static const char* SkipBlanks(const char* p) {
    while (Is(*p, kSpace)) ++p;
    return p;
  }

  const char* Find(const char* from, std::string_view what) const {
    const std::string_view rest(from, static_cast<std::size_t>(end_ - from));
    const std::size_t at = rest.find(what);
    return at == std::string_view::npos ? nullptr : from + at;
  }

  std::string_view Resolved(std::string_view raw) {
    store_.push_front(XmlUnescape(raw));
    return store_.front();
  }

  // A taken child whose part the record notes.
  void NoteOpened(const ChildRule& rule) {
    if (rule.part == Part::Vehicle) values_.hasVehicle = true;
    if (rule.part == Part::Specifics) values_.hasSpecifics = true;
  }

  // After "<" of a start tag, the name's first character checked.
  bool StartTag() {
    const char* const name = p_;
    Frame& parent = stack_[depth_ - 1];
    const std::span<const ChildRule> rules = RulesOf(parent.part);
    const std::size_t count = rules.size();
    const std::size_t left = static_cast<std::size_t>(end_ - name);
    // The children mostly come in the order of the rules, so the search
    // starts after the rule of the child before (a name matches one rule at
    // most). The tag of the rule expected next is known by its head.
    std::size_t i = parent.next < count ? parent.next : 0;
    std::size_t known = count;  // the rule of this name
    bool inValue = false;       // the head took the tag up to its first value
    if (count && left >= kPatternRoom && rules[i].head.At(name) &&
        (rules[i].headValue || !Is(name[rules[i].name.size()], kNameChar))) {
      known = i;
      inValue = rules[i].headValue;
    } else {
      // Any other name the rules know is matched in place, which also gives
      // the name's end.
      for (std::size_t k = 0; k < count; ++k, i = i + 1 == count ? 0 : i + 1) {
        const std::size_t n = rules[i].name.size();
        if (left < n || !SameName(rules[i].name, name) || Is(name[n], kNameChar)) continue;
        known = i;
        break;
      }
    }
    const ChildRule* rule = nullptr;
    const char* nameEnd;
    if (known < count) {
      const ChildRule& r = rules[known];
      nameEnd = name + r.name.size();
      parent.next = static_cast<unsigned char>(known + 1);
      if (r.every) {
        rule = &r;
      } else if (!(parent.taken & (1u << known))) {
        parent.taken |= 1u << known;
        rule = &r;
      }
    } else {
      nameEnd = NameEnd(name, end_);
    }
    const char* p = inValue ? name + rules[known].head.size : nameEnd;
    if (rule) {
      if (rule->every)  // the values of the one before
        for (const AttribRule& a : rule->attribs)
          if (a.slot >= 0) slot_[a.slot] = {};
      NoteOpened(*rule);
    }
    unsigned filled = 0;  // the first attribute of a name counts
    bool empty = false;
    for (;;) {
      int wanted = -1;
      char quote = '"';
      if (inValue) {  // the first attribute, the rule's first, in '"'
        inValue = false;
        if (rule) wanted = 0;
      } else {
        const char* before = p;
        if (*p == ' ') ++p;  // the usual single blank before an attribute
        p = SkipBlanks(p);
        if (*p == '>') {
          ++p;
          break;
        }
        if (*p == '/') {
          if (p[1] != '>') return false;
          p += 2;
          empty = true;
          break;
        }
        if (p == before || !Is(*p, kNameStart)) return false;
        // A name the rule wants is matched in place; any other is stepped over.
        if (rule) {
          const bool wordFits = end_ - p >= 8;
          const std::uint64_t word = wordFits ? Load<std::uint64_t>(p) : 0;
          for (std::size_t a = 0; a < rule->attribs.size() && rule->attribs[a].slot >= 0; ++a) {
            const AttribRule& attrib = rule->attribs[a];
            const std::string_view wantedName = attrib.name;
            if (attrib.mask && wordFits) {
              if ((word & attrib.mask) != attrib.word) {
                // Only blanks before "=" make a wanted name differ from its word.
                if (!Is(p[wantedName.size()], kSpace) || !SameName(wantedName, p)) continue;
              }
            } else if (static_cast<std::size_t>(end_ - p) < wantedName.size() || !SameName(wantedName, p) ||
                       Is(p[wantedName.size()], kNameChar)) {
              continue;
            }
            wanted = static_cast<int>(a);
            p += wantedName.size();
            break;
          }
        }
        if (wanted < 0)
          while (Is(*p, kNameChar)) ++p;
        if (*p != '=') p = SkipBlanks(p);  // blanks around "=" are rare
        if (*p != '=') return false;
        ++p;
        if (*p != '"' && *p != '\'') p = SkipBlanks(p);
        quote = *p;
        if (quote != '"' && quote != '\'') return false;
        ++p;
      }
      const char* value = p;
      bool reference = false;
      const char* close = ValueEnd(value, end_, quote, reference);
      if (!close) return false;
      const std::string_view raw(value, static_cast<std::size_t>(close - value));
      p = close + 1;
      if (wanted < 0 || (filled & (1u << wanted))) continue;
      filled |= 1u << wanted;
      slot_[rule->attribs[wanted].slot] = reference ? Resolved(raw) : raw;
    }
    if (rule && rule->then == Then::Feature) AddFeature(values_, slot_[kFeatureKey]);
    if (rule && rule->then == Then::Representation)
      AddRepresentation(values_, slot_[kRepresentationSize], slot_[kRepresentationUrl]);
    p_ = p;
    if (empty) return true;
    if (depth_ == kMaxDepth) return false;
    stack_[depth_++] = Frame{name, static_cast<std::uint32_t>(nameEnd - name), rule ? rule->part : Part::Other, 0, 0};
    contentStart_ = p;
    return true;
  }

  // After "<" of a start tag, the name's first character checked: the child
  // the rules expect next, in the form the service writes it (the rule's
  // attributes in its order, then any others, each after one blank and in
  // '"', then "/>" or ">"), taken without the general start tag. False, and
  // nothing read, for any other tag.
  [[gnu::always_inline]] bool QuickChild() {
    const char* const name = p_;
    Frame& parent = stack_[depth_ - 1];
    const std::span<const ChildRule> rules = RulesOf(parent.part);
    const std::size_t count = rules.size();
    if (count == 0 || end_ - name < static_cast<std::ptrdiff_t>(kPatternRoom)) return false;
    const std::size_t i = parent.next < count ? parent.next : 0;
    const ChildRule& rule = rules[i];
    if ((!rule.every && (parent.taken & (1u << i))) || !rule.head.At(name)) return false;
    QuickValues values;
    const char* p = QuickAttributes(rule, name, values);
    if (!p) return false;
    const bool empty = p[0] == '/' && p[1] == '>';
    if (!empty && (p[0] != '>' || depth_ == kMaxDepth)) return false;
    parent.next = static_cast<unsigned char>(i + 1);
    if (!rule.every) parent.taken |= 1u << i;
    TakeQuickValues(rule, values);
    NoteOpened(rule);
    if (!empty) {
      p_ = p + 1;
      stack_[depth_++] = Frame{name, static_cast<std::uint32_t>(rule.name.size()), rule.part, 0, 0};
      contentStart_ = p_;
      return true;
    }
    p += 2;
    // The only, repeated child of its parent (the features, the sizes of an
    // image): the siblings that follow directly in the same form are taken
    // here, as the next calls would take them.
    if (rule.every && count == 1) {
      while (p[0] == '<' && end_ - (p + 1) >= static_cast<std::ptrdiff_t>(kPatternRoom) && rule.head.At(p + 1)) {
        const char* end = QuickAttributes(rule, p + 1, values);
        if (!end || end[0] != '/' || end[1] != '>') break;
        TakeQuickValues(rule, values);
        p = end + 2;
      }
    }
    p_ = p;
    return true;
  }

  // The attribute values of a quick child, kept as plain words: a view
  // written in halves and read back whole would wait for the stores.
  struct QuickValues {
    std::array<const char*, 3> from;
    std::array<std::size_t, 3> size;
    unsigned references;  // bit a: value a holds a reference
  };

  // The rule's attributes of the tag whose name (the rule's head) starts at
  // `name`: the byte after the last value (or after the name), null when the
  // tag is not in the quick form. Nothing is taken yet.
  [[gnu::always_inline]] const char* QuickAttributes(const ChildRule& rule, const char* name,
                                                     QuickValues& values) const {
    values.references = 0;
    const char* p = name + rule.head.size;
    for (unsigned a = 0; a < rule.attribCount; ++a) {
      if (a > 0 || !rule.headValue) {  // the head holds the first one's lead when it fits
        const Pattern& lead = rule.attribs[a].lead;
        if (end_ - p < static_cast<std::ptrdiff_t>(kPatternRoom) || !lead.At(p)) return nullptr;
        p += lead.size;
      }
      bool reference = false;
      const char* close = ValueEnd(p, end_, '"', reference);
      if (!close) return nullptr;
      values.from[a] = p;
      values.size[a] = static_cast<std::size_t>(close - p);
      values.references |= static_cast<unsigned>(reference) << a;
      p = close + 1;
    }
    // Attributes the rule does not take, after its own: stepped over (the
    // first of a name counts, and the rule's own are read).
    while (p[0] == ' ' && Is(p[1], kNameStart)) {
      const char* q = p + 1;
      while (Is(*q, kNameChar)) ++q;
      if (q[0] != '=' || q[1] != '"') return nullptr;
      bool reference = false;
      const char* close = ValueEnd(q + 2, end_, '"', reference);
      if (!close) return nullptr;
      p = close + 1;
    }
    return p;
  }

  // The values into their slots, and what the rule does with them.
  [[gnu::always_inline]] void TakeQuickValues(const ChildRule& rule, const QuickValues& values) {
    std::string_view first, second;
    for (unsigned a = 0; a < rule.attribCount; ++a) {
      const std::string_view raw(values.from[a], values.size[a]);
      const std::string_view value = (values.references >> a) & 1 ? Resolved(raw) : raw;
      slot_[rule.attribs[a].slot] = value;
      if (a == 0) first = value;
      if (a == 1) second = value;
    }
    if (rule.then == Then::Feature) AddFeature(values_, first);
    if (rule.then == Then::Representation) AddRepresentation(values_, first, second);
  }

  // After "</".
  bool EndTag() {
    const Frame& open = stack_[depth_ - 1];
    const std::size_t size = open.size;
    if (static_cast<std::size_t>(end_ - p_) < size || !SameName(open.Name(), p_)) return false;
    p_ += size;
    if (Is(*p_, kNameChar)) return false;
    SkipSpace();
    if (*p_ != '>') return false;
    ++p_;
    --depth_;
    return true;
  }

  // Text inside the description: blank text counts only where the parser
  // keeps it (the element's only content) and the XML layer does not drop it
  // as layout (it holds a line end).
  void DescriptionText(const char* from, const char* to) {
    bool blank = true, lineEnd = false;
    for (const char* c = from; c < to && blank; ++c) {
      blank = Is(*c, kSpace);
      lineEnd = lineEnd || *c == '\r' || *c == '\n';
    }
    if (blank && (lineEnd || from != contentStart_ || to[1] != '/')) return;
    AppendResolved(values_.description, std::string_view(from, static_cast<std::size_t>(to - from)));
  }

  // XmlUnescape(text) appended to `out`. The piece from one "&" to the next
  // resolves on its own (a reference holds no "&"), and the named entities,
  // the usual ones in a description, are taken here without a call: they
  // only shorten the text, so it is written in place into room made for all
  // of it and cut to what was written.
  static void AppendResolved(std::string& out, std::string_view text) {
    std::size_t at = out.size();
    out.resize(at + text.size());
    const char* r = text.data();
    const char* const e = r + text.size();
    const __m128i ampersand = _mm_set1_epi8('&');
    for (;;) {
      // The plain bytes up to the next "&", sixteen at a time while that
      // many are left to read: copied whole (the room holds them, as it
      // holds the rest of the text), then cut at the "&".
      bool reference = false;
      while (e - r >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + at), v);
        const unsigned amps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ampersand)));
        const unsigned plain = amps ? static_cast<unsigned>(__builtin_ctz(amps)) : 16;
        at += plain;
        r += plain;
        if (amps) {
          reference = true;
          break;
        }
      }
      if (!reference) {
        while (r < e && *r != '&') out[at++] = *r++;
        if (r == e) break;
      }
      const std::size_t left = static_cast<std::size_t>(e - r);
      char c = 0;
      std::size_t size = 0;
      if (left >= 4 && r[2] == 't' && r[3] == ';' && (r[1] == 'l' || r[1] == 'g')) {
        c = r[1] == 'l' ? '<' : '>';
        size = 4;
      } else if (left >= 5 && std::memcmp(r, "&amp;", 5) == 0) {
        c = '&';
        size = 5;
      } else if (left >= 6 && std::memcmp(r, "&quot;", 6) == 0) {
        c = '"';
        size = 6;
      } else if (left >= 6 && std::memcmp(r, "&apos;", 6) == 0) {
        c = '\'';
        size = 6;
      }
      if (size) {
        out[at++] = c;
        r += size;
        continue;
      }
      // Any other reference through the XML layer; its result may be longer.
      const std::string_view rest(r, left);
      const std::string_view piece = rest.substr(0, rest.find('&', 1));
      out.resize(at);
      out += XmlUnescape(piece);
      r += piece.size();
      at = out.size();
      out.resize(at + static_cast<std::size_t>(e - r));
    }
    out.resize(at);
  }

  // From inside an element to the end of the next piece of markup.
  bool Content() {
    const char* lt = *p_ == '<' ? p_ : static_cast<const char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
    if (!lt) return false;
    const bool description = stack_[depth_ - 1].part == Part::Description;
    if (description && lt > p_) DescriptionText(p_, lt);
    p_ = lt + 1;
    if (*p_ == '/') {
      ++p_;
      return EndTag();
    }
    if (Is(*p_, kNameStart)) return QuickChild() || StartTag();
    if (std::strncmp(p_, "!--", 3) == 0) {
      const char* close = Find(p_ + 3, "-->");
      if (!close) return false;
      p_ = close + 3;
      return true;
    }
    if (std::strncmp(p_, "![CDATA[", 8) == 0) {
      const char* close = Find(p_ + 8, "]]>");
      if (!close) return false;
      if (description) values_.description.append(p_ + 8, close);
      p_ = close + 3;
      return true;
    }
    return false;
  }

  const char* p_;
  const char* const end_;
  AdValues& values_;
  std::forward_list<std::string>& store_;
  std::array<std::string_view, kSlotCount> slot_{};
  std::array<Frame, kMaxDepth> stack_;
  int depth_ = 0;
  const char* contentStart_ = nullptr;  // where the content of the element opened last begins
};

}  // namespace

bool ScanAdDocument(const std::string& text, AdValues& values, std::forward_list<std::string>& store) {
  // Room for the lists of a full ad at once instead of growing them step by step.
  values.features.reserve(512);
  values.images.reserve(1024);
  values.description.reserve(1024);
  return Scanner(text, values, store).Run();
}
