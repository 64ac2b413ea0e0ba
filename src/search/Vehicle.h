#pragma once
// Vehicle: one listing as a search thread holds it while it decides whether
// the listing becomes a hit. The AutoScout24 threads and the MotoScout24 list
// thread fill one per listing of a result page; the Mobile bridge thread one
// per ad of the bridge's answer. The texts are the marketplace's, in
// Windows-1252, as the caller produced them.
//
// The filters never remove anything: each one only clears `valid`, and the
// caller decides from it. A record that stays valid becomes a hit text through
// ToHitXml, which normalises the record in place - so a record is written once.
//
// A record belongs to the thread that built it. The agent's known-id list is
// shared (suchparameter::AddKnownId takes its lock); the record holds no lock.
#include <string>

class suchparameter;

class Vehicle {
 public:
  // A cleared record.
  Vehicle() = default;
  // A cleared record with the agent's market key and id.
  explicit Vehicle(const suchparameter& agent);

  // Every text empty, isNew 0, valid 1, sendEmail 0, privateSeller 0,
  // distance 0, needsDetailPage 0.
  void Clear();

  // The hit text of the record (core/HitText.h), every value escaped. First
  // normalises the record: a display name from make and model description
  // when it has none ("VW" read as "Volkswagen", "ROLLS ROYCE" as
  // "Rolls-Royce"), entities of name and city decoded, the price cut at its
  // first ".", " km" and " kW" after a non-empty mileage and power, a location
  // from country, post code and city when it has none ("DE" written "D-"),
  // " km" after a non-empty distance text.
  std::string ToHitXml();

  // The mileage without "km", "." and blanks, the power without "kW", "." and
  // blanks, the price without "." and blanks, each read from its first
  // character (0 when it does not begin with a number).
  int GetMileageNumber() const;
  int GetPowerNumber() const;
  int GetPriceNumber() const;

  // Registration range of the agent (EZvon/ezVonMonth to EZbis/ezBisMonth)
  // for a first registration of the form MM/YY; any other form passes. A
  // limit year outside 0 to 2100 makes that limit the present. Returns valid.
  unsigned char CheckFirstRegistration(const suchparameter& agent);
  // For a German listing ("DE" or "D") of an agent in Germany with a post
  // code: the distance between the two post codes (-1 when unknown) and, when
  // known, its digits as the distance text.
  void ComputeDistance(const suchparameter& agent);
  // For a German listing of an agent with a post code: an unknown distance
  // fails unless the setting IgnoreMissingDistance is on; a distance beyond a
  // positive radius fails. Returns valid.
  unsigned char CheckDistance(const suchparameter& agent);
  // For an agent that searches by net price (Nettpreis) and a listing that
  // states deductible VAT (vatText "true"): the price becomes the net price,
  // gross x 100 / (100 + VAT rate) cut to whole euros, then the agent's price
  // range applies. An empty or unreadable rate or price fails the listing.
  void CheckNetPrice(const suchparameter& agent);
  // Agent id + listing id + the first 14 characters of the modification time
  // (trimmed; left out when empty).
  std::string GetDuplicateKey(const suchparameter& agent) const;
  // Sets needsDetailPage (never back to 0) when the agent has a free text or
  // asks for company vehicles, or the server routing sends the bridge's
  // GetSearch to a web site; returns it. An invalid record returns 0 at once.
  unsigned char NeedsDetailpage(const suchparameter& agent);
  // seenId := listing id, registered with the agent; valid becomes 1 when the
  // id was new, else 0. Returns valid.
  unsigned char CheckAlreadySeen(suchparameter& agent);
  // Registers seenId with the agent; 1 when it was known already.
  unsigned char RememberSeenId(suchparameter& agent);

  // ---- Fields ----
  std::string displayName;       // autoname
  std::string bodyType;          // autobau
  std::string make;              // make
  std::string model;             // model
  std::string modelDescription;  // (part of the display name)
  std::string colour;            // autofarbe
  std::string metallic;          // "true" for metallic paint
  std::string fuel;              // kraftstoff
  std::string power;             // autoleistung, kW
  std::string gearbox;           // getriebeart
  std::string climatisation;
  std::string cubicCapacity;
  std::string condition;
  std::string mileage;           // autokilometer, km
  std::string firstRegistration; // autoez, MM/YY
  std::string emissionClass;     // emissionc
  std::string emissionSticker;   // emissions
  std::string features;          // features
  std::string price;             // autopreis, gross (net after CheckNetPrice)
  std::string vatText;           // "true": deductible VAT -> mwst
  std::string inspectionDate;    // huDate
  std::string listingId;         // autoid, autourlid
  std::string postCode;
  std::string city;
  std::string countryCode;       // "DE", "D", ...
  std::string sellerType;        // "FOR_SALE_BY_OWNER" for a private seller
  std::string location;          // autoort
  std::string phone;             // telefon, numbers joined with "&"
  std::string distanceText;      // entfernung, digits
  std::string modificationTime;  // modificationTime
  std::string creationTime;      // creationTime
  std::string vatRate;           // VAT rate of the listing, per cent
  std::string dealerId;          // dealerID
  std::string marketKey;         // autoboerse
  std::string agentId;           // agentid
  std::string seenId;            // copy of the listing id (CheckAlreadySeen)
  std::string galleryImage;      // galleryImage
  std::string licensedWeight;    // licensedWeight
  unsigned char isNew = 0;          // treffer: 1 "neu", 0 "bestand"
  unsigned char valid = 1;          // 1 until a filter rejects the listing
  unsigned char sendEmail = 0;      // eMailsenden
  unsigned char privateSeller = 0;  // privat: the agent searches private offers
  int distance = 0;                 // km; -1 when a post code is unknown
  unsigned char needsDetailPage = 0;
  std::string detailUrl;         // detailurl
  std::string source;            // source
};

// The whole euros of gross x 100 / (100 + rate), both read as decimal numbers
// ("." or "," before the decimals); -1 when either text is no such number.
long NetPriceEuros(const std::string& grossPrice, const std::string& vatRate);
