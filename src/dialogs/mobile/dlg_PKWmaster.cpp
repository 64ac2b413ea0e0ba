/*
 * Turns one car search form into two agents, one for AutoScout24 and one for Mobile. The base
 * dialog gets its controls from constant tables through kSpec; the constructor then adds the
 * seller list and the links between make, model and version. On OK the form is checked, read once
 * into a PkwMasterForm and passed to the two create methods, which share CreateAgent and collect
 * ids in newIds_. The AutoScout24 agent comes first, and an exception there skips the Mobile one.
 * The registered opener runs the dialog modally and returns the ids in its result.
 */
#include "dialogs/mobile/dlg_PKWmaster.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <exception>

#include "agents/AgentDialogFactory.h"
#include "config/ApplicationConfig.h"
#include "core/AgentIdentity.h"
#include "core/ChoiceList.h"
#include "core/Logger.h"
#include "dialogs/autoscout/AutoscoutForms.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/AgentOkTransaction.h"
#include "dialogs/common/MakeModelLists.h"
#include "ui/SettingsDialogKit.h"

using namespace autoscout_forms;

namespace {

// Ids hold for this dialog only: 1028 is a label here but the damage list in dlg_mobile, and 1044
// is the seller list here but an equipment box in the motorbike dialog. kSeller has no entry in
// kRows, because the constructor makes that list.
enum : int {
  kName = 1121, kColourButton = 1379, kMake = 1004, kModel = 1005, kVersion = 1122, kPriceFrom = 1009,
  kPriceTo = 1010, kYearFrom = 1012, kYearTo = 1013, kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031,
  kKmTo = 1032, kGearbox = 1020, kFuel = 1018, kDamage = 1027, kEuroClass = 1059, kSticker = 1065,
  kColour = 1022, kParkAssist = 1395, kClimate = 1393, kLeather = 1390, kMetallic = 1105, kVat = 1056,
  kNavigation = 1392, kSunroof = 1394, kXenon = 1391, kSeller = 1044, kCountry = 1173, kAdAge = 1030,
  kPostCode = 1081, kPostCodeLabel = 1079, kRadius = 1080, kBalloon = 1094, kSound = 1091, kSendMail = 1093,
  kRecipient = 1453,
};

constexpr const char* kDamages[] = {"Nicht anzeigen", "Auch anzeigen", "Nur anzeigen"};
constexpr const char* kEuroClasses[] = {"(beliebig)", "EURO 1", "EURO 2", "EURO 3", "EURO 4", "EURO 5"};
constexpr const char* kStickers[] = {"(beliebig)", "Grün", "Gelb", "Rot", "keine"};
constexpr const char* kMileages[] = {"(beliebig)", "5.000",   "10.000",  "20.000",  "30.000",
                                     "40.000",     "50.000",  "70.000",  "80.000",  "90.000",
                                     "100.000",    "125.000", "150.000", "175.000", "200.000"};
// The kW value comes first, with the rounded PS value in brackets: 44 kW times 1.36 is 59.84,
// shown as 60 PS.
constexpr const char* kPowers[] = {"(beliebig)",   "44 (60 PS)",   "55 (75 PS)",   "66 (90 PS)",
                                   "81 (110 PS)",  "92 (125 PS)",  "110 (150 PS)", "147 (200 PS)",
                                   "184 (250 PS)", "220 (300 PS)", "257 (350 PS)"};
constexpr const char* kPrices[] = {"(beliebig)", "500",    "1.000",  "1.500",  "2.000",  "2.500",
                                   "3.000",      "4.000",  "5.000",  "6.000",  "7.000",  "8.000",
                                   "9.000",      "10.000", "12.500", "15.000", "17.500", "20.000",
                                   "25.000",     "30.000", "40.000", "50.000", "75.000", "100.000"};
constexpr const char* kGearboxes[] = {"(beliebig)", "Automatik", "Schaltgetriebe"};
constexpr const char* kFuels[] = {"(beliebig)", "Benzin", "Diesel"};
constexpr const char* kAdAges[] = {"(beliebig)", "1 Tag",  "2 Tage",  "3 Tage",  "4 Tage",
                                   "5 Tage",     "6 Tage", "1 Woche", "2 Wochen"};
constexpr const char* kCountries[] = {"(alle Länder)", "Österreich", "Belgien",     "Deutschland",
                                      "England",       "Frankreich", "Italien",     "Luxemburg",
                                      "Niederlande",   "Schweden",   "Spanien"};
constexpr const char* kRadii[] = {"Alle", "5 km", "10 km", "20 km", "50 km", "100 km", "200 km"};
constexpr const char* kColours[] = {"(beliebig)", "beige", "blau",   "braun", "gelb",    "gold",   "grau",
                                    "grün",       "orange", "rot",   "schwarz", "silber", "violet", "weiß"};

// The rows only build the form: OK reads it into two agents itself.
const FieldBinding kRows[] = {
    EditRow(kName, FieldRule::Text, "Agentname", At(10, 17, 215)),
    ListRow(kMake, FieldRule::Make, "Marke", {.build = MasterCarMakes}, At(10, 48), nullptr, ControlKind::SortedList),
    ListRow(kModel, FieldRule::Make, "Model", {AnyOnly()}, At(125, 48), nullptr, ControlKind::SortedList),
    EditRow(kVersion, FieldRule::Text, "Variante", At(10, 77, 215)),
    ListRow(kPriceFrom, FieldRule::List, "Preisvon", {kPrices}, At(10, 108)),
    ListRow(kPriceTo, FieldRule::List, "Preisbis", {kPrices}, At(125, 108)),
    ListRow(kYearFrom, FieldRule::List, "EZvon", {.build = RegistrationYears}, At(10, 138)),
    ListRow(kYearTo, FieldRule::List, "EZbis", {.build = RegistrationYears}, At(125, 138)),
    ListRow(kPowerFrom, FieldRule::List, "kwvon", {kPowers}, At(10, 168)),
    ListRow(kPowerTo, FieldRule::List, "kwbis", {kPowers}, At(125, 168)),
    ListRow(kKmFrom, FieldRule::List, "kmvon", {kMileages}, At(10, 198)),
    ListRow(kKmTo, FieldRule::List, "kmbis", {kMileages}, At(125, 198)),
    ListRow(kGearbox, FieldRule::List, "Getriebe", {kGearboxes}, At(10, 228)),
    ListRow(kFuel, FieldRule::List, "Kraftstoff", {kFuels}, At(125, 228)),
    ListRow(kDamage, FieldRule::List, "Unfallfahrzeug", {kDamages}, At(250, 17)),
    ListRow(kEuroClass, FieldRule::List, "Schadstoffklasse", {kEuroClasses}, At(365, 17)),
    ListRow(kSticker, FieldRule::List, "Feinstaubplakette", {kStickers}, At(250, 48)),
    ListRow(kColour, FieldRule::List, "Farbe", {kColours}, At(365, 48)),
    CheckRow(kParkAssist, "Einparkhilfe", "ParkDistanceControl", At(250, 75)),
    CheckRow(kClimate, "Klima", "Klimaanlage", At(250, 87)),
    CheckRow(kLeather, "Lederausstattung", "Lederausstattung", At(250, 99)),
    CheckRow(kMetallic, "Metallic", "Metallic", At(250, 111)),
    CheckRow(kVat, "Mwst. ausweisbar", "Mwst.ausweisbar", At(365, 75)),
    CheckRow(kNavigation, "Navigationssystem", "Navigationssystem", At(365, 87)),
    CheckRow(kSunroof, "Schiebedach", "Schiebedach", At(365, 99)),
    CheckRow(kXenon, "Xenonscheinwerfer", "Xenonscheinwerfer", At(365, 111)),
    ListRow(kCountry, FieldRule::List, "Land", {kCountries}, At(250, 168), "Deutschland"),
    ListRow(kAdAge, FieldRule::List, "AlterderAnzeige", {kAdAges}, At(365, 168), "1 Tag"),
    EditRow(kPostCode, FieldRule::Text, "PLZ", At(250, 198)),
    ListRow(kRadius, FieldRule::List, "PLZUmkreis", {kRadii}, At(365, 198), "Alle"),
    EditRow(kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 262)),
    CheckRow(kBalloon, "Ballon anzeigen", "DoShowBallon", At(125, 250, 115), "1"),
    CheckRow(kSound, "Sound abspielen", "DoPlaySound", At(125, 260, 115), "1"),
    CheckRow(kSendMail, "Treffer als eMail versenden", "DoSendEmail", At(125, 270, 130)),
};

const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", At(10, 38)},
    {1007, "Modell", At(125, 38)},
    {1087, "Version/Variante", At(10, 67)},
    {1008, "Preis (von/bis)", At(10, 98, 215)},
    {1011, "Erstzulassung (von/bis)", At(10, 128, 215)},
    {1014, "Leistung in kW (von/bis)", At(10, 158, 215)},
    {1033, "Kilometerstand (von/bis)", At(10, 188, 215)},
    {1019, "Getriebeart", At(10, 218)},
    {1017, "Kraftstoffart", At(125, 218)},
    {1028, "Beschädigte Fahrzeuge", At(250, 7)},
    {1060, "Schadstoffklasse (min.)", At(365, 7)},
    {1066, "Feinstaubplakette (min.)", At(250, 38)},
    {1021, "Außenfarbe", At(365, 38)},
    {1055, "Privat- und Händlerinserate", At(250, 128, 110)},
    {1083, "Land", At(250, 158)},
    {1029, "Alter der Anzeige", At(365, 158)},
    {kPostCodeLabel, "PLZ", At(250, 188)},
    {1085, "Umkreis", At(365, 188)},
    {1452, "E-Mail Empfänger", At(10, 250)},
};

// marketKey is the key this dialog opens under; the keys of the two agents go to CreateAgent
// separately. The rule line starts at 10 and is 448 wide, so it ends at 458 and leaves the same
// margin of 10 within the width of 468.
const AgentDialogSpec kSpec{
    .className = "dlg_PKWmaster",
    .caption = "Agent für PKW",
    .marketKey = dlg_PKWmaster::kOpenKey,
    .width = 468,
    .height = 286,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(231, 12, 12),
    .postCodeId = kPostCode,
    .postCodeLabelId = kPostCodeLabel,
    .labelKeptWhenCleared = true,
    .okX = 320,
    .cancelX = 393,
    .buttonsY = 262,
    .ruleLine = At(10, 243, 448),
};

}  // namespace

// The base class gets kSpec first, so the table's controls are there for FindControl in the body.
// automatic_ copies the setting, so a later change of it does not reach an open dialog. draw_
// holds a function and not a colour, so that each agent can get a draw of its own.
dlg_PKWmaster::dlg_PKWmaster(AgentDialogHost& host, QWidget* parent)
    : AgentDialog(host, kSpec, parent),
      host_(host),
      automatic_(theConfig.automaticColorAgents),
      draw_([] { return RandomAgentColour(0); }) {
  MakeChoiceBox(this, kSeller, {SellerEntries().begin(), SellerEntries().end()}, At(250, 138, 120));
  auto* make = FindControl<QComboBox>(this, kMake);
  FollowMake(make, FindControl<QComboBox>(this, kModel), CarModelsOf);
  LinkVersionToMake(make, FindControl<QLineEdit>(this, kVersion));
  // The copy item belongs to dialogs that edit.
  for (QAction* a : actions()) removeAction(a);
  setContextMenuPolicy(Qt::NoContextMenu);
}

std::span<const FieldBinding> dlg_PKWmaster::Bindings() { return kRows; }

// Copies the controls by id without checking them, so Form().Check() has to come first, as in
// OnOK. List values stay in the wording of their entries: a price chosen as "1.500" is handed on
// as that text, so rewording an entry changes what the two fill functions receive.
PkwMasterForm dlg_PKWmaster::ReadForm() const {
  const AgentForm& f = Form();
  PkwMasterForm form;
  form.name = f.Text(kName);
  form.make = f.Text(kMake);
  form.model = f.Text(kModel);
  form.version = f.Text(kVersion);
  form.priceFrom = f.Text(kPriceFrom);
  form.priceTo = f.Text(kPriceTo);
  form.yearFrom = f.Text(kYearFrom);
  form.yearTo = f.Text(kYearTo);
  form.powerFrom = f.Text(kPowerFrom);
  form.powerTo = f.Text(kPowerTo);
  form.kmFrom = f.Text(kKmFrom);
  form.kmTo = f.Text(kKmTo);
  form.fuel = f.Text(kFuel);
  form.colour = f.Text(kColour);
  form.gearbox = f.Text(kGearbox);
  form.adAge = f.Text(kAdAge);
  form.country = f.Text(kCountry);
  form.damage = f.Text(kDamage);
  form.euroClass = f.Text(kEuroClass);
  form.sticker = f.Text(kSticker);
  form.seller = f.Text(kSeller);
  form.postCode = f.Text(kPostCode);
  form.radius = f.Text(kRadius);
  form.recipient = f.Text(kRecipient);
  // A ticked box reads as the text "1"; any other text, the empty one included, counts as not
  // ticked.
  auto ticked = [&f](int id) { return f.Text(id) == "1"; };
  form.sendMail = ticked(kSendMail);
  form.balloon = ticked(kBalloon);
  form.sound = ticked(kSound);
  form.vat = ticked(kVat);
  form.metallic = ticked(kMetallic);
  form.leather = ticked(kLeather);
  form.xenon = ticked(kXenon);
  form.navigation = ticked(kNavigation);
  form.sunroof = ticked(kSunroof);
  form.parkAssist = ticked(kParkAssist);
  form.climate = ticked(kClimate);
  return form;
}

// Common path of both agents: it builds the request, runs the kit's OK for it and keeps the new
// id. fill writes the market's fields into the agent. It holds a reference to the form, so it is
// valid only while OnOK's local copy lives and must not be kept for later.
void dlg_PKWmaster::CreateAgent(const char* marketKey, const std::function<void(suchparameter&)>& fill) {
  AgentOkRequest request;
  request.marketKey = marketKey;
  // Each agent draws its own colour when the dialog's colour is left white.
  request.colour = MasterAgentColour(AgentColour(), automatic_, draw_);
  request.fill = fill;
  request.log = AgentOkLog::None;  // the master writes no run-log line of its own
  // The id is added only after RunAgentOk has returned. If that throws, newIds_ stays as it was,
  // which lets OnOK tell how far it got.
  newIds_.push_back(RunAgentOk(host_, request).newId);
}

void dlg_PKWmaster::CreateAutoscoutAgent(const PkwMasterForm& form) {
  CreateAgent("AutoScout24", [&form](suchparameter& a) { FillAutoscoutMasterAgent(form, a); });
}

void dlg_PKWmaster::CreateMobileAgent(const PkwMasterForm& form) {
  CreateAgent("Mobile (PKW)", [this, &form](suchparameter& a) {
    // Fill first, then fit: both work on the same record, so FitSeriesToMobile has the last word
    // on a field that both of them write.
    FillMobileMasterAgent(form, a);
    FitSeriesToMobile(form, host_.MobileLookup(), a);
  });
}

// Leaves the dialog open after a failed check or when no agent could be filed, and closes it
// otherwise. Nothing is read or filed until Check returns an empty text, which stands for valid
// input.
void dlg_PKWmaster::OnOK() {
  if (const std::string fault = Form().Check(); !fault.empty()) {
    host_.ShowMessage(this, kInvalidInputCaption, fault, 20);
    return;
  }
  const PkwMasterForm form = ReadForm();
  // The catch block takes a non-empty list as proof that this OK filed an agent, so ids from an
  // earlier run have to go first.
  newIds_.clear();
  try {
    CreateAutoscoutAgent(form);
    CreateMobileAgent(form);
  } catch (const std::exception& e) {
    // Only the log line is cut to 255 bytes; the message box gets the whole text. substr from
    // position 0 also accepts shorter and empty texts.
    TheLogger().LogError("dlg_PKWmaster::OnOK", "", std::string(e.what()).substr(0, 255));
    host_.ShowMessage(this, "Fehler", e.what(), 0);
    // An agent already filed is complete: the opener completes it, and a
    // second OK would file it twice.
    if (newIds_.empty()) return;
  }
  // Reached with two ids, or with one when the AutoScout24 agent was filed and the Mobile one
  // threw, so a caller must not count on two.
  accept();
}

void RegisterPkwMasterDialog(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent) {
  // The stored function outlives this call and keeps host by reference, so the host has to live as
  // long as the factory can open the dialog. QPointer turns null when the window is destroyed, and
  // the dialog is then created without a parent.
  factory.Register(dlg_PKWmaster::kOpenKey, [&host, window = QPointer<QWidget>(parent)](suchparameter*) {
    // Never opened to edit: its agents are edited in their own dialogs.
    dlg_PKWmaster dialog(host, window.data());
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    AgentDialogResult result{confirmed, {}, {}};
    // Taken while the dialog still exists, because NewAgentIds returns a reference to a member
    // that goes when the lambda returns. After a cancel the list stays empty.
    if (confirmed) result.newAgentIds = dialog.NewAgentIds();
    // The single id is the AutoScout24 agent's, since OnOK creates that one first. The test keeps
    // front() from being called on an empty list.
    if (!result.newAgentIds.empty()) result.newAgentId = result.newAgentIds.front();
    return result;
  });
}
