/*
 * Defines the search form for semi-trailers as tables that the AgentDialog base turns into
 * controls and record fields. Rows, captions and the fixed category meet in kSpec, and the
 * constructor passes that on without adding behaviour. Its layout is wider and lower than that of
 * the trailer form, with equipment and price boxes in two separate columns.
 */
#include "dialogs/mobile_trucks/dlg_mobile_auflieger.h"

#include "dialogs/mobile_trucks/MobileTruckRows.h"

using namespace mobile_trucks;

namespace {

// A list of its own, not a copy of the trailer bodies: it has "Autokran" and "Tiefkühl", for
// example, but no "Bauwagen".
constexpr const char* kBodies[] = {
    "(beliebig)", "Autokran", "Autotransporter", "Fahrgestell", "Getränke", "Holztransporter", "Kipper", "Koffer",
    "Kühlkoffer", "Langmaterialtransporter", "Lebensmitteltank", "Plattform", "Pritsche", "Pritsche + Plane", "Silo",
    "Tankaufbau", "Tiefkühl", "Tieflader", "Verkaufsaufbau", "Viehtransporter", "Walkingfloor",
    "Wechselfahrgestell", "andere Auflieger"};

constexpr auto SemiTrailerMakes = LookupMakes<&MESALookUpManager::SemiTrailerMakes>;

// Equipment in the third column, the price boxes in the fourth.
constexpr Place Equipment(int n) { return At(255, 71 + 11 * n, 100); }
// Equipment and price boxes share the step of 11 but start one unit apart: PriceBox(2) is at y 92
// (70 + 22), Equipment(2) at y 93 (71 + 22).
constexpr Place PriceBox(int n) { return At(365, 70 + 11 * n, 100); }

// The upper weight has id 1458 here but 1736 in the trailer and over 7.5 t dialogs, although the
// field is maxLicensedWeight in all three. Equipment(3) ends the third column at y 104; one more
// box would go to y 115, and a further one at y 126 would run into the "Nutzlast" caption at y
// 128.
const FieldBinding kRows[] = {
    NameRow(At(10, 17, 215)),
    MakeRow(SemiTrailerMakes, At(10, 47)),
    ModelRow(At(125, 47)),
    FreeTextRow(At(255, 47, 210)),
    PriceFromRow(At(10, 78)),
    PriceToRow(At(125, 78)),
    CheckRow(1045, "ABS", "ABS", Equipment(0)),
    CheckRow(1057, "EBS", "EBS", Equipment(1)),
    CheckRow(1148, "Luftfederung", "Luftfederung", Equipment(2)),
    CheckRow(1149, "Scheibenbremse", "Scheibenbremse", Equipment(3)),
    GrossRow(PriceBox(0)),
    NetRow(PriceBox(1)),
    CheckRow(kVatId, "Mwst. ausweisbar", "Mwst.ausweisbar", PriceBox(2)),
    RegFromRow(At(10, 108)),
    RegToRow(At(125, 108)),
    ListRow(1026, FieldRule::List, "Fahrzeugart", {kBodies}, At(10, 138, 104)),
    ListRow(1027, FieldRule::List, "Achsen", {AxleList()}, At(125, 138)),
    ListRow(1031, FieldRule::List, "Nutzlast", {PayloadList()}, At(255, 138)),
    WeightRow(1457, "minLicensedWeight", WeightFromList(), At(10, 168)),
    WeightRow(1458, "maxLicensedWeight", WeightToList(), At(125, 168)),
    CountryRow(At(10, 198, 121)),
    PostCodeRow(At(136, 198)),
    RadiusRow(At(255, 198)),
    SellerRow(At(365, 198)),
    AdAgeRow(At(475, 198)),
    RecipientRow(At(10, 241)),
    BalloonRow(1094, "Ballon anzeigen", At(125, 230)),
    SoundRow(1091, "Sound abspielen   ", At(125, 241)),
    SendMailRow(At(125, 252, 120)),
    OnlyNewRow(At(255, 230, 120)),
};

// Captions are 10 units above their controls, except the one for the recipient, which is 11 above.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", At(10, 37)},
    {1007, "Modell", At(125, 37)},
    {1022, "Freitext", At(255, 37)},
    {1008, "Preis (von/bis)", At(10, 68, 215)},
    {1011, "Erstzulassung (von/bis)", At(10, 98, 215)},
    {1025, "Fahrzeugart", At(10, 128)},
    {1028, "Anzahl der Achsen", At(125, 128)},
    {1032, "Nutzlast", At(255, 128)},
    {1023, "zul. gesammt Gewicht in kg (von/bis)", At(10, 158, 215)},
    {1036, "Land", At(10, 188)},
    {1043, "PLZ", At(136, 188)},
    {1044, "Umkreis", At(255, 188)},
    {1250, "Privat- und Händlerinserate", At(365, 188, 110)},
    {1029, "Alter der Anzeige", At(475, 188)},
    {1452, "E-Mail Empfänger", At(10, 230)},
};

// Must agree with the class behind SemiTrailerMakes, since the user cannot see or change this
// value in the form.
const FixedField kFixed[] = {{"Kategorie", "Auflieger"}};

// The rule line runs from x 10 to 575 and leaves the same margin of 10 at the right edge of the
// 585 wide window; change both numbers together.
const AgentDialogSpec kSpec{
    .className = "dlg_mobile_auflieger",
    .caption = "Agent für Mobile (Auflieger)",
    .marketKey = dlg_mobile_auflieger::kMarketKey,
    .width = 585,
    .height = 270,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourButtonId = kColourButtonId,
    .colourButtonPlace = At(228, 9, 12),
    .grossId = kGrossId,
    .netId = kNetId,
    .postCodeId = kPostCodeId,
    .postCodeLabelId = 1043,
    .okX = 438,
    .cancelX = 510,
    .buttonsY = 246,
    .ruleLine = At(10, 220, 565),
};

}  // namespace

dlg_mobile_auflieger::dlg_mobile_auflieger(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {}

// Returns a view of the static table, not a copy, so the caller has nothing to free.
std::span<const FieldBinding> dlg_mobile_auflieger::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_auflieger::DialogSpec() { return kSpec; }
