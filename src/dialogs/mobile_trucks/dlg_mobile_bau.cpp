/*
 * Sets up the search form for construction machines from tables that the AgentDialog base
 * interprets. Unlike the trailer forms it has no fixed category, because the user picks the kind
 * of machine from a list. The constructor only forwards kSpec, and CheckForm adds a check of
 * radius against post code.
 */
#include "dialogs/mobile_trucks/dlg_mobile_bau.h"

#include "dialogs/mobile_trucks/MobileTruckRows.h"

using namespace mobile_trucks;

namespace {

constexpr const char* kCategories[] = {
    "(beliebig)",     "Arbeitsbühne", "Asphalttechnik",      "Baggerlader",         "Baugeräte",
    "Bodenstabilisierer", "Bohrgeräte", "Grader",            "Kettenbagger",        "Kran, stationär",
    "Mini-/Kompaktbagger", "Mobilbagger", "Radlader",        "Raupe/Dozer",         "Verdichtungstechnik",
    "Walzen",         "andere Baumaschinen", "Sonstige Anbauten"};
// The ranges join without gap or overlap: 1000 hours fall under "bis 1000", 1001 and 5000 under
// the second range, and 5001 under "über 5000".
constexpr const char* kOperatingHours[] = {"(beliebig)", "bis 1000", "von 1001 bis 5000", "über 5000"};

// Gives the makes of the whole class; the machine category chosen in the form does not narrow
// them.
constexpr auto ConstructionMakes = LookupMakes<&MESALookUpManager::ConstructionMachineMakes>;

// The equipment and price boxes in one column, 12 units apart.
constexpr Place Box(int n) { return At(290, 46 + 12 * n, 115); }

// Operating hours are kept in Fahrzeugart, so that field holds no body type for agents of this
// dialog. Kategorie is the one row with the ListOrAny rule; the other lists use List. Each pair of
// range boxes fills a 125 wide column: 7 + 59 is 66, the second box starts at 73 and ends at 132.
// The last box, Box(6), is at y 118 (46 + 6 * 12).
const FieldBinding kRows[] = {
    NameRow(At(7, 17, 125)),
    MakeRow(ConstructionMakes, At(7, 48, 125)),
    ModelRow(At(144, 48, 125)),
    FreeTextRow(At(7, 76, 262)),
    ListRow(1027, FieldRule::ListOrAny, "Kategorie", {kCategories}, At(7, 108, 125)),
    ListRow(1208, FieldRule::List, "Fahrzeugart", {kOperatingHours}, At(144, 108, 125)),
    RegFromRow(At(7, 138, 59)),
    RegToRow(At(73, 138, 59)),
    PriceFromRow(At(144, 138, 59)),
    PriceToRow(At(210, 138, 59)),
    CheckRow(1045, "ABS", "ABS", Box(0)),
    CheckRow(1046, "BSS", "BSS", Box(1)),
    CheckRow(1047, "Schnellwechseleinrichtung", "Schnellwechsel", Box(2)),
    CheckRow(1048, "ZSA", "ZSA", Box(3)),
    CheckRow(kVatId, "Mwst. ausweisbar", "Mwst.ausweisbar", Box(4)),
    GrossRow(Box(5)),
    NetRow(Box(6)),
    CountryRow(At(7, 168, 125)),
    PostCodeRow(At(144, 168, 56)),
    RadiusRow(At(205, 168, 55)),
    SellerRow(At(7, 196, 125)),
    AdAgeRow(At(144, 196, 125)),
    RecipientRow(At(7, 240, 125)),
    BalloonRow(1094, "Ballon anzeigen ", At(144, 228, 120)),
    SoundRow(1091, "Sound abspielen ", At(144, 239, 120)),
    SendMailRow(At(144, 250, 120)),
    OnlyNewRow(At(290, 228, 120)),
};

// "Baujahr" stands above the registration boxes, so only the caption differs from the other
// dialogs, not the rows beneath it.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(7, 7)},
    {1006, "Marke", At(7, 38)},
    {1007, "Modell", At(144, 38)},
    {1022, "Freitext", At(7, 66)},
    {1122, "Kategorie", At(7, 98)},
    {1207, "Betriebsstunden", At(144, 98)},
    {1011, "Baujahr (von/bis)", At(7, 128, 125)},
    {1008, "Preis (von/bis)", At(144, 128, 125)},
    {1036, "Land", At(7, 158)},
    {1043, "PLZ", At(144, 158, 60)},
    {1044, "Umkreis", At(205, 158, 55)},
    {1250, "Händler- und Privatinserate", At(7, 186, 125)},
    {1029, "Alter der Anzeige", At(144, 186)},
    {1452, "E-Mail Empfänger", At(7, 228)},
};

// The outer margin is 7 here, not 10: the rule line runs from 7 to 407 in a window 414 wide.
const AgentDialogSpec kSpec{
    .className = "dlg_mobile_bau",
    .caption = "Agent für Mobile (Baumaschinen)",
    .marketKey = dlg_mobile_bau::kMarketKey,
    .width = 414,
    .height = 286,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButtonId,
    .colourButtonPlace = At(135, 9, 12),
    .grossId = kGrossId,
    .netId = kNetId,
    .postCodeId = kPostCodeId,
    .postCodeLabelId = 1043,
    .okX = 272,
    .cancelX = 342,
    .buttonsY = 262,
    .ruleLine = At(7, 218, 400),
};

}  // namespace

dlg_mobile_bau::dlg_mobile_bau(AgentDialogHost& host, QWidget* parent) : AgentDialog(host, kSpec, parent) {}

std::span<const FieldBinding> dlg_mobile_bau::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_bau::DialogSpec() { return kSpec; }

// Does not take the make into account, unlike the check in the dialog for trucks over 7.5 t.
std::string dlg_mobile_bau::CheckForm() const { return RadiusCheck(Form(), kRadiusId, kPostCodeId); }
