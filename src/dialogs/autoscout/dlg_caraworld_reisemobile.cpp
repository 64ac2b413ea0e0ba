/*
 * Builds the CaraWorld agent dialog for motorhomes from constant tables: kRows ties controls to
 * agent fields and places, kLabels adds the captions, and kSpec joins both with the window's
 * measures. The constructor hands kSpec to CaraworldDialog, together with the places of the
 * new/used and seller boxes, which have no row in kRows. The only behaviour added here concerns
 * the hidden post code and radius: OnPostCodeChanged runs on every text change and again at the
 * end of LoadMore, so the radius list's state follows the post code's length.
 */
#include "dialogs/autoscout/dlg_caraworld_reisemobile.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"
#include "ui/SettingsDialogKit.h"

using namespace caraworld;

namespace {

// Passed to CaraworldYears for both registration lists, EZvon and EZbis; the caravan dialog passes
// 1960.
constexpr int kFirstYear = 1983;
// These ids are used both in kRows and in the FindControl calls, so a row and its lookup cannot
// drift apart.
constexpr int kPostCode = 1081, kRadius = 1080;
// The radius needs a post code of this many characters (blanks at both ends
// not counted).
constexpr std::size_t kPostCodeLength = 5;

// One list serves both ends of the height range.
constexpr const char* kHeights[] = {"(beliebig)", "200 cm", "225 cm", "250 cm", "275 cm", "300 cm", "350 cm", "400 cm"};
// Feeds Sitzebis, whose label asks for a minimum although the field name ends in "bis".
constexpr const char* kSeats[] = {"(beliebig)", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr const char* kPower[] = {"(beliebig)", "63 kW", "85 kW", "99 kW", "114 kW"};
// The dot is the German thousands separator: "5.000" means five thousand.
constexpr const char* kMileage[] = {"(beliebig)", "5.000",  "10.000",  "20.000",  "30.000",
                                    "50.000",     "70.000", "100.000", "150.000", "200.000"};
constexpr const char* kFuels[] = {"(beliebig)", "Diesel", "Benzin", "Autogas (LPG)", "Sonstige"};
constexpr const char* kGearboxes[] = {"(beliebig)", "Automatikgetriebe", "Halbautomatik", "manuelle Schaltung"};
// "(beliebig)" must stay first, because OnPostCodeChanged selects it by index 0.
constexpr const char* kRadii[] = {"(beliebig)", "20", "50", "100", "150"};

// The flag selects the motorhome makes; the caravan dialog passes false. A build function is
// needed because the entries depend on the host.
std::vector<std::string> Makes(const AgentDialogHost& host) { return CaraworldMakeEntries(host, true); }
std::vector<std::string> Years(const AgentDialogHost& host) { return CaraworldYears(host, kFirstYear); }

constexpr Place At(int x, int y, int width = 100) { return Place{x, y, width}; }


// Four columns, rows 27 units apart.
constexpr int kCol[] = {10, 120, 230, 340};
// The column must be 0 to 3, the entries of kCol. Cell(2, 3) gives x 230 and y 46 + 81 = 127.
constexpr Place Cell(int column, int row) { return At(kCol[column], 46 + 27 * row); }
// The last row's new/used box is wider for "nur Gebrauchtfahrzeuge"; the
// seller box beside it and its label move right by as much.
constexpr int kLastRowShift = 8;
// Row 7 lies at y 235. This box spans x 10 to 118 and the seller box starts at 128, which keeps
// the gap of 10 that the other columns have.
constexpr Place NewUsedCell() { return At(kCol[0], 46 + 27 * 7, 100 + kLastRowShift); }
constexpr Place SellerCell() { return At(kCol[1] + kLastRowShift, 46 + 27 * 7); }

// Columns 2 and 3 hold lists only down to row 3, so the bed and body boxes start below them at y
// 156, 12 units apart. Captions and field names often differ, as with "Doppelbett" in ASR, so go
// by the field when changing a row. The height ids run against the reading order: 1457 is the
// lower end, 1456 the upper.
const FieldBinding kRows[] = {
    {.id = 1121, .kind = ControlKind::Edit, .rule = FieldRule::Name, .field = "Agentname", .place = At(10, 17, 215)},
    ListRow(1004, "Marke", {.build = Makes}, Cell(0, 0), ControlKind::SortedList),
    ListRow(1005, "Model", {.build = NoSeries}, Cell(1, 0), ControlKind::SortedList),
    ListRow(1335, "pairBond3Von", {LengthList()}, Cell(2, 0)),
    ListRow(1336, "pairBond3Bis", {LengthList()}, Cell(3, 0)),
    ListRow(1009, "Preisvon", {PriceFromList()}, Cell(0, 1)),
    ListRow(1010, "Preisbis", {PriceToList()}, Cell(1, 1)),
    ListRow(1457, "pairBond2Von", {kHeights}, Cell(2, 1)),
    ListRow(1456, "pairBond2Bis", {kHeights}, Cell(3, 1)),
    ListRow(1012, "EZvon", {.build = Years}, Cell(0, 2)),
    ListRow(1013, "EZbis", {.build = Years}, Cell(1, 2)),
    ListRow(1455, "Variante2", {PayloadList()}, Cell(2, 2)),
    ListRow(1221, "Sitzebis", {kSeats}, Cell(3, 2)),
    ListRow(1015, "kwvon", {kPower}, Cell(0, 3)),
    ListRow(1016, "kwbis", {kPower}, Cell(1, 3)),
    ListRow(1220, "pairBond1Von", {BerthList()}, Cell(2, 3)),
    ListRow(1031, "kmvon", {kMileage}, Cell(0, 4)),
    ListRow(1032, "kmbis", {kMileage}, Cell(1, 4)),
    ListRow(1020, "Kraftstoff", {kFuels}, Cell(0, 5)),
    ListRow(1047, "Getriebe", {kGearboxes}, Cell(1, 5)),
    ListRow(1025, "GesammtGewichtvon", {WeightFromList()}, Cell(0, 6)),
    ListRow(1027, "GesammtGewichtbis", {WeightToList()}, Cell(1, 6)),
    CheckRow(1239, "Alkoven-/Hubbett", "ESP", At(230, 156)),
    CheckRow(1234, "Alkoven", "Platzhalter1", At(230, 168)),
    CheckRow(1226, "Doppelbett", "ASR", At(230, 180)),
    CheckRow(1227, "Etagenbett", "BSS", At(230, 192)),
    CheckRow(1225, "Einzelbett", "ABS", At(230, 204)),
    CheckRow(1236, "Integriert", "Platzhalter3", At(340, 156)),
    CheckRow(1237, "Kastenwagen", "Platzhalter4", At(340, 168)),
    CheckRow(1238, "Sondermobile", "Platzhalter5", At(340, 180)),
    CheckRow(1235, "Teilinegriert/Van", "Platzhalter2", At(340, 192)),
    // Never shown: they carry an edited agent's post code and radius over.
    {.id = kPostCode, .kind = ControlKind::Edit, .rule = FieldRule::Text, .field = "PLZ", .place = At(230, 220)},
    ListRow(kRadius, "PLZUmkreis", {kRadii}, At(340, 220)),
    {.id = 1453, .kind = ControlKind::Edit, .rule = FieldRule::Recipient, .field = "emailRecipient",
     .place = At(10, 278, 150)},
    CheckRow(1094, "Ballon anzeigen", "DoShowBallon", At(170, 268, 130), "1"),
    CheckRow(1091, "Sound abspielen", "DoPlaySound", At(170, 278, 130), "1"),
    CheckRow(1093, "Treffer als eMail versenden", "DoSendEmail", At(170, 288, 130)),
};

// Sits 10 units above the Cell of the same column and row. The width of 108 leaves 2 units before
// the next column, 110 further on.
constexpr Place Label(int column, int row) { return At(kCol[column], 36 + 27 * row, 108); }

// The hidden post code and radius have no label here, and check boxes carry their own caption. The
// seller label repeats kLastRowShift so that it stays above SellerCell.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1006, "Marke", Label(0, 0)},
    {1007, "Baureihe", Label(1, 0)},
    {1339, "Gesamtlänge von", Label(2, 0)},
    {1340, "Gesamtlänge bis", Label(3, 0)},
    {1008, "Preis von", Label(0, 1)},
    {1011, "Preis bis", Label(1, 1)},
    {1341, "Höhe von", Label(2, 1)},
    {1342, "Höhe bis", Label(3, 1)},
    {1017, "Erstzulassung von", Label(0, 2)},
    {1018, "Erstzulassung bis", Label(1, 2)},
    {1343, "Zuladung (min)", Label(2, 2)},
    {1344, "Sitze mit Gurt (min)", Label(3, 2)},
    {1014, "Leistung von", Label(0, 3)},
    {1035, "Leistung bis", Label(1, 3)},
    {1222, "Schlafplätze (min)", Label(2, 3)},
    {1033, "Kilometer von", Label(0, 4)},
    {1034, "Kilometer bis", Label(1, 4)},
    {1021, "Kraftstoffart", Label(0, 5)},
    {1039, "Getriebeart", Label(1, 5)},
    {1028, "Gesamtgewicht von", Label(0, 6)},
    {1029, "Gesamtgewicht bis", Label(1, 6)},
    {1030, "Neu / Gebrauchtfahrzeuge", Label(0, 7)},
    {1040, "Händler / Privatinserate", At(kCol[1] + kLastRowShift, 36 + 27 * 7, 108)},
    {1452, "Email Empfänger", At(10, 268)},
};

// The colour button at x 228 follows the name box, which ends at 225. The rule line at y 261
// separates the search fields from the recipient and notification rows, and ends 10 units short of
// the window's width.
const AgentDialogSpec kSpec{
    .className = "dlg_caraworld_reisemobile",
    .caption = "Agent für CaraWorld (Wohn - und Reisemobile)",
    .marketKey = dlg_caraworld_reisemobile::kMarketKey,
    .width = 465,
    .height = 330,
    .fields = kRows,
    .labels = kLabels,
    .nameRule = NameRule::EditedOnly,
    .colourButtonId = 1379,
    .colourButtonPlace = At(228, 17, 12),
    .okX = 320,
    .cancelX = 390,
    .buttonsY = 304,
    .ruleLine = At(10, 261, 445),
};

}  // namespace

// The lookups in the body rely on the base constructor having created the controls from kRows,
// with kPostCode as an edit box and kRadius as a list.
dlg_caraworld_reisemobile::dlg_caraworld_reisemobile(AgentDialogHost& host, QWidget* parent)
    : CaraworldDialog(host, kSpec, true, NewUsedCell(), SellerCell(), parent) {
  auto* postCode = FindControl<QLineEdit>(this, kPostCode);
  // Hiding only takes the box off the screen; its text can still be set and textChanged still
  // fires.
  postCode->hide();
  FindControl<QComboBox>(this, kRadius)->hide();
  // The radius is offered only with a post code of five characters; without
  // one it goes back to "(beliebig)". Runs when an edited agent's post code
  // is shown, before its radius is.
  connect(postCode, &QLineEdit::textChanged, this, [this] { OnPostCodeChanged(true); });
}

// The test is on length alone: " 12345 " trims to five characters and enables the radius, "1234"
// disables it. Both callers ignore the result.
bool dlg_caraworld_reisemobile::OnPostCodeChanged(bool resetRadius) {
  const bool five = TrimPostCode(Form().Text(kPostCode)).size() == kPostCodeLength;
  auto* radius = FindControl<QComboBox>(this, kRadius);
  radius->setEnabled(five);
  // Disabling blocks only the user, so the index can still be set from code.
  if (!five && resetRadius) radius->setCurrentIndex(0);
  return five;
}

// The base version has to be called explicitly, as this override replaces it. With an empty PLZ
// and a stored radius of "50", the list ends up disabled but still shows "50".
void dlg_caraworld_reisemobile::LoadMore(const suchparameter& agent) {
  CaraworldDialog::LoadMore(agent);
  // An empty stored post code changes no text: the radius state follows it
  // here, the restored radius stays.
  OnPostCodeChanged(false);
}

// Needs no dialog instance. The span stays valid because kRows lives as long as the program; the
// new/used and seller boxes are not in it.
std::span<const FieldBinding> dlg_caraworld_reisemobile::Bindings() { return kRows; }
