#include "feeds/MobileZRServerParser.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>

#include "core/Codec.h"
#include "core/Convert.h"
#include "core/Logger.h"
#include "core/TextHelpers.h"
#include "feeds/FeedDumps.h"
#include "feeds/FeedText.h"
#include "feeds/FeedTextScan.h"
#include "feeds/ZRServerReader.h"
#include "feeds/MobileMesaTranslator.h"
#include "lookup/MESALookUpManager.h"
#include "platform/Cp1252.h"
#include "platform/ShortBytes.h"
#include "platform/XmlDocument.h"

using namespace feed_text;

namespace {

constexpr const char* kParsePlace = "MobileZRServerParser::Parse";

// The codes of a record, in reading order.
enum Code : std::size_t {
  kDbId, kMd, kCd, kCs, kHc, kAcc, kK, kMk, kMod, kMv, kC, kQ, kFr, kCy, kCl, kM, kG, kFu, kDc, kP, kIt, kZ,
  kCoc, kCi, kEc, kEms, kEmc, kGi, kLw, kLc, kA, kOh, kDm, kNs, kDrc, kTel, kFax, kCp, kSc, kSd, kSn, kSs,
  kVr, kV, kD, kF, kGu, kCodeCount
};

constexpr std::array<std::string_view, kCodeCount> kCodeNames = {
    "db_id", "md", "cd", "cs", "hc", "acc", "k",  "mk", "mod", "mv",  "c",   "q",  "fr", "cy", "cl", "m",
    "g",     "fu", "dc", "p",  "it", "z",   "coc", "ci", "ec", "ems", "emc", "gi", "lw", "lc", "a",  "oh",
    "dm",    "ns", "drc", "tel", "fax", "cp", "sc", "sd", "sn", "ss", "vr", "v",  "d",  "f",  "gu"};

// The tags of each code as little-endian words, to be compared with the
// eight bytes where they stand: the name with the ">" after it, and "</"
// name ">" (every code is at most five letters); each with the mask of its
// bytes.
struct CodeTags {
  std::uint64_t open, openMask, close, closeMask;
};
constexpr std::array<CodeTags, kCodeCount> kCodeTags = [] {
  std::array<CodeTags, kCodeCount> tags{};
  const auto word = [](std::string_view bytes, std::uint64_t& value, std::uint64_t& mask) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
      mask |= std::uint64_t{0xFF} << (8 * i);
    }
  };
  for (std::size_t c = 0; c < kCodeCount; ++c) {
    const std::string_view name = kCodeNames[c];
    char open[8] = {}, close[8] = {};
    for (std::size_t i = 0; i < name.size(); ++i) open[i] = close[2 + i] = name[i];
    open[name.size()] = '>';
    close[0] = '<';
    close[1] = '/';
    close[2 + name.size()] = '>';
    word(std::string_view(open, name.size() + 1), tags[c].open, tags[c].openMask);
    word(std::string_view(close, name.size() + 3), tags[c].close, tags[c].closeMask);
  }
  return tags;
}();


// The code of a child's name; the feed sends the codes in reading order, so
// the one after the code before (`next`) is tried first.
std::size_t CodeOf(std::string_view name, std::size_t next) {
  // The codes are a few letters: compared here rather than by a call.
  const auto is = [name](std::string_view code) {
    if (code.size() != name.size()) return false;
    for (std::size_t k = 0; k < code.size(); ++k)
      if (code[k] != name[k]) return false;
    return true;
  };
  // A record leaves out the codes it has no value for: the codes after the
  // expected one are tried before those ahead of it.
  for (std::size_t i = next; i < kCodeCount; ++i)
    if (is(kCodeNames[i])) return i;
  for (std::size_t i = 0; i < next && i < kCodeCount; ++i)
    if (is(kCodeNames[i])) return i;
  return kCodeCount;
}

constexpr struct {
  std::string_view key;
  const char* name;
} kCamperMakes[] = {
    {"FORD_REIMO", " Ford / Reimo"}, {"FOURWHEELCAMPER", " Four-Wheel Camper"}, {"HOMECAR", " Home-Car"},
    {"SIXPAC", " Six-Pac"},         {"TAB", " T@b"},                           {"VOEGELE", " Vögele"},
    {"EURAMOBIL", " Eura Mobil"},   {"POESSL", "Pössl"},                       {"BUERSTNER", "Bürstner"},
};

// Trimmed, entities decoded, cut to 255 characters.
std::string Cleaned(std::string_view raw) { return CleanedText(TrimmedView(raw), true); }

// Phone numbers lose their brackets, then the white space at both ends;
// written into `number`.
void PhonePartInto(std::string_view part, std::string& number) {
  number.resize(part.size());
  std::size_t kept = 0;
  for (const char c : part)
    if (c != '(' && c != ')') number[kept++] = c;
  number.resize(kept);
  const std::string_view trimmed = TrimmedView(number);
  const auto from = static_cast<std::size_t>(trimmed.data() - number.data());
  number.resize(from + trimmed.size());
  number.erase(0, from);
}

// A decimal fraction such as "0.19" or "0,19": digits with at most one
// separator and at least one digit.
bool IsDecimalText(std::string_view text) {
  bool digit = false, separator = false;
  for (const char c : TrimmedView(text)) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  return digit;
}

// What the reader knows of a text: the cleaner changes only its blanks
// (feed_text::ShapeOf, plain or kept), with or without runs of blanks, or
// nothing.
enum TextKind : unsigned char { kNotKnown, kPlain, kPlainWithBlankRun };

// A text the cleaner changes no more than at its ends (kPlain), cleaned:
// without its blanks at both ends, then the cut.
inline std::string_view TrimmedCut(std::string_view t, bool cutTo255) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return cutTo255 && t.size() > 255 ? t.substr(0, 255) : t;
}

// The texts of a record by code, as they stand in it.
struct RawFields {
  std::array<std::string_view, kCodeCount> text{};
  std::array<TextKind, kCodeCount> kind{};

  std::string_view operator[](std::size_t code) const { return text[code]; }
  // Trimmed, entities decoded, cut to 255 characters (free texts uncut).
  std::string Cleaned(std::size_t code, bool cutTo255 = true) const {
    if (kind[code] == kPlain) return std::string(TrimmedCut(text[code], cutTo255));
    if (kind[code] == kNotKnown) return CleanedText(TrimmedView(text[code]), cutTo255);
    return CleanedPlainText(text[code], true, cutTo255);
  }
  // The same written into `out`.
  void CleanInto(std::size_t code, std::string& out, bool cutTo255 = true) const {
    if (kind[code] == kPlain) {
      const std::string_view t = TrimmedCut(text[code], cutTo255);
      out.assign(t.data(), t.size());
      return;
    }
    if (kind[code] == kNotKnown) {
      out = CleanedText(TrimmedView(text[code]), cutTo255);
      return;
    }
    CleanPlainTextInto(out, text[code], true, cutTo255);
  }
  // Cleaned(code) without a copy where the text needs no more than trimming
  // and the cut; else the cleaned text is kept in `scratch`.
  std::string_view CleanedCutView(std::size_t code, std::string& scratch) const {
    if (kind[code] != kPlain) return scratch = Cleaned(code);
    return TrimmedCut(text[code], true);
  }
  // The same without a copy where the text needs no more than trimming
  // (uncut); else the cleaned text is kept in `scratch`.
  std::string_view CleanedView(std::size_t code, std::string& scratch) const {
    if (kind[code] != kPlain) return scratch = Cleaned(code, false);
    return TrimmedCut(text[code], false);
  }
};

// Takes the text of the child of code `code` unless the code had one before.
void KeepCode(std::size_t code, std::string_view text, TextKind kind, RawFields& raw,
              std::array<bool, kCodeCount>& seen, std::size_t& next) {
  if (code == kCodeCount) return;
  next = code + 1;
  if (seen[code]) return;
  seen[code] = true;
  raw.text[code] = text;
  raw.kind[code] = kind;
}

// Takes the text of a child named `name` unless its code had one before.
void Keep(std::string_view name, std::string_view text, TextKind kind, RawFields& raw,
          std::array<bool, kCodeCount>& seen, std::size_t& next) {
  KeepCode(CodeOf(name, next), text, kind, raw, seen, next);
}

// Whether an "&" of `text` stands before "#", "_" or an ASCII letter, where
// a reference may begin.
bool MayOpenReference(std::string_view text) {
  for (std::size_t at = text.find('&'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('&', at + 1)) {
    const char next = text[at + 1];
    if (next == '#' || next == '_' || ((next | 0x20) >= 'a' && (next | 0x20) <= 'z')) return true;
  }
  return false;
}

// `text` appended to `out` without its dots.
void AppendWithoutDots(std::string& out, std::string_view text) {
  for (std::size_t from = 0;;) {
    const std::size_t dot = text.find('.', from);
    out.append(text.substr(from, dot - from));
    if (dot == std::string_view::npos) return;
    from = dot + 1;
  }
}

// Whether `text` is one or more digits and nothing else.
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Whether an element's text reads the same in the document as it stands:
// no line end or zero byte, and no "&" that opens a reference (named or
// numeric) the document would resolve.
bool TextAsItStands(std::string_view text) {
  // A quick look first, in a loop the compiler can widen: bytes below 14
  // (the zero byte and the line ends among them) or "&".
  unsigned char odd = 0;
  for (const char c : text) {
    odd |= static_cast<unsigned char>(c) < 0x0E;
    odd |= c == '&';
  }
  if (!odd) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0' || c == '\r' || c == '\n') return false;
    if (c == '&' && i + 1 < text.size() && (text[i + 1] == '#' || IsNameStart(text[i + 1]))) return false;
  }
  return true;
}

// The kind of a child's text as the record reader takes it: known to the
// cleaner, or as it stands in the document; false when a document would
// read it otherwise (the record then goes to the document reader).
bool KindOfText(std::string_view text, TextKind& kind) {
  bool blankRun = false;
  if (ShapeOf(text, blankRun) != TextShape::kOther) {
    kind = blankRun ? kPlainWithBlankRun : kPlain;
    return true;
  }
  kind = kNotKnown;
  return TextAsItStands(text);
}

// One child at `p` (its "<"): "<code>text</code>" or "<code/>", before
// `end`; `p` moves behind it. A plain text (feed_text's IsPlainAscii) is
// taken as it stands; `textOf(text, scan, kind)` turns any other text as it
// stands into the text the record holds and gives its kind, knowing what
// ScanToMarkup saw of it; false for any other shape. The name is left in
// `name`.
template <class TextOf>
bool ReadChild(const char*& p, const char* end, std::string_view& name, RawFields& raw,
               std::array<bool, kCodeCount>& seen, std::size_t& next, TextOf textOf) {
  if (*p != '<' || ++p == end || !IsNameStart(*p)) return false;
  // The feed sends the codes in reading order: the expected one is tried
  // first.
  std::size_t code = kCodeCount;
  name = {};
  static_assert(std::endian::native == std::endian::little, "the tags are compared as little-endian words");
  if (next < kCodeCount && end - p >= 8 && (short_bytes::LoadWord<std::uint64_t>(p) & kCodeTags[next].openMask) == kCodeTags[next].open) {
    // The usual child: the expected code and its ">".
    name = kCodeNames[next];
    code = next;
    p += name.size();
  } else if (next < kCodeCount) {
    const std::string_view expected = kCodeNames[next];
    const std::size_t size = expected.size();
    std::size_t k = 0;
    if (static_cast<std::size_t>(end - p) > size)
      while (k < size && p[k] == expected[k]) ++k;
    if (k == size && !IsNameChar(p[size])) {
      name = std::string_view(p, size);
      code = next;
      p += size;
    }
  }
  if (name.empty()) {
    const char* const nameStart = p;
    while (p < end && IsNameChar(*p)) ++p;
    name = std::string_view(nameStart, static_cast<std::size_t>(p - nameStart));
    code = CodeOf(name, next);
  }
  if (end - p < 2) return false;
  std::string_view text;
  TextKind kind = kPlain;  // the empty text
  if (*p == '/') {
    if (p[1] != '>') return false;
    p += 2;
  } else if (*p == '>') {
    const char* const textStart = ++p;
    const TextToMarkup scan = ScanToMarkup(p, end);
    if (!scan.markup) return false;
    p = scan.markup;
    text = std::string_view(textStart, static_cast<std::size_t>(p - textStart));
    if (scan.plain) kind = scan.blankRun ? kPlainWithBlankRun : kPlain;
    else if (!textOf(text, scan, kind)) return false;
    // "</" name ">"
    const std::size_t size = name.size();
    if (code < kCodeCount && end - p >= 8 && (short_bytes::LoadWord<std::uint64_t>(p) & kCodeTags[code].closeMask) == kCodeTags[code].close) {
      p += size + 3;
    } else {
      if (static_cast<std::size_t>(end - p) < size + 3 || p[1] != '/' || p[2 + size] != '>') return false;
      for (std::size_t k = 0; k < size; ++k)
        if (p[2 + k] != name[k]) return false;
      p += size + 3;
    }
  } else {
    return false;
  }
  KeepCode(code, text, kind, raw, seen, next);
  return true;
}

// A record in the shape the feed sends, read without building a document:
// "<Table>", then only children "<code>text</code>" or "<code/>" one after
// the other, "</Table>" at the very end; each text as TextAsItStands. Such a
// record gives exactly the texts its document would. False for any other
// shape, which the document reader takes; `raw` then holds nothing of use.
bool ReadPlainRecord(std::string_view record, RawFields& raw) {
  constexpr std::string_view kOpen = "<Table>", kClose = "</Table>";
  if (record.size() < kOpen.size() + kClose.size() || !record.starts_with(kOpen) || !record.ends_with(kClose))
    return false;
  std::array<bool, kCodeCount> seen{};
  std::size_t next = 0;
  const char* p = record.data() + kOpen.size();
  const char* const end = record.data() + record.size() - kClose.size();
  std::string_view name;
  const auto asItStands = [](std::string_view& text, const TextToMarkup&, TextKind& kind) {
    return KindOfText(text, kind);
  };
  while (p < end)
    if (!ReadChild(p, end, name, raw, seen, next, asItStands)) return false;
  return true;
}

// A record straight from the server's answer: `from` opens with "<Table>"
// and goes on to the end of the answer. Read as ReadPlainRecord reads the
// record the data set's repair gives, its texts repaired one by one into
// `repaired` (ZRServerReader.h); `read` is the record's length in the
// answer, `saved` what the repair takes off it. False for any record the
// repair of its whole part or the document reader must take: another shape,
// a text the repair changes otherwise, and children named as the record or
// the set (their closing tags end one of them).
bool ReadRecordFromAnswer(std::string_view from, RawFields& raw, std::string& repaired, std::size_t& read,
                          std::size_t& saved) {
  constexpr std::string_view kOpen = "<Table>", kClose = "</Table>";
  if (!from.starts_with(kOpen)) return false;
  std::array<bool, kCodeCount> seen{};
  std::size_t next = 0;
  const char* p = from.data() + kOpen.size();
  const char* const end = from.data() + from.size();
  repaired.clear();
  saved = 0;
  // (Plain ASCII, which ReadChild takes itself, holds nothing the repair
  // changes.) A text that is plain but for "&" and bytes above 127 comes out
  // of the repair with umlauts and "&" only (or the repair refuses it), and
  // with its blanks as they stood: the cleaner keeps it but for its blanks
  // unless an "&" now opens a reference.
  const auto textOf = [&](std::string_view& text, const TextToMarkup& scan, TextKind& kind) {
    const std::size_t size = text.size();
    if (!RepairTextOfDataSet(text, repaired, scan.nearlyPlain ? scan.firstMark : 0)) return false;
    saved += size - text.size();
    if (!scan.nearlyPlain || MayOpenReference(text)) return KindOfText(text, kind);
    kind = scan.blankRun ? kPlainWithBlankRun : kPlain;
    return true;
  };
  std::string_view name;
  for (;;) {
    if (static_cast<std::size_t>(end - p) >= kClose.size() && std::string_view(p, kClose.size()) == kClose) {
      read = static_cast<std::size_t>(p - from.data()) + kClose.size();
      return true;
    }
    if (p == end || !ReadChild(p, end, name, raw, seen, next, textOf)) return false;
    if (name == "Table" || name == "NewDataSet") return false;
  }
}

// Any other record, through the XML document: the first element of each
// code counts. The texts are kept in `copies`; false when it is no XML.
bool ReadRecordDocument(std::string_view record, RawFields& raw, std::array<std::string, kCodeCount>& copies) {
  XmlDocument doc;
  if (!doc.SetDoc(record) || !doc.FindElem()) return false;
  raw = RawFields{};
  std::array<bool, kCodeCount> seen{};
  std::size_t next = 0;
  for (XmlElement child = doc.MainElement().FirstChild(); child; child = child.NextSibling()) {
    const std::size_t code = CodeOf(child.Name(), next);
    if (code == kCodeCount) continue;
    if (!seen[code]) copies[code] = child.Data();
    Keep(child.Name(), copies[code], kNotKnown, raw, seen, next);
  }
  return true;
}

}  // namespace

namespace MobileZRServerParser {

namespace {
// The vehicle of a record's texts, built into `v` (a new record).
void FillVehicle(const RawFields& raw, const MESALookUpManager& lookup, VehicleDetails& v);
}  // namespace

std::string NormalizeCamperMake(std::string make) {
  for (const auto& row : kCamperMakes)
    if (row.key == make) return row.name;
  return make;
}

VehicleDetails ParseTable(std::string_view recordText, const MESALookUpManager& lookup) {
  // Every way out returns `v`, so that it is built in the caller's place.
  VehicleDetails v;
  RawFields raw;
  // The texts of a record read as a document (made only for such a record).
  std::unique_ptr<std::array<std::string, kCodeCount>> copies;
  if (!ReadPlainRecord(recordText, raw) &&
      !ReadRecordDocument(recordText, raw, *(copies = std::make_unique<std::array<std::string, kCodeCount>>()))) {
    DumpMalformedRecord("mobile", std::string(recordText));
    return v;
  }
  FillVehicle(raw, lookup, v);
  return v;
}

namespace {

void FillVehicle(const RawFields& raw, const MESALookUpManager& lookup, VehicleDetails& v) {
  const MobileMesaTranslator translate;
  std::string scratch;  // a cleaned text that is only looked at
  v.feedId = raw[kDbId];
  raw.CleanInto(kMd, v.modificationDate);
  raw.CleanInto(kCd, v.creationDate);
  const int classId = MESALookUpManager::GetClassId(raw.CleanedCutView(kCs, scratch));
  v.vehicleClass = classId;
  const std::string_view changed = raw.CleanedCutView(kHc, scratch);
  v.changedListing = (changed == "0" || cp1252::EqualsNoCase(changed, "false")) ? 0 : 1;
  v.damageUnrepaired = raw.CleanedCutView(kAcc, scratch) == "true" ? 1 : 0;
  raw.CleanInto(kK, v.adId);
  v.make = NormalizeCamperMake(classId == VehicleClass::Car ? lookup.GetCarMakeName(raw.CleanedCutView(kMk, scratch))
                                                            : raw.Cleaned(kMk));
  raw.CleanInto(kMod, v.model);
  raw.CleanInto(kMv, v.modelDescription);
  const std::string_view categoryKey = raw.CleanedCutView(kC, scratch);
  if (const HierarchicalLookupData* category = lookup.FindCategoryByKey(categoryKey, classId))
    v.category = category->DisplayName();
  else
    v.category = categoryKey;
  raw.CleanInto(kQ, v.detailUrl);
  raw.CleanInto(kFr, v.firstRegistration);
  raw.CleanInto(kCy, v.constructionYear);
  v.climatisation = translate.TranslateClimatisation(raw.CleanedCutView(kCl, scratch));
  // (The dots go, as the unit has none.)
  if (const std::string_view mileage = raw.CleanedCutView(kM, scratch); !mileage.empty()) {
    AppendWithoutDots(v.mileage, mileage);
    v.mileage += " km";
  }
  v.gearbox = lookup.GetGear(raw.CleanedCutView(kG, scratch));
  v.fuel = lookup.GetFuel(raw.CleanedCutView(kFu, scratch));
  v.doors = translate.TranslateDoorCount(raw.CleanedCutView(kDc, scratch));
  if (const std::string_view power = raw.CleanedCutView(kP, scratch); !power.empty()) {
    v.power = power;
    v.power += " kW";
  }
  raw.CleanInto(kIt, v.interiorType);
  raw.CleanInto(kZ, v.sellerZipcode);
  raw.CleanInto(kCoc, v.sellerCountry);
  raw.CleanInto(kCi, v.sellerCity);
  v.exteriorColor = translate.TranslateColor(raw.CleanedCutView(kEc, scratch));
  v.emissionSticker = translate.TranslateEmissionSticker(raw.CleanedCutView(kEms, scratch));
  raw.CleanInto(kEmc, v.emissionClass);
  // The usual "HU: 05/2026": a plain text with "HU:" once, at its start,
  // is cleaned once that is gone (taking it off makes no run of blanks).
  if (std::string_view inspection = raw[kGi];
      raw.kind[kGi] == kPlain && inspection.starts_with("HU:") && inspection.find("HU:", 3) == std::string_view::npos)
    v.generalInspection = TrimmedCut(inspection.substr(3), true);
  else
    v.generalInspection = Cleaned(Without(std::string(raw[kGi]), "HU:"));
  raw.CleanInto(kLw, v.licensedWeight);
  raw.CleanInto(kLc, v.loadCapacity);
  raw.CleanInto(kA, v.axles);
  raw.CleanInto(kOh, v.operatingHours);
  v.drivingMode = translate.TranslateDrive(raw.CleanedCutView(kDm, scratch));
  raw.CleanInto(kNs, v.seats);
  v.drivingCab = translate.TranslateDrivingCab(raw.CleanedCutView(kDrc, scratch));

  std::string phones = raw.Cleaned(kTel);
  if (phones.find('&') == std::string::npos) {
    v.phone = std::move(phones);
  } else {
    // The parts between the "&" (empty ones too, but not one after a last
    // "&"), the first three taken.
    std::string* const numbers[] = {&v.phone, &v.phone2, &v.phone3};
    std::size_t start = 0;
    for (std::string* number : numbers) {
      const std::size_t amp = phones.find('&', start);
      if (amp == std::string::npos) {
        if (start < phones.size()) PhonePartInto(std::string_view(phones).substr(start), *number);
        break;
      }
      PhonePartInto(std::string_view(phones).substr(start, amp - start), *number);
      start = amp + 1;
    }
  }
  raw.CleanInto(kFax, v.fax);

  // The whole units: digits only are their own cleaned text.
  std::string_view price = TrimmedView(raw[kCp]);
  price = price.substr(0, price.find('.'));
  if (IsDigits(price) && price.size() <= 255)
    v.price = price;
  else
    v.price = Without(CleanedText(price, true), ".");

  const bool commercial = raw.CleanedCutView(kSc, scratch) == "true";
  if (raw.CleanedCutView(kSd, scratch) == "FOR_SALE_BY_OWNER") {
    v.privateSeller = 1;
    v.sellerType = commercial ? "Gewerblicher Anbieter" : "Privater Anbieter";
  } else {
    v.privateSeller = 0;
    v.sellerType = "Händler";
  }
  raw.CleanInto(kSn, v.sellerName);
  raw.CleanInto(kSs, v.sellerStreet);
  // A rate that is no number gives no net price rather than a quotient of
  // whatever its reading makes of it.
  const std::string_view rate = raw.CleanedCutView(kVr, scratch);
  if (!rate.empty() && IsDecimalText(rate)) v.netPrice = Without(WholeQuotientText(v.price, rate), ".");
  v.vatable = raw.CleanedCutView(kV, scratch) == "true" ? 1 : 0;
  raw.CleanInto(kD, v.description, false);

  std::string featureScratch;
  const std::string_view featureKeys = raw.CleanedView(kF, featureScratch);
  if (!featureKeys.empty()) v.features = lookup.TranslateFeatureKeys(featureKeys, classId);
  if (featureKeys.find("HU_AU_NEU") != std::string_view::npos) v.generalInspection = "Neu";
  raw.CleanInto(kGu, v.imageUrls);
  v.wheelFormula.clear();

  v.marketKey = MESALookUpManager::GetMarketName(classId);
  if (ContainsAsciiNoCase(v.features, "metallic")) v.exteriorColor = Trimmed(v.exteriorColor + " metallic");
  TheLogger().CountMobileServerRecord(false);
}

// What `read` gives; an empty record after an exception (one error-log
// entry).
template <class Read>
VehicleDetails Guarded(Read read) {
  try {
    return read();
  } catch (const std::exception& e) {
    TheLogger().LogError(kParsePlace, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(kParsePlace, "CException", "unbekannter Fehler");
  }
  return {};
}

}  // namespace

VehicleDetails Parse(std::string_view recordText, const MESALookUpManager& lookup) {
  return Guarded([&] { return ParseTable(recordText, lookup); });
}

VehicleDetails ParseNext(DataSetWalk& walk, bool& read, const MESALookUpManager& lookup) {
  // Every way out returns a new record, so that it is built in the
  // caller's place.
  constexpr std::string_view kSetOpen = "<NewDataSet>";
  read = true;
  std::string_view ahead;
  bool atSetStart = false;
  if (walk.Ahead(ahead, atSetStart)) {
    // Before the record: the set's opening tag, then line feeds (between a
    // ">" and a "<", so their removal joins no tags).
    const std::size_t opening = atSetStart ? kSetOpen.size() : 0;
    std::size_t gap = opening;
    while (gap < ahead.size() && ahead[gap] == '\n') ++gap;
    RawFields raw;
    std::size_t length = 0, saved = 0;
    if (ReadRecordFromAnswer(ahead.substr(gap), raw, walk.TextRoom(), length, saved)) {
      walk.Skip(gap + length, opening + length - saved);
      return Guarded([&] {
        VehicleDetails v;
        FillVehicle(raw, lookup, v);
        return v;
      });
    }
  }
  std::string_view record;
  while (walk.Next(record))
    if (!record.empty()) return Parse(record, lookup);
  read = false;
  return {};
}

}  // namespace MobileZRServerParser
