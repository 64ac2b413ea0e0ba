#pragma once
// suchparameter: one search agent - one saved search on one marketplace and
// vehicle category, with every criterion in the wording of the agent dialog
// that filled it ("(beliebig)" means no restriction; -1 in a number criterion
// means not set), the agent's options, its run state as the search thread
// leaves it, the id lists that tell new, known and missing vehicles apart, and
// the hit counters of the agent table.
//
// Field names are the element names of the agent file, letter for letter; the
// two names with a dot ("Elek.Fenster", "Mwst.ausweisbar", ...) become "_" in
// the code. The tables TextFields(), FlagFields() and NumberFields() list the
// plain fields with their file names, defaults and copy rule.
//
// Threads
// -------
// The agent list (UI thread) owns the records; the agent's search thread, the
// feed filters and the hit reception use them at the same time.
//  * The fields the search thread writes while the UI thread reads them are
//    atomic: state, started, firstRoundDone, roundCount, Agentaktiv, command,
//    awaitsCustomerData, ownerWindow. serviceParameter is an atomic shared
//    pointer, replaced whole.
//  * progressText and totalsText are guarded by the record's own lock; use
//    Get/SetProgressText and Get/SetTotalsText.
//  * ID is written on the UI thread; once a search thread runs, only
//    MarkRetired changes it ("000"), under the record's lock. Other threads
//    read it through GetId and ask IsRetired.
//  * stockIds and runIds (AddKnownId) are guarded by knownIdsLock, one lock
//    shared by all records.
//  * seenStockHashes and the hit counters are used on the UI thread only.
//  * Criteria are filled on the UI thread before the agent starts and only
//    read afterwards.
//  * The search request (searchUrl, secondUrl, adAgeByMarketplace,
//    startDelay, modelTexts, unsentCriteria, serviceParameter) of a loaded
//    agent is built on first use, on the UI thread (EnsureRequest); whoever
//    hands the agent to a search thread asks for it first, so the thread
//    only reads a finished request.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/KnownIdList.h"
#include "core/TextHelpers.h"

using COLORREF = std::uint32_t;

class HitTextReceiver;
class AgentSearchThread;       // the agent's running search thread (agent list)
struct ServiceParameter;       // the Mobile bridge's search parameters (mobile/ServiceParameter.h)
class HierarchicalLookupData;  // a make or model of a marketplace's lookup

// One lock for the known-id lists of every agent record.
extern std::mutex knownIdsLock;

// Orders from the agent list to the running search thread.
enum class AgentCommand : int {
  None = 0,
  Break = 1,    // "break": end the search
  Suspend = 2,  // "suspend": stop and show "angehalten"
};

// The settings that shape the agent table's hit column (config/RecordSettings.h
// fills it from the dealer's settings).
struct HitCountOptions {
  bool showSuppressedDuplicates = true;  // ShowSuppressedDuplicatesInSortlist
  bool showSuppressedSpareParts = true;  // ShowSuppressedSparePartsInSortlist
  bool showSuppressedZipFilter = true;   // ShowSuppressedZipFilterInSortlist
  bool useDoubleCounting = true;         // useDoubleCountingEX
  bool loadVehiclesOnStartup = false;    // loadvehiclesonstartup
};

// Plain text fields: member, file name, default, copied by the copy constructor.
#define TAMARO_AGENT_TEXTS(X)                              \
  X(ID, "ID", "", false)                                   \
  X(Agentname, "Agentname", "", true)                      \
  X(Model, "Model", "(beliebig)", true)                    \
  X(Marke, "Marke", "(beliebig)", true)                    \
  X(Team, "Team", "", true)                                \
  X(Variante, "Variante", "", true)                        \
  X(Variante2, "Variante2", "", true)                      \
  X(Preisvon, "Preisvon", "(beliebig)", true)              \
  X(Preisbis, "Preisbis", "(beliebig)", true)              \
  X(EZvon, "EZvon", "(beliebig)", true)                    \
  X(EZbis, "EZbis", "(beliebig)", true)                    \
  X(ezVonMonth, "ezVonMonth", "1", true)                   \
  X(ezBisMonth, "ezBisMonth", "12", true)                  \
  X(kmvon, "kmvon", "(beliebig)", true)                    \
  X(kmbis, "kmbis", "(beliebig)", true)                    \
  X(kwvon, "kwvon", "(beliebig)", true)                    \
  X(kwbis, "kwbis", "(beliebig)", true)                    \
  X(Aufbau, "Aufbau", "(beliebig)", true)                  \
  X(Fahrzeugart, "Fahrzeugart", "(beliebig)", true)        \
  X(Kraftstoff, "Kraftstoff", "(beliebig)", true)          \
  X(Getriebe, "Getriebe", "(beliebig)", true)              \
  X(Farbe, "Farbe", "", true)                              \
  X(Unfallfahrzeug, "Unfallfahrzeug", "Auch anzeigen", true) \
  X(AlterderAnzeige, "AlterderAnzeige", "(beliebig)", true) \
  X(Land, "Land", "Deutschland", true)                     \
  X(Nutzlast, "Nutzlast", "(beliebig)", true)              \
  X(Achsen, "Achsen", "(beliebig)", true)                  \
  X(Klimatisierung, "Klimatisierung", "(beliebig)", true)  \
  X(emailRecipient, "emailRecipient", "", true)            \
  X(Innenausstattung, "Innenausstattung", "(beliebig)", true) \
  X(MonthsTillInspection, "MonthsTillInspection", "", true) \
  X(Feinstaubplakette, "Feinstaubplakette", "(beliebig)", true) \
  X(Freitext, "Freitext", "", true)                        \
  X(Hubvon, "Hubvon", "(beliebig)", true)                  \
  X(Hubbis, "Hubbis", "(beliebig)", true)                  \
  X(PLZ, "PLZ", "", true)                                  \
  X(PLZUmkreis, "PLZUmkreis", "", true)                    \
  X(Boerse, "Boerse", "", true)                            \
  X(searchUrl, "searchUrl", "", true)                      \
  X(secondUrl, "secondUrl", "", false)                     \
  X(Radformel, "Radformel", "(beliebig)", true)            \
  X(Schadstoffklasse, "Schadstoffklasse", "(beliebig)", true) \
  X(Fahrerhaus, "Fahrerhaus", "(beliebig)", true)          \
  X(GesammtGewichtvon, "GesammtGewichtvon", "", true)      \
  X(GesammtGewichtbis, "GesammtGewichtbis", "", true)      \
  X(Verbrauchvon, "Verbrauchvon", "", true)                \
  X(Verbrauchbis, "Verbrauchbis", "", true)                \
  X(Sitzevon, "Sitzevon", "(beliebig)", true)              \
  X(Sitzebis, "Sitzebis", "(beliebig)", true)              \
  X(Tuerenvon, "Tuerenvon", "", true)                      \
  X(Tuerenbis, "Tuerenbis", "", true)                      \
  X(Kategorie, "Kategorie", "", true)                      \
  X(zipCity, "zipCity", "", false)                         \
  X(pairBond1Von, "pairBond1Von", "", true)                \
  X(pairBond1Bis, "pairBond1Bis", "", true)                \
  X(pairBond2Von, "pairBond2Von", "", true)                \
  X(pairBond2Bis, "pairBond2Bis", "", true)                \
  X(pairBond3Von, "pairBond3Von", "", true)                \
  X(pairBond3Bis, "pairBond3Bis", "", true)                \
  X(pairBond4Von, "pairBond4Von", "", true)                \
  X(pairBond4Bis, "pairBond4Bis", "", true)

// Whole-number fields: member, file name, default, copied.
#define TAMARO_AGENT_NUMBERS(X)                                      \
  X(startDelay, "startDelay", 2, false)                              \
  X(standtageMin, "standtageMin", -1, true)                          \
  X(standtageMax, "standtageMax", -1, true)                          \
  X(minLicensedWeight, "minLicensedWeight", -1, true)                \
  X(maxLicensedWeight, "maxLicensedWeight", -1, true)                \
  X(genaukwvon, "genaukwvon", -1, true)                              \
  X(genaukwbis, "genaukwbis", -1, true)                              \
  X(genauPreisvon, "genauPreisvon", -1, true)                        \
  X(genauPreisbis, "genauPreisbis", -1, true)                        \
  X(genaukmvon, "genaukmvon", -1, true)                              \
  X(genaukmbis, "genaukmbis", -1, true)                              \
  X(suppressedDuplicates, "suppressedDuplicates", 0, true)           \
  X(suppressedZip, "suppressedZip", 0, true)                         \
  X(suppressedSpareParts, "suppressedSpareParts", 0, true)           \
  X(loadedSuppressedDuplicates, "loadedSuppressedDuplicates", 0, true) \
  X(loadedSuppressedZip, "loadedSuppressedZip", 0, true)             \
  X(loadedSuppressedSpareParts, "loadedSuppressedSpareParts", 0, true) \
  X(newHits, "newHits", 0, true)                                     \
  X(stockHits, "stockHits", 0, true)                                 \
  X(loadedHits, "loadedHits", 0, true)

// Option flags that only the UI thread writes: member, file name, default, copied.
#define TAMARO_AGENT_OPTIONS(X)                                          \
  X(visible, "visible", 1, true)                                         \
  X(DoSendEmail, "DoSendEmail", 0, true)                                 \
  X(DoShowBallon, "DoShowBallon", 1, true)                               \
  X(DoPlaySound, "DoPlaySound", 1, true)                                 \
  X(isHomeAgent, "isHomeAgent", 0, false)                                \
  X(DoSearchOnlyNewAdverts, "DoSearchOnlyNewAdverts", 0, true)           \
  X(adAgeByMarketplace, "adAgeByMarketplace", 0, false)                  \
  X(ModelMatchOnlyAtTextStart, "ModelMatchOnlyAtTextStart", 0, true)     \
  X(DoFilterFromAuctions, "DoFilterFromAuctions", 1, true)

// Equipment and criterion flags (groups A to H), all copied: member, file name,
// default.
#define TAMARO_AGENT_EQUIPMENT_FLAGS(X) \
  /* group A */ \
  X(Klimaanlage, "Klimaanlage", 0) \
  X(Klimaautomatik, "Klimaautomatik", 0) \
  X(Lederausstattung, "Lederausstattung", 0) \
  X(Elek_Fenster, "Elek.Fenster", 0) \
  X(Navigationssystem, "Navigationssystem", 0) \
  X(Elek_Sitze, "Elek.Sitze", 0) \
  X(Sitzheizung, "Sitzheizung", 0) \
  X(Schiebedach, "Schiebedach", 0) \
  X(CD, "CD", 0) \
  X(Radio, "Radio", 0) \
  X(NonSmokerVehicle, "NonSmokerVehicle", 0) \
  X(SportPackage, "SportPackage", 0) \
  X(PerformaceHandlingSystem, "PerformaceHandlingSystem", 0) \
  X(DaytimeRunningLights, "DaytimeRunningLights", 0) \
  X(LightSensor, "LightSensor", 0) \
  X(BendingLights, "BendingLights", 0) \
  X(RoofRails, "RoofRails", 0) \
  X(PanoramicGlassRoof, "PanoramicGlassRoof", 0) \
  X(Bluetooth, "Bluetooth", 0) \
  X(HandsFree, "HandsFree", 0) \
  X(isHeadUpDisplay, "isHeadUpDisplay", 0) \
  X(Isofix, "Isofix", 0) \
  X(MP3, "MP3", 0) \
  X(MultifunctionWheel, "MultifunctionWheel", 0) \
  X(Rainsensor, "Rainsensor", 0) \
  X(SkiBag, "SkiBag", 0) \
  X(StartStop, "StartStop", 0) \
  X(ABS, "ABS", 0) \
  X(Airbag, "Airbag", 0) \
  X(Beifahrerairbag, "Beifahrerairbag", 0) \
  X(Seitenairbags, "Seitenairbags", 0) \
  X(Xenonscheinwerfer, "Xenonscheinwerfer", 0) \
  X(Zentralverriegelung, "Zentralverriegelung", 0) \
  X(Alarmanlage, "Alarmanlage", 0) \
  X(Wegfahrsperre, "Wegfahrsperre", 0) \
  X(Traktionskontrolle, "Traktionskontrolle", 0) \
  X(ESP, "ESP", 0) \
  X(Allrad, "Allrad", 0) \
  X(Tuning, "Tuning", 0) \
  X(Alufelgen, "Alufelgen", 0) \
  X(Dachtraeger, "Dachtraeger", 0) \
  X(Bordcomputer, "Bordcomputer", 0) \
  X(ParkDistanceControl, "ParkDistanceControl", 0) \
  X(Nebelscheinwerfer, "Nebelscheinwerfer", 0) \
  X(Servolenkung, "Servolenkung", 0) \
  X(Tempomat, "Tempomat", 0) \
  X(Anhaengerkupplung, "Anhaengerkupplung", 0) \
  X(NurHaendler, "NurHaendler", 0) \
  X(NurPrivat, "NurPrivat", 0) \
  X(Firmenfahrzeuge, "Firmenfahrzeuge", 0) \
  X(Mwst_ausweisbar, "Mwst.ausweisbar", 0) \
  X(Behindertengerecht, "Behindertengerecht", 0) \
  X(Gebrauchtwagengarantie, "Gebrauchtwagengarantie", 0) \
  X(Automatik, "Automatik", 0) \
  X(Jahreswagen, "Jahreswagen", 0) \
  X(Neufahrzeug, "Neufahrzeug", 0) \
  X(Oldtimer, "Oldtimer", 0) \
  X(Taxi, "Taxi", 0) \
  X(Metallic, "Metallic", 0) \
  X(Standklima, "Standklima", 0) \
  X(Supersingle, "Supersingle", 0) \
  X(Vermietung, "Vermietung", 0) \
  X(HasFullLeatherInterior, "HasFullLeatherInterior", 0) \
  X(HasPartLeatherInterior, "HasPartLeatherInterior", 0) \
  X(HasFabricInterior, "HasFabricInterior", 0) \
  X(HasVeloursInterior, "HasVeloursInterior", 0) \
  X(HasOtherInterior, "HasOtherInterior", 0) \
  X(HasAlcantaraInterior, "HasAlcantaraInterior", 0) \
  /* group B (motorbikes) */ \
  X(Elektrokick, "Elektrokick", 0) \
  X(Elektrostarter, "Elektrostarter", 0) \
  X(Heizgriffe, "Heizgriffe", 0) \
  X(Katalysator, "Katalysator", 0) \
  X(Kickstarter, "Kickstarter", 0) \
  X(Koffer, "Koffer", 0) \
  X(Scheibe, "Scheibe", 0) \
  X(Sturzbuegel, "Sturzbuegel", 0) \
  X(Verkleidung, "Verkleidung", 0) \
  /* group C */ \
  X(Kommunalfahrzeug, "Kommunalfahrzeug", 0) \
  X(Ladebordwand, "Ladebordwand", 0) \
  X(Vorfuehrwagen, "Vorfuehrwagen", 0) \
  X(Schiebetuer, "Schiebetuer", 0) \
  X(Standheizung, "Standheizung", 0) \
  X(Trennwand, "Trennwand", 0) \
  X(Bruttopreis, "Bruttopreis", 1) \
  X(Nettpreis, "Nettpreis", 0) \
  X(Hydraulik, "Hydraulik", 0) \
  X(Intarder, "Intarder", 0) \
  X(Kompressor, "Kompressor", 0) \
  X(Kran, "Kran", 0) \
  X(Retarder, "Retarder", 0) \
  X(Vollverkleidung, "Vollverkleidung", 0) \
  X(EBS, "EBS", 0) \
  X(Scheibenbremse, "Scheibenbremse", 0) \
  X(Luftfederung, "Luftfederung", 0) \
  X(Export, "Export", 0) \
  X(HuNeu, "HuNeu", 0) \
  X(E10, "E10", 0) \
  X(Biodiesel, "Biodiesel", 0) \
  X(Pflanzenoel, "Pflanzenoel", 0) \
  X(Partikelfilter, "Partikelfilter", 0) \
  X(Einparkhilfe, "Einparkhilfe", 0) \
  X(TV, "TV", 0) \
  /* group D */ \
  X(Bordkueche, "Bordkueche", 0) \
  X(Differentialsperre, "Differentialsperre", 0) \
  X(Toilette, "Toilette", 0) \
  X(Unfall, "Unfall", 0) \
  /* group E */ \
  X(ElekParkhilfe, "ElekParkhilfe", 0) \
  X(ElekSchiebedach, "ElekSchiebedach", 0) \
  X(Sportsitze, "Sportsitze", 0) \
  X(HasAbstandstempomat, "HasAbstandstempomat", 0) \
  X(HasArmlehne, "HasArmlehne", 0) \
  X(HasBeheizbareFrontscheibe, "HasBeheizbareFrontscheibe", 0) \
  X(HasBeheizbaresLenkrad, "HasBeheizbaresLenkrad", 0) \
  X(HasBerganfahrassistent, "HasBerganfahrassistent", 0) \
  X(HasEinparkhilfeKamera, "HasEinparkhilfeKamera", 0) \
  X(HasEinparkhilfeSelbstlenkend, "HasEinparkhilfeSelbstlenkend", 0) \
  X(hasEinparkhilfeSensorVorne, "hasEinparkhilfeSensorVorne", 0) \
  X(HasEinparkhilfeSensorHinten, "HasEinparkhilfeSensorHinten", 0) \
  X(HasEinparkhilfe360, "HasEinparkhilfe360", 0) \
  X(HasDabRadio, "HasDabRadio", 0) \
  X(HasElektHeckklappe, "HasElektHeckklappe", 0) \
  X(HasLedTagfahrlicht, "HasLedTagfahrlicht", 0) \
  X(HasLederlenkrad, "HasLederlenkrad", 0) \
  X(HasLordosenstuetze, "HasLordosenstuetze", 0) \
  X(HasMassagesitze, "HasMassagesitze", 0) \
  X(HasMuedigkeitswarnsystem, "HasMuedigkeitswarnsystem", 0) \
  X(HasNachtsichtsassistent, "HasNachtsichtsassistent", 0) \
  X(HasNotbremsassistent, "HasNotbremsassistent", 0) \
  X(HasNotrufsystem, "HasNotrufsystem", 0) \
  X(HasReifendruckkontrollsystem, "HasReifendruckkontrollsystem", 0) \
  X(HasSchaltwippen, "HasSchaltwippen", 0) \
  X(HasSchluesseloseZentralverriegerlung, "HasSchluesseloseZentralverriegerlung", 0) \
  X(HasSoundsystem, "HasSoundsystem", 0) \
  X(HasSprachsteuerung, "HasSprachsteuerung", 0) \
  X(HasTotwinkelAssistent, "HasTotwinkelAssistent", 0) \
  X(HasTouchscreen, "HasTouchscreen", 0) \
  X(HasUsb, "HasUsb", 0) \
  X(HasVerkehrszeichenerkennung, "HasVerkehrszeichenerkennung", 0) \
  X(HasLaneDepatureWarning, "HasLaneDepatureWarning", 0) \
  X(HasAdaptiveCruiseControl, "HasAdaptiveCruiseControl", 0) \
  X(HasLEDHeadlights, "HasLEDHeadlights", 0) \
  X(HasCollisionAvoidance, "HasCollisionAvoidance", 0) \
  X(HasKeylessEntry, "HasKeylessEntry", 0) \
  X(HasBlindSpotMonitor, "HasBlindSpotMonitor", 0) \
  X(HasVentilatedSeats, "HasVentilatedSeats", 0) \
  X(Scheckheftgepflegt, "Scheckheftgepflegt", 0) \
  /* group F */ \
  X(BSS, "BSS", 0) \
  X(ZSA, "ZSA", 0) \
  X(Schnellwechsel, "Schnellwechsel", 0) \
  X(ASR, "ASR", 0) \
  X(ElekSpiegel, "ElekSpiegel", 0) \
  X(Gebrauchtanzeigen, "Gebrauchtanzeigen", 0) \
  /* group G */ \
  X(Platzhalter1, "Platzhalter1", 0) \
  X(Platzhalter2, "Platzhalter2", 0) \
  X(Platzhalter3, "Platzhalter3", 0) \
  X(Platzhalter4, "Platzhalter4", 0) \
  X(Platzhalter5, "Platzhalter5", 0) \
  X(Platzhalter6, "Platzhalter6", 0) \
  X(Platzhalter7, "Platzhalter7", 0) \
  X(Platzhalter8, "Platzhalter8", 0) \
  /* group H */ \
  X(HasDistanceWarningSystem, "HasDistanceWarningSystem", 0) \
  X(HasAlarmSystem, "HasAlarmSystem", 0) \
  X(HasAllSeasonTires, "HasAllSeasonTires", 0) \
  X(HasAmbientLighting, "HasAmbientLighting", 0) \
  X(HasAndroidAuto, "HasAndroidAuto", 0) \
  X(HasCarplay, "HasCarplay", 0) \
  X(HasHeatedWindshield, "HasHeatedWindshield", 0) \
  X(HasHeatedSteeringWheel, "HasHeatedSteeringWheel", 0) \
  X(HasGlareFreeHighBeams, "HasGlareFreeHighBeams", 0) \
  X(HasElectricAdjustableSeats, "HasElectricAdjustableSeats", 0) \
  X(HasElectricBackseatAdjustment, "HasElectricBackseatAdjustment", 0) \
  X(HasHighBeamAssist, "HasHighBeamAssist", 0) \
  X(HasCargoBarrier, "HasCargoBarrier", 0) \
  X(HasWirelessCharging, "HasWirelessCharging", 0) \
  X(HasDimmingInteriorMirror, "HasDimmingInteriorMirror", 0) \
  X(HasPassengerSeatIsofixPoint, "HasPassengerSeatIsofixPoint", 0) \
  X(HasIntegratedMusicStreaming, "HasIntegratedMusicStreaming", 0) \
  X(HasFatigueWarningSystem, "HasFatigueWarningSystem", 0) \
  X(HasSmokersPackage, "HasSmokersPackage", 0) \
  X(HasHeadlightWasherSystem, "HasHeadlightWasherSystem", 0) \
  X(HasElectricHeatedRearSeats, "HasElectricHeatedRearSeats", 0) \
  X(HasSummerTires, "HasSummerTires", 0) \
  X(HasVoiceControl, "HasVoiceControl", 0) \
  X(HasSteelWheels, "HasSteelWheels", 0) \
  X(HasFoldFlatPassengerSeat, "HasFoldFlatPassengerSeat", 0) \
  X(HasDigitalCockpit, "HasDigitalCockpit", 0) \
  X(HasWinterPackage, "HasWinterPackage", 0) \
  X(HasWinterTires, "HasWinterTires", 0) \
  X(HasWifiHotspot, "HasWifiHotspot", 0)

class suchparameter {
 public:
  // Every default of the field tables.
  suchparameter();
  // Copies the criteria, options, colour, search address and counters; the id,
  // run texts, id lists and run state start as in a new record.
  suchparameter(const suchparameter& other);
  suchparameter& operator=(const suchparameter&) = delete;
  virtual ~suchparameter();

  // Prepares the record for a new run or a new filling by a dialog.
  void Reset();
  // Zeroes newHits and the three live suppression counters.
  void ResetRunCounters();

  // ---- Criteria as numbers and texts ----
  int GetPriceFrom() const;
  int GetPriceTo() const;
  int GetKmFrom() const;
  int GetKmTo() const;
  int GetPowerFrom() const;
  int GetPowerTo() const;
  // 0 for "kein", -1 for "alle", else the number in PLZUmkreis ("km" removed).
  int GetRadius() const;
  // "(beliebig)" or month "/" year, e.g. 1/2015.
  std::string GetRegistrationFromText() const;
  std::string GetRegistrationToText() const;
  bool HasInteriorFilter() const;
  // PLZ, followed by " " + zipCity for a five-character PLZ with a city.
  std::string GetZipAndCityText() const;
  // modelTexts becomes the parts of Variante when it holds a ",", else empty.
  void SplitModelTexts();

  // ---- Agent table texts ----
  // The text by which the agent table sorts column n (1 to 17; "zero" else).
  std::string GetColumnText(int n, bool useDoubleCounting) const;
  std::string GetHitCountText(const HitCountOptions& options) const;
  std::string GetStateText() const;
  COLORREF GetStateColour() const;
  // Agentenfarbe as "#rrr#ggg#bbb".
  std::string GetColourText() const;
  // The inverse; an empty text sets white.
  void SetColourFromText(const std::string& text);

  // ---- Hit counters ----
  // newHits for found type 1, else stockHits.
  void CountHit(int foundType);
  void CountLoaded();
  int GetHitTotal() const;

  // ---- Vehicle ids ----
  // Under knownIdsLock: adds the id to stockIds unless it is there already
  // (trimmed, case ignored) and, with alsoThisRun, to runIds the same way.
  // True when the id was already in stockIds.
  bool AddKnownId(const std::string& id, bool alsoThisRun);
  // Under knownIdsLock: removes the id from stockIds and runIds (same
  // comparison as AddKnownId), so a later round takes the listing again.
  void ForgetKnownId(const std::string& id);
  // False the first time a hash is offered (and remembers it), true after.
  bool IsKnownStockHash(const std::string& hash);
  // missingIds holds exactly this id.
  bool IsMissingId(const std::string& id) const;
  // missingIds becomes every id of stockIds that runIds lacks (exact
  // comparison, stockIds' order); returns the report text.
  std::string CollectMissingIds();
  // Copies of the lists, taken under knownIdsLock.
  std::vector<std::string> GetStockIds() const;
  std::vector<std::string> GetRunIds() const;
  std::vector<std::string> GetMissingIds() const;

  // ---- The id as other threads read it ----
  // A copy of ID, taken under the record's lock.
  std::string GetId() const;
  // The record was replaced or dropped (MarkRetired, or its id is "000");
  // its thread sends nothing.
  bool IsRetired() const;
  // Sets the retired flag and ID "000" (UI thread, under the record's lock).
  void MarkRetired();

  // ---- Texts the search thread writes ----
  std::string GetProgressText() const;
  void SetProgressText(std::string text);
  std::string GetTotalsText() const;
  void SetTotalsText(std::string text);
  // "break", "suspend" or empty.
  std::string GetCommandText() const;
  // AgentCommand of "break" or "suspend"; None for any other text.
  static AgentCommand CommandFromText(const std::string& text);

  // ---- The search request, built on first use ----
  // Builds the request fields from the criteria (the search-request
  // builders); shared by every agent of one load.
  using RequestBuilder = std::function<void(suchparameter& agent)>;
  // The load leaves the request to be built when it is first needed; a copy
  // of the record carries the waiting build along. UI thread.
  void DeferRequest(std::shared_ptr<const RequestBuilder> builder) { deferredRequest_ = std::move(builder); }
  // Builds a waiting request now, once; nothing when none waits. Every reader
  // of the request fields calls it first (the scheduler before a search
  // thread starts, the commands that open the agent's result page). UI thread.
  void EnsureRequest();
  bool IsRequestDeferred() const { return deferredRequest_ != nullptr; }
  // The request was built anew from the criteria (a dialog, the start
  // command): the waiting build is dropped. UI thread.
  void DropDeferredRequest() { deferredRequest_.reset(); }

  // ---- Field tables ----
  struct TextField {
    const char* name;
    std::string suchparameter::*member;
    const char* initial;
    bool copied;
  };
  struct NumberField {
    const char* name;
    int suchparameter::*member;
    int initial;
    bool copied;
  };
  struct FlagField {
    const char* name;
    unsigned char suchparameter::*member;
    unsigned char initial;
    bool copied;
  };
  static const std::vector<TextField>& TextFields();
  static const std::vector<NumberField>& NumberFields();
  // The option flags followed by the equipment flags (groups A to H).
  static const std::vector<FlagField>& FlagFields();

  // ---- Fields ----
#define TAMARO_DECLARE_TEXT(m, name, init, copied) std::string m = init;
#define TAMARO_DECLARE_NUMBER(m, name, init, copied) int m = init;
#define TAMARO_DECLARE_OPTION(m, name, init, copied) unsigned char m = init;
#define TAMARO_DECLARE_FLAG(m, name, init) unsigned char m = init;
  TAMARO_AGENT_TEXTS(TAMARO_DECLARE_TEXT)
  TAMARO_AGENT_NUMBERS(TAMARO_DECLARE_NUMBER)
  TAMARO_AGENT_OPTIONS(TAMARO_DECLARE_OPTION)
  TAMARO_AGENT_EQUIPMENT_FLAGS(TAMARO_DECLARE_FLAG)
#undef TAMARO_DECLARE_TEXT
#undef TAMARO_DECLARE_NUMBER
#undef TAMARO_DECLARE_OPTION
#undef TAMARO_DECLARE_FLAG

  COLORREF Agentenfarbe = 0xFFFFFF;  // background colour of the agent's rows
  // secondUrl is the marketplace's own result page; this flag is 0 when that
  // page cannot show all of the agent's criteria (set by the URL builders).
  unsigned char exactResultsPage = 0;

  // Written by the search thread while the UI thread reads them.
  std::atomic<unsigned char> Agentaktiv{1};      // the scheduler runs the agent
  std::atomic<unsigned char> started{0};         // the start delay is over
  std::atomic<unsigned char> firstRoundDone{0};  // the first round has ended
  std::atomic<int> roundCount{0};                // search rounds completed
  std::atomic<int> state{0};                     // run state, see GetStateText
  std::atomic<AgentCommand> command{AgentCommand::None};
  // The search thread stopped in run state 3 only because its requests could
  // not be sent without the customer data (ClientID, ClientKey) or the
  // server routing they fetch. Written by the thread before the state, read
  // and cleared on the UI thread once the data are complete
  // (AgentScheduler::RestartAgentsAwaitingCustomerData). Not saved, not copied.
  std::atomic<unsigned char> awaitsCustomerData{0};

  std::vector<std::string> modelTexts;          // parts of Variante (SplitModelTexts)
  // The criteria the search-URL builder could not put into the address, each
  // as field and value ("Aufbau \"Radlader\""). Written with the search URL
  // on the UI thread before the agent starts, read by its search thread at
  // its start. Not saved, not copied.
  std::vector<std::string> unsentCriteria;
  IdMap seenStockHashes;  // duplicate hashes of stock hits (UI thread)

  // Pointers the record does not own.
  AgentSearchThread* workerThread = nullptr;
  std::atomic<HitTextReceiver*> ownerWindow{nullptr};  // receives the hit texts
  // The Mobile bridge's search parameters, owned with every request that still
  // uses them. The UI thread replaces the record whole (store); a request takes
  // it once (load) and keeps that record until it ends, so it never sees half
  // of an old and half of a new one. Empty until the first generation; a copy
  // of the agent starts without one.
  std::atomic<std::shared_ptr<const ServiceParameter>> serviceParameter;
  // The make and model records of the agent's marketplace lookup (the lookup
  // owns them for the whole run); set by the make and model binders on the UI
  // thread before the agent's search request is built, not saved.
  const HierarchicalLookupData* makeEntry = nullptr;
  const HierarchicalLookupData* modelEntry = nullptr;

 private:
  // The caller holds knownIdsLock; `key` is KnownIdIndex::KeyOf(id).
  bool IsInStockIds(const std::string& key) const;
  bool IsInRunIds(const std::string& key) const;

  // The build EnsureRequest runs; empty once built (UI thread only).
  std::shared_ptr<const RequestBuilder> deferredRequest_;

  mutable std::mutex textLock_;  // also guards ID once a thread runs
  std::atomic<bool> retired_{false};
  std::string progressText_ = "Init";
  std::string totalsText_;

  // Guarded by knownIdsLock. The lists keep the ids as given; the indexes
  // find them trimmed and lower-cased.
  KnownIdList stockIds_;
  KnownIdList runIds_;
  std::vector<std::string> missingIds_;
  std::unordered_set<std::string> missingSet_;
};

// The agents as the main window's agent list holds them.
using AgentArray = std::vector<std::shared_ptr<suchparameter>>;
