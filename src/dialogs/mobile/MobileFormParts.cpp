#include "dialogs/mobile/MobileFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <iterator>

#include "core/AgentFieldRules.h"
#include "core/ChoiceList.h"
#include "dialogs/common/AgentDialogHost.h"
#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/ChoiceLists.h"
#include "ui/SettingsDialogKit.h"

namespace mobile_passenger {

namespace {

constexpr int kListHeight = 12;   // dialog units
constexpr int kCheckHeight = 10;

}  // namespace

QComboBox* AddChoiceList(QWidget* dialog, int id, std::span<const char* const> entries, const char* initial,
                         Place place, bool sorted) {
  std::vector<std::string> items(entries.begin(), entries.end());
  if (sorted) SortListEntries(items);
  auto* combo = new QComboBox(dialog);
  combo->setObjectName(ControlName(id));
  combo->setMaxVisibleItems(20);
  for (const std::string& e : items) combo->addItem(ToQString(e));
  const int at = initial ? FindChoiceExact(items, initial) : 0;
  combo->setCurrentIndex(items.empty() ? -1 : (at >= 0 ? at : 0));
  combo->setGeometry(DluX(place.x), DluY(place.y), DluX(place.width), DluY(kListHeight));
  return combo;
}

QCheckBox* AddCheckBox(QWidget* dialog, int id, const char* text, const QFont& font, Place place) {
  QCheckBox* box = MakeSettingsCheck(dialog, id, text, font);
  box->setGeometry(DluX(place.x), DluY(place.y), DluX(place.width), DluY(kCheckHeight));
  return box;
}

std::string ChosenText(const QWidget* dialog, int id) {
  const auto* combo = FindControl<QComboBox>(dialog, id);
  return combo ? FromQString(combo->currentText()) : std::string();
}

void SelectEqualEntry(QWidget* dialog, int id, const std::string& text) {
  auto* combo = FindControl<QComboBox>(dialog, id);
  if (!combo) return;
  const int at = combo->findText(ToQString(text), Qt::MatchFixedString);
  if (at >= 0) combo->setCurrentIndex(at);
}

std::vector<ColourBox> ColourBoxesAt(std::span<const WordBox> readOrder, Place first) {
  constexpr int kShownOrder[] = {1334, 1347, 1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345, 1346};
  constexpr int kColumnStep = 70, kRowStep = 10, kColumns = 3;
  std::vector<ColourBox> boxes;
  for (const WordBox& c : readOrder) {
    const auto at = std::find(std::begin(kShownOrder), std::end(kShownOrder), c.id);
    const int n = static_cast<int>(at - std::begin(kShownOrder));
    boxes.push_back({c.id, c.label, c.word,
                     Place{first.x + kColumnStep * (n % kColumns), first.y + kRowStep * (n / kColumns), first.width}});
  }
  return boxes;
}

std::vector<bool> TickedBoxes(const QWidget* dialog, std::span<const WordBox> boxes) {
  std::vector<bool> ticked;
  for (const WordBox& b : boxes) {
    const auto* box = FindControl<QCheckBox>(dialog, b.id);
    ticked.push_back(box && box->isChecked());
  }
  return ticked;
}

void SaveSellerAndCondition(const QWidget* dialog, int sellerId, int conditionId, suchparameter& record) {
  const SellerFlags3 seller = MobileSellerFlagsOf(ChosenText(dialog, sellerId));
  record.NurHaendler = seller.dealersOnly;
  record.NurPrivat = seller.privateOnly;
  record.Firmenfahrzeuge = seller.companyCars;
  const ConditionFlags condition = ConditionFlagsOf(ChosenText(dialog, conditionId));
  record.Neufahrzeug = condition.newOnly;
  record.Gebrauchtanzeigen = condition.usedOnly;
}

void LoadSellerAndCondition(QWidget* dialog, int sellerId, int conditionId, const suchparameter& agent) {
  SelectEqualEntry(dialog, sellerId, MobileSellerEntryOf({agent.NurHaendler, agent.NurPrivat, agent.Firmenfahrzeuge}));
  SelectEqualEntry(dialog, conditionId, ConditionEntryOf({agent.Neufahrzeug, agent.Gebrauchtanzeigen}));
}

MobilePostCode::MobilePostCode(QWidget* dialog, const AgentDialogHost& host, Ids ids)
    : dialog_(dialog), host_(host), ids_(ids) {}

void MobilePostCode::Connect() {
  if (auto* radius = FindControl<QComboBox>(dialog_, ids_.radius)) radius->setEnabled(false);
  if (auto* box = FindControl<QLineEdit>(dialog_, ids_.box))
    QObject::connect(box, &QLineEdit::textChanged, dialog_, [this] { OnChanged(); });
}

void MobilePostCode::ConnectCountry() {
  auto* country = FindControl<QComboBox>(dialog_, ids_.country);
  if (!country) return;
  QObject::connect(country, &QComboBox::currentTextChanged, dialog_, [this](const QString& chosen) {
    if (FromQString(chosen) == "Deutschland") return;
    if (auto* box = FindControl<QLineEdit>(dialog_, ids_.box)) box->clear();
    if (auto* radius = FindControl<QComboBox>(dialog_, ids_.radius)) {
      radius->setEnabled(false);
      SelectEqualEntry(dialog_, ids_.radius, ids_.radiusReset);
    }
  });
}

void MobilePostCode::OnChanged() {
  const auto* box = FindControl<QLineEdit>(dialog_, ids_.box);
  const std::string trimmed = TrimPostCode(box ? FromQString(box->text()) : std::string());
  if (trimmed.empty()) return;
  const bool five = IsFiveDigitPostCode(trimmed);
  if (auto* label = FindControl<CColorStatic>(dialog_, ids_.label))
    label->setText(ToQString(PostCodeLabel(trimmed, five ? host_.TownOfPostCode(trimmed) : std::string())));
  SelectEqualEntry(dialog_, ids_.country, "Deutschland");
  auto* radius = FindControl<QComboBox>(dialog_, ids_.radius);
  if (!radius) return;
  radius->setEnabled(five);
  if (!five) SelectEqualEntry(dialog_, ids_.radius, ids_.radiusReset);
}

void MobilePostCode::AfterRestore() {
  auto* radius = FindControl<QComboBox>(dialog_, ids_.radius);
  const int kept = radius ? radius->currentIndex() : -1;
  OnChanged();
  if (radius && kept >= 0) radius->setCurrentIndex(kept);
}

}  // namespace mobile_passenger
