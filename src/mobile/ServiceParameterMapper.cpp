/*
 * Translates the criteria of one Mobile agent into the fields of its bridge record. Tables of
 * dialog wording come first, then a few helpers that search them, then one short operation for
 * each group of fields. Text is compared in full, so a dialog entry and its table row have to
 * change together; an entry without a row counts as no restriction. List fields are only appended
 * to, so running an operation twice on one record doubles its entries. The seller flags are the
 * one result that a later operation, SetSellerTypeFromFlags, can read back from the agent.
 */
#include "mobile/ServiceParameterMapper.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/Convert.h"
#include "core/SmallServices.h"
#include "lookup/MobileMesaHelper.h"
#include "lookup/MobileValueMaps.h"
#include "platform/Cp1252.h"

namespace {

constexpr const char* kAny = "(beliebig)";

using List = std::vector<std::string>;
using Flag = unsigned char suchparameter::*;

// A choice that gives a lower and an upper bound ("" leaves that bound empty).
struct RangeRow {
  const char* choice;
  const char* min;
  const char* max;
};

// A choice that gives one value.
struct ValueRow {
  const char* choice;
  const char* value;
};

// An agent flag and the entries it adds when it equals 1.
struct FlagRow {
  Flag flag;
  std::vector<const char*> entries;
};

// The first matching row sets both bounds, and an empty text in the row clears that bound: "über
// 3" axles gives "4" and "". Without a match neither bound is touched.
template <std::size_t N>
void SetRange(const RangeRow (&table)[N], const std::string& choice, std::string& min, std::string& max) {
  for (const RangeRow& r : table)
    if (choice == r.choice) {
      min = r.min;
      max = r.max;
      return;
    }
}

// A null result means that the choice sets no restriction, so callers have to test it before they
// build a string from it.
template <std::size_t N>
const char* FindValue(const ValueRow (&table)[N], const std::string& choice) {
  for (const ValueRow& r : table)
    if (choice == r.choice) return r.value;
  return nullptr;
}

// Only the value 1 counts as set. The entries follow the order of the table, not the order in
// which the user ticked them.
void AppendFlagged(const suchparameter& agent, const std::vector<FlagRow>& table, List& list) {
  for (const FlagRow& row : table)
    if (agent.*row.flag == 1) list.insert(list.end(), row.entries.begin(), row.entries.end());
}

void Append(List& list, const List& values) { list.insert(list.end(), values.begin(), values.end()); }

// The search goes on at the place of the last cut, so neighbouring matches are found too. The text
// to remove must not be empty: it would match at the same place again and again, and the loop
// would not end.
std::string WithoutAll(std::string text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// The exact number when it is set, else the chosen text without "." (empty
// for "(beliebig)").
std::string Bound(int exact, const std::string& chosen) {
  // Only -1 means not set, so an exact 0 is a real bound. With exact 2000 and chosen "1.500" the
  // result is "2000"; with exact -1 it is "1500".
  if (exact != -1) return std::to_string(exact);
  if (chosen == kAny) return {};
  return WithoutAll(chosen, ".");
}

// Without a blank, find gives npos and the whole text comes back. That is why "(beliebig)" passes
// through uncut and Bound still recognises it, while "55 kW (75 PS)" becomes "55".
std::string BeforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

// Two wordings, "über 3" and "4", lead to the same open range from 4 axles up.
constexpr RangeRow kAxles[] = {{"2", "2", "2"}, {"3", "3", "3"}, {"über 3", "4", ""}, {"4", "4", ""}};

// The choices are in tonnes, the bounds in kilograms. Each row starts one kilogram above the end
// of the row before, so no load falls into two rows.
constexpr RangeRow kLoadCapacity[] = {
    {"bis 1,5 t", "", "1500"},          {"1,501 bis 2,5 t", "1501", "2500"}, {"2,501 bis 4,5 t", "2501", "4500"},
    {"4,501 bis 10 t", "4501", "10000"}, {"10,001 bis 20 t", "10001", "20000"}, {"über 20 t", "20001", ""},
};

// The choices have to be in lower case, because SetOperatingHours lowers the agent's text before
// it searches.
constexpr RangeRow kOperatingHours[] = {
    {"bis 1000", "", "1000"}, {"von 1001 bis 5000", "1001", "5000"}, {"über 5000", "5001", ""}};

constexpr RangeRow kCubicCapacity[] = {
    {"bis 50", "", "50"},
    {"von 51 bis 80", "51", "80"},
    {"von 81 bis 125", "81", "125"},
    {"von 126 bis 250", "126", "250"},
    {"von 251 bis 500", "251", "500"},
    {"von 501 bis 750", "501", "750"},
    {"von 751 bis 1000", "751", "1000"},
    {"von 1001 bis 1500", "1001", "1500"},
    {"über 1501", "1501", ""},
};

constexpr RangeRow kBusSeats[] = {
    {"1-10", "1", "10"},   {"10-19", "10", "19"}, {"20-29", "20", "29"}, {"30-39", "30", "39"},
    {"40-49", "40", "49"}, {"50-59", "50", "59"}, {"60-69", "60", "69"}, {"70-", "70", ""},
};

// Bounds include their own value, as the row for 2 shows, so "mehr als 6" has to start at 7.
constexpr RangeRow kNumSeatsChoice[] = {{"2", "2", "2"}, {"3 bis 6", "3", "6"}, {"mehr als 6", "7", ""}};

constexpr ValueRow kGearbox[] = {
    {"Schaltgetriebe", "MANUAL_GEAR"}, {"Automatik", "AUTOMATIC_GEAR"}, {"Halbautomatik", "SEMIAUTOMATIC_GEAR"}};
constexpr ValueRow kDamaged[] = {{"Nicht anzeigen", "0"}, {"Nur anzeigen", "1"}};
constexpr ValueRow kDrivingCab[] = {{"Nahverkehr", "LOCAL_TRAFFIC"},
                                    {"Fernverkehr", "LONG_DISTANCE_TRAFFIC"},
                                    {"Doppelkabine", "DOUBLE_CABIN"},
                                    {"Liegeplatz", "SLEEPING_BERTH"}};
constexpr ValueRow kDoorCount[] = {{"2/3", "TWO_OR_THREE"}, {"4/5", "FOUR_OR_FIVE"}, {"6/7", "SIX_OR_SEVEN"}};
constexpr ValueRow kDrivingMode[] = {
    {"Kardan", "FULLY_SUSPENDED_DRIVE"}, {"Kette", "CHAIN_DRIVE"}, {"Riemen", "BELT_DRIVE"}};
constexpr const char* kWheelFormulas[] = {"4x2", "4x4", "6x2", "6x4", "6x6", "8x4", "8x6", "8x8"};

// Emission classes from worse to better; a choice gives its class and every
// better one.
constexpr ValueRow kEmissionClasses[] = {
    {"euro1", "EURO1"}, {"euro2", "EURO2"},   {"euro3", "EURO3"},
    {"euro4", "EURO4"}, {"euro5", "EURO5"},   {"euro6", "EURO6"},
    {"euro6c", "EURO6C"}, {"euro6d-temp", "EURO6D_TEMP"}, {"euro6d", "EURO6D"},
};
// Stickers from worse to better, the same way.
constexpr ValueRow kEmissionStickers[] = {
    {"keine", "EMISSIONSSTICKER_NONE"},
    {"rot", "EMISSIONSSTICKER_RED"},
    {"gelb", "EMISSIONSSTICKER_YELLOW"},
    {"grün", "EMISSIONSSTICKER_GREEN"},
};

// The order of the rows carries the meaning: "gelb" adds the yellow and the green sticker,
// "euro6d-temp" adds EURO6D_TEMP and EURO6D. A new class has to go in at its rank, not simply at
// the end.
template <std::size_t N>
void AppendFromRowOn(const ValueRow (&table)[N], const std::string& choice, List& list) {
  for (std::size_t i = 0; i < N; ++i)
    if (choice == table[i].choice) {
      for (std::size_t j = i; j < N; ++j) list.push_back(table[j].value);
      return;
    }
}

// The seller choice of the commercial-vehicle dialogs and what it sets.
struct SellerChoice {
  const char* choice;
  const char* sellerType;
  const char* commercial;
  unsigned char dealersOnly, privateOnly, companyVehicles;
};
// The flags of each row, read by SetSellerTypeFromFlags, give the same seller type and commercial
// text as the row itself. A change here therefore has to be made there too. The empty commercial
// text for dealers clears the field.
constexpr SellerChoice kSellerChoices[] = {
    {"Nur Privatanzeigen", "FOR_SALE_BY_OWNER", "0", 0, 1, 0},
    {"Nur Händleranzeigen", "DEALER", "", 1, 0, 0},
    {"Firmenfahrzeuge", "FOR_SALE_BY_OWNER", "1", 0, 1, 1},
};

}  // namespace

// Agent and record are held by reference and have to outlive the mapper.
ServiceParameterMapper::ServiceParameterMapper(suchparameter& agent, ServiceParameter& record,
                                               StartDelaySource random)
    : agent_(agent), record_(record), random_(std::move(random)) {}

// ---- ranges ---------------------------------------------------------------------------

void ServiceParameterMapper::SetPriceMin() { record_.Price_min = Bound(agent_.genauPreisvon, agent_.Preisvon); }

void ServiceParameterMapper::SetPriceMax() {
  // The exact number is preferred before the net price is looked at, so exact and chosen prices
  // are both converted. The conversion gets the text without its thousands points: "12.500"
  // arrives as "12500".
  std::string max = Bound(agent_.genauPreisbis, agent_.Preisbis);
  // An unset bound stays unset; a bound the conversion cannot read (or 0)
  // stays as it is rather than becoming a bound of 0.
  if (agent_.Nettpreis == 1 && !max.empty()) {
    const std::string gross = GrossPriceText(max);
    if (!gross.empty()) max = gross;
  }
  record_.Price_max = max;
}

// Each bound is decided on its own, so an exact lower and a chosen upper bound can meet:
// genaukmvon 5000 with kmbis "100.000" gives 5000 to 100000.
void ServiceParameterMapper::SetMileage() {
  record_.Mileage_min = Bound(agent_.genaukmvon, agent_.kmvon);
  record_.Mileage_max = Bound(agent_.genaukmbis, agent_.kmbis);
}

void ServiceParameterMapper::SetPower() {
  record_.Power_min = Bound(agent_.genaukwvon, BeforeFirstBlank(agent_.kwvon));
  record_.Power_max = Bound(agent_.genaukwbis, BeforeFirstBlank(agent_.kwbis));
}

// There is no chosen text to fall back on here. At -1 the field keeps what the record already
// holds.
void ServiceParameterMapper::SetLicensedWeight() {
  if (agent_.minLicensedWeight != -1) record_.LicensedWeight_min = std::to_string(agent_.minLicensedWeight);
  if (agent_.maxLicensedWeight != -1) record_.LicensedWeight_max = std::to_string(agent_.maxLicensedWeight);
}

// The years are widened to whole months so that the last year counts in full: 2015 to 2018 becomes
// "2015-01" to "2018-12".
void ServiceParameterMapper::SetFirstRegistration() {
  if (agent_.EZvon != kAny) record_.FirstRegistrationDate_min = agent_.EZvon + "-01";
  if (agent_.EZbis != kAny) record_.FirstRegistrationDate_max = agent_.EZbis + "-12";
}

void ServiceParameterMapper::SetConstructionYear() {
  if (agent_.EZvon != kAny) record_.ConstructionYear_min = agent_.EZvon;
  if (agent_.EZbis != kAny) record_.ConstructionYear_max = agent_.EZbis;
}

void ServiceParameterMapper::SetNumSeats() {
  if (agent_.Sitzevon != kAny && !agent_.Sitzevon.empty()) record_.NumSeats_min = agent_.Sitzevon;
  if (agent_.Sitzebis != kAny && !agent_.Sitzebis.empty()) record_.NumSeats_max = agent_.Sitzebis;
}

// ---- choices for ranges ---------------------------------------------------------------------

void ServiceParameterMapper::SetAxles() { SetRange(kAxles, agent_.Achsen, record_.Axles_min, record_.Axles_max); }

void ServiceParameterMapper::SetLoadCapacity() {
  SetRange(kLoadCapacity, agent_.Nutzlast, record_.LoadCapacity_min, record_.LoadCapacity_max);
}

void ServiceParameterMapper::SetOperatingHours() {
  SetRange(kOperatingHours, cp1252::Lower(agent_.Fahrzeugart), record_.OperatingHours_min,
           record_.OperatingHours_max);
}

// Hubvon alone names the whole range, so both bounds come from this one field.
void ServiceParameterMapper::SetCubicCapacity() {
  SetRange(kCubicCapacity, agent_.Hubvon, record_.CubicCapacity_min, record_.CubicCapacity_max);
}

// Aufbau means something different in each category: seats here, doors in SetDoorCount, the kind
// of drive in SetDrivingMode. The category's list of steps decides which reading applies.
void ServiceParameterMapper::SetBusSeats() {
  SetRange(kBusSeats, agent_.Aufbau, record_.NumSeats_min, record_.NumSeats_max);
}

// Here Sitzevon holds a ready-made range, not a lower bound as in SetNumSeats. Both operations
// write the same two fields, so a category should use just one of them.
void ServiceParameterMapper::SetNumSeatsChoice() {
  SetRange(kNumSeatsChoice, agent_.Sitzevon, record_.NumSeats_min, record_.NumSeats_max);
}

// ---- choices for one value -----------------------------------------------------------------

void ServiceParameterMapper::SetGearbox() {
  if (const char* v = FindValue(kGearbox, agent_.Getriebe)) record_.Gearbox.push_back(v);
}

void ServiceParameterMapper::SetDamagedUnrepaired() {
  if (const char* v = FindValue(kDamaged, agent_.Unfallfahrzeug)) record_.DamagedUnrepaired = v;
}

void ServiceParameterMapper::SetDrivingCab() {
  if (const char* v = FindValue(kDrivingCab, agent_.Fahrerhaus)) record_.DrivingCab = v;
}

void ServiceParameterMapper::SetDoorCount() {
  if (const char* v = FindValue(kDoorCount, agent_.Aufbau)) record_.DoorCount.push_back(v);
}

void ServiceParameterMapper::SetDrivingMode() {
  if (const char* v = FindValue(kDrivingMode, agent_.Aufbau)) record_.DrivingMode.push_back(v);
}

void ServiceParameterMapper::SetWheelFormula() {
  for (const char* formula : kWheelFormulas)
    if (agent_.Radformel == formula) record_.WheelFormula.push_back(std::string("WHEEL_DRIVE_") + formula);
}

void ServiceParameterMapper::SetMonthTillInspection() {
  const std::string& months = agent_.MonthsTillInspection;
  if (months.empty() || months == kAny) return;
  // "Neu" becomes "0"; other texts are passed on unchanged.
  record_.MonthTillInspection = months == "Neu" ? "0" : months;
}

void ServiceParameterMapper::SetModelDescription() {
  if (!agent_.Model.empty() && agent_.Model != kAny) record_.ModelDescription = agent_.Model;
}

// ---- seller, condition, location, time -------------------------------------------------------

void ServiceParameterMapper::SetSellerTypeFromFlags() {
  // Clearing first means that a combination matching none of the cases, such as dealers and
  // private sellers both ticked, ends with no seller restriction. SetSellerTypeFromChoice differs:
  // it leaves the fields alone when nothing matches.
  record_.SellerType.clear();
  record_.Commercial.clear();
  if (agent_.NurHaendler == 0 && agent_.NurPrivat == 1 && agent_.Firmenfahrzeuge == 0) {
    record_.SellerType = "FOR_SALE_BY_OWNER";
    record_.Commercial = "0";
  }
  if (agent_.NurHaendler == 1 && agent_.NurPrivat == 0 && agent_.Firmenfahrzeuge == 0) {
    record_.SellerType = "DEALER";
    record_.Commercial.clear();
  }
  // Company vehicles are tested without regard to the other two flags, so they win over any
  // combination of them.
  if (agent_.Firmenfahrzeuge == 1) {
    record_.SellerType = "FOR_SALE_BY_OWNER";
    record_.Commercial = "1";
  }
}

namespace {

const SellerChoice* FindSellerChoice(const std::string& variant) {
  for (const SellerChoice& c : kSellerChoices)
    if (variant == c.choice) return &c;
  return nullptr;
}

void SetSellerFlags(suchparameter& agent, const SellerChoice& c) {
  agent.NurHaendler = c.dealersOnly;
  agent.NurPrivat = c.privateOnly;
  agent.Firmenfahrzeuge = c.companyVehicles;
}

}  // namespace

void ServiceParameterMapper::SetSellerTypeFromChoice() {
  const SellerChoice* c = FindSellerChoice(agent_.Variante);
  // An unknown Variante leaves both the record and the agent's flags as they were.
  if (!c) return;
  record_.SellerType = c->sellerType;
  record_.Commercial = c->commercial;
  SetSellerFlags(agent_, *c);
}

void ServiceParameterMapper::SetSellerFlagsFromChoice(suchparameter& agent) {
  if (const SellerChoice* c = FindSellerChoice(agent.Variante)) SetSellerFlags(agent, *c);
}

void ServiceParameterMapper::SetCondition() {
  if (agent_.Neufahrzeug == 1) record_.Condition = "NEW";
  if (agent_.Gebrauchtanzeigen == 1) record_.Condition = "USED";
}

void ServiceParameterMapper::SetLocation() {
  const std::string country = MobileMesaHelper::GetCountryCode(agent_.Land);
  if (!country.empty()) record_.Country = country;
  // Postcode and radius are written only for Germany and only when a postcode is given; for other
  // countries the country code is the only part of the location used.
  if (agent_.Land != "Deutschland" || agent_.PLZ.empty()) return;
  record_.Zipcode = agent_.PLZ;
  // The text is lowered first so that the fixed words and the unit match in any case: "50 km"
  // becomes "50", "Alle" becomes "2000".
  const std::string radius = cp1252::Lower(agent_.PLZUmkreis);
  if (radius == "kein")
    record_.Ambit_radius = "0";
  else if (radius == "alle")
    record_.Ambit_radius = "2000";
  else
    record_.Ambit_radius = WithoutAll(radius, " km");
}

void ServiceParameterMapper::SetCreationTime() {
  if (!agent_.AlterderAnzeige.empty())
    record_.CreationTime_min = MobileMesaHelper::GetCreationTimeMin(agent_.AlterderAnzeige);
}

// The delay goes to the agent, not to the record. An empty random source would throw here.
void ServiceParameterMapper::SetStartDelay() { agent_.startDelay = random_(4, 12); }

void ServiceParameterMapper::SetFuel() {
  const std::string fuel = MobileMesaHelper::GetFuel(agent_.Kraftstoff);
  if (!fuel.empty()) record_.Fuel.push_back(fuel);
}

// Lowering the text and dropping blanks lets "Euro 6d-TEMP" find the row "euro6d-temp". Rows in
// this table therefore must have neither capitals nor blanks.
void ServiceParameterMapper::SetEmissionClass() {
  AppendFromRowOn(kEmissionClasses, WithoutAll(cp1252::Lower(agent_.Schadstoffklasse), " "), record_.EmissionClass);
}

void ServiceParameterMapper::SetEmissionSticker() {
  AppendFromRowOn(kEmissionStickers, cp1252::Lower(agent_.Feinstaubplakette), record_.EmissionSticker);
}

// ---- lists from the lookup's word adders -----------------------------------------------------

void ServiceParameterMapper::SetExteriorColor() {
  // The metallic finish is not a colour value, so it goes to Feature, where the equipment values
  // also belong, even when no colour is chosen.
  List colours;
  AddMobileColourValues(agent_.Farbe, colours);
  Append(record_.ExteriorColor, colours);
  if (agent_.Metallic == 1) record_.Feature.push_back("METALLIC");
}

void ServiceParameterMapper::SetCarBodyTypes() {
  List bodies;
  AddMobileBodyTypeValues(agent_.Fahrzeugart, bodies);
  Append(record_.Category, bodies);
}

void ServiceParameterMapper::SetClimatisation() {
  List values;
  AddMobileClimatisationValues(agent_.Klimatisierung, values);
  Append(record_.Climatisation, values);
}

// ---- equipment flags with lists of their own ---------------------------------------------------

void ServiceParameterMapper::SetInteriorType() {
  static const std::vector<FlagRow> kTable = {
      {&suchparameter::HasFabricInterior, {"FABRIC"}},
      {&suchparameter::HasPartLeatherInterior, {"PARTIAL_LEATHER"}},
      {&suchparameter::HasFullLeatherInterior, {"LEATHER"}},
      {&suchparameter::HasAlcantaraInterior, {"ALCANTARA"}},
      {&suchparameter::HasVeloursInterior, {"VELOUR"}},
      {&suchparameter::HasOtherInterior, {"OTHER_INTERIOR_TYPE"}},
  };
  AppendFlagged(agent_, kTable, record_.InteriorType);
}

void ServiceParameterMapper::SetSpeedControl() {
  static const std::vector<FlagRow> kTable = {
      {&suchparameter::Tempomat, {"CRUISE_CONTROL"}},
      {&suchparameter::HasAdaptiveCruiseControl, {"ADAPTIVE_CRUISE_CONTROL"}},
  };
  AppendFlagged(agent_, kTable, record_.SpeedControl);
}

void ServiceParameterMapper::SetParkingAssistant() {
  // Each aid counts when its own flag or the general parking-aid flag is set.
  static const FlagRow kTable[] = {
      {&suchparameter::hasEinparkhilfeSensorVorne, {"FRONT_SENSORS"}},
      {&suchparameter::HasEinparkhilfeKamera, {"REAR_VIEW_CAM"}},
      {&suchparameter::HasEinparkhilfeSelbstlenkend, {"AUTOMATIC_PARKING"}},
      {&suchparameter::HasEinparkhilfeSensorHinten, {"REAR_SENSORS"}},
      {&suchparameter::HasEinparkhilfe360, {"CAM_360_DEGREES"}},
  };
  // AppendFlagged cannot serve here because of the second condition. With Einparkhilfe set, all
  // five aids are added once each, even if their own flags are set too.
  for (const FlagRow& row : kTable)
    if (agent_.*row.flag == 1 || agent_.Einparkhilfe == 1) record_.ParkingAssistant.push_back(row.entries.front());
}

// One flag adds both kinds of lamp, since the agent does not tell them apart.
void ServiceParameterMapper::SetDaytimeRunningLamps() {
  static const std::vector<FlagRow> kTable = {
      {&suchparameter::DaytimeRunningLights, {"DAYTIME_RUNNING_LIGHTS", "LED_RUNNING_LIGHTS"}}};
  AppendFlagged(agent_, kTable, record_.DaytimeRunningLamps);
}

void ServiceParameterMapper::SetHeadlightType() {
  static const std::vector<FlagRow> kTable = {
      {&suchparameter::Xenonscheinwerfer, {"XENON_HEADLIGHTS", "BI_XENON_HEADLIGHTS"}},
      {&suchparameter::HasLEDHeadlights, {"LED_HEADLIGHTS"}},
  };
  AppendFlagged(agent_, kTable, record_.HeadlightType);
}

void ServiceParameterMapper::SetBendingLightsType() {
  static const std::vector<FlagRow> kTable = {
      {&suchparameter::BendingLights, {"BENDING_LIGHTS", "ADAPTIVE_BENDING_LIGHTS"}}};
  AppendFlagged(agent_, kTable, record_.BendingLightsType);
}

// The flag only says that a coupling is wanted, not which kind, so all three kinds are listed.
void ServiceParameterMapper::SetTrailerCouplingType() {
  static const std::vector<FlagRow> kTable = {
      {&suchparameter::Anhaengerkupplung,
       {"TRAILER_COUPLING_FIX", "TRAILER_COUPLING_DETACHABLE", "TRAILER_COUPLING_SWIVELING"}}};
  AppendFlagged(agent_, kTable, record_.TrailerCouplingType);
}
