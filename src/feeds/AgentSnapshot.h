#pragma once
// AgentSnapshot: the agents as the feed filters see them - an immutable copy
// of the main window's agent array, each agent with its criteria prepared
// once (upper-case and blank-free texts, parsed bounds, equipment wishes as a
// bit set, variant terms, country code, radius) and the four IgnoreConfig
// switches of the settings.
//
// Threads: the UI thread builds a new snapshot and publishes it
// (PublishAgentSnapshot) after every change of the agent array - load, add,
// import, create, edit, copy, delete, activate, colour. A feed thread takes the
// current one (CurrentAgentSnapshot) per page or ad and keeps it as long as it
// needs it; a snapshot never changes, and the records it points to stay alive
// as long as it does. Only three things are read live from a record: the
// active flag (Agentaktiv), the start flag (started) and the known keys
// (suchparameter::AddKnownId), all of them safe to use from any thread.
#include <bitset>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "core/DateText.h"
#include "core/Suchparameter.h"
#include "feeds/AgentMarketIndex.h"
#include "feeds/MobileAgentCriteria.h"

class HierarchicalLookupData;

// Number of rows of the equipment table (ServerEquipment.h).
inline constexpr std::size_t kEquipmentRowCount = 77;
// Number of rows of the AutoScout24 equipment code table (AS24Equipment.h).
inline constexpr std::size_t kAS24EquipmentRowCount = 79;

// One agent bound of a number criterion: set or not, the number, and whether
// it came from the exact number (reason "... 1") or the choice text ("... 2").
struct AgentBound {
  bool set = false;
  bool exact = false;
  long value = 0;
};

// One term of the agent's variant wish.
struct VariantTerm {
  std::string text;       // upper case; blank-free unless keepBlanks
  bool keepBlanks = false; // the term began with "#" (which is cut off)
};

// The criteria of one agent, prepared for the feed filters.
struct AgentCriteria {
  // The live record: read only Agentaktiv, started and AddKnownId through it.
  std::shared_ptr<suchparameter> record;

  // Identity and options (copies).
  std::string id;         // ID
  std::string name;       // Agentname
  std::string marketKey;  // Boerse
  bool listed = false;    // visible == 1
  bool sendEmail = false;         // DoSendEmail
  bool netPriceWanted = false;    // Nettpreis
  bool vatWanted = false;         // Mwst.ausweisbar
  bool onlyNewAdverts = false;    // DoSearchOnlyNewAdverts
  bool modelAtStart = false;      // ModelMatchOnlyAtTextStart
  bool onlyDealer = false;        // NurHaendler
  bool onlyPrivate = false;       // NurPrivat
  bool companyVehicles = false;   // Firmenfahrzeuge
  bool metallic = false;          // Metallic
  IgnoreConfig ignore;            // the settings' switches when the snapshot was made

  // Texts, prepared as the criteria compare them. "Any" is told apart where
  // the criterion needs it.
  std::string make;            // Marke: upper, no blanks
  bool makeAny = true;         //   "(BELIEBIG)"
  std::string model;           // Model: upper, no blanks; empty = any
  std::string variant;         // Variante as stored (empty: no variant wish)
  bool variantList = false;    // Variante holds a comma
  std::vector<VariantTerm> variantTerms;
  std::string colour;          // Farbe: upper, "(BELIEBIG)" as empty
  std::string body;            // Fahrzeugart: no blanks, upper
  std::string category;        // Kategorie: no blanks, upper
  std::string fuel;            // Kraftstoff: upper, "- NUR" and "(FFV, E85, ETC.)" removed, trimmed
  std::string gearbox;         // Getriebe: upper
  std::string axles;           // Achsen: upper
  std::string wheelFormula;    // Radformel: upper
  std::string cab;             // Fahrerhaus: upper
  std::string accident;        // Unfallfahrzeug: upper
  std::string climate;         // Klimatisierung: lower
  std::string sticker;         // Feinstaubplakette: lower, no blanks, "4 (Grün)" read as "grün"
  std::string emissionClass;   // Schadstoffklasse: lower, no blanks
  std::string interior;        // Innenausstattung: no blanks, upper
  bool anyCountry = true;      // Land upper is "(ALLE LÄNDER)" or empty
  std::string countryCode;     // GetCountryCode(Land)
  std::string land;            // Land as stored
  std::string zip;             // PLZ as stored
  std::string radiusText;      // PLZUmkreis as stored
  int radius = -1;             // suchparameter::GetRadius
  std::string freeText;        // Freitext as stored
  std::bitset<kEquipmentRowCount> equipment;  // rows of the equipment table wished for

  // Numbers and dates.
  AgentBound priceFrom, priceTo;  // genauPreisvon / Preisvon ("." removed)
  AgentBound kmFrom, kmTo;        // genaukmvon / kmvon
  AgentBound powerFrom, powerTo;  // genaukwvon / kwvon (part before the first blank)
  bool registrationFromAny = true;  // EZvon is "(beliebig)"
  bool registrationToAny = true;    // EZbis is "(beliebig)"
  // MonthStartDate(ezVonMonth, EZvon) / MonthEndDate(ezBisMonth, EZbis);
  // nothing when the year lies outside 0 to 2100 (the bound is then "now").
  std::optional<CalendarDateTime> registrationFrom, registrationTo;
  AgentBound buildYearFrom, buildYearTo;  // EZvon / EZbis unless "(BELIEBIG)"
  int minWeight = -1, maxWeight = -1;     // minLicensedWeight / maxLicensedWeight
  std::string payload;                    // Nutzlast: upper
  std::string seatsFromText, seatsToText; // Sitzevon / Sitzebis as stored
  long seatsFrom = 0, seatsTo = 0;        // their TextToLongSafe2
  std::string seatClass;                  // Sitzevon: upper, trimmed
  std::string busSeatClass;               // Aufbau: upper, trimmed
  std::string inspectionMonths;           // MonthsTillInspection as stored
  std::string hoursClass;                 // Fahrzeugart as stored

  MobileAgentCriteria mobile;  // read by the Mobile category filters only
  // What the AutoScout24 filter and the auction-vehicle filter read besides.
  const HierarchicalLookupData* modelEntry = nullptr;  // the lookup's model record (lives as long as the lookup)
  std::string fuelChoice;                 // Kraftstoff: upper
  std::string bodyChoice;                 // Aufbau: upper, no blanks
  std::string doorsFrom, doorsTo;         // Tuerenvon / Tuerenbis: upper, trimmed
  bool filterFromAuctions = false;        // DoFilterFromAuctions
  std::bitset<kAS24EquipmentRowCount> as24Equipment;  // rows of the AutoScout24 equipment table wished for
  // Every flag of suchparameter::FlagFields(), in table order: set when it is 1
  // (the auction filters read their equipment wishes here).
  std::vector<bool> flags;
};

// Prepares one agent (UI thread; the record's criteria must not change meanwhile).
AgentCriteria PrepareAgentCriteria(const std::shared_ptr<suchparameter>& agent, const IgnoreConfig& ignore);

struct AgentSnapshot {
  std::vector<AgentCriteria> agents;  // in array order; records without object left out
  IgnoreConfig ignore;
  AgentMarketIndex index;  // of `agents`, built with them (BuildAgentSnapshot)
};

// A snapshot of the array with the given switches (UI thread).
std::shared_ptr<const AgentSnapshot> BuildAgentSnapshot(const AgentArray& agents, const IgnoreConfig& ignore);
// Builds a snapshot and makes it the current one in one step (a pointer swap).
void PublishAgentSnapshot(const AgentArray& agents, const IgnoreConfig& ignore);
// The same with the settings' switches (theConfig.ignore).
void PublishAgentSnapshot(const AgentArray& agents);
// The current snapshot; an empty one before the first publication. Any thread.
std::shared_ptr<const AgentSnapshot> CurrentAgentSnapshot();
