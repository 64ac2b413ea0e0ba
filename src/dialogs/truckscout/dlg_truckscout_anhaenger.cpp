/*
 * Declares the trailer dialog as tables and binds a search mask to the controls made from them.
 * The base class builds and fills the form first, then the constructor hands the matching controls
 * to mask_. Loading and saving go through the mask, after which the dialog handles the four
 * equipment boxes itself, because their mask slots stay empty. CheckForm also asks the mask, so
 * the radius rule works on the same controls that are saved.
 */
#include "dialogs/truckscout/dlg_truckscout_anhaenger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/AgentFieldRules.h"
#include "dialogs/truckscout/TruckscoutLists.h"
#include "dialogs/truckscout/TruckscoutRows.h"

using namespace truckscout;

namespace {

using D = TruckscoutAgentDialog;

// Control ids of this dialog.
enum : int {
  // These share one form with the ids inherited from TruckscoutAgentDialog, and controls are
  // looked up by id, so no number may be used twice.
  kColourButton = 1760, kBody = 1026, kWeightFrom = 1027, kWeightTo = 1028, kColour = 1022, kAxles = 1038,
  kSeller = 1174, kAbs = 1045, kCoupling = 1076, kCrane = 1056, kTailLift = 1147, kAccident = 1063,
};
// Label ids.
enum : int {
  kRadiusLabel = 1079, kPriceLabel = 1008, kPostCodeLabel = 1043, kNameLabel = 1082, kModelLabel = 1007,
  kMakeLabel = 1006, kCountryLabel = 1036, kColourLabel = 1021, kBodyLabel = 1025, kRegLabel = 1011,
  kWeightLabel = 1037, kAxlesLabel = 1204, kAdAgeLabel = 1029, kSellerLabel = 1039, kRecipientLabel = 1452,
};

// The trailer bodies; the trailer search compares these texts exactly.
constexpr const char* kBodies[] = {
    "(beliebig)", "Arbeitsbühne", "Autotransporter", "Betonmischer", "Bootsanhänger", "Fahrgestell",
    "Getränkeaufbau", "Holztransporter", "Isokoffer", "Kipper", "Kipper 3-Seiten", "Koffer",
    "Kühl-/Iso-/Frischdienstkoffer", "Motorrad Anhänger", "Pferde Anhänger", "PKW-Anhänger", "Pritsche offen",
    "Pritsche/Plane", "Siloaufbau", "Sonderfahrzeuge", "Sonstige", "Tankaufbau", "Tieflader", "Verkaufsanhänger",
    "Viehtransporter", "Wechselfahrgestell"};

// A list source's build function receives only the host, so this wrapper supplies the market key
// that MakesOf needs as well.
std::vector<std::string> TrailerMakes(const AgentDialogHost& host) {
  return MakesOf(host, dlg_truckscout_anhaenger::kMarketKey);
}

// The top boxes of two columns: Column(kEquipment, 4) lies at y = 17 + 4 * 12 = 65, and
// Column(kNotices, 2) at y = 151 + 2 * 12 = 175.
constexpr Place kEquipment = At(280, 17, 115);
constexpr Place kNotices = At(145, 151);

// Paired fields share the width of a full one: 58 units from x = 10, a gap of 4 and 58 from x = 72
// end at 130, just as a single field of 120 does. The field names are plain strings, so the
// compiler doesn't notice a misspelt one.
const FieldBinding kRows[] = {
    EditRow(D::kName, FieldRule::Name, "Agentname", At(10, 17, 105)),
    SortedListRow(D::kMake, "Marke", {.build = TrailerMakes}, At(10, 41)),
    EditRow(D::kModel, FieldRule::Text, "Model", At(10, 65)),
    ListRow(kBody, "Fahrzeugart", {kBodies}, At(10, 89)),
    ListRow(D::kPriceFrom, "Preisvon", {PriceList()}, At(10, 113, 58)),
    ListRow(D::kPriceTo, "Preisbis", {PriceList()}, At(72, 113, 58)),
    ListRow(D::kRegFrom, "EZvon", {.build = RegistrationYears}, At(10, 137, 58)),
    ListRow(D::kRegTo, "EZbis", {.build = RegistrationYears}, At(72, 137, 58)),
    ListRow(kWeightFrom, "GesammtGewichtvon", {TrailerWeightList()}, At(10, 161, 58)),
    ListRow(kWeightTo, "GesammtGewichtbis", {TrailerWeightList()}, At(72, 161, 58)),
    ListRow(kColour, "Farbe", {ColourList()}, At(145, 17)),
    ListRow(kAxles, "Achsen", {AxleList()}, At(145, 41)),
    SellerRow(kSeller, {SellerList()}, At(145, 65)),
    SortedListRow(D::kCountry, "Land", {CountryList()}, At(145, 89), "Deutschland"),
    EditRow(D::kPostCode, FieldRule::PostCode, "PLZ", At(145, 113, 55)),
    RadiusRow(D::kRadius, {RadiusList()}, At(205, 113, 60)),
    ListRow(D::kAdAge, "AlterderAnzeige", {AdAgeList()}, At(145, 137), "1 Tag"),
    CheckRow(D::kBalloon, "Ballon anzeigen", "DoShowBallon", Column(kNotices, 0), "1"),
    CheckRow(D::kSound, "Sound abspielen", "DoPlaySound", Column(kNotices, 1), "1"),
    CheckRow(D::kSendMail, "Als eMail versenden", "DoSendEmail", Column(kNotices, 2)),
    CheckRow(kAbs, "ABS", "ABS", Column(kEquipment, 0)),
    CheckRow(kCoupling, "Anhängerkupplung", "Anhaengerkupplung", Column(kEquipment, 1)),
    CheckRow(kCrane, "Kran", "Kran", Column(kEquipment, 2)),
    CheckRow(kTailLift, "Ladebordwand", "Ladebordwand", Column(kEquipment, 3)),
    CheckRow(kAccident, "Unfallfahrzeug", "Unfall", Column(kEquipment, 4)),
    EditRow(D::kRecipient, FieldRule::Recipient, "emailRecipient", At(10, 204, 190)),
};

// Each label stands 10 units above its control and has to move with it.
const LabelBinding kLabels[] = {
    {kNameLabel, "Agentenname", At(10, 7)},
    {kMakeLabel, "Marke", At(10, 31)},
    {kModelLabel, "Modell", At(10, 55)},
    {kBodyLabel, "Aufbau", At(10, 79)},
    {kPriceLabel, "Preis (von/bis)", At(10, 103)},
    {kRegLabel, "Erstzulassung (von/bis)", At(10, 127)},
    {kWeightLabel, "zul. gesammt Gewicht", At(10, 151)},
    {kColourLabel, "Farbe", At(145, 7)},
    {kAxlesLabel, "Anzahl der Achsen", At(145, 31)},
    {kSellerLabel, "Anbieter", At(145, 55)},
    {kCountryLabel, "Land", At(145, 79)},
    {kPostCodeLabel, "PLZ", At(145, 103, 55)},
    {kRadiusLabel, "Umkreis", At(205, 103, 60)},
    {kAdAgeLabel, "Alter der Anzeige", At(145, 127)},
    {kRecipientLabel, "E-Mail Empfänger", At(10, 194)},
};

// The two weight combos share one label, so that label stands for two criteria.
const CriterionLabel kCriterionLabels[] = {
    {kBody, kBodyLabel}, {kWeightFrom, kWeightLabel}, {kWeightTo, kWeightLabel}, {kColour, kColourLabel},
    {kAxles, kAxlesLabel}, {kSeller, kSellerLabel}, {D::kRadius, kRadiusLabel},
};

// Stored with the agent, read by neither the trailer search address nor its
// thread.
constexpr int kUnread[] = {kAxles, kCrane, kTailLift, D::kCountry, D::kPostCode, D::kRadius, D::kAdAge, kSeller};

// No row offers "Kategorie", so its text is given here as a constant.
const FixedField kFixed[] = {{"Kategorie", "LKW"}};

// The colour button fills the space beside the name field, which is why that field is only 105
// wide: it ends at 115, and the button runs from 118 to 130, the right edge of the column.
const AgentDialogSpec kSpec{
    .className = "dlg_truckscout_anhaenger",
    .caption = "Agent für Truckscout (Anhänger)",
    .marketKey = dlg_truckscout_anhaenger::kMarketKey,
    .width = 422,
    .height = 234,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourButtonId = kColourButton,
    .colourButtonPlace = At(118, 17, 12),
    .okX = 279,
    .cancelX = 349,
    .buttonsY = 212,
    .ruleLine = At(10, 188, 402),
};

// The base class receives this object in the constructor and Tables() returns a reference to it,
// so it has to be static and not a local.
const TruckscoutDialogTables kTables{kSpec, kCriterionLabels, kUnread};

// Yields null when the control is missing or of another class, since qobject_cast accepts a null
// pointer. The mask skips null slots, so a wrong id or type shows up as a field that is neither
// loaded nor saved, not as a crash.
template <class W>
W* Slot(const AgentForm& form, int id) {
  return qobject_cast<W*>(form.Control(id));
}

}  // namespace

// The base class is constructed before the member mask_ and before this body, so the form is
// complete when the slots are looked up.
dlg_truckscout_anhaenger::dlg_truckscout_anhaenger(AgentDialogHost& host, QWidget* parent)
    : TruckscoutAgentDialog(host, kTables, parent), mask_(host) {
  // The frame has built and filled the controls; the mask is bound to those
  // of the common criteria. The four equipment boxes stay the dialog's.
  const AgentForm& f = Form();
  mask_.preisVon = Slot<QComboBox>(f, kPriceFrom);
  mask_.preisBis = Slot<QComboBox>(f, kPriceTo);
  mask_.ezVon = Slot<QComboBox>(f, kRegFrom);
  mask_.ezBis = Slot<QComboBox>(f, kRegTo);
  mask_.alterDerAnzeige = Slot<QComboBox>(f, kAdAge);
  mask_.land = Slot<QComboBox>(f, kCountry);
  mask_.umkreis = Slot<QComboBox>(f, kRadius);
  mask_.farbe = Slot<QComboBox>(f, kColour);
  mask_.anbieter = Slot<QComboBox>(f, kSeller);
  mask_.marke = Slot<QComboBox>(f, kMake);
  mask_.fahrzeugart = Slot<QComboBox>(f, kBody);
  mask_.unfall = Slot<QCheckBox>(f, kAccident);
  mask_.sendEmail = Slot<QCheckBox>(f, kSendMail);
  mask_.showBallon = Slot<QCheckBox>(f, kBalloon);
  mask_.playSound = Slot<QCheckBox>(f, kSound);
  mask_.plz = Slot<QLineEdit>(f, kPostCode);
  mask_.model = Slot<QLineEdit>(f, kModel);
  mask_.agentName = Slot<QLineEdit>(f, kName);
  // These three slots belong to the trailer part of the mask, which then loads and saves weights
  // and axles together with the common criteria.
  mask_.gewichtVon = Slot<QComboBox>(f, kWeightFrom);
  mask_.gewichtBis = Slot<QComboBox>(f, kWeightTo);
  mask_.achsen = Slot<QComboBox>(f, kAxles);
  // SaveAgent copies this into the record's "Boerse", so it must be set before the first save.
  mask_.boerse = kMarketKey;
  // Copies of what the frame has already put into the two combos. Calling the mask's FillCombos on
  // this dialog would therefore add every entry a second time.
  mask_.makes = f.Entries(kMake);
  mask_.vehicleTypes = f.Entries(kBody);
}

const TruckscoutDialogTables& dlg_truckscout_anhaenger::Tables() { return kTables; }

// An empty text means that the form passes; otherwise the text is the message for the user.
std::string dlg_truckscout_anhaenger::CheckForm() const {
  return mask_.IsUmkreisValid() ? std::string() : std::string(kTruckscoutRadiusMessage);
}

// The order counts: the mask has the last word on the controls it shares with the rows, for
// instance leaving a combo unselected when no entry begins with the stored text.
void dlg_truckscout_anhaenger::LoadMore(const suchparameter& agent) {
  // The rows have been restored with the kit's fallback; the mask shows the
  // common criteria by its own rule (the first entry beginning with the
  // stored text), then the dialog's equipment boxes.
  mask_.LoadAgent(agent);
  // A box is ticked for the flag value 1 and cleared for any other. Each pair must join an id to
  // its own field, in agreement with SaveMore below.
  for (const auto& [id, flag] : {std::pair{int(kAbs), agent.ABS}, std::pair{int(kCoupling), agent.Anhaengerkupplung},
                                 std::pair{int(kTailLift), agent.Ladebordwand}, std::pair{int(kCrane), agent.Kran}})
    TruckscoutSuchmaske::SetCheck(Slot<QCheckBox>(Form(), id), flag);
}

// The mask must save first. Its four equipment slots are null, so it writes 0 into those fields,
// and the lines after it replace the zeros with the real state of the boxes. In the reverse order
// every saved trailer agent would lose its equipment.
void dlg_truckscout_anhaenger::SaveMore(suchparameter& record) const {
  mask_.SaveAgent(record);
  record.ABS = TruckscoutSuchmaske::GetCheck(Slot<QCheckBox>(Form(), kAbs)) ? 1 : 0;
  record.Anhaengerkupplung = TruckscoutSuchmaske::GetCheck(Slot<QCheckBox>(Form(), kCoupling)) ? 1 : 0;
  record.Ladebordwand = TruckscoutSuchmaske::GetCheck(Slot<QCheckBox>(Form(), kTailLift)) ? 1 : 0;
  record.Kran = TruckscoutSuchmaske::GetCheck(Slot<QCheckBox>(Form(), kCrane)) ? 1 : 0;
  // The post code once more, trimmed as the radius check and the label see it.
  record.PLZ = TrimPostCode(TruckscoutSuchmaske::GetText(mask_.plz));
}
