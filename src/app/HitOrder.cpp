#include "app/HitOrder.h"

#include <algorithm>
#include <vector>

#include "core/Convert.h"
#include "core/DateText.h"
#include "platform/Cp1252.h"

namespace {

void RemoveAll(std::string& text, std::string_view what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && cp1252::IsSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && cp1252::IsSpace(t.back())) t.remove_suffix(1);
  return t;
}

bool IsWholeNumber(std::string_view text) {
  std::string t;
  for (char c : Trim(text))
    if (c != '.' && c != ',') t.push_back(c);
  if (t.size() > 19) t.resize(19);
  return t == std::to_string(TextToLong(t));
}

int TwoDigits(std::string_view t, std::size_t at) { return static_cast<int>(TextToLong(t.substr(at, 2))); }

// The found time "dd.mm.yy - hh:mm:ss " as a number that grows with the time.
long long FoundTimeValue(std::string_view t) {
  const long long year = 2000 + TwoDigits(t, 6);
  long long v = year;
  for (std::size_t at : {3u, 0u, 11u, 14u, 17u}) v = v * 100 + TwoDigits(t, at);
  return v;
}

// A unit cell (" kW", " km"): the number before the unit, when it is a whole one.
bool ReadUnitCell(const std::string& t, std::string_view unit, HitCellKind kind, HitCellKey& key) {
  if (t.find(unit) == std::string::npos) return false;
  std::string bare = t;
  RemoveAll(bare, unit);
  if (!IsWholeNumber(bare)) {
    key.kind = HitCellKind::Text;
    key.text = t;
    return true;
  }
  key.kind = kind;
  key.number = TextToLong(bare);
  return true;
}

}  // namespace

HitCellKey ReadHitCell(std::string_view cell) {
  std::string t(cell);
  RemoveAll(t, "(MwSt.)");
  RemoveAll(t, "CHF");
  HitCellKey key;
  if (t.size() == 20 && t[9] == '-') {
    key.kind = HitCellKind::FoundTime;
    key.number = FoundTimeValue(t);
    return key;
  }
  RemoveAll(t, ".");
  if (ReadUnitCell(t, " kW", HitCellKind::Power, key)) return key;
  if (ReadUnitCell(t, " km", HitCellKind::Mileage, key)) return key;
  const auto fourDigits = FourDigitYearOfMonthYear(t);
  if ((t.size() == 5 && t.find('/') != std::string::npos) || fourDigits) {
    key.kind = HitCellKind::MonthYear;
    const long long month = TwoDigits(t, 0);
    const long long year = fourDigits ? *fourDigits
                                      : ExpandTwoDigitYear(static_cast<int>(TextToLong(std::string_view(t).substr(3, 2))));
    key.number = year * 100 + month;
    return key;
  }
  if (IsWholeNumber(t)) {
    RemoveAll(t, "EUR");
    key.kind = HitCellKind::Number;
    key.number = TextToLong(t);
    return key;
  }
  key.kind = HitCellKind::Text;
  key.text = std::move(t);
  return key;
}

int CompareHitCellKeys(const HitCellKey& a, const HitCellKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.kind == HitCellKind::Text) {
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

HitSortParameter ReadHitSortParameter(int parameter, int columnCount) {
  if (columnCount > 0 && parameter >= columnCount) return {parameter - columnCount, true};
  return {parameter, false};
}

// ---- Agents --------------------------------------------------------------------

bool IsNumericAgentColumn(int column) {
  switch (column) {
    case 4: case 5: case 8: case 9: case 10: case 11: case 15: return true;
    default: return false;
  }
}

bool SortAgentArray(AgentArray& agents, int column, bool falling, bool useDoubleCounting) {
  if (agents.size() < 2 || agents[1]->GetColumnText(column, useDoubleCounting) == "zero") return false;
  struct Keyed {
    std::string text;
    long number = 0;
    std::shared_ptr<suchparameter> agent;
  };
  const bool numeric = IsNumericAgentColumn(column);
  std::vector<Keyed> keyed;
  keyed.reserve(agents.size());
  for (const auto& a : agents) {
    std::string text = a->GetColumnText(column, useDoubleCounting);
    Keyed k;
    if (numeric) {
      RemoveAll(text, ".");
      RemoveAll(text, " km");
      RemoveAll(text, " kW");
      for (std::size_t at = text.find("beliebig"); at != std::string::npos; at = text.find("beliebig", at))
        text.erase(at, 8), text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), '0');
      k.number = TextToLong(text);
    } else {
      if (a->isHomeAgent) k.text.push_back('_');
      k.text += cp1252::Upper(text);
    }
    k.agent = a;
    keyed.push_back(std::move(k));
  }
  const auto less = [numeric](const Keyed& x, const Keyed& y) { return numeric ? x.number < y.number : x.text < y.text; };
  if (falling) std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& x, const Keyed& y) { return less(y, x); });
  else std::stable_sort(keyed.begin(), keyed.end(), less);
  for (std::size_t i = 0; i < keyed.size(); ++i) agents[i] = std::move(keyed[i].agent);
  return true;
}
