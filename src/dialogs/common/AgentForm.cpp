#include "dialogs/common/AgentForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <string_view>

#include "core/ChoiceList.h"
#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"

namespace {

constexpr int kEditHeight = 12;   // dialog units
constexpr int kListHeight = 12;
constexpr int kCheckHeight = 10;
constexpr int kLabelHeight = 10;

QRect Geometry(const Place& p, int height) { return QRect(DluX(p.x), DluY(p.y), DluX(p.width), DluY(height)); }

std::vector<std::string> ComboEntries(const QComboBox* combo) {
  std::vector<std::string> entries;
  for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQString(combo->itemText(i)));
  return entries;
}

}  // namespace

std::string NumberBoxMessage(const std::string& typed) {
  return "Bitte geben Sie eine ganze Zahl ohne Vorzeichen (höchstens 7 Stellen) ein: " + typed;
}

bool IsNumberBoxText(const std::vector<std::string>& entries, const std::string& text) {
  return text.empty() || FindChoiceExact(entries, text) >= 0 || ReadTypedNumber(text) >= 0;
}

AgentForm::AgentForm(QWidget* dialog, const AgentDialogHost& host, std::span<const FieldBinding> rows,
                     std::string className)
    : dialog_(dialog), host_(host), rows_(rows), className_(std::move(className)) {}

void AgentForm::Build(std::span<const LabelBinding> labels, const QFont& labelFont, const QFont& headingFont) {
  for (const LabelBinding& l : labels) {
    auto* label = MakeSettingsLabel(dialog_, l.id, l.text, l.heading ? headingFont : labelFont);
    label->setGeometry(Geometry(l.place, kLabelHeight));
  }
  for (const FieldBinding& row : rows_) {
    QWidget* control = nullptr;
    switch (row.kind) {
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(dialog_);
        edit->setGeometry(Geometry(row.place, kEditHeight));
        control = edit;
        break;
      }
      case ControlKind::Check: {
        auto* box = MakeSettingsCheck(dialog_, row.id, row.text ? row.text : "", labelFont);
        box->setGeometry(Geometry(row.place, kCheckHeight));
        box->setChecked(row.initial && std::string_view(row.initial) == "1");
        control = box;
        break;
      }
      case ControlKind::List:
      case ControlKind::SortedList:
      case ControlKind::EditableList: {
        auto* combo = new QComboBox(dialog_);
        combo->setEditable(row.kind == ControlKind::EditableList);
        if (combo->isEditable()) combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        std::vector<std::string> entries = ListEntries(row.list, host_);
        if (row.kind == ControlKind::SortedList) SortListEntries(entries);
        for (const std::string& e : entries) combo->addItem(ToQString(e));
        // Defaults are picked by text, never by position.
        const int initial = row.initial ? FindChoiceExact(entries, row.initial) : 0;
        combo->setCurrentIndex(entries.empty() ? -1 : (initial >= 0 ? initial : 0));
        combo->setGeometry(Geometry(row.place, kListHeight));
        control = combo;
        break;
      }
    }
    control->setObjectName(ControlName(row.id));
  }
}

QWidget* AgentForm::Control(int id) const { return FindControl<QWidget>(dialog_, id); }

const FieldBinding* AgentForm::Row(int id) const {
  for (const FieldBinding& row : rows_)
    if (row.id == id) return &row;
  return nullptr;
}

std::vector<std::string> AgentForm::Entries(int id) const {
  const auto* combo = qobject_cast<const QComboBox*>(Control(id));
  return combo ? ComboEntries(combo) : std::vector<std::string>{};
}

std::string AgentForm::Initial(int id) const {
  const FieldBinding* row = Row(id);
  if (row && row->initial) return row->initial;
  const std::vector<std::string> entries = Entries(id);
  return entries.empty() ? std::string() : entries.front();
}

std::string AgentForm::Text(int id) const {
  QWidget* c = Control(id);
  if (const auto* box = qobject_cast<const QCheckBox*>(c)) return box->isChecked() ? "1" : "0";
  if (const auto* combo = qobject_cast<const QComboBox*>(c)) return FromQString(combo->currentText());
  if (const auto* edit = qobject_cast<const QLineEdit*>(c)) return FromQString(edit->text());
  return {};
}

void AgentForm::RestoreList(const FieldBinding& row, const std::string& text, RestoreSearch search) const {
  RestoreComboText(qobject_cast<QComboBox*>(Control(row.id)), text, Initial(row.id), search,
                   className_ + " " + row.field);
}

void AgentForm::Load(const suchparameter& agent) {
  for (const FieldBinding& row : rows_) {
    const AgentFieldRef f = FindAgentField(row.field);
    QWidget* c = Control(row.id);
    auto* combo = qobject_cast<QComboBox*>(c);
    switch (row.rule) {
      case FieldRule::Text:
      case FieldRule::PostCode:
      case FieldRule::Recipient:
      case FieldRule::Name:
        if (auto* edit = qobject_cast<QLineEdit*>(c)) {
          // The post-code box's own handler is not run for a restore: the
          // dialog updates its label once, and the stored country stays.
          const bool blocked = edit->blockSignals(row.rule == FieldRule::PostCode);
          edit->setText(ToQString(agent.*f.text));
          edit->blockSignals(blocked);
        }
        break;
      case FieldRule::List:
      case FieldRule::Radius:
        RestoreList(row, agent.*f.text, RestoreSearch::Prefix);
        break;
      case FieldRule::ListOrAny:
        RestoreList(row, (agent.*f.text).empty() ? std::string(kAnyChoice) : agent.*f.text, RestoreSearch::Prefix);
        break;
      case FieldRule::Make:
        RestoreList(row, agent.*f.text, RestoreSearch::ExactThenPrefix);
        break;
      case FieldRule::Choice:
        RestoreList(row, agent.*f.text, RestoreSearch::EqualThenPrefix);
        break;
      case FieldRule::Bound: {
        const int cache = agent.*FindAgentField(row.cache).number;
        if (cache != -1 && combo) combo->setEditText(ToQString(row.bound->show(cache)));
        else RestoreList(row, agent.*f.text, RestoreSearch::EqualThenPrefix);
        break;
      }
      case FieldRule::Number: {
        const int cache = agent.*FindAgentField(row.cache).number;
        if (cache != -1 && combo) combo->setEditText(ToQString(ChoiceDecimalText(cache)));
        else RestoreList(row, agent.*f.text, row.exactRestore ? RestoreSearch::ExactThenPrefix : RestoreSearch::Prefix);
        break;
      }
      case FieldRule::Weight:
        if (const int value = agent.*f.number; value != -1 && combo) combo->setEditText(ToQString(WeightText(value)));
        break;
      case FieldRule::Check:
        if (auto* box = qobject_cast<QCheckBox*>(c)) box->setChecked(agent.*f.flag == 1);
        break;
      case FieldRule::Seller:
        RestoreList(row, SellerEntryOf(agent.NurHaendler, agent.NurPrivat), RestoreSearch::Prefix);
        break;
    }
  }
}

std::string AgentForm::Check() const {
  // Before anything is read: Text() would turn such a character into "?".
  if (std::string fault = UnstorableTextMessage(dialog_); !fault.empty()) return fault;
  for (const FieldBinding& row : rows_) {
    const std::string text = Text(row.id);
    bool fine = true;
    if (row.rule == FieldRule::Number) fine = SaveNumberChoice(Entries(row.id), text).readable;
    else if (row.rule == FieldRule::Weight) fine = SaveWeightChoice(text).readable;
    else if (row.rule == FieldRule::Bound) fine = IsNumberBoxText(Entries(row.id), text);
    else if (row.rule == FieldRule::Recipient && !IsAcceptableRecipient(text)) return kRecipientMessage;
    if (!fine) return NumberBoxMessage(text);
  }
  return {};
}

void AgentForm::Save(suchparameter& record, const NameRuleInput& nameInput, NameRule nameRule) const {
  const FieldBinding* nameRow = nullptr;
  for (const FieldBinding& row : rows_) {
    const AgentFieldRef f = FindAgentField(row.field);
    const std::string text = Text(row.id);
    switch (row.rule) {
      case FieldRule::Name:
        nameRow = &row;
        break;
      case FieldRule::Text:
      case FieldRule::Recipient:
        record.*f.text = text;
        break;
      case FieldRule::PostCode:
        record.*f.text = TrimPostCode(text);
        break;
      case FieldRule::List:
      case FieldRule::ListOrAny:
      case FieldRule::Make:
      case FieldRule::Choice:
        // Restores never leave a list without an entry; an empty list reads
        // as "(beliebig)".
        record.*f.text = text.empty() ? std::string(kAnyChoice) : text;
        break;
      case FieldRule::Radius:
        record.*f.text = SaveRadiusText(text);
        break;
      case FieldRule::Number: {
        const NumberChoice n = SaveNumberChoice(Entries(row.id), text);
        record.*f.text = n.text;
        record.*FindAgentField(row.cache).number = n.cache;
        break;
      }
      case FieldRule::Weight:
        record.*f.number = SaveWeightChoice(text).value;
        break;
      case FieldRule::Bound:
        record.*f.text = std::string(kAnyChoice);
        record.*FindAgentField(row.cache).number = static_cast<int>(row.bound->read(Entries(row.id), text));
        break;
      case FieldRule::Check:
        record.*f.flag = text == "1" ? 1 : 0;
        break;
      case FieldRule::Seller: {
        // Both flags, always: an edited agent's record starts as its copy.
        const SellerFlags seller = SellerFlagsOf(text);
        record.NurHaendler = seller.dealersOnly;
        record.NurPrivat = seller.privateOnly;
        break;
      }
    }
  }
  if (nameRow) {
    NameRuleInput in = nameInput;
    in.box = Text(nameRow->id);
    record.*FindAgentField(nameRow->field).text = AgentNameOnOk(in, record.Marke, record.Model, nameRule);
  }
}
