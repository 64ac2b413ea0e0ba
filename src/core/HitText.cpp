#include "core/HitText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/CarContainer.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "platform/Cp1252.h"

namespace {
// Appends the value with "&", "<" and ">" written as entities; the runs
// between them go in whole. In a long value each of the three is looked for
// with memchr, from where its last one was found, so it is read about three
// times by a fast search instead of once byte by byte.
void AppendEscapedHitValue(std::string& out, std::string_view value) {
  // A short value (most fields) is read byte by byte: three searches would
  // cost more than they save.
  if (value.size() < 48) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      if (c != '&' && c != '<' && c != '>') continue;
      out.append(value.data() + run, i - run);
      out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
      run = i + 1;
    }
    out.append(value.data() + run, value.size() - run);
    return;
  }
  static constexpr char kMarks[3] = {'&', '<', '>'};
  static constexpr std::string_view kEntities[3] = {"&amp;", "&lt;", "&gt;"};
  const char* from = value.data();
  const char* const end = from + value.size();
  const auto find = [end](const char* at, char mark) {
    const void* found = at < end ? std::memchr(at, mark, static_cast<std::size_t>(end - at)) : nullptr;
    return found ? static_cast<const char*>(found) : end;
  };
  const char* next[3] = {find(from, kMarks[0]), find(from, kMarks[1]), find(from, kMarks[2])};
  for (;;) {
    std::size_t k = next[1] < next[0] ? 1 : 0;
    if (next[2] < next[k]) k = 2;
    const char* const at = next[k];
    out.append(from, static_cast<std::size_t>(at - from));
    if (at == end) return;
    out += kEntities[k];
    from = at + 1;
    next[k] = find(from, kMarks[k]);
  }
}
}  // namespace

std::string EscapeHitValue(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  AppendEscapedHitValue(out, value);
  return out;
}

void AppendDecodedHitValue(std::string& out, std::string_view value) {
  out.reserve(out.size() + value.size());
  std::size_t i = 0;
  while (i < value.size()) {
    const std::size_t amp = value.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(value.substr(i));
      break;
    }
    out.append(value.substr(i, amp - i));
    const std::string_view rest = value.substr(amp);
    if (rest.starts_with("&amp;")) {
      out += '&';
      i = amp + 5;
    } else if (rest.starts_with("&lt;")) {
      out += '<';
      i = amp + 4;
    } else if (rest.starts_with("&gt;")) {
      out += '>';
      i = amp + 4;
    } else {
      out += '&';
      i = amp + 1;
    }
  }
}

std::string DecodeHitValue(const std::string& value) {
  std::string out;
  AppendDecodedHitValue(out, value);
  return out;
}

void AppendHitElement(std::string& hitText, std::string_view tag, std::string_view value) {
  hitText += '<';
  hitText += tag;
  hitText += '>';
  AppendEscapedHitValue(hitText, value);
  hitText += "</";
  hitText += tag;
  hitText += '>';
}

std::string ReadHitValue(const std::string& hitText, const std::string& tag) {
  return DecodeHitValue(ParseHitField(hitText, tag));
}

std::string CarContainer::ToHitXml(const suchparameter* agent, bool isNew) const {
  std::string x;
  x.reserve(1024);
  const auto add = [&x](const char* tag, const std::string& value) { AppendHitElement(x, tag, value); };
  const auto yesNo = [](unsigned char flag) { return std::string(flag == 1 ? "ja" : "nein"); };

  add("treffer", isNew ? "neu" : "bestand");
  add("modificationTime", ModificationTime);
  add("creationTime", ErstelltAm);
  add("autoname", Make + " " + Model + " " + modelDes);
  add("make", Make);
  add("model", modelDes);
  add("autoez", EZ);
  add("autokilometer", KM);
  add("autoleistung", KW);
  add("autofarbe", Farbe);
  std::string address = country;
  if (!zip.empty() && !country.empty()) address += "-";
  address += zip + " " + city;
  add("autoort", address);
  add("autoboerse", Boerse);
  add("telefon", Telefon);
  add("autoid", ID);
  add("autourlid", URLID);
  add("entfernung", Entfernung);
  add("getriebeart", Getriebeart);
  add("kraftstoff", Kraftstoff);
  add("galleryImage", Bild);
  add("emissionc", EmissionClass);
  add("emissions", EmissionSticker);
  add("huDate", huDate);
  add("auDate", auDate);
  add("autobau", Aufbau);
  add("licensedWeight", licensedWeight);
  add("urlFullPath", detailurl);
  add("detailurl", detailurl);
  if (Boerse == "BCA") {
    add("vehicleId", vehicleId);
    add("auctionId", auctionId);
  }
  if (agent) add("agentid", agent->GetId());
  add("mwst", yesNo(mwst));
  add("privat", privat == 1 ? "Ja" : "Nein");
  add("damaged", yesNo(damaged));
  add("roadworthy", yesNo(roadworthy));
  add("damagedByAccident", yesNo(damagedByAccident));
  add("isAuction", yesNo(isAuction));
  if (agent) {
    add("autopreis", agent->Nettpreis == 1 ? netPrice.str() : Preis.str());
    add("eMailsenden", agent->DoSendEmail == 1 ? "Ja" : "Nein");
  } else {
    add("autopreis", Preis);
  }
  return x;
}

namespace {

// The elements ReadHitText reads, in the order it reads them.
enum HitTag : std::uint8_t {
  kTreffer, kModificationTime, kCreationTime, kAutoname, kMake, kModel, kModelDes, kAutoez, kBaujahr,
  kAutokilometer, kAutoleistung, kAutofarbe, kAutoort, kAutoboerse, kTelefon, kAutoid, kAutourlid,
  kEntfernung, kGetriebeart, kKraftstoff, kGalleryImage, kEmissionc, kEmissions, kHuDate, kAuDate,
  kAutobau, kLicensedWeight, kUrlFullPath, kDetailurl, kVehicleId, kAuctionId, kAgentid, kAutopreis,
  kMwst, kPrivat, kDamaged, kRoadworthy, kDamagedByAccident, kIsAuction, kJustAd, kSource, kDoors,
  kSeats, kClima, kDealername, kDealerstreet, kInterior, kFeatures, kFreetext, kFax, kEMailsenden,
  kPriceProposal, kDealerID,
  kTagCount
};

constexpr std::string_view kTagNames[kTagCount] = {
    "treffer", "modificationTime", "creationTime", "autoname", "make", "model", "modelDes", "autoez", "baujahr",
    "autokilometer", "autoleistung", "autofarbe", "autoort", "autoboerse", "telefon", "autoid", "autourlid",
    "entfernung", "getriebeart", "kraftstoff", "galleryImage", "emissionc", "emissions", "huDate", "auDate",
    "autobau", "licensedWeight", "urlFullPath", "detailurl", "vehicleId", "auctionId", "agentid", "autopreis",
    "mwst", "privat", "damaged", "roadworthy", "damagedByAccident", "isAuction", "justAd", "source", "doors",
    "seats", "clima", "dealername", "dealerstreet", "interior", "features", "freetext", "fax", "eMailsenden",
    "priceProposal", "dealerID",
};
static_assert(kTagCount <= 64, "the elements found are kept as bits of one word");

// A tag's element is found through a table of 256 entries indexed by a hash
// of its length and four of its bytes; the multiplier is chosen at compile
// time so that no two known tags share an entry.
constexpr std::uint32_t TagKey(std::string_view tag) {
  const std::size_t n = tag.size();
  const auto at = [tag](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[i])); };
  return (((at(0) * 131 + at(n > 1 ? 1 : 0)) * 131 + at(n / 2)) * 131 + at(n - 1)) * 131 + static_cast<std::uint32_t>(n);
}

constexpr std::size_t TagSlot(std::uint32_t key, std::uint32_t multiplier) { return (key * multiplier) >> 24; }

constexpr std::uint32_t FindTagMultiplier() {
  for (std::uint32_t multiplier = 0x9E3779B1u, tries = 0; tries < 100000; multiplier += 2, ++tries) {
    bool used[256] = {};
    bool distinct = true;
    for (std::string_view name : kTagNames) {
      const std::size_t slot = TagSlot(TagKey(name), multiplier);
      if (used[slot]) {
        distinct = false;
        break;
      }
      used[slot] = true;
    }
    if (distinct) return multiplier;
  }
  return 0;
}

constexpr std::uint32_t kTagMultiplier = FindTagMultiplier();
static_assert(kTagMultiplier != 0, "no collision-free multiplier for the known tags");

constexpr std::array<std::uint8_t, 256> kTagTable = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kTagCount);
  for (std::uint8_t i = 0; i < kTagCount; ++i) table[TagSlot(TagKey(kTagNames[i]), kTagMultiplier)] = i;
  return table;
}();

constexpr std::size_t kLongestTag = [] {
  std::size_t longest = 0;
  for (std::string_view name : kTagNames) longest = std::max(longest, name.size());
  return longest;
}();

// The known tag `tag` names; kTagCount for any other (tag is never empty).
HitTag TagOf(std::string_view tag) {
  if (tag.size() > kLongestTag) return kTagCount;
  const std::uint8_t i = kTagTable[TagSlot(TagKey(tag), kTagMultiplier)];
  return i != kTagCount && kTagNames[i] == tag ? static_cast<HitTag>(i) : kTagCount;
}

// The blanks ParseHitField trims (cp1252::IsSpace); every one of them is at
// most ' ', so other bytes are passed over without asking.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' ' && cp1252::IsSpace(c); }

// The elements of a hit text read in one pass: the trimmed raw value of the
// first element of each known tag. A text that is not a plain run of
// "<tag>value</tag>" (nesting, a stray "<", an element left open) is read
// element by element with ReadHitValue instead, so every text reads exactly
// as ReadHitValue reads it.
class HitFields {
 public:
  explicit HitFields(const std::string& text) : text_(text) { plain_ = Scan(); }

  // The decoded value of element `tag`, empty when it is missing: a view into
  // the text, or into `scratch` when it had to be decoded. Valid until the
  // next call with the same scratch.
  std::string_view Get(HitTag tag, std::string& scratch) const {
    if (!plain_) {
      scratch = ReadHitValue(text_, std::string(kTagNames[tag]));
      return scratch;
    }
    const std::uint64_t bit = std::uint64_t{1} << tag;
    if ((found_ & bit) == 0) return {};
    if ((encoded_ & bit) == 0) return values_[tag];
    scratch.clear();
    AppendDecodedHitValue(scratch, values_[tag]);
    return scratch;
  }

 private:
  // Splits the text into its elements; false when it is not a plain run.
  bool Scan() {
    const char* s = text_.data();
    const std::size_t n = text_.size();
    std::size_t pos = 0;
    while (pos < n) {
      const char* open = static_cast<const char*>(std::memchr(s + pos, '<', n - pos));
      if (open == nullptr) break;
      pos = static_cast<std::size_t>(open - s);
      std::size_t nameEnd = pos + 1;
      while (nameEnd < n && s[nameEnd] != '<' && s[nameEnd] != '>' && s[nameEnd] != '/') ++nameEnd;
      if (nameEnd >= n || s[nameEnd] != '>' || nameEnd == pos + 1) return false;
      const std::string_view tag(s + pos + 1, nameEnd - pos - 1);
      const char* close = static_cast<const char*>(std::memchr(s + nameEnd + 1, '<', n - nameEnd - 1));
      if (close == nullptr) return false;
      const std::size_t valueEnd = static_cast<std::size_t>(close - s);
      const std::size_t closeEnd = valueEnd + 2 + tag.size();  // the ">" of "</tag>"
      if (closeEnd >= n || s[valueEnd + 1] != '/' || std::memcmp(s + valueEnd + 2, tag.data(), tag.size()) != 0 ||
          s[closeEnd] != '>')
        return false;
      Keep(TagOf(tag), s + nameEnd + 1, s + valueEnd);
      pos = closeEnd + 1;
    }
    return true;
  }

  // Keeps the first element of a known tag, trimmed.
  void Keep(HitTag tag, const char* begin, const char* end) {
    if (tag == kTagCount) return;
    const std::uint64_t bit = std::uint64_t{1} << tag;
    if ((found_ & bit) != 0) return;
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    const std::size_t size = static_cast<std::size_t>(end - begin);
    found_ |= bit;
    if (std::memchr(begin, '&', size) != nullptr) encoded_ |= bit;
    values_[tag] = std::string_view(begin, size);
  }

  const std::string& text_;
  std::string_view values_[kTagCount];
  std::uint64_t found_ = 0;    // bit per tag: its element was found
  std::uint64_t encoded_ = 0;  // bit per tag: its value holds a "&"
  bool plain_ = false;
};

bool IsYes(std::string_view value) {
  return value.size() == 2 && cp1252::ToLower(value[0]) == 'j' && cp1252::ToLower(value[1]) == 'a';
}

}  // namespace

HitTextExtras ReadHitText(const std::string& hitText, CarContainer& hit, bool showMwst) {
  const HitFields fields(hitText);
  std::string scratch;
  // Each value is stored before the next one is read: it may live in `scratch`.
  const auto value = [&fields, &scratch](HitTag tag) { return fields.Get(tag, scratch); };

  hit.FoundType = value(kTreffer) == "neu" ? CarContainerFoundNew : CarContainerFoundStock;
  hit.ModificationTime = value(kModificationTime);
  hit.ErstelltAm = value(kCreationTime);
  hit.Autoname = value(kAutoname);
  hit.Make = value(kMake);
  hit.Model = value(kModel);
  hit.modelDes = value(kModelDes);
  hit.EZ = value(kAutoez);
  if (hit.EZ.empty()) hit.EZ = value(kBaujahr);
  hit.KM = value(kAutokilometer);
  hit.KW = value(kAutoleistung);
  hit.Farbe = value(kAutofarbe);
  hit.Ort = value(kAutoort);
  hit.Boerse = value(kAutoboerse);

  // Up to three numbers split at "&", empty pieces left out.
  std::string_view phones[3];
  const std::string_view phoneText = value(kTelefon);
  std::size_t phoneCount = 0;
  for (std::size_t start = 0; phoneCount < 3 && start < phoneText.size();) {
    std::size_t amp = phoneText.find('&', start);
    if (amp == std::string_view::npos) amp = phoneText.size();
    if (amp > start) phones[phoneCount++] = phoneText.substr(start, amp - start);
    start = amp + 1;
  }
  hit.Telefon = phones[0];
  hit.phone2 = phones[1];
  hit.phone3 = phones[2];

  hit.ID = value(kAutoid);
  hit.URLID = value(kAutourlid);
  hit.Entfernung = value(kEntfernung);
  hit.Getriebeart = value(kGetriebeart);
  hit.Kraftstoff = value(kKraftstoff);
  hit.Bild = value(kGalleryImage);
  hit.EmissionClass = value(kEmissionc);
  hit.EmissionSticker = value(kEmissions);
  hit.huDate = value(kHuDate);
  hit.auDate = value(kAuDate);
  hit.Aufbau = value(kAutobau);
  hit.licensedWeight = value(kLicensedWeight);
  if (const std::string_view url = value(kDetailurl); !url.empty())
    hit.detailurl = url;
  else
    hit.detailurl = value(kUrlFullPath);
  hit.vehicleId = value(kVehicleId);
  hit.auctionId = value(kAuctionId);
  hit.AgentID = value(kAgentid);
  hit.Preis = value(kAutopreis);
  const bool vatStated = value(kMwst) == "ja";
  if (showMwst && vatStated) {
    hit.mwst = 1;
    std::string price = std::string(kVatPriceMark) + " ";
    price += hit.Preis.view();
    hit.Preis = price;
  }
  hit.privat = IsYes(value(kPrivat)) ? 1 : 0;
  hit.damaged = IsYes(value(kDamaged)) ? 1 : 0;
  hit.roadworthy = IsYes(value(kRoadworthy)) ? 1 : 0;
  hit.damagedByAccident = IsYes(value(kDamagedByAccident)) ? 1 : 0;
  hit.isAuction = IsYes(value(kIsAuction)) ? 1 : 0;
  hit.justAd = IsYes(value(kJustAd)) ? 1 : 0;
  hit.Source = value(kSource);
  hit.doors = value(kDoors);
  hit.seats = value(kSeats);
  hit.clima = value(kClima);
  hit.dealername = value(kDealername);
  hit.dealerstreet = value(kDealerstreet);
  hit.interior = value(kInterior);
  hit.Features = value(kFeatures);
  hit.freetext = value(kFreetext);
  hit.fax = value(kFax);

  HitTextExtras extras;
  extras.sendEmail = value(kEMailsenden) == "Ja";
  extras.priceProposal = value(kPriceProposal);
  extras.dealerID = value(kDealerID);
  extras.vatStated = vatStated;
  return extras;
}
