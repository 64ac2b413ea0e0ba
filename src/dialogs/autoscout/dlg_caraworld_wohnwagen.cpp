/*
 * Describes the CaraWorld agent dialog for caravans purely as data: kRows binds controls to agent
 * fields, kLabels places the captions and kSpec combines them with the window's measures. The
 * constructor passes kSpec to CaraworldDialog and adds no behaviour of its own. Makes and Years
 * fill their lists from the host, while the other lists come from shared or fixed entries.
 */
#include "dialogs/autoscout/dlg_caraworld_wohnwagen.h"

#include "core/ChoiceList.h"

using namespace caraworld;

namespace {

// Passed to CaraworldYears for EZvon and EZbis; the motorhome dialog passes 1983.
constexpr int kFirstYear = 1960;

// False selects the caravan makes, matching the flag given to the base constructor.
std::vector<std::string> Makes(const AgentDialogHost& host) { return CaraworldMakeEntries(host, false); }
std::vector<std::string> Years(const AgentDialogHost& host) { return CaraworldYears(host, kFirstYear); }

constexpr Place At(int x, int y, int width = 100) { return Place{x, y, width}; }


// Ids are not interchangeable with the motorhome dialog's: 1015 and 1016 are registration years
// here but power there, and payload is 1458 instead of 1455. "Alkoven" is stored in ESP here, but
// in Platzhalter1 there.
const FieldBinding kRows[] = {
    {.id = 1121, .kind = ControlKind::Edit, .rule = FieldRule::Name, .field = "Agentname", .place = At(10, 17, 215)},
    ListRow(1004, "Marke", {.build = Makes}, At(10, 58), ControlKind::SortedList),
    ListRow(1005, "Model", {.build = NoSeries}, At(10, 85), ControlKind::SortedList),
    CheckRow(1225, "Einzelbett", "ABS", At(125, 50)),
    CheckRow(1226, "Doppelbett", "ASR", At(125, 62)),
    CheckRow(1227, "Etagenbett", "BSS", At(125, 74)),
    CheckRow(1234, "Alkoven", "ESP", At(125, 86)),
    ListRow(1009, "Preisvon", {PriceFromList()}, At(230, 58)),
    ListRow(1010, "Preisbis", {PriceToList()}, At(340, 58)),
    ListRow(1220, "pairBond1Von", {BerthList()}, At(230, 85)),
    ListRow(1458, "Variante2", {PayloadList()}, At(340, 85)),
    ListRow(1025, "GesammtGewichtvon", {WeightFromList()}, At(230, 112)),
    ListRow(1027, "GesammtGewichtbis", {WeightToList()}, At(340, 112)),
    ListRow(1335, "pairBond3Von", {LengthList()}, At(230, 155)),
    ListRow(1336, "pairBond3Bis", {LengthList()}, At(340, 155)),
    ListRow(1015, "EZvon", {.build = Years}, At(230, 182)),
    ListRow(1016, "EZbis", {.build = Years}, At(340, 182)),
    {.id = 1453, .kind = ControlKind::Edit, .rule = FieldRule::Recipient, .field = "emailRecipient",
     .place = At(10, 243, 150)},
    CheckRow(1094, "Ballon anzeigen", "DoShowBallon", At(170, 233, 130), "1"),
    CheckRow(1091, "Sound abspielen", "DoPlaySound", At(170, 243, 130), "1"),
    CheckRow(1093, "Treffer als eMail versenden", "DoSendEmail", At(170, 253, 130)),
};

// Labels sit 10 units above their control. The length label is 210 wide because it spans both
// lists, from x 230 to 440. The two rows ending in true are section headings.
const LabelBinding kLabels[] = {
    {1082, "Agentenname", At(10, 7)},
    {1338, "Allgemeine Angaben", At(10, 33, 200), true},
    {1006, "Marke", At(10, 48)},
    {1007, "Baureihe", At(10, 75)},
    {1008, "Preis von", At(230, 48)},
    {1011, "Preis bis", At(340, 48)},
    {1222, "Schlafplätze (min)", At(230, 75)},
    {1459, "Zuladung min", At(340, 75)},
    {1028, "Gewicht von", At(230, 102)},
    {1029, "Gewicht bis", At(340, 102)},
    {1337, "Erweiterte Suchkriterien", At(10, 130, 200), true},
    {1030, "Neu / Gebraucht", At(10, 145)},
    {1339, "Gesamtlänge (von/bis)", At(230, 145, 210)},
    {1017, "Erstzulassung von", At(230, 172)},
    {1018, "Erstzulassung bis", At(340, 172)},
    {1020, "Händler / Privatinserate", At(230, 199)},
    {1452, "E-Mail Empfänger", At(10, 233)},
};

// The rule line at y 226 parts the search fields from the recipient row and stops 10 units before
// the window's width of 452.
const AgentDialogSpec kSpec{
    .className = "dlg_caraworld_wohnwagen",
    .caption = "Agent für CaraWorld (Wohnwagen und Caravans)",
    .marketKey = dlg_caraworld_wohnwagen::kMarketKey,
    .width = 452,
    .height = 267,
    .fields = kRows,
    .labels = kLabels,
    .nameRule = NameRule::EditedOnly,
    .colourButtonId = 1379,
    .colourButtonPlace = At(228, 17, 12),
    .okX = 307,
    .cancelX = 377,
    .buttonsY = 245,
    .ruleLine = At(10, 226, 432),
};

}  // namespace

// Both places belong to boxes outside kRows and lie 10 units below labels 1030 and 1020, so move
// each pair together.
dlg_caraworld_wohnwagen::dlg_caraworld_wohnwagen(AgentDialogHost& host, QWidget* parent)
    : CaraworldDialog(host, kSpec, false, At(10, 155, 110), At(230, 209), parent) {}

// Covers only the controls in kRows, not the new/used and seller boxes placed through the
// constructor.
std::span<const FieldBinding> dlg_caraworld_wohnwagen::Bindings() { return kRows; }
