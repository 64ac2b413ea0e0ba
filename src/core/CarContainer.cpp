#include "core/CarContainer.h"

#include "core/Codec.h"

#include "core/Convert.h"
#include "core/CsvText.h"
#include "core/DateText.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>

#include <pthread.h>
#include <sys/random.h>

#include "core/RecordConvert.h"
#include "core/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"

using record_convert::RemoveAll;
using record_convert::Trim;

namespace {

// Random bytes for the guids. Each thread keeps a buffer that one call
// refills, so a new record costs a copy of 16 bytes rather than a call into
// the system. The buffer comes from the crypto library's generator (seeded by
// the system, about three times quicker than the system's own call for a
// buffer's worth), else from getrandom. A forked child throws the inherited
// buffer away, so it never hands out its parent's guids.
std::atomic<unsigned> g_forkGeneration{0};

void NoteFork() { g_forkGeneration.fetch_add(1, std::memory_order_relaxed); }

void FillFromSystem(std::uint8_t* out, std::size_t n) {
  if (RAND_bytes(out, static_cast<int>(n)) == 1) return;
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = getrandom(out + got, n - got, 0);
    if (r > 0) {
      got += static_cast<std::size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    break;
  }
  if (got == n) return;
  // The system's random source failed: a generator seeded from the device.
  static std::mutex mu;
  static std::mt19937_64 gen{[] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
  }()};
  std::lock_guard<std::mutex> lock(mu);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(gen() >> 56);
}

// 64 KiB a refill: the generator's cost is mostly per call (a call for 4 KiB
// costs about four times as much per byte), and a feed of thousands of
// listings takes a few dozen KiB. On the heap, made at a thread's first
// record, so threads that make none carry nothing.
constexpr std::size_t kRandomBufferBytes = 64 * 1024;

struct RandomBuffer {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t used = kRandomBufferBytes;  // empty until the first refill
  unsigned generation = 0;
};

void FillRandom(std::uint8_t* out, std::size_t n) {
  static const bool registered = [] { return pthread_atfork(nullptr, nullptr, &NoteFork) == 0; }();
  (void)registered;
  thread_local RandomBuffer buf;
  const unsigned generation = g_forkGeneration.load(std::memory_order_relaxed);
  if (buf.generation != generation) {
    buf.used = kRandomBufferBytes;
    buf.generation = generation;
  }
  if (kRandomBufferBytes - buf.used < n) {
    if (!buf.bytes) buf.bytes = std::make_unique<std::uint8_t[]>(kRandomBufferBytes);
    FillFromSystem(buf.bytes.get(), kRandomBufferBytes);
    buf.used = 0;
  }
  std::memcpy(out, buf.bytes.get() + buf.used, n);
  // Bytes handed out are not kept.
  std::memset(buf.bytes.get() + buf.used, 0, n);
  buf.used += n;
}

// The found time of a new record, without the format's trailing blank.
std::string TrimmedFoundTimeNow() { return Trim(::FoundTimeNow()); }

// Most texts have no blank at either end: those are left as they are.
bool EndsInBlank(std::string_view s) {
  return !s.empty() && (cp1252::IsSpace(s.front()) || cp1252::IsSpace(s.back()));
}

template <std::size_t N>
void TrimInPlace(BasicCompactText<N>& s) {
  if (EndsInBlank(s.view())) s = Trim(s.str());
}

int Sign(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }
int Sign(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Year and month of an MM/YY text for the auction order: yy of 30 and more in
// the 1900s; MM/YYYY with its year as written.
void MonthYearParts(const std::string& text, long& year, long& month) {
  month = TextToLongCaught(text.substr(0, 2));
  if (const auto fourDigits = FourDigitYearOfMonthYear(text)) {
    year = *fourDigits;
    return;
  }
  year = TextToLongCaught(text.substr(3, 2));
  year += year >= 30 ? 1900 : 2000;
}

bool IsOrderedMonthYear(const std::string& text) { return text.size() == 5 || FourDigitYearOfMonthYear(text); }

}  // namespace

// ---- Guid ----------------------------------------------------------------

Guid Guid::Create() {
  Guid g;
  FillRandom(g.bytes.data(), g.bytes.size());
  g.bytes[6] = static_cast<std::uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
  g.bytes[8] = static_cast<std::uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // variant
  return g;
}

std::string Guid::ToString() const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "{";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0F];
  }
  return out + "}";
}

// ---- Construction ------------------------------------------------------------

CarContainer::CarContainer() : guid(Guid::Create()), Uhrzeit(TrimmedFoundTimeNow()) {}

CarContainer::CarContainer(std::string_view foundTime) : guid(Guid::Create()), Uhrzeit(foundTime) {}

// The texts a copy takes over one to one (Uhrzeit, Features and statusText
// have rules of their own).
#define TAMARO_COPIED_TEXTS(X)                                                                                \
  X(Autoname) X(Make) X(Model) X(modelDes) X(Preis) X(netPrice) X(EZ) X(KW) X(KM) X(Aufbau) X(Boerse)          \
  X(Farbe) X(Ort) X(city) X(zip) X(ID) X(AgentID) X(URLID) X(Telefon) X(phone2) X(phone3) X(fax) X(Entfernung) \
  X(ModificationTime) X(ErstelltAm) X(Getriebeart) X(Kraftstoff) X(huDate) X(auDate) X(dealerId) X(Bild)       \
  X(standtage) X(detailurl) X(EmissionSticker) X(EmissionClass) X(clima) X(doors) X(freetext) X(dealerstreet)  \
  X(dealername) X(country) X(seats) X(licensedWeight) X(interior) X(vehicleId) X(auctionId) X(auctionStart)     \
  X(auctionEnd) X(gears) X(vatType) X(currency) X(PricingID) X(PricingPrice) X(Source)

CarContainer::CarContainer(const CarContainer& o)
    : guid(Guid::Create()),
      equipment(),
      justAd(o.justAd),
      damaged(o.damaged),
      damagedByAccident(o.damagedByAccident),
      roadworthy(o.roadworthy),
      seen(o.seen),
      privat(o.privat),
      mwst(o.mwst),
      isAuction(o.isAuction),
      SuppressionType(o.SuppressionType),
      FoundType(o.FoundType),
      statusText(o.CurrentStatusText()),
      Status(o.Status),
      StatusBackground(o.StatusBackground),
      AgentBackground(o.AgentBackground),
      sortKeys(o.sortKeys),
      logo(o.logo) {
  // The long texts in one block of this record's own.
  TextBlockBuilder texts;
  const std::string foundTime = Trim(o.Uhrzeit);
  texts.Add(Uhrzeit, foundTime);
#define TAMARO_COPY_TEXT(field) texts.Add(field, o.field.view());
  TAMARO_COPIED_TEXTS(TAMARO_COPY_TEXT)
#undef TAMARO_COPY_TEXT
  texts.Add(Features.Stored(), o.Features.Stored().view());
  FinishTexts(texts);
  // The source's cached text follows its current state as well.
  o.statusText = statusText;
}

// ---- Derived texts ---------------------------------------------------------

std::string CarContainer::CurrentStatusText() const {
  std::string text;
  switch (FoundType) {
    case CarContainerFoundNew: text = "Neu"; break;
    case CarContainerFoundStock: text = "Bestand"; break;
    case CarContainerFoundLoaded: text = "Geladen"; break;
    default: break;
  }
  switch (SuppressionType) {
    case CarContainerSuppressionDuplicate: text = "Duplikat"; break;
    case CarContainerSuppressionSparePart: text = "Ersatzteil gefiltert"; break;
    case CarContainerSuppressionZipFilter: text = "PLZ gefiltert"; break;
    default: break;
  }
  return text;
}

std::string CarContainer::GetStatusText() const {
  statusText = CurrentStatusText();
  return statusText;
}

std::string CarContainer::GetName() {
  TrimInPlace(Autoname);
  if (!Autoname.empty()) return Autoname;
  return Make + " " + Model;
}

std::string CarContainer::GetDisplayName() const {
  if (!Autoname.empty()) return Autoname;
  return Trim(Make + " " + Model);
}

std::string CarContainer::TitleText() const {
  std::string out;
  for (const std::string_view part : {std::string_view(Make), std::string_view(Model), modelDes.view()}) {
    const std::string t = Trim(std::string(part));
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

std::string CarContainer::GetTitle() {
  TrimInPlace(Make);
  TrimInPlace(Model);
  modelDes = Trim(modelDes);
  return TitleText();
}

std::string CarContainer::GetDuplicateKeyText(const DuplicateKeySwitches& s) {
  std::string key;
  key.reserve(128);
  const auto add = [&key](ShortText& field) {
    TrimInPlace(field);
    key += field.view();
  };
  if (s.IncludeMakeModell) {
    if (!Autoname.empty() && !EndsInBlank(Autoname.view())) key += Autoname.view();
    else key += Trim(GetDisplayName());
  }
  if (s.IncludeCategory) add(Aufbau);
  if (s.IncludePrice) add(Preis);
  if (s.IncludeFirstRegistration) add(EZ);
  if (s.IncludeMileage) add(KM);
  if (s.IncludePower) add(KW);
  if (s.IncludeColor) add(Farbe);
  if (s.IncludeCity) add(Ort);
  if (s.IncludePlatform) add(Boerse);
  if (s.SuppressIncludeAgentID) add(AgentID);
  return key;
}

std::string CarContainer::GetHash(const DuplicateKeySwitches& switches) {
  return Md5Hex(GetDuplicateKeyText(switches));
}

std::string CarContainer::GetPartnerDuplicateKey() const {
  if (ModificationTime.size() <= 10) return {};
  return std::string(ModificationTime.view().substr(0, 10)) + "#" + URLID;
}

std::string CarContainer::MakeKnownKey(const std::string& agentId) const {
  return agentId + URLID + std::string(ModificationTime.view().substr(0, 14));
}

std::string CarContainer::ToCsvLine() const {
  // The numbers lose their thousands dots; every value is quoted as a
  // spreadsheet needs it (core/CsvText.h), so a comma inside stays.
  std::string line;
  const auto add = [&line](std::string value, bool dropDots) {
    if (dropDots) RemoveAll(value, ".");
    AppendCsvField(line, value);
    line += ',';
  };
  add(Uhrzeit, false);
  add(GetDisplayName(), false);
  add(Preis, true);
  add(EZ, false);
  add(KW, true);
  add(KM, true);
  add(Aufbau, false);
  add(Farbe, false);
  add(Getriebeart, false);
  add(Kraftstoff, false);
  add(Ort, false);
  add(Entfernung, false);
  add(Telefon, false);
  add(huDate, false);
  line += privat ? "Privat," : "Händler,";
  AppendCsvField(line, Boerse);
  return line;
}

// ---- Numbers -----------------------------------------------------------------

std::string CarContainer::NormalizePriceText(std::string text) {
  for (const char* what : {"MwSt.", ".", ",", "€", " ", ")", "(", "CHF"}) RemoveAll(text, what);
  return text;
}

std::string CarContainer::NormalizeUnitText(std::string text, const std::string& unit) {
  text = cp1252::Lower(text);
  RemoveAll(text, ".");
  RemoveAll(text, ",");
  RemoveAll(text, unit);
  RemoveAll(text, " ");
  return text;
}

int CarContainer::GetPriceValue() const { return TextToLongSafe2(NormalizePriceText(Preis)); }
int CarContainer::GetPricingPriceValue() const { return TextToLongSafe2(NormalizePriceText(PricingPrice)); }
int CarContainer::GetPowerValue() const { return TextToLongSafe2(NormalizeUnitText(KW, "kw")); }
int CarContainer::GetMileageValue() const { return TextToLongSafe2(NormalizeUnitText(KM, "km")); }
int CarContainer::GetDistanceValue() const { return TextToLongSafe2(NormalizeUnitText(Entfernung, "km")); }
int CarContainer::GetDaysOnlineValue() const { return TextToLongSafe2(standtage); }

int CarContainer::GetRegistrationYear() const {
  // The Mobile feed's MM/YYYY gives its year as written.
  if (const auto year = FourDigitYearOfMonthYear(EZ.view())) return *year;
  if (EZ.size() != 5) return 0;
  // The program's one century rule, as the agents' registration filter has it.
  return ExpandTwoDigitYear(static_cast<int>(TextToLongSafe2(EZ.substr(3, 2))));
}

// ---- Changes -------------------------------------------------------------------

void CarContainer::NormalizeDisplayTexts() {
  if (!KM.empty()) {
    std::string km = KM;
    RemoveAll(km, "km");
    KM = FormatThousands(Trim(km)) + " km";
  }
  if (!Preis.empty() && Preis.find("€") == std::string::npos && Preis != "Auf Anfrage") Preis += " €";

  static const char* const kClasses[][2] = {
      {"EURO1", "Euro 1"}, {"EURO2", "Euro 2"},   {"EURO3", "Euro 3"},   {"EURO4", "Euro 4"},
      {"EURO5", "Euro 5"}, {"EURO6", "Euro 6"},   {"EURO6C", "Euro 6c"}, {"EURO6D", "Euro 6d"},
      {"EURO6D_TEMP", "Euro 6d-TEMP"},
  };
  for (const auto& c : kClasses) {
    if (EmissionClass == c[0]) {
      EmissionClass = c[1];
      break;
    }
  }
  if (!EmissionSticker.empty()) EmissionSticker = CapitalizeFirst(EmissionSticker.str());
  if (!Farbe.empty()) Farbe = CapitalizeFirst(Farbe);
}

// ---- Sort keys ---------------------------------------------------------------------

long long HitSortKeys::PriceOf(const std::string& price) {
  return TextToLongSafe2(CarContainer::NormalizePriceText(price));
}

long long HitSortKeys::UnitNumberOf(const std::string& text, const std::string& unit) {
  return TextToLongSafe2(CarContainer::NormalizeUnitText(text, unit));
}

long long HitSortKeys::NumberOf(const std::string& text) { return TextToLongSafe2(text); }

long long HitSortKeys::TimeOf(const std::string& foundTime) { return ParseDateTime(foundTime); }

// Valid five-character texts (yy of 30 and more in the 1900s) and the Mobile
// feed's MM/YYYY in one calendar order, then "neu" (so it stands before an
// empty text), then every other text. The year lies in 0 to 9999 and the
// month text gives -9 to 99, so year * 1000 + month + 500 stays above 0 and
// below the 10,000,000 of the next tier.
std::int32_t HitSortKeys::MonthYearOf(const std::string& value) {
  const auto fourDigits = FourDigitYearOfMonthYear(value);
  if (value.size() == 5 || fourDigits) {
    const long yy = fourDigits ? 0 : TextToLongCaught(value.substr(3, 2));
    const long year = fourDigits ? *fourDigits : yy >= 30 ? 1900 + yy : 2000 + yy;
    const long month = TextToLongCaught(value.substr(0, 2));
    return static_cast<std::int32_t>(year * 1000 + month + 500);
  }
  return cp1252::Lower(value) == "neu" ? 10000000 : 20000000;
}

void CarContainer::UpdateSortKeys() {
  sortKeys.price = HitSortKeys::PriceOf(Preis);
  sortKeys.mileage = HitSortKeys::UnitNumberOf(KM, "km");
  sortKeys.power = HitSortKeys::UnitNumberOf(KW, "kw");
  sortKeys.distance = HitSortKeys::UnitNumberOf(Entfernung, "km");
  sortKeys.daysOnline = HitSortKeys::NumberOf(standtage);
  sortKeys.foundTime = HitSortKeys::TimeOf(Uhrzeit);
  sortKeys.registration = HitSortKeys::MonthYearOf(EZ);
  sortKeys.inspection = HitSortKeys::MonthYearOf(huDate);
  sortKeys.valid = true;
}

bool CarContainer::HasEquipment(const std::string& code) const {
  const std::string wanted = cp1252::Upper(Trim(code));
  for (const std::string& e : equipment)
    if (cp1252::Upper(Trim(e)) == wanted) return true;
  return false;
}

// ---- Auction list comparisons ------------------------------------------------------

int CarContainer::CompareTitle(const CarContainer& o) const { return Sign(TitleText(), o.TitleText()); }
int CarContainer::ComparePrice(const CarContainer& o) const { return Sign(GetPriceValue(), o.GetPriceValue()); }
int CarContainer::CompareBody(const CarContainer& o) const { return Sign(Aufbau, o.Aufbau); }
int CarContainer::CompareFuel(const CarContainer& o) const { return Sign(Kraftstoff, o.Kraftstoff); }
int CarContainer::CompareGearbox(const CarContainer& o) const { return Sign(Getriebeart, o.Getriebeart); }
int CarContainer::CompareMileage(const CarContainer& o) const { return Sign(GetMileageValue(), o.GetMileageValue()); }
int CarContainer::ComparePower(const CarContainer& o) const { return Sign(GetPowerValue(), o.GetPowerValue()); }
int CarContainer::CompareColor(const CarContainer& o) const { return Sign(Farbe, o.Farbe); }

int CarContainer::CompareRegistration(const CarContainer& o) const {
  const bool aValid = IsOrderedMonthYear(EZ);
  const bool bValid = IsOrderedMonthYear(o.EZ);
  if (!aValid || !bValid) return aValid == bValid ? 0 : (aValid ? 1 : -1);
  long ay, am, by, bm;
  MonthYearParts(EZ, ay, am);
  MonthYearParts(o.EZ, by, bm);
  if (ay != by) return ay < by ? -1 : 1;
  return Sign(am, bm);
}

int CarContainer::CompareAuctionStart(const CarContainer& o) const {
  return Sign(ParseDateTime(auctionStart.view()), ParseDateTime(o.auctionStart.view()));
}
