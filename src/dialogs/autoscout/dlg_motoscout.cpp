/*
 * Builds the motorbike agent form from constant tables on the shared dialog frame and adds what a
 * table row cannot express. The seller list is made by hand in the constructor, because one choice
 * there maps to flags of the record instead of one text field. When an agent is edited, LoadMore
 * remembers its name, make and model. On OK, CheckForm first insists on a make; SaveMore then
 * stores the seller and works out the agent name from the remembered texts and the newly saved
 * ones.
 */
#include "dialogs/autoscout/dlg_motoscout.h"

#include <QComboBox>

#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"
#include "dialogs/autoscout/AutoscoutForms.h"
#include "dialogs/common/MakeModelLists.h"
#include "ui/SettingsDialogKit.h"

using namespace autoscout_forms;

namespace {

// kSeller has no row in kRows, since the constructor makes that list. The equipment boxes carry
// their ids directly in their rows, so a new id here must be checked against those and the label
// ids too.
enum : int {
  kName = 1121, kColourButton = 1379, kMake = 1004, kModel = 1005, kKind = 1026, kPriceFrom = 1009,
  kPriceTo = 1010, kCategory = 1024, kYearFrom = 1012, kYearTo = 1013, kColour = 1022, kPowerFrom = 1015,
  kPowerTo = 1016, kDamage = 1028, kKmFrom = 1031, kKmTo = 1032, kEuroClass = 1670, kCcmFrom = 1023,
  kCcmTo = 1029, kSeller = 1034, kFuel = 1018, kGearbox = 1457, kAdAge = 1020, kCountry = 1672,
  kPostCode = 1081, kRadius = 1080, kBalloon = 1094, kSound = 1091, kSendMail = 1093, kRecipient = 1453,
};

constexpr const char* kKinds[] = {"(beliebig)", "Gebraucht", "Neu", "Tageszulassung", "Vorführmotorrad"};
// One array serves both ends of the price range; the mileage, power and engine size lists are
// shared in the same way. A changed entry therefore changes the "von" and the "bis" list together.
constexpr const char* kPrices[] = {"(beliebig)", "500",   "1000",  "1500",  "2000",  "2500",  "3000",  "4000",
                                   "5000",       "6000",  "7000",  "8000",  "9000",  "10000", "12500", "15000",
                                   "17500",      "20000", "30000", "40000", "50000", "75000", "100000"};
constexpr const char* kCategories[] = {
    "(beliebig)", "Chopper/Cruiser", "Enduro", "Gespanne", "Kinder", "Luxustourer", "Mokick/Mofa/Leichtkrafträder",
    "Motocross", "Naked Bike", "Oldtimer/Klassiker", "Quad/ATV", "Rally", "Reiseenduro",
    "Rennmaschinen (o. Straßenzul.)", "Roller", "Sonstige", "Streetfighter", "Super Moto", "Supersport",
    "Tourensport", "Trial", "Trike"};
constexpr const char* kColours[] = {"(beliebig)", "Blau",     "Braun",     "Bronze", "Dunkel Rot", "Gelb",
                                    "Gold",       "Grau",     "Grün",      "Hellblau", "Hellgrün", "Orange",
                                    "Rot",        "Schwarz",  "Silber",    "Violett", "Weiß"};
constexpr const char* kPowers[] = {"(beliebig)", "4 (5 PS)",   "11 (15 PS)", "25 (34 PS)", "37 (50 PS)",
                                   "44 (60 PS)", "57 (77 PS)", "72 (98 PS)", "99 (135 PS)"};
// The one fixed list here without "(beliebig)": its first entry, "Auch anzeigen", is the choice
// that excludes nothing.
constexpr const char* kDamages[] = {"Auch anzeigen", "Nicht anzeigen", "Nur anzeigen"};
constexpr const char* kMileages[] = {"(beliebig)", "2500", "5000", "10000", "15000", "25000", "50000", "75000", "100000"};
constexpr const char* kEuroClasses[] = {"(beliebig)", "EURO 1", "EURO 2", "EURO 3", "EURO 4", "EURO 5", "EURO 6"};
constexpr const char* kCcms[] = {"(beliebig)", "50", "80", "125", "250", "400", "750", "1000", "2000", "6000"};
constexpr const char* kFuels[] = {"(beliebig)", "Benzin", "Benzin 2T", "Diesel", "Elektro", "Gas"};
constexpr const char* kGearboxes[] = {"(beliebig)", "Automatik", "Halbautomatik", "Schaltgetriebe"};
constexpr const char* kAdAges[] = {"(beliebig)", "1 Tag",  "2 Tage",  "3 Tage",  "4 Tage",
                                   "5 Tage",     "6 Tage", "1 Woche", "2 Wochen"};
constexpr const char* kCountries[] = {"(beliebig)", "Belgien",     "Deutschland", "Frankreich", "Italien",
                                      "Luxembourg", "Niederlande", "Österreich",  "Spanien",    "Weitere Länder"};
constexpr const char* kRadii[] = {"(beliebig)", "10 km", "20 km", "50 km", "100 km", "200 km"};

// The ten equipment boxes in two columns of five from (355, 138).
constexpr Place Equipment(int n) { return GridPlace(At(355, 138, 110), 115, 12, 5, n); }

// Argument order differs between the helpers: CheckRow takes the visible text before the field
// name, while EditRow and ListRow take the rule before it. Text and field name may differ and must
// not be swapped: "Sturzbügel" is stored in "Sturzbuegel", "Koffer/Topcase" in "Koffer". Every
// equipment box needs its own index from 0 to 9, or two boxes would lie on the same place.
const FieldBinding kRows[] = {
    EditRow(kName, FieldRule::Text, "Agentname", At(10, 17, 215)),
    ListRow(kMake, FieldRule::List, "Marke", {.build = MotorbikeMakes}, At(10, 48)),
    ListRow(kModel, FieldRule::Make, "Model", {AnyOnly()}, At(125, 48), nullptr, ControlKind::SortedList),
    ListRow(kKind, FieldRule::Make, "Fahrzeugart", {kKinds}, At(240, 48)),
    ListRow(kPriceFrom, FieldRule::Make, "Preisvon", {kPrices}, At(10, 78)),
    ListRow(kPriceTo, FieldRule::Make, "Preisbis", {kPrices}, At(125, 78)),
    ListRow(kCategory, FieldRule::Make, "Aufbau", {kCategories}, At(240, 78, 135)),
    ListRow(kYearFrom, FieldRule::Make, "EZvon", {.build = RegistrationYears}, At(10, 108)),
    ListRow(kYearTo, FieldRule::Make, "EZbis", {.build = RegistrationYears}, At(125, 108)),
    ListRow(kColour, FieldRule::Make, "Farbe", {kColours}, At(240, 108)),
    ListRow(kPowerFrom, FieldRule::Make, "kwvon", {kPowers}, At(10, 138)),
    ListRow(kPowerTo, FieldRule::Make, "kwbis", {kPowers}, At(125, 138)),
    ListRow(kDamage, FieldRule::Make, "Unfallfahrzeug", {kDamages}, At(240, 138)),
    ListRow(kKmFrom, FieldRule::Make, "kmvon", {kMileages}, At(10, 168)),
    ListRow(kKmTo, FieldRule::Make, "kmbis", {kMileages}, At(125, 168)),
    ListRow(kEuroClass, FieldRule::Make, "Schadstoffklasse", {kEuroClasses}, At(240, 168), nullptr,
            ControlKind::SortedList),
    ListRow(kCcmFrom, FieldRule::Make, "Hubvon", {kCcms}, At(10, 198)),
    ListRow(kCcmTo, FieldRule::Make, "Hubbis", {kCcms}, At(125, 198)),
    ListRow(kFuel, FieldRule::Make, "Kraftstoff", {kFuels}, At(240, 198)),
    ListRow(kGearbox, FieldRule::Make, "Getriebe", {kGearboxes}, At(10, 228), nullptr, ControlKind::SortedList),
    ListRow(kAdAge, FieldRule::Make, "AlterderAnzeige", {kAdAges}, At(125, 228), "1 Tag"),
    ListRow(kCountry, FieldRule::Make, "Land", {kCountries}, At(10, 258), "Deutschland", ControlKind::SortedList),
    EditRow(kPostCode, FieldRule::Text, "PLZ", At(125, 258)),
    ListRow(kRadius, FieldRule::Radius, "PLZUmkreis", {kRadii}, At(240, 258)),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1125, "Elektrostarter", "Elektrostarter", Equipment(1)),
    CheckRow(1126, "Heizgriffe", "Heizgriffe", Equipment(2)),
    CheckRow(1127, "Katalysator", "Katalysator", Equipment(3)),
    CheckRow(1128, "Kickstarter", "Kickstarter", Equipment(4)),
    CheckRow(1129, "Koffer/Topcase", "Koffer", Equipment(5)),
    CheckRow(1056, "Mwst. ausweisbar", "Mwst.ausweisbar", Equipment(6)),
    CheckRow(1130, "Scheibe", "Scheibe", Equipment(7)),
    CheckRow(1131, "Sturzbügel", "Sturzbuegel", Equipment(8)),
    CheckRow(1132, "Verkleidung", "Verkleidung", Equipment(9)),
    EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 308)),
    CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(125, 298, 115), "1"),
    CheckRow(kSound, "Sound abspielen", "DoPlaySound", At(125, 308, 115), "1"),
    CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(125, 318, 130)),
};

// A label for a from/to pair spans both lists: it starts at 10 and is 215 wide, so it ends at 225,
// just where the second list (125 plus 100) ends. The label for 1516 belongs to the seller list,
// which has no row in the table above.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", At(10, 38)},
    {1007, "Modell", At(125, 38)},
    {1025, "Motorradart", At(240, 38)},
    {1008, "Preis (von/bis)", At(10, 68, 215)},
    {1027, "Kategorie", At(240, 68)},
    {1011, "Erstzulassung (von/bis)", At(10, 98, 215)},
    {1021, "Farbe", At(240, 98)},
    {1014, "Leistung in kW (von/bis)", At(10, 128, 215)},
    {1030, "Unfallfahrzeug", At(240, 128)},
    {1033, "Kilometerstand (von/bis)", At(10, 158, 215)},
    {1669, "Schadstoffklasse", At(240, 158)},
    {1122, "Hubraum in cm3 (von/bis)", At(10, 188, 215)},
    {1017, "Kraftstoffart", At(240, 188)},
    {1019, "Getriebeart", At(10, 218)},
    {1035, "Alter der Anzeige", At(125, 218)},
    {1516, "Anbieter", At(240, 218)},
    {1671, "Land", At(10, 248)},
    {1363, "PLZ", At(125, 248)},
    {1673, "Umkreis", At(240, 248)},
    {1452, "E-Mail Empfänger", At(10, 298)},
};

// The post-code and radius ids stay 0, so the frame neither rewrites the "PLZ" label nor switches
// the radius list on and off; both controls are plain rows here. The colour button id is set, so
// OK passes the chosen colour on. The button stands at 231, right after the name box, which ends
// at 225.
const AgentDialogSpec kSpec{
    .className = "dlg_motoscout",
    .caption = "Agent für AutoScout24 (Motorräder)",
    .marketKey = dlg_motoscout::kMarketKey,
    .width = 590,
    .height = 350,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(231, 12, 12),
    .okX = 440,
    .cancelX = 512,
    .buttonsY = 326,
    .ruleLine = At(10, 288, 570),
};

}  // namespace

// The frame has built the table's controls by now and has called none of the virtual hooks yet.
// The seller list must be made here, before SetAgent can run, because LoadMore looks it up.
dlg_motoscout::dlg_motoscout(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {
  MakeChoiceBox(this, kSeller, {SellerEntries().begin(), SellerEntries().end()}, At(240, 228, 120));
  FollowMake(FindControl<QComboBox>(this, kMake), FindControl<QComboBox>(this, kModel), MotorbikeModelsOf);
}

std::span<const FieldBinding> dlg_motoscout::Bindings() { return kRows; }

// Called by OnOK once the table's own checks have passed. An empty result lets OK go on; the
// message text stops it and keeps the dialog open. Only an empty make text is refused.
std::string dlg_motoscout::CheckForm() const {
  return Form().Text(kMake).empty() ? std::string(kMakeMessage) : std::string();
}

// Called at the end of SetAgent, so in edit mode alone. In a dialog for a new agent editing_ stays
// false and the stored texts stay empty, and SaveMore passes them on like that.
void dlg_motoscout::LoadMore(const suchparameter& agent) {
  editing_ = true;
  // The three texts are kept as they were before the user changes the form; SaveMore needs the old
  // values beside the new ones to decide on the name.
  storedName_ = agent.Agentname;
  storedMake_ = agent.Marke;
  storedModel_ = agent.Model;
  ShowSeller(FindControl<QComboBox>(this, kSeller), agent);
}

// Runs after the frame has saved the rows, so Marke and Model in the record are already the form's
// values.
void dlg_motoscout::SaveMore(suchparameter& record) const {
  SaveSeller(Form().Text(kSeller), record);
  NameRuleInput name;
  // Read from the box and not from the record, whose name has already been through the frame's own
  // name rule.
  name.box = Form().Text(kName);
  name.editing = editing_;
  name.storedName = storedName_;
  name.storedMake = storedMake_;
  name.storedModel = storedModel_;
  // Replaces the name the frame stored a moment ago; this result is the one that stays.
  record.Agentname = AgentNameOnOk(name, record.Marke, record.Model);
}
