// The hit text of a vehicle from the maker's servers: 47 elements in a fixed
// order, no element ever left out. Every "&", "<" and ">" of a value is
// written as an entity (as AppendHitElement writes values), so no feed text
// can add or replace an element of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "feeds/ZRServerFilterBase.h"
#include "platform/ShortBytes.h"

namespace {

const char* YesNoLower(unsigned char flag) { return flag == 1 ? "ja" : "nein"; }
const char* YesNoCapital(bool flag) { return flag ? "Ja" : "Nein"; }

// An element's opening and closing tag as one constant text, "<tag></tag>",
// so each goes into the hit text in one piece.
template <std::size_t N>
struct HitTag {
  static constexpr std::size_t kName = N - 1;
  static constexpr std::size_t kSize = 2 * kName + 5;
  char text[kSize] = {};
  consteval HitTag(const char (&name)[N]) {
    std::size_t at = 0;
    text[at++] = '<';
    for (std::size_t i = 0; i < kName; ++i) text[at++] = name[i];
    text[at++] = '>';
    text[at++] = '<';
    text[at++] = '/';
    for (std::size_t i = 0; i < kName; ++i) text[at++] = name[i];
    text[at++] = '>';
  }
  std::string_view Open() const { return {text, kName + 2}; }
  std::string_view Close() const { return {text + kName + 2, kName + 3}; }
};

// Whether a word holds one of the three marks: a byte of the word xor the
// mark is zero exactly where the mark is, and (x - 1) & ~x sets the top bit
// of a byte that is zero (the first such byte is found exactly, which is all
// the answer needs).
template <class Word>
bool WordHasMark(Word w) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
  constexpr Word kTops = kOnes * 0x80;
  const auto zeroByte = [](Word x) { return static_cast<Word>((x - kOnes) & ~x & kTops); };
  return (zeroByte(w ^ (kOnes * '&')) | zeroByte(w ^ (kOnes * '<')) | zeroByte(w ^ (kOnes * '>'))) != 0;
}


// Whether the value holds a byte that is written as an entity. Short values
// are looked at as two overlapping words (no byte outside the value read);
// longer ones byte by byte without an early way out, which the compiler
// turns into wide compares.
bool HasMark(std::string_view value) {
  const char* const p = value.data();
  const std::size_t n = value.size();
  if (n >= 8 && n <= 16)
    return WordHasMark(short_bytes::LoadWord<std::uint64_t>(p)) || WordHasMark(short_bytes::LoadWord<std::uint64_t>(p + n - 8));
  if (n >= 4 && n < 8)
    return WordHasMark(short_bytes::LoadWord<std::uint32_t>(p)) || WordHasMark(short_bytes::LoadWord<std::uint32_t>(p + n - 4));
  unsigned char any = 0;
  for (const char c : value) any |= static_cast<unsigned char>((c == '&') | (c == '<') | (c == '>'));
  return any != 0;
}

// Writes the elements straight into the text: before each element the text
// is made long enough for its tags and its value (with every byte an entity
// where the value holds a mark), so the bytes go in without a check each;
// Take cuts it to what was written.
class HitTextWriter {
 public:
  explicit HitTextWriter(std::size_t expected) { text_.resize(expected); }

  // The element; a value given in pieces is escaped piece by piece, which
  // gives the escaped whole ("&", "<" and ">" as entities, as
  // AppendEscapedHitValue writes them).
  template <std::size_t N, class... Pieces>
  [[gnu::always_inline]] void Element(const HitTag<N>& tag, const Pieces&... value) {
    const std::string_view pieces[] = {std::string_view(value)...};
    bool marked[sizeof...(Pieces)];
    std::size_t room = HitTag<N>::kSize;
    for (std::size_t i = 0; i < sizeof...(Pieces); ++i) {
      marked[i] = HasMark(pieces[i]);
      room += (marked[i] ? kLongestEntity : 1) * pieces[i].size();
    }
    MakeRoom(room);
    Put(tag.Open());
    for (std::size_t i = 0; i < sizeof...(Pieces); ++i) {
      if (marked[i]) PutEscaped(pieces[i]);
      else Put(pieces[i]);
    }
    Put(tag.Close());
  }

  std::string Take() && {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  static constexpr std::size_t kLongestEntity = 5;  // "&amp;"

  [[gnu::always_inline]] void MakeRoom(std::size_t room) {
    if (text_.size() - used_ < room) text_.resize(std::max(2 * text_.size(), used_ + room));
  }
  // Most values are a few bytes: they go in by fixed-size moves, not by a
  // library call.
  [[gnu::always_inline]] void Put(std::string_view bytes) {
    const std::size_t n = bytes.size();
    short_bytes::CopyShort(text_.data() + used_, bytes.data(), n);
    used_ += n;
  }
  // A value with a mark, byte by byte.
  void PutEscaped(std::string_view value) {
    char* out = text_.data() + used_;
    for (const char c : value) {
      switch (c) {
        case '&': std::memcpy(out, "&amp;", 5); out += 5; break;
        case '<': std::memcpy(out, "&lt;", 4); out += 4; break;
        case '>': std::memcpy(out, "&gt;", 4); out += 4; break;
        default: *out++ = c;
      }
    }
    used_ = static_cast<std::size_t>(out - text_.data());
  }

  std::string text_;
  std::size_t used_ = 0;
};

}  // namespace

std::string ZRServerFilterBase::CreateHitXml(const VehicleDetails& v, const std::string& agentId, bool netPrice,
                                             bool sendEmail) {
  // The tags and short fields, and the long texts with room for a few entities.
  HitTextWriter text(2048 + v.description.size() + v.imageUrls.size() + v.features.size() + 2 * v.detailUrl.size() +
                     64);
  text.Element(HitTag("treffer"), "neu");
  text.Element(HitTag("modificationTime"), v.modificationDate);
  text.Element(HitTag("creationTime"), v.creationDate);
  text.Element(HitTag("autoname"), v.make, " ", v.modelDescription);
  text.Element(HitTag("make"), v.make);
  text.Element(HitTag("model"), v.model);
  text.Element(HitTag("modelDes"), v.modelDescription);
  text.Element(HitTag("autoez"), v.firstRegistration);
  text.Element(HitTag("autokilometer"), v.mileage);
  text.Element(HitTag("autoleistung"), v.power);
  text.Element(HitTag("autofarbe"), v.exteriorColor);
  text.Element(HitTag("autoort"), v.sellerCountry, "-", v.sellerZipcode, " ", v.sellerCity);
  text.Element(HitTag("autoboerse"), v.marketKey);
  // The phone numbers joined by "&".
  text.Element(HitTag("telefon"), v.phone, v.phone2.empty() ? "" : "&", v.phone2, v.phone3.empty() ? "" : "&",
               v.phone3);
  text.Element(HitTag("fax"), v.fax);
  text.Element(HitTag("autoid"), v.adId);
  text.Element(HitTag("autourlid"), v.adId);
  text.Element(HitTag("agentid"), agentId);
  text.Element(HitTag("entfernung"), v.distance);
  text.Element(HitTag("getriebeart"), v.gearbox);
  text.Element(HitTag("kraftstoff"), v.fuel);
  text.Element(HitTag("baujahr"), v.constructionYear);
  text.Element(HitTag("galleryImage"), v.imageUrls);
  text.Element(HitTag("emissionc"), v.emissionClass);
  text.Element(HitTag("emissions"), v.emissionSticker);
  text.Element(HitTag("doors"), v.doors);
  text.Element(HitTag("seats"), v.seats);
  text.Element(HitTag("clima"), v.climatisation);
  text.Element(HitTag("dealername"), v.sellerName);
  text.Element(HitTag("dealerstreet"), v.sellerStreet);
  text.Element(HitTag("interior"), v.interiorType);
  text.Element(HitTag("features"), v.features);
  text.Element(HitTag("freetext"), v.description);
  text.Element(HitTag("autobau"), v.category);
  text.Element(HitTag("licensedWeight"), v.licensedWeight);
  text.Element(HitTag("huDate"), v.generalInspection);
  text.Element(HitTag("auDate"), v.emissionsInspection);
  text.Element(HitTag("detailurl"), v.detailUrl);
  text.Element(HitTag("damaged"), YesNoLower(v.damageUnrepaired));
  text.Element(HitTag("roadworthy"), YesNoLower(v.roadworthy));
  text.Element(HitTag("damagedByAccident"), YesNoLower(v.accidentDamaged));
  text.Element(HitTag("mwst"), YesNoLower(v.vatable));
  text.Element(HitTag("autopreis"), netPrice ? v.netPrice : v.price);
  text.Element(HitTag("eMailsenden"), YesNoCapital(sendEmail));
  text.Element(HitTag("privat"), YesNoCapital(v.privateSeller == 1));
  text.Element(HitTag("justAd"), YesNoCapital(v.newListing == 1));
  text.Element(HitTag("detailurl"), v.detailUrl);
  return std::move(text).Take();
}
