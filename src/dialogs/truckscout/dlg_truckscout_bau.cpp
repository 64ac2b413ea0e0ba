/*
 * Sets up the construction-machine search form from constant tables and passes them to the shared
 * TruckScout24 dialog class. The lists come from three sources: arrays in this file, lists shared
 * by the TruckScout24 dialogs, and build functions such as MachineMakes, which asks the host.
 * kRows connects them to controls and record fields, kSpec adds labels, measures and the ids of
 * the gross and net boxes, and kTables adds what is known about the criteria. The constructor and
 * Tables() both use that one kTables object, so a test sees the same tables as the dialog.
 */
#include "dialogs/truckscout/dlg_truckscout_bau.h"

#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/TruckscoutRows.h"

using namespace truckscout;

namespace {

using D = TruckscoutAgentDialog;

// Control ids of this dialog.
enum : int {
  kColourButton = 1760, kMachine = 1026, kKmFrom = 1031, kKmTo = 1032, kHoursFrom = 1317, kHoursTo = 1318,
  kSeller = 1035, kAllWheel = 1067, kGrab = 1311, kRubberTracks = 1312, kHammer = 1313, kClimate = 1034,
  kCab = 1314, kNew = 1316,
};
// Label ids.
enum : int {
  kPriceLabel = 1008, kRadiusLabel = 1046, kPostCodeLabel = 1043, kNameLabel = 1082, kModelLabel = 1007,
  kMakeLabel = 1006, kCountryLabel = 1036, kKmLabel = 1033, kMachineLabel = 1025, kRegLabel = 1011,
  kHoursLabel = 1037, kAdAgeLabel = 1029, kSellerLabel = 1558, kRecipientLabel = 1452,
};

// The machine types. "Rüttel & Stampfer " keeps its trailing blank in the
// record; the construction-machine search trims before it compares.
constexpr const char* kMachines[] = {
    "(beliebig)", "Abbruchwerkzeug", "Arb.bühnen Scheren", "Arb.bühnen Selbstf.", "Arb.bühnen Sonstige",
    "Arb.bühnen Spezial", "Asphaltfräse", "Asphaltmischanlage", "Autokran", "Baggerlader", "Baukran",
    "Betonmischanlage", "Betonpumpe", "Bodenstabilisierer", "Bohrgeräte", "Dumper", "Estrichpumpe", "Fertiger",
    "Grader", "Kettenbagger", "Kompaktlader", "Kompaktor", "Kompressor", "Leiter/Gerüst", "Mehrzweckgerät",
    "Minibagger", "Minidumper", "Mobilbagger", "Radlader", "Ramm- und Ziehgerät", "Raupe", "Raupe/Dozer",
    "Raupen Bagger", "Rüttel & Stampfer ", "Rüttel/Vibrationsplatten", "Seilbagger", "Sieb/Brechanlage",
    "Siebanlage", "Sonstige", "Stromgenerator", "Teleskoplader", "Walze"};
// Price from offers "0" and "150.000"; price to offers "150.000" but no "0".
constexpr const char* kPricesFrom[] = {"(beliebig)", "0",      "1.000",  "2.500",  "5.000",  "7.500",
                                       "10.000",     "15.000", "20.000", "25.000", "30.000", "40.000",
                                       "50.000",     "60.000", "80.000", "100.000", "150.000"};
// Apart from the missing "0" this matches kPricesFrom, so a new price step belongs in both arrays.
// These two replace the shared PriceList() that the other dialogs use.
constexpr const char* kPricesTo[] = {"(beliebig)", "1.000",  "2.500",  "5.000",  "7.500",  "10.000",
                                     "15.000",     "20.000", "25.000", "30.000", "40.000", "50.000",
                                     "60.000",     "80.000", "100.000", "150.000"};
// Serves both ends of the range, so "0" can also be chosen as the upper limit. The dot groups
// thousands: "5.000" means 5000 hours.
constexpr const char* kHours[] = {"(beliebig)", "0", "5.000", "10.000", "20.000"};

std::vector<std::string> MachineMakes(const AgentDialogHost& host) {
  return MakesOf(host, dlg_truckscout_bau::kMarketKey);
}

// Column() counts down from this place, so the seven equipment boxes use the indexes 0 to 6. With
// x 280 and width 110 the column ends at 390, which leaves a margin of 10 in the 400 wide window.
constexpr Place kEquipment = At(280, 17, 110);
constexpr Place kNotices = At(145, 151);

// In a check row the first text is the caption and the second the record field, and the two may
// differ: "Greiferhydraulik" is kept in "Hydraulik" and "Nettopreis" in "Nettpreis". Changing a
// field name changes where the value is read and written, so agents already stored would no longer
// match. The gross and net boxes sit 14 units below the price lists, which is why the registration
// years follow at 151 and not at the usual step of 24, at 137.
const FieldBinding kRows[] = {
    EditRow(D::kName, FieldRule::Name, "Agentname", At(10, 17, 105)),
    SortedListRow(D::kMake, "Marke", {.build = MachineMakes}, At(10, 41)),
    EditRow(D::kModel, FieldRule::Text, "Model", At(10, 65)),
    ListRow(kMachine, "Aufbau", {kMachines}, At(10, 89)),
    ListRow(D::kPriceFrom, "Preisvon", {kPricesFrom}, At(10, 113, 58)),
    ListRow(D::kPriceTo, "Preisbis", {kPricesTo}, At(72, 113, 58)),
    CheckRow(D::kGross, "Bruttopreis", "Bruttopreis", At(10, 127, 58), "1"),
    CheckRow(D::kNet, "Nettopreis", "Nettpreis", At(72, 127, 58)),
    ListRow(D::kRegFrom, "EZvon", {.build = RegistrationYears}, At(10, 151, 58)),
    ListRow(D::kRegTo, "EZbis", {.build = RegistrationYears}, At(72, 151, 58)),
    ListRow(kKmFrom, "kmvon", {MileageList()}, At(145, 17, 58)),
    ListRow(kKmTo, "kmbis", {MileageList()}, At(207, 17, 58)),
    ListRow(kHoursFrom, "Verbrauchvon", {kHours}, At(145, 41, 58)),
    ListRow(kHoursTo, "Verbrauchbis", {kHours}, At(207, 41, 58)),
    SellerRow(kSeller, {SellerList()}, At(145, 65)),
    SortedListRow(D::kCountry, "Land", {CountryList()}, At(145, 89), "Deutschland"),
    EditRow(D::kPostCode, FieldRule::PostCode, "PLZ", At(145, 113, 55)),
    RadiusRow(D::kRadius, {RadiusList()}, At(205, 113, 60)),
    ListRow(D::kAdAge, "AlterderAnzeige", {AdAgeList()}, At(145, 137), "1 Tag"),
    CheckRow(D::kBalloon, "Ballon anzeigen", "DoShowBallon", Column(kNotices, 0), "1"),
    CheckRow(D::kSound, "Sound abspielen", "DoPlaySound", Column(kNotices, 1), "1"),
    CheckRow(D::kSendMail, "Als eMail versenden", "DoSendEmail", Column(kNotices, 2)),
    CheckRow(kAllWheel, "Allrad", "Allrad", Column(kEquipment, 0)),
    CheckRow(kGrab, "Greiferhydraulik", "Hydraulik", Column(kEquipment, 1)),
    CheckRow(kRubberTracks, "Gummiketten", "Platzhalter1", Column(kEquipment, 2)),
    CheckRow(kHammer, "Hammerhydraulik", "Platzhalter2", Column(kEquipment, 3)),
    CheckRow(kClimate, "Klima", "Klimaanlage", Column(kEquipment, 4)),
    CheckRow(kCab, "Kabine", "Platzhalter3", Column(kEquipment, 5)),
    CheckRow(kNew, "Neufahrzeug", "Neufahrzeug", Column(kEquipment, 6)),
    EditRow(D::kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 216, 190)),
};

const LabelBinding kLabels[] = {
    {kNameLabel, "Agentenname", At(10, 7)},
    {kMakeLabel, "Marke", At(10, 31)},
    {kModelLabel, "Modell", At(10, 55)},
    {kMachineLabel, "Aufbau", At(10, 79)},
    {kPriceLabel, "Preis (von/bis)", At(10, 103)},
    {kRegLabel, "Erstzulassung (von/bis)", At(10, 141)},
    {kKmLabel, "Kilometerstand (von/bis)", At(145, 7)},
    {kHoursLabel, "Betriebsstunden", At(145, 31)},
    {kSellerLabel, "Anbieter", At(145, 55)},
    {kCountryLabel, "Land", At(145, 79)},
    {kPostCodeLabel, "PLZ", At(145, 103, 55)},
    {kRadiusLabel, "Umkreis", At(205, 103, 60)},
    {kAdAgeLabel, "Alter der Anzeige", At(145, 127)},
    {kRecipientLabel, "E-Mail Empfänger", At(10, 206)},
};

// The hours and mileage criteria name one label for both ends. The check boxes need no entry in
// this table because they carry their own captions.
const CriterionLabel kCriterionLabels[] = {
    {kMachine, kMachineLabel}, {kKmFrom, kKmLabel}, {kKmTo, kKmLabel}, {kHoursFrom, kHoursLabel},
    {kHoursTo, kHoursLabel}, {kSeller, kSellerLabel}, {D::kRadius, kRadiusLabel},
};

// Stored with the agent, read by neither the construction-machine search
// address nor its thread.
constexpr int kUnread[] = {kHoursFrom, kHoursTo, kSeller,       D::kCountry, D::kPostCode, D::kRadius, D::kAdAge,
                           D::kGross,  D::kNet,  kRubberTracks, kHammer,     kCab,         kNew};

// Stored without a control on the form. The semi-trailer and truck dialogs write the same pair, so
// "Kategorie" cannot tell their agents apart; the market key does.
const FixedField kFixed[] = {{"Kategorie", "LKW"}};

// The measures depend on each other: OK starts 143 units and Cancel 73 units before the right edge
// (400 - 143 = 257, 400 - 73 = 327), and the buttons stand 24 above the bottom (274 - 24 = 250). A
// new width or height therefore means changing these values too.
const AgentDialogSpec kSpec{
    .className = "dlg_truckscout_bau",
    .caption = "Agent für Truckscout (Baumaschinen)",
    .marketKey = dlg_truckscout_bau::kMarketKey,
    .width = 400,
    .height = 274,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(118, 17, 12),
    .grossId = D::kGross,
    .netId = D::kNet,
    .okX = 257,
    .cancelX = 327,
    .buttonsY = 250,
    .ruleLine = At(10, 200, 380),
};

const TruckscoutDialogTables kTables{kSpec, kCriterionLabels, kUnread};

}  // namespace

dlg_truckscout_bau::dlg_truckscout_bau(AgentDialogHost& host, QWidget* parent)
    : TruckscoutAgentDialog(host, kTables, parent) {}

// Returns a reference to an object with static storage, so it stays valid without a dialog being
// open. Do not call it from a static initializer in another file, because the language does not
// fix the order of initialization between files.
const TruckscoutDialogTables& dlg_truckscout_bau::Tables() { return kTables; }
