/*
 * Turns the JSON text of one vehicle ad into a VehicleDetails record with Windows-1252 texts.
 * Parse copies the text into memory kept per thread, lets RapidJSON parse it there in place and
 * hands the "ad" object to ReadAd. ReadAd indexes the ad's members once, fills the plain fields
 * through the lookup and the translator, then builds the equipment list, image list, price and
 * seller from the nested parts. A member that is missing or of the wrong type reads as an empty
 * text, -1 or false, so an incomplete ad still yields a record. Input without a usable ad, or an
 * exception on the way, also goes to DumpMalformedRecord.
 */
#include "feeds/CDJsonParser.h"

#include <array>
#include <bitset>
#include <climits>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/Codec.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/TextHelpers.h"
#include "feeds/FeedDumps.h"
#include "feeds/MobileMesaTranslator.h"
#include "platform/Cp1252.h"

namespace {

constexpr const char* kParsePlace = "CDJsonParser::Parse";
constexpr const char* kDumpPrefix = "partner";

// One row of the table below: the ad's member name and the words written for it. The words go into
// the equipment list as they stand, without the conversion that Cp1252Text gives the feed's own
// strings.
struct EquipmentFlag {
  std::string_view key;
  std::string_view text;
};

// The ad's equipment flags and the words the agent filters look for, in the
// order the list is written.
constexpr EquipmentFlag kEquipmentFlags[] = {
    {"abs", "ABS"},
    {"fourWheelDrive", "Allradantrieb"},
    {"trailerCoupling", "Anhängerkupplung"},
    {"disabledAccessible", "Behindertengerecht"},
    {"bluetooth", "Bluetooth"},
    {"onBoardComputer", "Bordcomputer"},
    {"cdMultichanger", "Multi-CD-Wechsler"},
    {"roofRails", "Dachreling"},
    {"parkingSensors", "Einparkhilfe"},
    {"electricWindows", "Elektr. Fensterheber"},
    {"electricExteriorMirrors", "Elektr. Seitenspiegel"},
    {"esp", "ESP"},
    {"handsFreePhoneSystem", "Freisprecheinrichtung"},
    {"warranty", "Garantie"},
    {"isofix", "Isofix"},
    {"bendingLights", "Kurvenlicht"},
    {"multifunctionalWheel", "Multifunktionslenkrad"},
    {"panoramicGlassRoof", "Panorama-Dach"},
    {"export", "Für Gewerbe, Ex-/Import"},
    {"mp3Interface", "MP3-Schnittstelle"},
    {"bss", "BSS"},
    {"navigationSystem", "Navigationssystem"},
    {"cdPlayer", "CD-Spieler"},
    {"centralLocking", "Zentralverriegelung"},
    {"lightSensor", "Lichtsensor"},
    {"frontFogLights", "Nebelscheinwerfer"},
    {"biodieselSuitable", "Biodiesel geeignet"},
    {"automaticRainSensor", "Regensensor"},
    {"skiBag", "Skisack"},
    {"taxi", "Taxi"},
    {"particulateFilterDiesel", "Partikelfilter"},
    {"vegetableoilfuelSuitable", "Pflanzenöl geeignet"},
    {"retarder", "Retarder/Intarder"},
    {"tractionControlSystem", "Traktionskontrolle"},
    {"daytimeRunningLights", "Tagfahrlicht"},
    {"fullServiceHistory", "Scheckheftgepflegt"},
    {"immobilizer", "Elektr. Wegfahrsperre"},
    {"cruiseControl", "Tempomat"},
    {"auxiliaryHeating", "Standheizung"},
    {"sportSeats", "Sportsitze"},
    {"sportPackage", "Sportpaket"},
    {"performanceHandlingSystem", "Sportfahrwerk"},
    {"e10Enabled", "E10-geeignet"},
    {"powerAssistedSteering", "Servolenkung"},
    {"electricHeatedSeats", "Sitzheizung"},
    {"alloyWheels", "Leichtmetallfelgen"},
    {"xenonHeadlights", "Xenonscheinwerfer"},
    {"slidingdoor", "Schiebetür"},
    {"sunroof", "Schiebedach"},
    {"tuner", "Tuner/Radio"},
    {"startStopSystem", "Start/Stopp-Automatik"},
    {"nonSmokerVehicle", "Nichtraucher-Fahrzeug"},
    {"newHuAu", "HU neu"},
    {"electricAdjustableSeats", "Elektr. Sitzeinstellung"},
    {"hybridPlugin", "Plug-in-Hybrid"},
    {"headUpDisplay", "Head-Up Display"},
    {"rentingPossible", "Vermietung möglich"},
    {"ebs", "EBS"},
    {"crane", "Kran"},
    {"municipal", "Kommunalfahrzeug"},
    {"airSuspension", "Luftfederung"},
    {"discBrake", "Scheibenbremse"},
    {"quickChangeAttachment", "Schnellwechseleinrichtung"},
    {"compressor", "Kompressor"},
    {"electricStarter", "Elektrostarter"},
    {"kickstarter", "Kickstarter"},
    {"rollOverBar", "Sturzbuegel"},
    {"windshield", "Scheibe"},
    {"box", "Koffer"},
    {"catalyticConverter", "Katalysator"},
    {"wc", "WC"},
    {"tv", "TV"},
    {"disabledConversion", "Behinderten-Umbau"},
    {"tailLift", "Ladebordwand"},
    {"secondaryAirConditioning", "Standklimaanlage"},
    {"superSingleWheels", "Super-Single-Bereifung"},
    {"frontJack", "Frontheber"},
    {"frontHydraulics", "Fronthydraulik"},
    {"cabin", "Kabine"},
    {"roadLicence", "Straßenzulassung"},
    {"driversSleepingCompartment", "Fahrerschlafplatz"},
    {"kitchen", "Küche"},
    {"coldstore", "Kühlbox"},
    {"sleepSeats", "Schlafsitze"},
    {"biodieselConversion", "Biodieselumrüstung"},
    {"ureaTankAdBlue", "Harnstofftank (AdBlue)"},
    {"vegetableoilfuelConversion", "Pflanzenölumrüstung"},
    {"fullFairing", "Vollverkleidung"},
    {"protectionRoof", "Schutzdach"},
    {"bed", "Festbett"},
    {"bunkBed", "Etagenbett"},
    {"middleSeatingArrangement", "Mittelsitzgruppe"},
    {"circularSeatingArrangement", "Rundsitzgruppe"},
    {"sideSeatingArrangement", "Seitensitzgruppe"},
    {"sepShower", "Separate Dusche"},
    {"rearGarage", "Heckgarage"},
    {"awning", "Markise"},
    {"damageByHail", "Hagelschaden"},
    {"distanceWarningSystem", "Abstandswarner"},
    {"alarmSystem", "Alarmanlage"},
    {"allSeasonTires", "Allwetterreifen"},
    {"ambientLighting", "Ambiente-Beleuchtung"},
    {"androidAuto", "Android Auto"},
    {"carplay", "Apple CarPlay"},
    {"armRest", "Armlehne"},
    {"heatedWindshield", "Beheizbare Frontscheibe"},
    {"heatedSteeringWheel", "Beheizbares Lenkrad"},
    {"hillStartAssist", "Berganfahrassistent"},
    {"glareFreeHighBeam", "Blendfreies Fernlicht"},
    {"electricTailgate", "Elektr. Heckklappe"},
    {"electricBackseatAdjustment", "elektr. Sitzeinstellung hinten"},
    {"highBeamAssist", "Fernlichtassistent"},
    {"cargoBarrier", "Gepäckraumabtrennung"},
    {"wirelessCharging", "Induktionsladen für Smartphones"},
    {"dimmingInteriorMirror", "Innenspiegel autom. abblendend"},
    {"passengerSeatIsofixPoint", "Isofix Beifahrersitz"},
    {"leatherSteeringWheel", "Lederlenkrad"},
    {"lumbarSupport", "Lordosenstütze"},
    {"massageSeats", "Massagesitze"},
    {"integratedMusicStreaming", "Musikstreaming integriert"},
    {"fatigueWarningSystem", "Müdigkeitswarner"},
    {"nightVisionAssist", "Nachtsicht-Assistent"},
    {"emergencyCallSystem", "Notrufsystem"},
    {"smokersPackage", "Raucherpaket"},
    {"tirePressureMonitoring", "Reifendruckkontrolle"},
    {"paddleShifters", "Schaltwippen"},
    {"headlightWasherSystem", "Scheinwerferreinigung"},
    {"electricHeatedRearSeats", "Sitzheizung hinten"},
    {"summerTires", "Sommerreifen"},
    {"soundSystem", "Soundsystem"},
    {"voiceControl", "Sprachsteuerung"},
    {"steelWheels", "Stahlfelgen"},
    {"touchscreen", "Touchscreen"},
    {"usb", "USB"},
    {"foldFlatPassengerSeat", "Umklappbarer Beifahrersitz"},
    {"trafficSignRecognition", "Verkehrszeichenerkennung"},
    {"digitalCockpit", "Volldigitales Kombiinstrument"},
    {"winterPackage", "Winterpaket"},
    {"winterTires", "Winterreifen"},
    {"wifiHotspot", "WLAN / Wifi Hotspot"},
};

// A quick hash of a member name for the tables below: its length and three
// of its bytes. Names that share it are told apart by a compare.
std::size_t NameHash(std::string_view name) {
  // Leaves before the lambda is used: for an empty name, size() - 1 would wrap around and read far
  // outside the text.
  if (name.empty()) return 0;
  const auto at = [&name](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
  std::uint32_t h = static_cast<std::uint32_t>(name.size()) * 0x9E3779B1u;
  // Packs the first, middle and last byte into separate bits; for "abs" these are 'a', 'b' and
  // 's'. In a one-letter name all three are the same byte, which is harmless because the tables
  // compare the full name anyway.
  h ^= at(0) | at(name.size() / 2) << 8 | at(name.size() - 1) << 16;
  h *= 0x85EBCA6Bu;
  // The tables keep only the low bits of the hash, and a multiplication carries changes upwards
  // only. Folding the high bits down lets the last byte of the name, packed at bit 16, influence
  // the slot too.
  return h ^ (h >> 15);
}

// The place of each flag's key in kEquipmentFlags, found by a hash of the
// key: most of an ad's members are flags, so each member is looked up.
class EquipmentFlagIndex {
 public:
  static const EquipmentFlagIndex& Get() {
    // Built on the first call, which C++ guards against simultaneous first calls from several
    // threads. Afterwards it is only read, so all threads share it without a lock.
    static const EquipmentFlagIndex index;
    return index;
  }
  // The flag's place, or -1 for a name that is no flag's key.
  int Find(std::string_view name) const {
    // Linear probing: start at the hashed slot and step on, wrapping at the end, until the name or
    // an empty slot turns up. The empty slot's own -1 is the "not found" answer. The loop ends
    // because the size check below keeps at least two thirds of the slots empty.
    for (std::size_t at = Hash(name) & kMask;; at = (at + 1) & kMask) {
      const int flag = slots_[at];
      if (flag < 0 || kEquipmentFlags[flag].key == name) return flag;
    }
  }

 private:
  // Must stay a power of two, since kMask replaces a modulo: 512 - 1 = 511 keeps exactly the low
  // nine bits. When the flag table outgrows a third of this, the static_assert stops the build and
  // the next size is 1024.
  static constexpr std::size_t kSlots = 512;  // at least three times the flags: short probes
  static constexpr std::size_t kMask = kSlots - 1;
  static_assert(std::size(kEquipmentFlags) * 3 <= kSlots);

  EquipmentFlagIndex() {
    // The array starts out as zeros, and 0 is the valid place of the first flag, so each slot has
    // to be marked empty before the first insertion.
    slots_.fill(-1);
    for (std::size_t i = 0; i < std::size(kEquipmentFlags); ++i) {
      const std::string_view key = kEquipmentFlags[i].key;
      std::size_t at = Hash(key) & kMask;
      while (slots_[at] >= 0 && kEquipmentFlags[slots_[at]].key != key) at = (at + 1) & kMask;
      if (slots_[at] < 0) slots_[at] = static_cast<int>(i);  // a key listed twice keeps its first place
    }
  }
  static std::size_t Hash(std::string_view name) { return NameHash(name); }
  std::array<int, kSlots> slots_{};
};

// One row of the parking table: the value expected in the ad's "parkingAssistants" array and the
// words appended for it.
struct ParkingAssistant {
  std::string_view key;
  const char* text;
};

// Unlike the flag texts, these already end in ", " because AppendLightsAndParking appends them
// unchanged. A new row needs that ending as well, or its words run into the next entry.
constexpr ParkingAssistant kParkingAssistants[] = {
    {"REAR_VIEW_CAM", "Einparkhilfe (Kamera), "},
    {"FRONT_SENSORS", "Einparkhilfe (Vorne), "},
    {"CAM_360_DEGREES", "Einparkhilfe (360°), "},
    {"AUTOMATIC_PARKING", "Einparkhilfe (Selbstlenkend), "},
    {"REAR_SENSORS", "Einparkhilfe (Hinten), "},
};

// The ad's text as the reader parses it, in place, and the memory of the
// parsed values and of the parse stack: one per thread, kept from ad to ad,
// so an ad of usual size costs the JSON reader no allocation. An ad larger
// than the kept memory takes what more it needs from the heap, for that ad
// only. One ad at a time per thread: the reader never reads an ad while
// reading another.
struct AdSpace {
  // Both areas lie in the one `memory` block of 65536 bytes: the parsed values in the first 49152,
  // the parse stack in the 16384 behind them. Parse computes the stack's start from kValueBytes,
  // so the vector's size and these constants have to change together.
  static constexpr std::size_t kValueBytes = 48 * 1024;
  static constexpr std::size_t kStackBytes = 16 * 1024;
  std::vector<char> memory = std::vector<char>(kValueBytes + kStackBytes);
  std::string text;
};

// The space belongs to the calling thread and is overwritten by that thread's next ad. Nothing
// that points into it may outlive the Parse call; the record holds its own strings for that
// reason.
AdSpace& ThreadAdSpace() {
  thread_local AdSpace space;
  return space;
}

using AdDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>, rapidjson::MemoryPoolAllocator<>>;

// The bytes RapidJSON's reader of a text in memory passed over at its start:
// 0xEF, then 0xBB, then 0xBF, each where it stands (a byte order mark or
// what is left of one); the in-place reader does not.
std::size_t LeadingMarkBytes(std::string_view json) {
  // The position moves only on a match, so a partial mark is passed over too: EF BB BF before the
  // brace gives 3, BB BF gives 2, and a text that starts with the brace gives 0. The size test
  // covers texts shorter than the mark.
  std::size_t at = 0;
  for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu})
    if (at < json.size() && static_cast<unsigned char>(json[at]) == mark) ++at;
  return at;
}

// An empty object: what a missing object member reads as.
const rapidjson::Value& NoObject() {
  // Static, so that callers can hold the returned reference for as long as they like; a local
  // value would be gone on return.
  static const rapidjson::Value empty(rapidjson::kObjectType);
  return empty;
}

// The member when it is an object; else an empty object.
const rapidjson::Value& ObjectMember(const rapidjson::Value& object, const char* name) {
  // RapidJSON's FindMember requires an object, hence the test first. Since the result is an object
  // in every case, calls can be chained: the address of a missing seller is simply another empty
  // object.
  if (!object.IsObject()) return NoObject();
  const auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsObject() ? it->value : NoObject();
}

// The member when it is an array; else null.
const rapidjson::Value* ArrayMember(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return nullptr;
  const auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

// "%d" for 0 and above, empty for a negative or missing number.
std::string DecimalText(int number, const char* unit = "") {
  // Goes with the -1 that GetUInt gives for a missing number: -1 leaves the field empty without
  // its unit, while a real 0 is kept and reads "0 km".
  if (number < 0) return {};
  return std::to_string(number) + unit;
}

// Appends the text with every `what` written as `with`, from left to right.
void AppendReplacingAll(std::string& out, std::string_view text, std::string_view what, std::string_view with) {
  // Each round drops the part already handled from the view, so the inserted text is not searched
  // again. `what` must not be empty: it would be found at position 0 for ever and the loop would
  // not end.
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what)) {
    (out += text.substr(0, at)) += with;
    text.remove_prefix(at + what.size());
  }
  out += text;
}

// Whether the text holds `lowerAscii` (lower-case ASCII) in any case: what a
// search in the lowered text finds, as no byte but an ASCII capital lowers to
// ASCII in Windows-1252.
bool ContainsNoCase(std::string_view text, std::string_view lowerAscii) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // Written as a sum because the sizes are unsigned: text.size() - lowerAscii.size() would wrap to
  // a huge number for a text shorter than the search word.
  for (std::size_t i = 0; i + lowerAscii.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < lowerAscii.size() && lower(text[i + k]) == lowerAscii[k]) ++k;
    if (k == lowerAscii.size()) return true;
  }
  return false;
}

// Reads the three parts of a phone object and leaves the layout to FormatPhone. Something other
// than an object gives an empty text.
std::string PhoneText(const rapidjson::Value& phone) {
  if (!phone.IsObject()) return {};
  return CDJsonParser::FormatPhone(CDJsonParser::GetUInt(phone, "internationalPrefix"),
                                   CDJsonParser::GetString(phone, "nationalPrefix"),
                                   CDJsonParser::GetString(phone, "number"));
}

// Steps 2 and 3 of the equipment list: headlights and parking assistants.
void AppendLightsAndParking(const rapidjson::Value& ad, std::string& features) {
  const std::string headlights = CDJsonParser::GetString(ad, "headlightType");
  // FeaturesText has to run first: its "xenonHeadlights" flag may already have written
  // "Xenonscheinwerfer", and the search below keeps the word from appearing twice. The LED text
  // has no such check, as the flag table holds no entry with that wording.
  if (headlights == "LED_HEADLIGHTS") {
    features += "LED-Scheinwerfer, ";
  } else if ((headlights == "XENON_HEADLIGHTS" || headlights == "BI_XENON_HEADLIGHTS") &&
             features.find("Xenonscheinwerfer") == std::string::npos) {
    features += "Xenonscheinwerfer, ";
  }
  if (const rapidjson::Value* assistants = ArrayMember(ad, "parkingAssistants")) {
    // The words follow the order of the ad's array, not of the table. Unknown keys add nothing,
    // and a key the ad repeats is written again each time.
    for (const auto& item : assistants->GetArray()) {
      if (!item.IsString()) continue;
      const std::string_view key(item.GetString(), item.GetStringLength());
      for (const auto& row : kParkingAssistants)
        if (row.key == key) features += row.text;
    }
  }
}

// Whether every byte is ASCII: such a UTF-8 text is its own Windows-1252 form.
bool IsAscii(std::string_view text) {
  // Collects the bits of all bytes in one pass: the top bit is set in the result exactly when some
  // byte was 0x80 or above. An empty text counts as ASCII.
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// A string of the feed as Windows-1252.
std::string Cp1252Text(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : cp1252::Utf8ToCp1252(utf8);
}

// Joins the addresses of the ad's images with " | ". A reference holding "$_27" is used with each
// such part turned into "$_7", so "x/$_27.JPG" becomes "x/$_7.JPG"; otherwise the address is built
// from "baseUrl". The separator is written only after the object test, so skipped entries leave no
// gap in the list.
std::string ImageUrls(const rapidjson::Value& ad) {
  std::string urls;
  const rapidjson::Value* images = ArrayMember(ad, "images");
  if (!images) return urls;
  std::string converted;
  for (const auto& image : images->GetArray()) {
    if (!image.IsObject()) continue;
    if (!urls.empty()) urls += " | ";
    // The reference as Windows-1252 (GetString), without a copy when it is ASCII.
    std::string_view ref;
    const auto member = image.FindMember("ref");
    if (member != image.MemberEnd() && member->value.IsString()) {
      ref = std::string_view(member->value.GetString(), member->value.GetStringLength());
      // `ref` is only a view, so the converted text needs an owner that lives until it is
      // appended. `converted` stands outside the loop for this and is overwritten for the next
      // image.
      if (!IsAscii(ref)) ref = converted = cp1252::Utf8ToCp1252(ref);
    }
    if (ref.find("$_27") != std::string_view::npos)
      AppendReplacingAll(urls, ref, "$_27", "$_7");
    else
      ((urls += "https://") += CDJsonParser::GetString(image, "baseUrl")) += "?rule=mo-80.jpg";
  }
  return urls;
}

// Leaves the price fields untouched when the ad has no price object. The amounts are read as JSON
// strings and cut, not rounded: "11900.99" becomes "11900".
void ReadPrice(const rapidjson::Value& ad, VehicleDetails& v) {
  if (!ad.IsObject() || !ad.HasMember("price") || !ad["price"].IsObject()) return;
  const rapidjson::Value& price = ad["price"];
  const std::string net = CDJsonParser::GetString(price, "consumerPriceNet");
  v.price = CDJsonParser::CutDecimals(CDJsonParser::GetString(price, "consumerPriceGross"));
  v.netPrice = CDJsonParser::CutDecimals(net);
  // Both a VAT rate and a net price must be present as non-empty strings; with only one of them
  // the vehicle does not count as vatable.
  v.vatable = !CDJsonParser::GetString(price, "vatRate").empty() && !net.empty() ? 1 : 0;
}

// Fills the seller's fields from the nested "seller" object. ObjectMember always gives an object
// here, so HasMember and the reads below are valid even when the ad names no seller.
void ReadSeller(const rapidjson::Value& ad, VehicleDetails& v) {
  const rapidjson::Value& seller = ObjectMember(ad, "seller");
  v.sellerName = CDJsonParser::GetString(seller, "companyName");
  if (const rapidjson::Value* phones = ArrayMember(seller, "phones")) {
    std::string* fields[] = {&v.phone, &v.phone2, &v.phone3};
    // The record has three phone fields; further numbers in the ad are ignored, and with fewer the
    // remaining fields keep their value.
    const rapidjson::SizeType count = phones->Size() < 3 ? phones->Size() : 3;
    for (rapidjson::SizeType i = 0; i < count; ++i) *fields[i] = PhoneText((*phones)[i]);
  }
  // Must follow the loop: a "cell" object takes the second field even when the list has already
  // filled it. With two listed numbers and a cell number, the second listed number is replaced.
  if (seller.HasMember("cell") && seller["cell"].IsObject()) v.phone2 = PhoneText(seller["cell"]);
  v.fax = PhoneText(ObjectMember(seller, "fax"));
  const rapidjson::Value& address = ObjectMember(seller, "address");
  v.sellerStreet = CDJsonParser::GetString(address, "street");
  v.sellerZipcode = CDJsonParser::GetString(address, "zipcode");
  v.sellerCity = DecodeHtmlEntities(CDJsonParser::GetString(address, "city"), true);
  v.sellerCountry = CDJsonParser::GetString(address, "country");
  // privateSeller depends on the type alone; "commercial" changes only the wording within that
  // type. A missing or different type is treated as a dealer.
  if (CDJsonParser::GetString(seller, "type") == "FOR_SALE_BY_OWNER") {
    v.privateSeller = 1;
    v.sellerType = CDJsonParser::GetBool(seller, "commercial") ? "Gewerblicher Anbieter" : "Privater Anbieter";
  } else {
    v.privateSeller = 0;
    v.sellerType = "Händler";
  }
}

// The members of an object by name, the first member of each name (what
// FindMember gives): one walk over the ad instead of a search per read.
class MemberIndex {
 public:
  // Stores pointers to the object's members, not copies, so the object must outlive the index and
  // must not be changed while it is in use.
  explicit MemberIndex(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    std::size_t size = 16;
    while (size < object.MemberCount() * 2) size *= 2;
    slots_.assign(size, nullptr);
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
      const std::string_view name(m->name.GetString(), m->name.GetStringLength());
      std::size_t at = Hash(name) & (size - 1);
      while (slots_[at] && NameOf(*slots_[at]) != name) at = (at + 1) & (size - 1);
      if (!slots_[at]) slots_[at] = &*m;  // a later member of the same name is not seen
    }
  }
  const rapidjson::Value* Find(std::string_view name) const {
    // The table stays empty when the value was not an object; without this test the mask would be
    // computed from size 0.
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(name) & mask; slots_[at]; at = (at + 1) & mask)
      if (NameOf(*slots_[at]) == name) return &slots_[at]->value;
    return nullptr;
  }
  // As CDJsonParser::GetString, GetUInt and GetBool.
  std::string String(std::string_view name) const {
    const rapidjson::Value* v = Find(name);
    if (!v || !v->IsString()) return {};
    return Cp1252Text(std::string_view(v->GetString(), v->GetStringLength()));
  }
  int UInt(std::string_view name) const {
    const rapidjson::Value* v = Find(name);
    return v && v->IsInt() ? v->GetInt() : -1;
  }
  bool Bool(std::string_view name) const {
    const rapidjson::Value* v = Find(name);
    return v && v->IsTrue();
  }

 private:
  using Member = rapidjson::Value::Member;
  static std::string_view NameOf(const Member& m) { return {m.name.GetString(), m.name.GetStringLength()}; }
  static std::size_t Hash(std::string_view name) { return NameHash(name); }
  std::vector<const Member*> slots_;
};

// Builds the record from the ad object, which may be the empty one from NoObject. Top-level
// members come from the index, while the nested parts are read by helpers that search the ad
// themselves. The order matters where one field is derived from another, as with the class and the
// equipment text.
VehicleDetails ReadAd(const rapidjson::Value& ad, const MESALookUpManager& lookup) {
  const MemberIndex members(ad);
  // Offers the names of CDJsonParser's readers but answers from the index; the first argument is
  // ignored. P therefore reads members of the ad only: passing it a nested object such as the
  // seller would still search the ad.
  struct {
    const MemberIndex& m;
    std::string GetString(const rapidjson::Value&, const char* name) const { return m.String(name); }
    int GetUInt(const rapidjson::Value&, const char* name) const { return m.UInt(name); }
    bool GetBool(const rapidjson::Value&, const char* name) const { return m.Bool(name); }
  } const P{members};
  const MobileMesaTranslator translate;
  VehicleDetails v;
  v.adId = P.GetString(ad, "mobileAdId");
  v.creationDate = P.GetString(ad, "creationDate");
  v.modificationDate = P.GetString(ad, "modificationDate");
  // Worked out before the fields that depend on it: the market name, the category lookup and the
  // choice whether the make goes through the car make table.
  const int classId = MESALookUpManager::GetClassId(P.GetString(ad, "vehicleClass"));
  v.vehicleClass = classId;
  v.marketKey = MESALookUpManager::GetMarketName(classId);
  const std::string categoryKey = P.GetString(ad, "category");
  const HierarchicalLookupData* category = lookup.FindCategoryByKey(categoryKey, classId);
  // A category key unknown to the lookup is kept as the feed wrote it, so the field still tells
  // something.
  v.category = category ? category->DisplayName() : categoryKey;
  std::string make = P.GetString(ad, "make");
  if (classId == VehicleClass::Car) make = lookup.GetCarMakeName(make);
  v.make = DecodeHtmlEntities(make, true);
  v.model = DecodeHtmlEntities(P.GetString(ad, "model"), true);
  v.modelDescription = DecodeHtmlEntities(P.GetString(ad, "modelDescription"), true);
  v.condition = translate.TranslateCondition(P.GetString(ad, "condition"));
  v.firstRegistration = YearMonthToMonthYear(P.GetString(ad, "firstRegistration"));
  v.mileage = DecimalText(P.GetUInt(ad, "mileage"), " km");
  v.power = DecimalText(P.GetUInt(ad, "power"), " kW");
  v.gearbox = lookup.GetGear(P.GetString(ad, "gearbox"));
  v.fuel = lookup.GetFuel(P.GetString(ad, "fuel"));
  v.emissionSticker = translate.TranslateEmissionSticker(P.GetString(ad, "emissionSticker"));
  v.emissionClass = P.GetString(ad, "emissionClass");
  v.exteriorColor = translate.TranslateColor(P.GetString(ad, "exteriorColor"));
  if (P.GetBool(ad, "metallic")) v.exteriorColor += " metallic";
  v.doors = translate.TranslateDoorCount(P.GetString(ad, "doors"));
  v.seats = DecimalText(P.GetUInt(ad, "seats"));
  v.interiorType = translate.TranslateInteriorType(P.GetString(ad, "interiorType"));
  v.damageUnrepaired = P.GetBool(ad, "damageUnrepaired") ? 1 : 0;
  v.accidentDamaged = P.GetBool(ad, "accidentDamaged") ? 1 : 0;
  v.roadworthy = P.GetBool(ad, "roadworthy") ? 1 : 0;
  v.climatisation = translate.TranslateClimatisation(P.GetString(ad, "climatisation"));
  v.constructionYear = DecimalText(P.GetUInt(ad, "constructionYear"));
  v.operatingHours = DecimalText(P.GetUInt(ad, "operatingHours"));
  v.drivingCab = translate.TranslateDrivingCab(P.GetString(ad, "drivingCab"));
  v.drivingMode = translate.TranslateDrive(P.GetString(ad, "drivingMode"));
  v.axles = DecimalText(P.GetUInt(ad, "axles"));
  v.wheelFormula = translate.TranslateWheelFormula(P.GetString(ad, "wheelFormula"));
  v.licensedWeight = DecimalText(P.GetUInt(ad, "licensedWeight"));
  v.description = DecodeHtmlEntities(P.GetString(ad, "description"), false);
  v.detailUrl = P.GetString(ad, "detailPageUrl");

  // The flag texts are needed before the inspection date: an ad without "generalInspection" but
  // with "newHuAu" set has "HU neu" in the list, and the inspection then becomes "Neu".
  std::string features = CDJsonParser::FeaturesText(ad);
  std::string inspection = P.GetString(ad, "generalInspection");
  if (inspection.empty() && ContainsNoCase(features, "hu neu")) inspection = "Neu";
  v.generalInspection = YearMonthToMonthYear(inspection);
  AppendLightsAndParking(ad, features);
  // Each part of the list was appended with ", " behind it, so the ending is handled once here,
  // after the last part.
  v.features = DropTrailingComma(features);

  v.imageUrls = ImageUrls(ad);
  ReadPrice(ad, v);
  ReadSeller(ad, v);
  return v;
}

}  // namespace

// Does not pass exceptions from reading on: they are logged, the input is dumped and a default
// record is returned. Without an ad object the input is dumped too, but ReadAd still runs on an
// empty object, so the record then holds the values that absent members lead to, such as the
// dealer seller type.
VehicleDetails CDJsonParser::Parse(std::string_view json, const MESALookUpManager& lookup) const {
  try {
    AdSpace& space = ThreadAdSpace();
    // Read in place: the texts of the document point into this copy, which
    // ends with a zero byte.
    space.text.assign(json.data(), json.size());
    // Both allocators work in the thread's kept block and do not free it. They are declared before
    // the document because it uses them until it is destroyed, and locals are destroyed in reverse
    // order.
    rapidjson::MemoryPoolAllocator<> values(space.memory.data(), AdSpace::kValueBytes);
    rapidjson::MemoryPoolAllocator<> stack(space.memory.data() + AdSpace::kValueBytes, AdSpace::kStackBytes);
    // The stack starts with 8192 of its 16384 bytes. The allocator keeps its own bookkeeping in
    // the same buffer, so asking for the full size would not fit and would go to the heap at once.
    AdDocument doc(&values, AdSpace::kStackBytes / 2, &stack);
    // Iterative: deep nesting cannot exhaust the stack.
    doc.ParseInsitu<rapidjson::kParseIterativeFlag>(space.text.data() + LeadingMarkBytes(json));
    // The tests build on each other: a failed parse leaves no usable root, HasMember needs an
    // object, and the [] access needs a member that exists.
    const bool hasAd = !doc.HasParseError() && doc.IsObject() && doc.HasMember("ad") && doc["ad"].IsObject();
    if (!hasAd) DumpMalformedRecord(kDumpPrefix, std::string(json));
    return ReadAd(hasAd ? doc["ad"] : NoObject(), lookup);
  } catch (const std::exception& e) {
    TheLogger().LogError(kParsePlace, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(kParsePlace, "CException", "unbekannter Fehler");
  }
  DumpMalformedRecord(kDumpPrefix, std::string(json));
  return {};
}

// Converts to Windows-1252. Numbers are not turned into text: a member holding 5 instead of "5"
// reads as empty, just like a missing one.
std::string CDJsonParser::GetString(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return {};
  const auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return {};
  return Cp1252Text(std::string_view(it->value.GetString(), it->value.GetStringLength()));
}

// Returns -1 when there is no whole number within the 32-bit signed range, so 12.5 and 3000000000
// both read as missing. A negative number in the feed is passed on as it is.
int CDJsonParser::GetUInt(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return -1;
  const auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : -1;
}

// Only the literal true counts; the string "true" and the number 1 read as false.
bool CDJsonParser::GetBool(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return false;
  const auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsTrue();
}

// Accepts whole and fractional numbers alike. A missing member gives 0.0, which the caller cannot
// tell from a real zero.
double CDJsonParser::GetDouble(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return 0.0;
  const auto it = object.FindMember(name);
  return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0.0;
}

// Joins the parts with blanks and leaves out what is missing: 49, "30" and "555" give "+49 30
// 555", while a prefix of -1 and an empty national prefix leave just "555".
std::string CDJsonParser::FormatPhone(std::int32_t internationalPrefix, const std::string& nationalPrefix,
                                      const std::string& number) {
  std::string text;
  if (internationalPrefix > 0) text += "+" + std::to_string(internationalPrefix) + " ";
  if (!nationalPrefix.empty()) text += nationalPrefix + " ";
  return text + number;
}

std::string CDJsonParser::FeaturesText(const rapidjson::Value& ad) {
  // One walk over the ad's members instead of one search per flag: a flag
  // counts when the first member of its name is the literal true (what
  // GetBool reads); the texts follow in the table's order.
  constexpr std::size_t kFlags = std::size(kEquipmentFlags);
  std::string text;
  if (!ad.IsObject()) return text;
  const EquipmentFlagIndex& index = EquipmentFlagIndex::Get();
  std::bitset<kFlags> seen, set;
  for (auto m = ad.MemberBegin(); m != ad.MemberEnd(); ++m) {
    const int flag = index.Find(std::string_view(m->name.GetString(), m->name.GetStringLength()));
    // `seen` is separate from `set` so that a first member with the value false also settles its
    // flag; a later true of the same name is then ignored, as GetBool would do.
    if (flag < 0 || seen[flag]) continue;
    seen[flag] = true;
    set[flag] = m->value.IsTrue();
  }
  // Only an estimate of 24 bytes per entry to avoid repeated growth; longer texts still fit, as
  // the string grows when needed.
  text.reserve(set.count() * 24);
  for (std::size_t i = 0; i < kFlags; ++i)
    if (set[i]) (text += kEquipmentFlags[i].text) += ", ";
  return text;
}

std::string CDJsonParser::CutDecimals(std::string_view text) {
  // Without a dot, find gives npos and substr returns the whole text, so "500" stays "500" and an
  // empty text stays empty.
  return std::string(text.substr(0, text.find('.')));
}
