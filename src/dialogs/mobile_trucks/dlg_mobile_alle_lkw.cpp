/*
 * Lets one agent watch any of nine commercial-vehicle classes, with a make list that follows the
 * chosen class. The base builds the form from kSpec with the makes of the first category, and the
 * constructor then connects the category box to OnCategoryChanged. From there each change of
 * category looks up the makes through CategoryMakes and replaces the list. Restoring a saved agent
 * takes the same path, which is why the order of kRows matters. On saving, SaveMore tidies the
 * free text in the record.
 */
#include "dialogs/mobile_trucks/dlg_mobile_alle_lkw.h"

#include <QComboBox>

#include "core/ChoiceList.h"
#include "core/RecordConvert.h"
#include "dialogs/mobile_trucks/MobileTruckRows.h"
#include "platform/TextCodec.h"
#include "ui/SettingsDialogKit.h"

using namespace mobile_trucks;

namespace {

// The categories; each names a vehicle class of the Mobile lookup
// (MESALookUpManager::MakesOfCategory). The first is the initial one.
constexpr const char* kCategories[] = {
    "alle LKW über 7,5t", "alle LKW bis 7,5t u. Transporter", "alle Sattelzugmaschinen", "alle Agrarfahrzeuge",
    "alle Anhänger",      "alle Auflieger",                   "alle Baumaschinen",       "alle Busse",
    "alle Stapler"};
// Each entry shows the same power in both units, with PS rounded to whole numbers: 85 kW is about
// 115.6 PS and appears as 116. Change the two figures together. The list serves both the lower and
// the upper bound.
constexpr const char* kPower[] = {
    "(beliebig)",      "25 kW (34 PS)",   "35 kW (48 PS)",   "44 kW (60 PS)",   "55 kW (75 PS)",
    "66 kW (90 PS)",   "74 kW (101 PS)",  "85 kW (116 PS)",  "96 kW (131 PS)",  "118 kW (160 PS)",
    "147 kW (200 PS)", "162 kW (220 PS)", "184 kW (250 PS)", "222 kW (302 PS)", "235 kW (320 PS)",
    "262 kW (356 PS)", "279 kW (379 PS)", "296 kW (402 PS)", "309 kW (420 PS)", "333 kW (453 PS)"};
// Starts at 1000, a step the upper list leaves out; from 5000 on, both lists hold the same values.
// A new step normally belongs in both.
constexpr const char* kMileageFrom[] = {"(beliebig)", "1000",   "5000",   "7500",   "10000",  "15000",  "20000",
                                        "30000",      "40000",  "50000",  "60000",  "70000",  "80000",  "90000",
                                        "100000",     "125000", "150000", "300000", "400000", "500000", "600000"};
constexpr const char* kMileageTo[] = {"(beliebig)", "5000",   "7500",   "10000",  "15000",  "20000",  "30000",
                                      "40000",      "50000",  "60000",  "70000",  "80000",  "90000",  "100000",
                                      "125000",     "150000", "300000", "400000", "500000", "600000"};

// The makes of a category, sorted as the list shows them.
std::vector<std::string> CategoryMakes(const AgentDialogHost& host, const std::string& category) {
  // The lookup goes by the category's text, so rewording an entry of kCategories also changes the
  // key. With no class for the text the pointer is null, and the list is reduced to the "any"
  // entry instead of being empty.
  const LookupTree* makes = host.MobileLookup().MakesOfCategory(category);
  std::vector<std::string> entries = makes ? MakeEntries(*makes) : std::vector<std::string>{std::string(kAnyChoice)};
  // The "any" entry is sorted along with the makes and has to end up first, because
  // OnCategoryChanged selects index 0 as the neutral choice.
  SortListEntries(entries);
  return entries;
}
// The make list as the dialog opens: the makes of the initial category.
std::vector<std::string> InitialMakes(const AgentDialogHost& host) { return CategoryMakes(host, kCategories[0]); }

// The two columns end flush: kX2 + kW is 315, the same as kX plus the 305 used for the free text
// and for captions that span a pair of boxes.
constexpr int kX = 10, kX2 = 165, kW = 150;

// The category comes before the make: restoring it refills the make list
// that the make is then restored into.
const FieldBinding kRows[] = {
    NameRow(At(kX, 27, 290)),
    ListRow(dlg_mobile_alle_lkw::kCategoryId, FieldRule::List, "Kategorie", {kCategories}, At(kX, 54, kW)),
    MakeRow(InitialMakes, At(kX, 82, kW)),
    ModelRow(At(kX2, 82, kW)),
    FreeTextRow(At(kX, 110, 305)),
    RegFromRow(At(kX, 138, kW)),
    RegToRow(At(kX2, 138, kW)),
    ListRow(1031, FieldRule::List, "kmvon", {kMileageFrom}, At(kX, 166, kW)),
    ListRow(1032, FieldRule::List, "kmbis", {kMileageTo}, At(kX2, 166, kW)),
    ListRow(1015, FieldRule::List, "kwvon", {kPower}, At(kX, 194, kW)),
    ListRow(1016, FieldRule::List, "kwbis", {kPower}, At(kX2, 194, kW)),
    PriceFromRow(At(kX, 222, kW)),
    PriceToRow(At(kX2, 222, kW)),
    ListRow(1018, FieldRule::List, "Kraftstoff", {FuelList()}, At(kX, 250, kW)),
    ListRow(1256, FieldRule::List, "Getriebe", {GearboxList()}, At(kX2, 250, kW)),
    CountryRow(At(kX, 290, kW)),
    PostCodeRow(At(kX2, 290, 70)),
    RadiusRow(At(245, 290, 70)),
    SellerRow(At(kX, 330, kW)),
    AdAgeRow(At(kX2, 330, 70)),
    ListRow(1028, FieldRule::List, "Unfallfahrzeug", {DamageList()}, At(245, 330, 72), "Nicht anzeigen"),
    GrossRow(At(kX2 + 5, 50, 60)),
    NetRow(At(kX2 + 5, 60, 60)),
    CheckRow(kVatId, "Mwst. ausweisbar", "Mwst.ausweisbar", At(228, 50, 95)),
    RecipientRow(At(kX, 372, kW)),
    BalloonRow(1094, "Ballon anzeigen ", At(kX2, 356, kW)),
    SoundRow(1091, "Sound abspielen  ", At(kX2, 367, kW)),
    SendMailRow(At(kX2, 378, kW)),
    OnlyNewRow(At(kX2, 389, kW)),
};

// The entries ending in true head a group of controls, such as "Umkreis-Suche" above country, post
// code and radius. The others sit 10 units above the control they name.
const LabelBinding kLabels[] = {
    {1319, "Allgemeine Angaben", At(kX, 4, 200), true},
    {1082, "Agentenname", At(kX, 17)},
    {1021, "Kategorie", At(kX, 44)},
    {1006, "Marke", At(kX, 72)},
    {1007, "Modell", At(kX2, 72)},
    {1022, "Freitext", At(kX, 100)},
    {1011, "Erstzulassung (von/bis)", At(kX, 128, 305)},
    {1033, "Kilometerstand (von/bis)", At(kX, 156, 305)},
    {1014, "Leistung in kW (von/bis)", At(kX, 184, 305)},
    {1008, "Preis (von/bis)", At(kX, 212, 305)},
    {1017, "Kraftstoffart", At(kX, 240)},
    {1255, "Getriebe", At(kX2, 240)},
    {1083, "Umkreis-Suche", At(kX, 268, 200), true},
    {1036, "Land", At(kX, 280)},
    {1043, "PLZ", At(kX2, 280, 80)},
    {1040, "Umkreis", At(245, 280, 70)},
    {1085, "Suchergebnis eingrenzen", At(kX, 308, 200), true},
    {1250, "Händer - und Privatinserate", At(kX, 320, kW)},
    {1029, "Alter der Anzeige", At(kX2, 320, 80)},
    {1027, "Unfall / Beschädigt", At(245, 320, 80)},
    {1452, "E-Mail Empfänger", At(kX, 362)},
};

// There is no fixed category here, since Kategorie comes from a list row.
const AgentDialogSpec kSpec{
    .className = "dlg_mobile_alle_lkw",
    .caption = "Agent für Mobile (Alle LKW und Nutzfahrzeuge)",
    .marketKey = dlg_mobile_alle_lkw::kMarketKey,
    .width = 328,
    .height = 445,
    .fields = kRows,
    .labels = kLabels,
    .colourButtonId = kColourButtonId,
    .colourButtonPlace = At(305, 27, 12),
    .grossId = kGrossId,
    .netId = kNetId,
    .postCodeId = kPostCodeId,
    .postCodeLabelId = 1043,
    .okX = 180,
    .cancelX = 252,
    .buttonsY = 420,
    .ruleLine = At(kX, 410, 308),
};

}  // namespace

dlg_mobile_alle_lkw::dlg_mobile_alle_lkw(AgentDialogHost& host, QWidget* parent)
    : AgentDialog(host, kSpec, parent), lists_(host) {
  // The base constructor has already created the controls, so the category box can be found here;
  // its row must therefore stay in kRows. Selections made before this connection do not reach the
  // handler, and the makes shown until then come from InitialMakes. Qt also emits the signal when
  // code changes the index, so restoring an agent refills the makes. If the saved category is the
  // first one, the index does not change, no signal comes, and the initial list is already the
  // right one.
  auto* category = FindControl<QComboBox>(this, kCategoryId);
  connect(category, &QComboBox::currentIndexChanged, this, [this] { OnCategoryChanged(); });
}

std::span<const FieldBinding> dlg_mobile_alle_lkw::Bindings() { return kRows; }
const AgentDialogSpec& dlg_mobile_alle_lkw::DialogSpec() { return kSpec; }

void dlg_mobile_alle_lkw::OnCategoryChanged() {
  auto* make = FindControl<QComboBox>(this, kMakeId);
  // Without clearing, the makes of the previous category would stay in the list above the new
  // ones.
  make->clear();
  for (const std::string& e : CategoryMakes(lists_, Form().Text(kCategoryId))) make->addItem(ToQString(e));
  // An earlier choice of make is dropped, even if the new category offers the same make.
  make->setCurrentIndex(0);
}

// Looks at country and post code only; the radius is not passed to the check.
std::string dlg_mobile_alle_lkw::CheckForm() const { return PostCodeCountryCheck(Form(), kCountryId, kPostCodeId); }

void dlg_mobile_alle_lkw::SaveMore(suchparameter& record) const {
  // Works on the text already in the record, so the bound fields must have been stored before.
  // Blanks inside the text stay: "  Kran neu " becomes "Kran neu".
  record.Freitext = record_convert::Trim(record.Freitext);
}
