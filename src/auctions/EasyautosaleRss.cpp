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
// without the unit gives nothing. The usual segment ("85.000 km") is its own
// result; a value that needs the unit added after trimmed blanks is built in
// `scratch`.
std::string_view ValueWithUnit(std::string_view segment, std::string_view spacedUnit, std::string& scratch) {
  const std::size_t at = segment.find(spacedUnit);
  if (at == std::string_view::npos) return {};
  const std::string_view value = TrimView(segment.substr(0, at));
  if (value.empty() || Contains(value, spacedUnit.substr(1))) return value;
  if (value.data() + value.size() == segment.data() + at)
    return std::string_view(value.data(), value.size() + spacedUnit.size());
  scratch.assign(value);
  scratch.append(spacedUnit);
  return scratch;
}

// The title split as SplitEasyautosaleTitle does, into views of the title
// (or of the make word).
void SplitTitleViews(std::string_view title, std::string_view makeWord, std::string_view& make,
                     std::string_view& model) {
  make = {};
  model = {};
  const bool ownMake = !makeWord.empty() && makeWord != kEasyautosaleOtherMakes;
  if (ownMake && cp1252::StartsWithNoCase(title, makeWord) &&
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

// The values of a description as views into it or into its scratch.
struct DescriptionScratch {
  std::string registration, mileage, power, features;
};
struct DescriptionViews {
  std::string_view firstRegistration, mileage, power, climatisation, features;
};

DescriptionViews ReadDescriptionViews(std::string_view description, DescriptionScratch& scratch) {
  DescriptionViews d;
  const std::size_t markup = description.find('<');
  if (markup == std::string_view::npos) return d;
  const std::string_view plain = description.substr(0, markup);
  std::string& features = scratch.features;
  features.clear();
  std::size_t index = 0, from = 0;
  while (true) {
    const std::size_t comma = plain.find(',', from);
    const std::string_view segment =
        TrimView(plain.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    switch (index) {
      case 0:
      case 4: break;
      case 1:
        if (Contains(segment, "/")) d.firstRegistration = ShortRegistration(segment, scratch.registration);
        break;
      case 2: d.mileage = ValueWithUnit(segment, " km", scratch.mileage); break;
      case 3: d.power = ValueWithUnit(segment, " kW", scratch.power); break;
      default:
        if (index == 5 && Contains(segment, "Klima")) {
          d.climatisation = segment;
        } else {
          if (!features.empty()) features += ',';
          features += segment;
        }
        break;
    }
    if (comma == std::string_view::npos) break;
    from = comma + 1;
    ++index;
  }
  d.features = features;
  return d;
}

// What reading one item needs besides the document, kept over the items of a
// feed so that its buffers are made once.
struct ItemScratch {
  static constexpr int kFieldCount = 6;
  std::string joined[kFieldCount];  // a field's text in several pieces
  DescriptionScratch description;
  std::string make, model, body;    // cleaned texts that were not only trimmed
  std::string features;             // the equipment in its stored form
};

// One listing of an item element; every listing of a feed has the same found
// time (read once per feed). The texts are read as views into the parsed
// document (or the scratch) and copied once, into the record's block.
CarContainerPtr ReadItem(XmlElement item, std::string_view makeWord, std::string_view foundTime,
                         ItemScratch& scratch) {
  auto c = std::make_shared<CarContainer>(foundTime);
  // The item's own elements in one pass (the first of each name counts); an
  // element nested deeper (media:content inside media:group) is looked for
  // only when the item has none of its own.
  enum Field { kTitle, kLink, kDescription, kCategory, kPubDate, kMediaDescription, kMediaContent, kElementCount };
  static constexpr std::string_view kNames[kElementCount] = {
      "title", "link", "description", "category", "pubDate", "media:description", "media:content"};
  // The names differ in length, so a name's length tells which it may be.
  static constexpr auto kElementOfLength = [] {
    std::array<int, 18> of{};
    of.fill(-1);
    for (int f = 0; f < kElementCount; ++f) of[kNames[f].size()] = f;
    return of;
  }();
  static_assert([] {
    for (int f = 0; f < kElementCount; ++f)
      if (kElementOfLength[kNames[f].size()] != f) return false;
    return true;
  }());
  XmlElement found[kElementCount];
  for (XmlElement child = item.FirstChild(); child; child = child.NextSibling()) {
    const std::string_view name = child.Name();
    if (name.size() >= kElementOfLength.size()) continue;
    const int f = kElementOfLength[name.size()];
    if (f >= 0 && !found[f] && name == kNames[f]) found[f] = child;
  }
  XmlElement media = found[kMediaContent];
  // A text in several pieces is joined in the field's own scratch, so the
  // views of different fields never share one.
  const auto text = [&](Field f) -> std::string_view {
    XmlElement e = found[f] ? found[f] : FindFirst(item, kNames[f]);
    return e.DataView(scratch.joined[f]);
  };
  const std::string_view title = text(kTitle);
  const std::string_view link = text(kLink);
  std::string_view make, model;
  SplitTitleViews(title, makeWord, make, model);
  const DescriptionViews d = ReadDescriptionViews(text(kDescription), scratch.description);
  if (!media) media = FindFirst(item, "media:content");
  PackedText::StoredFormInto(d.features, scratch.features);
  // The listing's texts in one block of the record's own.
  TextBlockBuilder texts;
  texts.Add(c->Autoname, title);
  texts.Add(c->Make, DecodeHtmlEntitiesView(make, kCutTo255, scratch.make));
  texts.Add(c->modelDes, DecodeHtmlEntitiesView(model, kCutTo255, scratch.model));
  texts.Add(c->Aufbau, DecodeHtmlEntitiesView(text(kCategory), kCutTo255, scratch.body));
  texts.Add(c->Boerse, kEasyautosaleMarketKey);
  texts.Add(c->ErstelltAm, text(kPubDate));
  texts.Add(c->detailurl, link);
  texts.Add(c->vehicleId, link);
  texts.Add(c->Bild, media.Attrib("url"));
  texts.Add(c->freetext, text(kMediaDescription));
  texts.Add(c->EZ, d.firstRegistration);
  texts.Add(c->KM, d.mileage);
  texts.Add(c->KW, d.power);
  texts.Add(c->clima, d.climatisation);
  texts.Add(c->Features.Stored(), scratch.features);
  c->FinishTexts(texts);
  c->isAuction = 1;
  return c;
}

// The items of a parsed document: rss/channel/item, or items anywhere below
// the root (feeds without a channel).
void ReadItems(XmlDocument& doc, std::string_view makeWord, std::string_view foundTime, ItemScratch& scratch,
               CarContainerArray& out) {
  doc.ResetPos();
  if (!doc.FindElem()) return;
  const XmlElement root = doc.MainElement();
  XmlElement parent = root.FirstChild("channel");
  if (!parent) parent = root;
  if (root.Name() == "item") {
    out.push_back(ReadItem(root, makeWord, foundTime, scratch));
    return;
  }
  for (XmlElement item = parent.FirstChild("item"); item; item = item.NextSibling("item"))
    out.push_back(ReadItem(item, makeWord, foundTime, scratch));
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
  DescriptionScratch scratch;
  const DescriptionViews v = ReadDescriptionViews(description, scratch);
  return {std::string(v.firstRegistration), std::string(v.mileage), std::string(v.power),
          std::string(v.climatisation), std::string(v.features)};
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

EasyautosaleFeedRead ParseEasyautosaleRss(std::string body, std::string_view makeWord) {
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
    if (doc.SetDoc(std::move(text))) {
      ReadItems(doc, makeWord, foundTime, scratch, read.listings);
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
      ReadItems(doc, makeWord, foundTime, scratch, read.listings);
    else
      ++read.brokenItems;
    start = NextItemStart(text, stop);
  }
  return read;
}
