#include "dialogs/common/FieldBinding.h"

#include <algorithm>
#include <set>

#include "core/ChoiceList.h"

AgentFieldRef FindAgentField(std::string_view elementName) {
  AgentFieldRef ref;
  for (const auto& f : suchparameter::TextFields())
    if (elementName == f.name) ref.text = f.member;
  for (const auto& f : suchparameter::NumberFields())
    if (elementName == f.name) ref.number = f.member;
  for (const auto& f : suchparameter::FlagFields())
    if (elementName == f.name) ref.flag = f.member;
  return ref;
}

std::vector<std::string> ClearUnshownFields(suchparameter& record, std::span<const std::string> searched,
                                            std::span<const std::string> shown) {
  static const suchparameter fresh;
  std::vector<std::string> cleared;
  for (const std::string& name : searched) {
    if (std::find(shown.begin(), shown.end(), name) != shown.end()) continue;
    const AgentFieldRef f = FindAgentField(name);
    if (f.text && record.*f.text != fresh.*f.text) {
      cleared.push_back(name + " \"" + record.*f.text + "\"");
      record.*f.text = fresh.*f.text;
    } else if (f.number && record.*f.number != fresh.*f.number) {
      cleared.push_back(name + " " + std::to_string(record.*f.number));
      record.*f.number = fresh.*f.number;
    } else if (f.flag && record.*f.flag != fresh.*f.flag) {
      cleared.push_back(name + " " + std::to_string(static_cast<int>(record.*f.flag)));
      record.*f.flag = fresh.*f.flag;
    }
  }
  return cleared;
}

std::vector<std::string> ListEntries(const ListSource& list, const AgentDialogHost& host) {
  if (list.build) return list.build(host);
  return std::vector<std::string>(list.entries.begin(), list.entries.end());
}

namespace {

bool IsTextRule(FieldRule r) {
  switch (r) {
    case FieldRule::Text:
    case FieldRule::PostCode:
    case FieldRule::Recipient:
    case FieldRule::Name:
    case FieldRule::List:
    case FieldRule::ListOrAny:
    case FieldRule::Make:
    case FieldRule::Number:
    case FieldRule::Radius:
    case FieldRule::Choice:
    case FieldRule::Bound:
      return true;
    default:
      return false;
  }
}

bool IsListKind(ControlKind k) {
  return k == ControlKind::List || k == ControlKind::SortedList || k == ControlKind::EditableList;
}

}  // namespace

std::vector<std::string> CheckBindingTable(std::span<const FieldBinding> rows) {
  std::vector<std::string> faults;
  std::set<int> ids;
  for (const FieldBinding& row : rows) {
    const std::string at = "control " + std::to_string(row.id) + ": ";
    if (!ids.insert(row.id).second) faults.push_back(at + "id used twice");
    const AgentFieldRef field = row.field ? FindAgentField(row.field) : AgentFieldRef{};
    if (!field.IsValid()) {
      faults.push_back(at + "no agent field \"" + (row.field ? row.field : "") + "\"");
      continue;
    }
    if (IsTextRule(row.rule) && !field.text) faults.push_back(at + "the rule needs a text field");
    if (row.rule == FieldRule::Weight && !field.number) faults.push_back(at + "the weight rule needs a number field");
    if (row.rule == FieldRule::Check && !field.flag) faults.push_back(at + "the check rule needs a flag");
    if (row.rule == FieldRule::Seller && !field.flag) faults.push_back(at + "the seller rule needs a flag");
    if ((row.rule == FieldRule::Number || row.rule == FieldRule::Bound) &&
        !(row.cache && FindAgentField(row.cache).number))
      faults.push_back(at + "the number rule needs an integer cache");
    if (row.rule == FieldRule::Bound && !(row.bound && row.bound->read && row.bound->show))
      faults.push_back(at + "the bound rule needs its reader and its shown text");
    const bool listRule = row.rule == FieldRule::List || row.rule == FieldRule::ListOrAny ||
                          row.rule == FieldRule::Make || row.rule == FieldRule::Number ||
                          row.rule == FieldRule::Weight || row.rule == FieldRule::Radius ||
                          row.rule == FieldRule::Seller || row.rule == FieldRule::Choice ||
                          row.rule == FieldRule::Bound;
    if (listRule != IsListKind(row.kind)) faults.push_back(at + "the rule does not fit the control");
    if ((row.rule == FieldRule::Number || row.rule == FieldRule::Weight || row.rule == FieldRule::Bound) &&
        row.kind != ControlKind::EditableList)
      faults.push_back(at + "a typed number needs an editable list");
    if (row.rule == FieldRule::Check && row.kind != ControlKind::Check)
      faults.push_back(at + "the check rule needs a check box");
    if (IsListKind(row.kind) && row.list.entries.empty() && !row.list.build)
      faults.push_back(at + "a list without entries");
    if (IsListKind(row.kind) && row.initial && !row.list.entries.empty()) {
      std::vector<std::string> entries(row.list.entries.begin(), row.list.entries.end());
      if (FindChoiceExact(entries, row.initial) < 0) faults.push_back(at + "the initial entry is not in the list");
    }
  }
  return faults;
}
