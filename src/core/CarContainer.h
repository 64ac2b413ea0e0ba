#pragma once
// CarContainer: one vehicle offer that an agent found (a hit).
//
// Every source of hits fills one: the hit reception of the main window from a
// hit text, the auction and RSS readers, the stored-vehicle and archive readers
// and the Parkdeck. Almost every field is a text in the marketplace's own
// wording (Windows-1252; empty means "not known"); the record adds an identity
// (guid), the found time, the classification the hit reception gives it and
// the keys by which duplicates are recognised.
//
// Memory: the hit container holds up to 125,000 records, so the fields that
// most hits leave empty are CompactText (8 bytes while empty) and the fields
// the lists show and sort by ShortText or MediumText (16 or 24 bytes, texts
// up to 15 or 23 bytes inline); all read as std::string where a caller needs
// one. A copy keeps all its long texts in one block of its own, a text that
// several fields share once; the equipment list is kept packed (PackedText).
// The number and date keys of
// the sort list are read once into sortKeys (UpdateSortKeys).
//
// Ownership: records travel as std::shared_ptr<CarContainer> (CarContainerPtr
// in CarContainerList.h) between the hit container, the result views and the
// workers, so dropping a hit from one holder never leaves another with a
// dangling pointer. A record is not locked: one thread fills it and hands it
// over whole; once it is in the hit container only the UI thread changes it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CompactText.h"
#include "core/PackedText.h"

using COLORREF = std::uint32_t;

class QPixmap;
class suchparameter;

// Values of CarContainer::FoundType.
enum CarContainerFound : int {
  CarContainerFoundNone = 0,
  CarContainerFoundNew = 1,     // new hit ("neu")
  CarContainerFoundStock = 2,   // stock: a vehicle the agent already knew ("bestand")
  CarContainerFoundLoaded = 3,  // loaded from the stored-vehicles file
};

// Values of CarContainer::SuppressionType.
enum CarContainerSuppression : int {
  CarContainerSuppressionNone = 0,
  CarContainerSuppressionSparePart = 1,  // the spare-part filter matched
  CarContainerSuppressionZipFilter = 2,  // the post-code filter matched
  CarContainerSuppressionDuplicate = 3,  // an earlier hit has the same duplicate key
};

// A 16-byte identity, random like the system's GUIDs (version 4).
struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  static Guid Create();
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
  std::string ToString() const;
  bool operator==(const Guid&) const = default;
};

// Which parts make up a hit's duplicate key, in key order. The settings keep
// the dealer's choice (SupressConfig); config/RecordSettings.h turns it into
// this record.
struct DuplicateKeySwitches {
  bool IncludeMakeModell = true;
  bool IncludeCategory = true;
  bool IncludePrice = true;
  bool IncludeFirstRegistration = true;
  bool IncludeMileage = true;
  bool IncludePower = true;
  bool IncludeColor = true;
  bool IncludeCity = true;
  bool IncludePlatform = false;
  bool SuppressIncludeAgentID = true;
};

// The keys by which the sort list orders the number and date columns, read
// from the record's texts by CarContainer::UpdateSortKeys. Month-year texts
// (first registration, inspection; MM/YY and MM/YYYY) give one number that
// orders valid dates first in calendar order, then "neu", then every other text.
struct HitSortKeys {
  long long price = 0;       // Preis
  long long mileage = 0;     // KM
  long long power = 0;       // KW
  long long distance = 0;    // Entfernung
  long long daysOnline = 0;  // standtage
  long long foundTime = 0;   // Uhrzeit as a time, 0 when it is none
  std::int32_t registration = 0;  // EZ
  std::int32_t inspection = 0;    // huDate
  bool valid = false;             // false until UpdateSortKeys ran

  // The single keys, from a field's text, as UpdateSortKeys reads them.
  static long long PriceOf(const std::string& price);
  static long long UnitNumberOf(const std::string& text, const std::string& unit);
  static long long NumberOf(const std::string& text);
  static long long TimeOf(const std::string& foundTime);
  static std::int32_t MonthYearOf(const std::string& monthYear);
};

class CarContainer {
 public:
  // Every default, a new guid and the current local time as found time.
  CarContainer();
  // The same with `foundTime` as found time: for readers that make many
  // records at once and take the time once.
  explicit CarContainer(std::string_view foundTime);
  // A copy with a new guid; equipment stays empty and statusText is the
  // source's current status text.
  CarContainer(const CarContainer& other);
  // A record's identity never passes to another object.
  CarContainer& operator=(const CarContainer&) = delete;
  ~CarContainer() = default;

  // ---- Derived texts and keys ----
  // "Neu", "Bestand", "Geladen", overridden by "Duplikat", "Ersatzteil
  // gefiltert" or "PLZ gefiltert"; stored in statusText.
  std::string GetStatusText() const;
  // The same text without storing it (for readers such as the sort orders).
  std::string CurrentStatusText() const;
  // Autoname trimmed (in place); Make + " " + Model when that is empty.
  std::string GetName();
  // Autoname unchanged when not empty; else Make + " " + Model, trimmed.
  std::string GetDisplayName() const;
  // Make, Model and modelDes (each trimmed in place) joined by blanks, empty
  // ones left out.
  std::string GetTitle();
  // The same text without trimming the fields.
  std::string TitleText() const;
  // The parts that the switches select, each trimmed (fields in place).
  std::string GetDuplicateKeyText(const DuplicateKeySwitches& switches);
  // MD5 of GetDuplicateKeyText as 32 lower-case hexadecimal digits.
  std::string GetHash(const DuplicateKeySwitches& switches);
  // First 10 characters of ModificationTime + "#" + URLID when
  // ModificationTime is longer than 10 characters; else empty.
  std::string GetPartnerDuplicateKey() const;
  // agentId + URLID + the first 14 characters of ModificationTime.
  std::string MakeKnownKey(const std::string& agentId) const;
  // One line of the automatic CSV export (no line end): sixteen values, each
  // quoted as core/CsvText.h says; price, power and mileage lose their dots.
  // The name is GetDisplayName, as in the file's name and the lists.
  std::string ToCsvLine() const;
  // The hit text of this record (HitText.h); `agent` may be null.
  std::string ToHitXml(const suchparameter* agent, bool isNew) const;

  // ---- Numbers (0 when the field holds no number) ----
  int GetPriceValue() const;
  int GetPricingPriceValue() const;
  int GetPowerValue() const;
  int GetMileageValue() const;
  int GetDistanceValue() const;
  int GetDaysOnlineValue() const;
  // The four-digit year of EZ: of MM/YYYY as written; of a five-character
  // text its last two digits (ExpandTwoDigitYear: xx/30 is 1930, xx/29 is
  // 2029); 0 for any other text.
  int GetRegistrationYear() const;
  // Removes "MwSt.", then ".", ",", "€", blanks, ")", "(" and "CHF".
  static std::string NormalizePriceText(std::string text);
  // Lower-cased, with ".", ",", `unit` and blanks removed.
  static std::string NormalizeUnitText(std::string text, const std::string& unit);

  // ---- Changes ----
  // House style for a freshly received hit: mileage grouped with " km",
  // "€" after a price, "Euro 6d-TEMP" style emission classes, sticker and
  // colour capitalised.
  void NormalizeDisplayTexts();
  // Reads the sort keys from the fields (sortKeys). The hit container calls it
  // when a hit enters, SortHits for a record that has none yet; whoever
  // changes a number or date field of a listed record afterwards calls it
  // again.
  void UpdateSortKeys();
  // An element of equipment equals `code` (both trimmed, case ignored).
  bool HasEquipment(const std::string& code) const;

  // ---- Auction list comparisons: -1 before, 0 equal, 1 after `other` ----
  int CompareTitle(const CarContainer& other) const;
  int ComparePrice(const CarContainer& other) const;
  int CompareBody(const CarContainer& other) const;
  int CompareRegistration(const CarContainer& other) const;
  int CompareFuel(const CarContainer& other) const;
  int CompareGearbox(const CarContainer& other) const;
  int CompareMileage(const CarContainer& other) const;
  int ComparePower(const CarContainer& other) const;
  int CompareColor(const CarContainer& other) const;
  int CompareAuctionStart(const CarContainer& other) const;

  // ---- Fields ----
  Guid guid;                      // identity of this record object
  MediumText Uhrzeit;             // found time dd.mm.yy - HH:MM:SS (local)
  CompactText Autoname;           // the vehicle's name as the marketplace shows it (rarely short)
  ShortText Make;
  ShortText Model;
  CompactText modelDes;           // model description (variant, version)
  ShortText Preis;                // price as delivered; may carry "(MwSt.) "
  CompactText netPrice;           // net price (hit text of net-price agents)
  ShortText EZ;                   // first registration MM/YY (the Mobile feed: MM/YYYY)
  ShortText KW;                   // power, e.g. 110 kW
  ShortText KM;                   // mileage, e.g. 45.000 km
  ShortText Aufbau;               // body type (category)
  ShortText Boerse;               // market key
  ShortText Farbe;                // colour
  ShortText Ort;                  // location as one text
  CompactText city;
  CompactText zip;
  ShortText ID;                   // listing id at the marketplace
  ShortText AgentID;              // ID of the agent that found the hit
  ShortText URLID;                // id with which the listing's address is built
  MediumText Telefon;
  CompactText phone2;
  CompactText phone3;
  CompactText fax;
  ShortText Entfernung;           // distance from the dealer, e.g. 35 km
  CompactText ModificationTime;   // the listing's last change
  CompactText ErstelltAm;         // the listing's creation time
  ShortText Getriebeart;          // gearbox
  ShortText Kraftstoff;           // fuel
  ShortText huDate;               // next general inspection MM/YY (the Mobile feed: MM/YYYY)
  CompactText auDate;             // next emission test
  CompactText dealerId;           // the seller's id at the auction house
  CompactText Bild;               // address of the gallery picture
  ShortText standtage;            // days online, decimal text
  CompactText detailurl;          // address of the listing's page
  CompactText EmissionSticker;
  CompactText EmissionClass;
  CompactText clima;
  CompactText doors;
  CompactText freetext;
  PackedText Features;            // equipment as one text (a list, kept packed)
  CompactText dealerstreet;
  CompactText dealername;
  CompactText country;
  CompactText seats;
  CompactText licensedWeight;
  CompactText interior;
  CompactText vehicleId;          // id at the auction house, or the listing link (easyautosale)
  CompactText auctionId;
  CompactText auctionStart;
  CompactText auctionEnd;
  CompactText gears;
  CompactText vatType;
  CompactText currency;
  std::vector<std::string> equipment;  // equipment codes (auction); not copied
  CompactText PricingID;
  CompactText PricingPrice;
  CompactText Source;             // the source that delivered the hit
  // The flags side by side: no padding between them.
  unsigned char justAd = 0;       // a bare advert without vehicle data
  unsigned char damaged = 0;
  unsigned char damagedByAccident = 0;
  unsigned char roadworthy = 0;
  unsigned char seen = 0;         // the dealer has opened or marked the vehicle
  unsigned char privat = 0;       // private seller (0: dealer)
  unsigned char mwst = 0;         // VAT can be deducted
  unsigned char isAuction = 0;    // from an auction or auction-like source
  int SuppressionType = CarContainerSuppressionNone;
  int FoundType = CarContainerFoundNone;
  mutable ShortText statusText;  // last result of GetStatusText (a cache)
  COLORREF Status = 0;            // text colour of the hit's rows
  COLORREF StatusBackground = 0xFFFFFF;
  COLORREF AgentBackground = 0xFFFFFF;
  HitSortKeys sortKeys;           // see UpdateSortKeys
  // The make's logo from the result views' cache, which outlives every record;
  // not owned, touched on the UI thread only.
  const QPixmap* logo = nullptr;

  // Lays out the texts a reader added to `texts` for this new record in one
  // block of the record's own (TextBlockBuilder); a record that has one
  // already gets each text in its field as usual.
  void FinishTexts(TextBlockBuilder& texts) { texts.Finish(textBlock_); }

 private:
  // The long texts of a copied or read record, which its fields borrow.
  std::unique_ptr<char[]> textBlock_;
};
