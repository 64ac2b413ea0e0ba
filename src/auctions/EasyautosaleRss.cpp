#include "auctions/EasyautosaleRss.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "core/Codec.h"
#include "core/MarketHosts.h"
#include "platform/Cp1252.h"
#include "platform/ShortBytes.h"
#include "platform/XmlDocument.h"

namespace {

// The feeds in the order of a run.
constexpr std::array<std::string_view, 93> kMakeWords = {
    "Acura",      "Aixam",       "Alfa Romeo", "Alpina",    "Asia Motors", "Aston Martin", "Audi",
    "Austin",     "Austin Healey", "Bentley",  "BMW",       "Borgward",    "Brilliance",   "Bugatti",
    "Buick",      "Cadillac",    "Caterham",   "Chevrolet", "Chrysler",    "Citroen",      "Cobra",
    "Corvette",   "Dacia",       "Daewoo",     "Daihatsu",  "Detomaso",    "Dodge",        "Ferrari",
    "Fiat",       "Ford",        "GMC",        "Holden",    "Honda",       "Hummer",       "Hyundai",
    "Infiniti",   "Isuzu",       "Iveco",      "Jaguar",    "Jeep",        "Kia",          "Koenigsegg",
    "Lada",       "Lamborghini", "Lancia",     "Land Rover", "Landwind",   "Lexus",        "Ligier",
    "Lincoln",    "Lotus",       "Mahindra",   "Maserati",  "Maybach",     "Mazda",        "Mercedes-Benz",
    "MG",         "Mini",        "Mitsubishi", "Morgan",    "Nissan",      "NSU",          "Oldsmobile",
    "Opel",       "Peugeot",     "Piaggio",    "Plymouth",  "Pontiac",     "Porsche",      "Proton",
    "Renault",    "Rolls Royce", "Rover",      "Saab",      "Santana",     "Seat",         "Skoda",
    "Smart",      "Spyker",      "Ssangyong",  "Subaru",    "Suzuki",      "Talbot",       "Tata",
    "Toyota",     "Trabant",     "Triumph",    "TVR",       "Volvo",       "VW",           "Wartburg",
    "Wiesmann",   "Andere"};

constexpr std::string_view kFeedsPrefix = "/feeds/";
constexpr std::string_view kFeedsSuffix = "/alle/max/rss.xml";
// Longest kept text of make, model description and body.
constexpr bool kCutTo255 = true;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first element of that name in the subtree below `e` (its children and
// their children, depth first), or a null element.
XmlElement FindFirst(XmlElement e, std::string_view name) {
  for (XmlElement c = e.FirstChild(); c; c = c.NextSibling()) {
    if (c.Name() == name) return c;
    if (XmlElement inner = FindFirst(c, name)) return inner;
  }
  return {};
}

// The declared encoding of the body; empty when none is declared.
std::string DeclaredEncoding(std::string_view body) {
  const std::size_t start = body.find("<?xml");
  if (start == std::string_view::npos || start > 16) return {};
  const std::size_t end = body.find("?>", start);
  if (end == std::string_view::npos) return {};
  const std::string_view decl = body.substr(start, end - start);
  const std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  std::size_t q = decl.find_first_of("\"'", at);
  if (q == std::string_view::npos) return {};
  const char quote = decl[q];
  const std::size_t close = decl.find(quote, q + 1);
  if (close == std::string_view::npos) return {};
  return cp1252::Lower(decl.substr(q + 1, close - q - 1));
}

// One UTF-8 sequence at `in` (its lead byte above 127) as its Windows-1252
// byte, or '?' when the code page lacks it or the sequence is broken; `in`
// moves past the sequence, or past the lead byte alone when it is broken.
char Utf8SequenceToCp1252(std::string_view text, std::size_t& in) {
  const auto c = static_cast<unsigned char>(text[in]);
  const std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  char32_t u = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  bool ok = len != 0 && in + len <= text.size();
  for (std::size_t k = 1; ok && k < len; ++k) {
    const auto cc = static_cast<unsigned char>(text[in + k]);
    ok = (cc & 0xC0) == 0x80;
    u = (u << 6) | (cc & 0x3F);
  }
  unsigned char mapped = '?';
  if (ok && !cp1252::FromUnicode(u, mapped)) mapped = '?';
  in += ok ? len : 1;
  return static_cast<char>(mapped);
}

}  // namespace

void Utf8ToCp1252Into(std::string_view text, std::string& out) {
  // The plain start (usually the whole feed) is found by a read-only scan of
  // 64 bytes a step and copied at once; from the first byte above 127 on the
  // text is converted in place (the result is never longer), runs of plain
  // bytes still eight at a time, so a feed with a few umlauts costs about as
  // much as a plain one.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t in = 0;
  for (std::uint64_t w[8]; in + sizeof w <= text.size(); in += sizeof w) {
    std::memcpy(w, text.data() + in, sizeof w);
    if (((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) & kHighBits) != 0) break;
  }
  out.assign(text);
  while (in < out.size() && static_cast<unsigned char>(out[in]) < 0x80) ++in;
  char* const to = out.data();
  std::size_t at = in;
  while (in < out.size()) {
    for (std::uint64_t word; in + sizeof word <= out.size(); in += sizeof word, at += sizeof word) {
      std::memcpy(&word, to + in, sizeof word);
      if (word & kHighBits) break;
      std::memmove(to + at, &word, sizeof word);
    }
    // The word with a sequence in it (or the short tail) byte by byte.
    for (const std::size_t stop = std::min(out.size(), in + 8); in < stop;) {
      if (static_cast<unsigned char>(to[in]) < 0x80) to[at++] = to[in++];
      else to[at++] = Utf8SequenceToCp1252(out, in);
    }
  }
  out.resize(at);
}

namespace {

// Our texts are Windows-1252: a feed in UTF-8 (declared so, or without a
// declaration, which means UTF-8) is converted, any other is taken as it is.
// The result is a text of its own, so the body stays as it came.
void ToProgramText(std::string_view body, std::string& text) {
  const std::string encoding = DeclaredEncoding(body);
  const bool eightBit = encoding == "iso-8859-1" || encoding == "iso-8859-15" || encoding == "windows-1252" ||
                        encoding == "cp1252" || encoding == "latin1";
  if (eightBit) text.assign(body);
  else Utf8ToCp1252Into(body, text);
}

// The first registration's year of four digits beginning "19" or "20" loses
// these two digits ("05/2010" -> "05/10"); the text is built in `scratch`
// then, else it is the segment itself.
std::string_view ShortRegistration(std::string_view text, std::string& scratch) {
  const std::size_t slash = text.rfind('/');
  if (slash == std::string_view::npos) return text;
  const std::string_view year = text.substr(slash + 1);
  const bool fourDigits = year.size() == 4 && cp1252::IsDigit(year[0]) && cp1252::IsDigit(year[1]) &&
                          cp1252::IsDigit(year[2]) && cp1252::IsDigit(year[3]);
  if (!fourDigits || !(year.starts_with("19") || year.starts_with("20"))) return text;
  scratch.assign(text.substr(0, slash + 1));
  scratch.append(year.substr(2));
  return scratch;
}

// A number with its unit (`spacedUnit` is " km" or " kW"): the text before
// the first " <unit>"; a value without its unit gets " <unit>"; a segment
// without the unit gives nothing.
std::string ValueWithUnit(std::string_view segment, std::string_view spacedUnit) {
  const std::size_t at = segment.find(spacedUnit);
  if (at == std::string_view::npos) return {};
  const std::string value(TrimView(segment.substr(0, at)));
  if (value.empty() || Contains(value, spacedUnit.substr(1))) return value;
  return value + std::string(spacedUnit);
}

// cp1252::StartsWithNoCase for a make word of plain ASCII (every feed's): a
// byte of the title matches a letter of the word in either case and any other
// byte only itself (no byte above 127 lowers to a plain letter). A word with
// other bytes is compared the general way.
bool TitleStartsWithMakeWord(std::string_view title, std::string_view word) {
  if (title.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto w = static_cast<unsigned char>(word[i]);
    if (w >= 0x80) return cp1252::StartsWithNoCase(title, word);
    const auto t = static_cast<unsigned char>(title[i]);
    if (t == w) continue;
    const unsigned lower = w | 0x20U;
    if (lower < 'a' || lower > 'z' || (t | 0x20U) != lower) return false;
  }
  return true;
}

// The title split as SplitEasyautosaleTitle does, into views of the title
// (or of the make word).
void SplitTitleViews(std::string_view title, std::string_view makeWord, std::string_view& make,
                     std::string_view& model) {
  make = {};
  model = {};
  const bool ownMake = !makeWord.empty() && makeWord != kEasyautosaleOtherMakes;
  if (ownMake && TitleStartsWithMakeWord(title, makeWord) &&
      (title.size() == makeWord.size() || title[makeWord.size()] == ' ')) {
    make = makeWord;
    if (title.size() > makeWord.size()) model = title.substr(makeWord.size() + 1);
    return;
  }
  const std::size_t blank = title.find(' ');
  if (blank == std::string_view::npos) return;
  make = title.substr(0, blank);
  model = title.substr(blank + 1);
}

// ---- the description, the way the reader takes it ----
// The same rule as ReadEasyautosaleDescription, read as views into the
// description (or into the reader's scratch) in one pass over its plain
// text: the segments are trimmed and searched by inline loops rather than a
// library call each, and a value is built aside only when it differs from
// its segment.

// The blanks TrimView drops, as one bit per byte value below 33.
constexpr std::uint64_t kBlankBits = (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\r') | (1ULL << '\n') |
                                     (1ULL << '\v') | (1ULL << '\f');
inline bool IsBlankByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= ' ' && ((kBlankBits >> u) & 1) != 0;
}

// Where the two bytes `a` `b` first stand in s[from, end); npos when nowhere.
inline std::size_t FindPair(std::string_view s, char a, char b) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == a && s[i + 1] == b) return i;
  return std::string_view::npos;
}

// The first `c` in [at, end), or null, for the short runs of a description
// (a segment, the blank before a unit), where even memchr's call costs more
// than the search; the bytes from `base` on may be read.
inline const char* FindByteIn(const char* base, const char* at, const char* end, char c) {
  return short_bytes::FindEither(base, at, end, c, c);
}

inline bool HasByte(const char* base, std::string_view s, char c) {
  return FindByteIn(base, s.data(), s.data() + s.size(), c) != nullptr;
}

// ValueWithUnit for a unit of two letters ("km", "kW") as a view: the usual
// segment ("85.000 km") is its own result; a value that needs the unit added
// after trimmed blanks is built in `scratch`. The segment lies in the text
// that begins at `base`.
inline std::string_view ValueWithUnitView(const char* base, std::string_view segment, char u0, char u1,
                                          std::string& scratch) {
  std::size_t at = 0;
  for (;; ++at) {  // the blanks as the commas (SegmentCursor)
    if (at + 3 > segment.size()) return {};
    const char* blank = FindByteIn(base, segment.data() + at, segment.data() + segment.size() - 2, ' ');
    if (!blank) return {};
    at = static_cast<std::size_t>(blank - segment.data());
    if (segment[at + 1] == u0 && segment[at + 2] == u1) break;
  }
  std::size_t from = 0, to = at;
  while (from < to && IsBlankByte(segment[from])) ++from;
  while (to > from && IsBlankByte(segment[to - 1])) --to;
  const std::string_view value = segment.substr(from, to - from);
  if (value.empty() || FindPair(value, u0, u1) != std::string_view::npos) return value;
  if (to == at) return segment.substr(from, to - from + 3);
  scratch.assign(value);
  scratch += ' ';
  scratch += u0;
  scratch += u1;
  return scratch;
}

// The values of a description as views into it or into its scratch.
struct DescriptionScratch {
  char shortRegistration[16];  // "MM/" + "YY" of the usual segment
  std::string registration, mileage, power, features;
};

inline bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// ShortRegistration as the reader takes it: the usual short result is built
// in the scratch's array.
inline std::string_view ShortRegistrationView(std::string_view text, DescriptionScratch& scratch) {
  std::size_t slash = text.size();
  while (slash > 0 && text[slash - 1] != '/') --slash;
  if (slash == 0) return text;
  --slash;
  const std::string_view year = text.substr(slash + 1);
  if (year.size() != 4 || !IsDigitByte(year[0]) || !IsDigitByte(year[1]) || !IsDigitByte(year[2]) ||
      !IsDigitByte(year[3]))
    return text;
  if (!((year[0] == '1' && year[1] == '9') || (year[0] == '2' && year[1] == '0'))) return text;
  const std::size_t length = slash + 3;
  char* to = scratch.shortRegistration;
  if (length > sizeof scratch.shortRegistration) {
    scratch.registration.resize(length);
    to = scratch.registration.data();
  }
  std::memcpy(to, text.data(), slash + 1);
  to[slash + 1] = year[2];
  to[slash + 2] = year[3];
  return std::string_view(to, length);
}
struct DescriptionViews {
  std::string_view firstRegistration, mileage, power, climatisation, features;
};

// The comma-separated segments of a plain text, trimmed, one after the
// other. The comma is found sixteen bytes a step (FindByteIn): a byte loop
// ends in a mispredicted branch per segment, and a call costs more.
struct SegmentCursor {
  const char* base;  // the text's start
  const char* at;
  const char* end;
  bool last = false;  // the segment handed out last was the final one

  std::string_view Next() {
    const char* comma = FindByteIn(base, at, end, ',');
    if (!comma) comma = end;
    last = comma == end;
    const char* s = at;
    const char* e = comma;
    at = last ? end : comma + 1;
    while (s != e && IsBlankByte(*s)) ++s;
    while (e != s && IsBlankByte(e[-1])) --e;
    return std::string_view(s, static_cast<std::size_t>(e - s));
  }
};

// Segment by segment in their order, each read by straight code: 0 (the
// body type, taken from the category) and 4 are skipped; from 5 on the
// segments are features, but for a fifth that names the climatisation.
// `plain` is the text before the description's first "<"; without one
// (`markup` false) the description gives nothing.
DescriptionViews ReadDescriptionViews(std::string_view plain, bool markup, DescriptionScratch& scratch) {
  DescriptionViews d;
  if (!markup) return d;
  const char* const base = plain.data();
  SegmentCursor segments{base, base, base + plain.size()};
  segments.Next();
  if (segments.last) return d;
  if (const std::string_view registration = segments.Next(); HasByte(base, registration, '/'))
    d.firstRegistration = ShortRegistrationView(registration, scratch);
  if (segments.last) return d;
  d.mileage = ValueWithUnitView(base, segments.Next(), 'k', 'm', scratch.mileage);
  if (segments.last) return d;
  d.power = ValueWithUnitView(base, segments.Next(), 'k', 'W', scratch.power);
  if (segments.last) return d;
  segments.Next();
  if (segments.last) return d;
  std::string_view feature = segments.Next();
  if (feature.find("Klima") != std::string_view::npos) {
    d.climatisation = feature;
    feature = {};
  }
  // Empty segments before the first feature add no comma; from it on every
  // segment is joined. A single one is its own view.
  while (feature.empty() && !segments.last) feature = segments.Next();
  if (segments.last) {
    d.features = feature;
    return d;
  }
  std::string& features = scratch.features;
  features.assign(feature);
  while (!segments.last) {
    features += ',';
    features.append(segments.Next());
  }
  d.features = features;
  return d;
}

// The bytes the cleaner (DecodeHtmlEntitiesView) leaves as they are:
// printable ASCII but the marks it treats ("&", "<", ">", "\\", "%", "'"),
// and the blank (whose doubles it joins).
constexpr std::array<bool, 256> kKeptAsItIs = [] {
  std::array<bool, 256> kept{};
  for (int c = 32; c <= 126; ++c) kept[c] = true;
  for (const char mark : {'&', '<', '>', '%', '\'', '\\'}) kept[static_cast<unsigned char>(mark)] = false;
  return kept;
}();

// Whether the cleaner (DecodeHtmlEntitiesView, cut to 255) gives the text
// back as it is: bytes it keeps, blanks only single and between words, at
// most 255 bytes. Such is nearly every model description; the check costs a
// look at each byte where the cleaner makes several passes.
inline bool IsCleanAlready(std::string_view text) {
  if (text.size() > 255 || (!text.empty() && (text.front() == ' ' || text.back() == ' '))) return false;
  // One pass without a branch per byte: every byte kept, no blank after a blank.
  bool clean = true, blank = false;
  for (const char ch : text) {
    const bool isBlank = ch == ' ';
    clean &= kKeptAsItIs[static_cast<unsigned char>(ch)] & !(blank & isBlank);
    blank = isBlank;
  }
  return clean;
}

// A cleaned text kept for the next item: the make and the body type repeat
// from item to item of a feed, so each is cleaned once while it stays the same.
struct CleanedText {
  std::string raw, cleaned;
  bool known = false;

  std::string_view Of(std::string_view text) {
    if (known && text == raw) return cleaned;
    std::string built;
    const std::string_view result = DecodeHtmlEntitiesView(text, kCutTo255, built);
    cleaned.assign(result);  // before raw: `result` may point into `text` only
    raw.assign(text);
    known = true;
    return cleaned;
  }
};

// The elements of an item the reader takes, in the order the feeds write
// them.
enum ItemField { kTitle, kLink, kCategory, kPubDate, kDescription, kMediaContent, kMediaDescription, kFieldCount };
constexpr std::string_view kFieldNames[kFieldCount] = {
    "title", "link", "category", "pubDate", "description", "media:content", "media:description"};

// What reading one item needs besides the document, kept over the items of a
// feed so that its buffers are made once.
struct ItemScratch {
  std::string joined[kFieldCount];  // an element's text in several pieces, or resolved
  XmlChildText found[kFieldCount];
  std::string_view texts[kFieldCount];
  DescriptionScratch description;
  std::string model;                // the model description when cleaning changed it
  CleanedText make, body;
  std::string features;             // the equipment in its stored form
  std::string pictureUrl;           // the picture's link when resolved
};

// The text before the first "<" of a description as read (`resolve`: its
// references still to be resolved, unless it is a CDATA section), whether it
// has one, into `plain`; built in `scratch` when resolving changes it.
// `plainUpTo`: the text holds no "&" or "<" before that place.
bool DescriptionBeforeMarkup(std::string_view text, bool resolve, std::size_t plainUpTo, std::string& scratch,
                             std::string_view& plain) {
  bool markup = false;
  if (resolve) {
    plain = XmlUnescapedPrefix(text, '<', scratch, markup, plainUpTo);
    return markup;
  }
  const void* at = text.empty() ? nullptr : std::memchr(text.data(), '<', text.size());
  plain = at ? text.substr(0, static_cast<std::size_t>(static_cast<const char*>(at) - text.data())) : text;
  return at != nullptr;
}

// One listing of an item element; every listing of a feed has the same found
// time (read once per feed). The texts are read as views into the parsed
// document (or the scratch) and copied once, into the record's block. In a
// document read with its references kept (`resolve`), each text taken is
// resolved here, the description only up to its first "<".
CarContainerPtr ReadItem(XmlElement item, std::string_view makeWord, std::string_view foundTime, bool resolve,
                         ItemScratch& scratch) {
  static const XmlChildNames kNames(kFieldNames, kFieldCount);
  auto c = std::make_shared<CarContainer>(foundTime);
  // The item's own elements in one walk (the first of each name counts); an
  // element nested deeper (media:content inside media:group) is looked for
  // only when the item has none of its own.
  XmlChildText* const found = scratch.found;
  item.ChildrenByName(kNames, found);
  // A text in several pieces is joined, and a text with references resolved,
  // in the element's own scratch, so the views of different fields never
  // share one. Texts still to resolve: those of single pieces with an "&"
  // but CDATA (a joined or nested element's is resolved as it is read); the
  // description is resolved below, up to its first "<". A single piece of
  // layout, which that parse keeps, is no text.
  bool toResolve[kFieldCount];
  std::string_view* const texts = scratch.texts;
  for (int f = 0; f < kFieldCount; ++f) {
    texts[f] = found[f].text;
    toResolve[f] = resolve && !found[f].cdata && found[f].amp;
    if (resolve && !found[f].cdata && !texts[f].empty() && IsBlankByte(texts[f][0]) && XmlIsLayoutText(texts[f]))
      texts[f] = {};
    if (!found[f].element) found[f].element = FindFirst(item, kFieldNames[f]);
    else if (!found[f].pieces) continue;
    if (f == kMediaContent) continue;
    const XmlElement e = found[f].element;
    texts[f] = resolve ? e.ResolvedDataView(scratch.joined[f]) : e.DataView(scratch.joined[f]);
    toResolve[f] = false;
  }
  if (resolve) {
    for (const int f : {kTitle, kLink, kCategory, kPubDate, kMediaDescription})
      if (toResolve[f]) texts[f] = XmlUnescapeView(texts[f], scratch.joined[f], found[f].ampAt);
  }
  const XmlElement media = found[kMediaContent].element;
  const std::string_view pictureUrl =
      resolve ? XmlUnescapeView(media.Attrib("url"), scratch.pictureUrl) : media.Attrib("url");
  const std::string_view title = texts[kTitle];
  const std::string_view link = texts[kLink];
  std::string_view make, model;
  SplitTitleViews(title, makeWord, make, model);
  std::string_view plainDescription;
  // A text piece holds no "<": the first "&" is the first place to look.
  const bool markup = DescriptionBeforeMarkup(texts[kDescription], toResolve[kDescription],
                                              found[kDescription].ampAt, scratch.joined[kDescription],
                                              plainDescription);
  const DescriptionViews d = ReadDescriptionViews(plainDescription, markup, scratch.description);
  PackedText::StoredFormInto(d.features, scratch.features);
  // The listing's texts in one block of the record's own.
  TextBlockBuilder block;
  block.Add(c->Autoname, title);
  block.Add(c->Make, scratch.make.Of(make));
  block.Add(c->modelDes, IsCleanAlready(model) ? model : DecodeHtmlEntitiesView(model, kCutTo255, scratch.model));
  block.Add(c->Aufbau, scratch.body.Of(texts[kCategory]));
  block.Add(c->Boerse, kEasyautosaleMarketKey);
  block.Add(c->ErstelltAm, texts[kPubDate]);
  block.Add(c->detailurl, link);
  block.Add(c->vehicleId, link);
  // The link is the listing's own id, so it is its URL id too: the stored
  // vehicles keep the URL id, and it tells the listings of one agent apart
  // after a restart (the agent's known keys, the hit reception's same-listing
  // rule).
  block.Add(c->URLID, link);
  block.Add(c->Bild, pictureUrl);
  block.Add(c->freetext, texts[kMediaDescription]);
  block.Add(c->EZ, d.firstRegistration);
  block.Add(c->KM, d.mileage);
  block.Add(c->KW, d.power);
  block.Add(c->clima, d.climatisation);
  block.Add(c->Features.Stored(), scratch.features);
  c->FinishTexts(block);
  c->isAuction = 1;
  return c;
}

// The items of a parsed document: rss/channel/item, or items anywhere below
// the root (feeds without a channel).
void ReadItems(XmlDocument& doc, std::string_view makeWord, std::string_view foundTime, bool resolve,
               ItemScratch& scratch, CarContainerArray& out) {
  doc.ResetPos();
  if (!doc.FindElem()) return;
  const XmlElement root = doc.MainElement();
  XmlElement parent = root.FirstChild("channel");
  if (!parent) parent = root;
  if (root.Name() == "item") {
    out.push_back(ReadItem(root, makeWord, foundTime, resolve, scratch));
    return;
  }
  for (XmlElement item = parent.FirstChild("item"); item; item = item.NextSibling("item"))
    out.push_back(ReadItem(item, makeWord, foundTime, resolve, scratch));
}

// The start of the next "<item>" or "<item ...>" from `from`; npos when none.
std::size_t NextItemStart(std::string_view body, std::size_t from) {
  for (std::size_t at = body.find("<item", from); at != std::string_view::npos; at = body.find("<item", at + 1)) {
    const std::size_t after = at + 5;
    if (after < body.size() && (body[after] == '>' || IsBlank(body[after]))) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::span<const std::string_view> EasyautosaleMakeWords() { return kMakeWords; }

std::string PercentEncodePathSegment(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(segment.size() * 3);
  for (const char ch : segment) {
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '.' || b == '_' || b == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

std::string EasyautosaleFeedPath(std::string_view makeWord) {
  return std::string(kFeedsPrefix) + PercentEncodePathSegment(makeWord) + std::string(kFeedsSuffix);
}

std::string EasyautosaleFeedUrl(std::string_view makeWord) {
  return "https://" + GetMarketHost(&MarketHosts::easyautosaleFeeds) + EasyautosaleFeedPath(makeWord);
}

std::string EasyautosaleMakeWordOfPath(std::string_view path) {
  const std::size_t at = path.find(kFeedsPrefix);
  if (at == std::string_view::npos) return {};
  std::string_view rest = path.substr(at + kFeedsPrefix.size());
  rest = rest.substr(0, rest.find('/'));
  std::string word;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() + 0 && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      word += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      word += rest[i];
    }
  }
  return word;
}

void SplitEasyautosaleTitle(std::string_view title, std::string_view makeWord, std::string& make,
                            std::string& model) {
  std::string_view makeView, modelView;
  SplitTitleViews(title, makeWord, makeView, modelView);
  make.assign(makeView);
  model.assign(modelView);
}

EasyautosaleDescription ReadEasyautosaleDescription(std::string_view description) {
  EasyautosaleDescription d;
  const std::size_t markup = description.find('<');
  if (markup == std::string_view::npos) return d;
  const std::string_view plain = description.substr(0, markup);
  std::size_t index = 0, from = 0;
  while (true) {
    const std::size_t comma = plain.find(',', from);
    const std::string_view segment =
        TrimView(plain.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    std::string scratch;
    switch (index) {
      case 0:
      case 4: break;
      case 1:
        if (Contains(segment, "/")) d.firstRegistration = ShortRegistration(segment, scratch);
        break;
      case 2: d.mileage = ValueWithUnit(segment, " km"); break;
      case 3: d.power = ValueWithUnit(segment, " kW"); break;
      default:
        if (index == 5 && Contains(segment, "Klima")) {
          d.climatisation = segment;
        } else {
          if (!d.features.empty()) d.features += ',';
          d.features += segment;
        }
        break;
    }
    if (comma == std::string_view::npos) break;
    from = comma + 1;
    ++index;
  }
  return d;
}

std::string RssGetElementText(std::string_view fragment, std::string_view element) {
  XmlDocument doc;
  if (!doc.SetDoc(fragment) || !doc.FindElem()) return {};
  const XmlElement root = doc.MainElement();
  if (root.Name() == element) return root.Data();
  const XmlElement found = FindFirst(root, element);
  return found ? found.Data() : std::string();
}

std::string RssGetAttribute(std::string_view fragment, std::string_view element, std::string_view attribute) {
  XmlDocument doc;
  if (!doc.SetDoc(fragment) || !doc.FindElem()) return {};
  XmlElement found = doc.MainElement();
  if (found.Name() != element) found = FindFirst(found, element);
  return found ? std::string(found.Attrib(attribute)) : std::string();
}

namespace {

// The reader; `keepReferences`: the feed is parsed with its references kept
// and the reader resolves the texts it takes, else the XML layer resolves
// every text while parsing.
EasyautosaleFeedRead ReadFeed(const std::string& body, std::string_view makeWord, bool keepReferences) {
  EasyautosaleFeedRead read;
  // (The conversion keeps every plain byte, so the markers are looked for in
  // the body as it came.)
  if (!Contains(body, "<rss") && !Contains(body, "<channel")) {
    read.error = body.empty() ? "leere Antwort" : "kein RSS-Feed";
    return read;
  }
  read.recognised = true;
  // The found time of every listing, read once.
  const CarContainer blank;
  const std::string_view foundTime = blank.Uhrzeit.view();
  ItemScratch scratch;
  std::string text;
  ToProgramText(body, text);
  // Usually the whole feed parses at once, where it stands.
  {
    XmlDocument doc;
    if (keepReferences ? doc.SetDocKeepingReferences(std::move(text)) : doc.SetDoc(std::move(text))) {
      ReadItems(doc, makeWord, foundTime, keepReferences, scratch, read.listings);
      return read;
    }
  }
  // A feed with a broken item: each item on its own, so only the broken one
  // is lost (the parse above worked in the converted text, so it is made again).
  ToProgramText(body, text);
  XmlDocument doc;
  for (std::size_t start = NextItemStart(text, 0); start != std::string::npos;) {
    const std::size_t end = text.find("</item>", start);
    if (end == std::string::npos) {
      ++read.brokenItems;
      break;
    }
    const std::size_t stop = end + 7;
    if (doc.SetDoc(std::string_view(text).substr(start, stop - start)))
      ReadItems(doc, makeWord, foundTime, false, scratch, read.listings);
    else
      ++read.brokenItems;
    start = NextItemStart(text, stop);
  }
  return read;
}

}  // namespace

EasyautosaleFeedRead ParseEasyautosaleRss(std::string body, std::string_view makeWord) {
  // The references are resolved only in the texts the reader takes.
  return ReadFeed(body, makeWord, true);
}

EasyautosaleFeedRead ParseEasyautosaleRssResolvingAll(std::string body, std::string_view makeWord) {
  return ReadFeed(body, makeWord, false);
}
