/*
 * Supplies the search form for trailers purely as data: rows, captions, a fixed category and the
 * geometry, all collected in kSpec. The constructor gives kSpec to the AgentDialog base, which
 * does everything else. Neither CheckForm nor SaveMore is overridden, so a change to this dialog
 * is normally a change to a table.
 */
#include "dialogs/mobile_trucks/dlg_mobile_anhaenger.h"

#include "dialogs/mobile_trucks/MobileTruckRows.h"

using namespace mobile_trucks;

namespace {

// "alle Anhänger" is an entry of its own beside "(beliebig)"; the two are different texts and
// should not be merged.
constexpr const char* kBodies[] = {
    "(beliebig)", "alle Anhänger", "Abrollanhänger", "Autotransporter", "Bauwagen", "Bootsanhänger",
    "Dreiseitenkipper", "Fahrgestell", "Getränke", "Glastransport", "Holztransporter", "Hubarbeitsbühne", "Koffer",
    "Kühlkoffer", "Langmaterialtransporter", "Lebensmitteltank", "Möbellift", "Motorradanhänger", "Pkw-Anhänger",
    "Plattform", "Pritsche", "Pritsche + Plane", "Silo", "Tankaufbau", "Tieflader", "Tier-/Pferdetransport",
    "Verkaufsaufbau", "Walkingfloor", "Wechselfahrgestell", "Wechselpritsche", "andere Anhänger"};

// Has to name the same vehicle class as the category in kFixed, or the form would offer makes that
// do not belong to the category it searches.
constexpr auto TrailerMakes = LookupMakes<&MESALookUpManager::TrailerMakes>;

// The boxes of the third column, 10 units apart from y 70.
constexpr Place Box(int n) { return GridPlace(At(240, 70, 110), 115, 10, 5, n); }

// Box places five boxes to a column. Box(4) is at (240, 110), and Box(5) moves to the top of the
// next column at (355, 70). The price boxes follow the equipment as indexes 6 to 8, so a new
// equipment box either takes the free index 9 or shifts them. Id 1031 is the payload here, while
// the truck dialogs use it for mileage.
const FieldBinding kRows[] = {
    NameRow(At(10, 17, 215)),
    MakeRow(TrailerMakes, At(10, 47)),
    ModelRow(At(125, 47)),
    FreeTextRow(At(240, 47, 225)),
    ListRow(1026, FieldRule::List, "Fahrzeugart", {kBodies}, At(10, 77, 104)),
    ListRow(1027, FieldRule::List, "Achsen", {AxleList()}, At(125, 77)),
    PriceFromRow(At(10, 107)),
    PriceToRow(At(125, 107)),
    ListRow(1031, FieldRule::List, "Nutzlast", {PayloadList()}, At(10, 137)),
    SellerRow(At(125, 137)),
    RegFromRow(At(10, 167)),
    RegToRow(At(125, 167)),
    WeightRow(1457, "minLicensedWeight", WeightFromList(), At(10, 197)),
    WeightRow(1736, "maxLicensedWeight", WeightToList(), At(125, 197)),
    CheckRow(1045, "ABS", "ABS", Box(0)),
    CheckRow(1057, "EBS", "EBS", Box(1)),
    CheckRow(1056, "Kran", "Kran", Box(2)),
    CheckRow(1147, "Ladebordwand", "Ladebordwand", Box(3)),
    CheckRow(1148, "Luftfederung", "Luftfederung", Box(4)),
    CheckRow(1149, "Scheibenbremse", "Scheibenbremse", Box(5)),
    CheckRow(kVatId, "Mwst. ausweisbar", "Mwst.ausweisbar", Box(6)),
    GrossRow(Box(7)),
    NetRow(Box(8)),
    CountryRow(At(10, 230, 121)),
    PostCodeRow(At(136, 230, 95)),
    RadiusRow(At(240, 230)),
    AdAgeRow(At(355, 230)),
    RecipientRow(At(10, 272)),
    BalloonRow(1094, "Ballon anzeigen", At(125, 262)),
    SoundRow(1091, "Sound abspielen ", At(125, 272)),
    SendMailRow(At(125, 282, 120)),
    OnlyNewRow(At(240, 262, 120)),
};

// Captions lie 10 units above their controls, for example "Land" at y 220 over the box at y 230.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", At(10, 37)},
    {1007, "Modell", At(125, 37)},
    {1022, "Freitext", At(240, 37)},
    {1025, "Fahrzeugart", At(10, 67)},
    {1028, "Anzahl der Achsen", At(125, 67)},
    {1008, "Preis (von/bis)", At(10, 97, 215)},
    {1032, "Nutzlast", At(10, 127)},
    {1250, "Privat- und Händlerinserate", At(125, 127, 115)},
    {1011, "Erstzulassung (von/bis)", At(10, 157, 215)},
    {1023, "Zulässiges Gesamtgewicht in kg (von/bis)", At(10, 187, 215)},
    {1036, "Land", At(10, 220)},
    {1043, "PLZ", At(136, 220)},
    {1044, "Umkreis", At(240, 220)},
    {1029, "Alter der Anzeige", At(355, 220)},
    {1452, "E-Mail Empfänger", At(10, 262)},
};

const FixedField kFixed[] = {{"Kategorie", "Anhänger"}};

// Designated initialisers must follow the order in which AgentDialogSpec declares its members, so
// a new entry cannot go just anywhere. Members left out, such as the colour boxes, keep their
// defaults.
const AgentDialogSpec kSpec{
    .className = "dlg_mobile_anhaenger",
    .caption = "Agent für Mobile (Anhänger)",
    .marketKey = dlg_mobile_anhaenger::kMarketKey,
    .width = 475,
    .height = 314,
    .fields = kRows,
    .labels = kLabels,
    .fixed = kFixed,
    .colourButtonId = kColourButtonId,
    .colourButtonPlace = At(228, 9, 12),
    .grossId = kGrossId,
    .netId = kNetId,
    .postCodeId = kPostCodeId,
    .postCodeLabelId = 1043,
    .okX = 328,
    .cancelX = 400,
    .buttonsY = 292,
    .ruleLine = At(10, 252, 455),
};

}  // namespace

// kSpec has static storage, so the reference given to the base remains valid for as long as any
// dialog exists.
dlg_mobile_anhaenger::dlg_mobile_anhaenger(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {}

std::span<const FieldBinding> dlg_mobile_anhaenger::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_anhaenger::DialogSpec() { return kSpec; }
