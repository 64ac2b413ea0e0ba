#include "actions/ParkdeckView.h"

#include <algorithm>
#include <limits>

#include "core/DateText.h"

namespace parkdeck_view {

using V = ParkdeckListViewValues;

const std::array<Column, kColumnCount> kColumns = {{
    {"Status", true, &V::Status, CellColour::kStatus, "unbekannt"},
    {"Gefunden am", false, &V::Found, CellColour::kFont, "18.12.26 - 07:59:59"},
    {"Aktualisiert", false, &V::Refresh, CellColour::kFont, "18.12.26 - 07:59:59"},
    {"Fahrzeug", false, &V::Vehicle, CellColour::kFont, "Mercedes-Benz Actros 1845 LS"},
    {"Kategorie", false, &V::Category, CellColour::kFont, "Sattelzugmaschine"},
    {"Preis (aktuell)", true, &V::PriceCurrent, CellColour::kPriceChange, "125.990 €"},
    {"Preis (alt)", true, &V::PriceOld, CellColour::kFont, "125.990 €"},
    {"EZ (aktuell)", true, &V::FirstRegistrationCurrent, CellColour::kFont, "12/2019"},
    {"EZ (alt)", true, &V::FirstRegistrationOld, CellColour::kFont, "12/2019"},
    {"kW (aktuell)", true, &V::PowerCurrent, CellColour::kPowerChange, "150 kW"},
    {"kW (alt)", true, &V::PowerOld, CellColour::kFont, "150 kW"},
    {"km (aktuell)", true, &V::MileageCurrent, CellColour::kMileageChange, "150.000 km"},
    {"km (alt)", true, &V::MileageOld, CellColour::kFont, "150.000 km"},
    {"Farbe", false, &V::Color, CellColour::kFont, "Schwarz Metallic"},
    {"Getriebeart", false, &V::Gearbox, CellColour::kFont, "Halbautomatik"},
    {"Kraftstoff", false, &V::Fuel, CellColour::kFont, "Elektro/Benzin"},
    {"PLZ", false, &V::Zipcode, CellColour::kFont, "41061 Mönchengladbach"},
    {"Entfernung", true, &V::Distance, CellColour::kFont, "1.234 km"},
    {"Telefon", false, &V::Phone, CellColour::kFont, "+49 (0)40 1234567"},
    {"Notiz", false, &V::Note, CellColour::kFont, ""},
    {"Anbieter", false, &V::Market, CellColour::kFont, "AutoScout24 (LKW)"},
    {"Preisvorschlag", true, &V::PricingPriceWidth, CellColour::kFont, "125.990 €"},
}};

std::string CellText(const ParkdeckCarContainer& e, int column) {
  switch (column) {
    case 0: return e.Status;
    case 1: return e.UhrzeitGefunden;
    case 2: return e.Uhrzeit;
    case 3: return e.Autoname;
    case 4: return e.vehicle.Aufbau.str();
    case 5: return e.PreisAktuell;
    case 6: return e.PreisAlt;
    case 7: return e.EZAktuell;
    case 8: return e.EZAlt;
    case 9: return e.KWAktuell;
    case 10: return e.KWAlt;
    case 11: return e.KMAktuell;
    case 12: return e.KMAlt;
    case 13: return e.vehicle.Farbe.str();
    case 14: return e.vehicle.Getriebeart.str();
    case 15: return e.vehicle.Kraftstoff.str();
    case 16: return e.vehicle.Ort.str();
    case 17: return e.entfernung;
    case 18: return e.Telefon;
    case 19: return e.Note;
    case 20: return e.vehicle.Boerse.str();
    case 21: return e.vehicle.PricingPrice.str();
    default: return {};
  }
}

COLORREF StatusColour(const std::string& status) {
  if (status == ParkdeckCarContainer::kGone) return kGoneColour;
  if (status == ParkdeckCarContainer::kUnknown) return kUnknownColour;
  return kOtherStatusColour;
}

namespace {

// The text without ".", "km" and "kW", trimmed, read as its leading decimal digits (0 when none).
long long ChangeNumber(const std::string& text) {
  std::string s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') continue;
    if (text.compare(i, 2, "km") == 0 || text.compare(i, 2, "kW") == 0) {
      ++i;
      continue;
    }
    s += text[i];
  }
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return 0;
  long long v = 0;
  for (std::size_t i = a; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000000000LL; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

}  // namespace

COLORREF ChangeColour(const std::string& current, const std::string& old, COLORREF font) {
  const long long c = ChangeNumber(current), o = ChangeNumber(old);
  if (c == 0 || o == 0) return font;
  if (c > o) return kRoseColour;
  if (c < o) return kFellColour;
  return font;
}

COLORREF CellTextColour(const ParkdeckCarContainer& e, int column) {
  if (column < 0 || column >= kColumnCount) return e.fontColor;
  switch (kColumns[static_cast<std::size_t>(column)].colour) {
    case CellColour::kStatus: return StatusColour(e.Status);
    case CellColour::kPriceChange: return ChangeColour(e.PreisAktuell, e.PreisAlt, e.fontColor);
    case CellColour::kPowerChange: return ChangeColour(e.KWAktuell, e.KWAlt, e.fontColor);
    case CellColour::kMileageChange: return ChangeColour(e.KMAktuell, e.KMAlt, e.fontColor);
    case CellColour::kFont: break;
  }
  return e.fontColor;
}

vehicle_list::RowLook RowCells(const ParkdeckCarContainer& e) {
  vehicle_list::RowLook row(kColumnCount);
  for (int c = 0; c < kColumnCount; ++c) row[static_cast<std::size_t>(c)] = {CellText(e, c), CellTextColour(e, c), e.backColor};
  return row;
}

std::string CounterText(int count, int mobile, int autoscout) {
  std::string text;
  if (count == 1) text = "Parkplatz (1 Fahrzeug)    ";
  else if (count > 1) text = "Fahrzeuge (" + std::to_string(count) + ")    ";
  if (mobile > 0) text += "Mobile (" + std::to_string(mobile) + ")    ";
  if (autoscout > 0) text += "AutoScout24 (" + std::to_string(autoscout) + ")    ";
  return text;
}

namespace {

constexpr std::size_t kMaxKeyText = 64;

// The text without the parts a comparison ignores; false when it is longer
// than a number key can be (then it is text).
bool Stripped(std::string_view text, char* out, std::size_t& n) {
  n = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 7, "(MwSt.)") == 0) {
      i += 7;
    } else if (text.compare(i, 3, "CHF") == 0 || text.compare(i, 3, "EUR") == 0) {
      i += 3;
    } else if (static_cast<unsigned char>(text[i]) == 0x80) {  // the euro sign of Windows-1252
      i += 1;
    } else if (text[i] == '.' || text[i] == ',') {
      i += 1;
    } else {
      if (n == kMaxKeyText) return false;
      out[n++] = text[i++];
    }
  }
  return true;
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// All digits (no sign, not empty, at most 18 of them): its value.
bool WholeNumber(std::string_view s, long long& value) {
  if (s.empty() || s.size() > 18) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // "007" is not the decimal form of 7.
  return s.size() == 1 || s.front() != '0';
}

bool WithUnit(std::string_view s, std::string_view unit, long long& value) {
  if (s.size() <= unit.size() || s.substr(s.size() - unit.size()) != unit) return false;
  return WholeNumber(TrimView(s.substr(0, s.size() - unit.size())), value);
}

}  // namespace

SortKey MakeSortKey(std::string_view text) {
  SortKey key;
  key.text = text;
  char buffer[kMaxKeyText];
  std::size_t n = 0;
  if (!Stripped(text, buffer, n)) return key;
  const std::string_view s = TrimView(std::string_view(buffer, n));
  long long v = 0;
  if (WithUnit(s, " kW", v) || WithUnit(s, "kW", v)) {
    key.kind = SortKey::kPower;
    key.value = v;
  } else if (WithUnit(s, " km", v) || WithUnit(s, "km", v)) {
    key.kind = SortKey::kMileage;
    key.value = v;
  } else if ((text.size() == 5 || text.size() == 7) && text[2] == '/') {
    const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    const auto fourDigits = FourDigitYearOfMonthYear(text);
    if (digit(0) && digit(1) && (fourDigits || (digit(3) && digit(4)))) {
      long long year = fourDigits ? *fourDigits : (text[3] - '0') * 10 + (text[4] - '0');
      // Two digits below 40 are 20xx, the others 19xx; four as written.
      if (!fourDigits) year += year < 40 ? 2000 : 1900;
      const long long month = (text[0] - '0') * 10 + (text[1] - '0');
      key.kind = SortKey::kMonthYear;
      key.value = year * 100 + month;
    }
  } else if (WholeNumber(s, v)) {
    key.kind = SortKey::kNumber;
    key.value = v;
  }
  return key;
}

int CompareSortKeys(const SortKey& a, const SortKey& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.kind == SortKey::kText) {
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
}

std::vector<SortKey> SortKeys(const std::vector<std::string>& texts) {
  std::vector<SortKey> keys;
  keys.reserve(texts.size());
  for (const std::string& t : texts) keys.push_back(MakeSortKey(t));
  return keys;
}

std::vector<std::size_t> SortOrder(const std::vector<std::string>& texts, bool descending) {
  return SortOrder(SortKeys(texts), descending);
}

std::vector<std::size_t> ColumnSortOrder(const std::vector<ParkdeckCarContainerPtr>& rows, int column,
                                         bool descending) {
  std::vector<std::string> texts;
  texts.reserve(rows.size());
  for (const auto& e : rows) texts.push_back(CellText(*e, column));
  return SortOrder(texts, descending);
}

std::vector<std::size_t> SortOrder(const std::vector<SortKey>& keys, bool descending) {
  // Rows group by kind (the kinds in their order, reversed for descending).
  // Within a kind, a number sorts as one integer, its value above its row
  // index, so that equal keys keep their row order without a stable sort;
  // texts sort by text and row. All of it happens inside the returned vector:
  // a click on a long list allocates nothing else.
  constexpr int kKinds = SortKey::kText + 1;
  std::size_t count[kKinds] = {};
  long long low[kKinds], high[kKinds];
  for (int k = 0; k < kKinds; ++k) {
    low[k] = std::numeric_limits<long long>::max();
    high[k] = std::numeric_limits<long long>::min();
  }
  for (const SortKey& key : keys) {
    ++count[key.kind];
    low[key.kind] = std::min(low[key.kind], key.value);
    high[key.kind] = std::max(high[key.kind], key.value);
  }
  int indexBits = 1;
  while (indexBits < 63 && (std::uint64_t{1} << indexBits) < keys.size()) ++indexBits;
  const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
  // Whether a kind's values, taken from its lowest, fit above the index.
  bool packs[kKinds];
  std::size_t begin[kKinds], next[kKinds];
  std::size_t at = 0;
  for (int step = 0; step < kKinds; ++step) {
    const int kind = descending ? kKinds - 1 - step : step;
    const std::uint64_t span =
        count[kind] ? static_cast<std::uint64_t>(high[kind]) - static_cast<std::uint64_t>(low[kind]) : 0;
    packs[kind] = kind != SortKey::kText && indexBits < 64 && (span >> (64 - indexBits)) == 0;
    begin[kind] = next[kind] = at;
    at += count[kind];
  }
  // The value's distance from the kind's lowest value (highest, descending).
  const auto rank = [&](std::size_t i) {
    const auto v = static_cast<std::uint64_t>(keys[i].value);
    const int kind = keys[i].kind;
    return descending ? static_cast<std::uint64_t>(high[kind]) - v : v - static_cast<std::uint64_t>(low[kind]);
  };

  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int kind = keys[i].kind;
    order[next[kind]++] = packs[kind] ? static_cast<std::size_t>(rank(i) << indexBits | i) : i;
  }
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto first = order.begin() + static_cast<std::ptrdiff_t>(begin[kind]);
    const auto last = first + static_cast<std::ptrdiff_t>(count[kind]);
    if (packs[kind]) {
      std::sort(first, last);
      for (auto it = first; it != last; ++it) *it &= indexMask;
    } else if (kind == SortKey::kText) {
      std::sort(first, last, [&](std::size_t a, std::size_t b) {
        const int c = keys[a].text.compare(keys[b].text);
        if (c != 0) return descending ? c > 0 : c < 0;
        return a < b;
      });
    } else {
      std::sort(first, last, [&](std::size_t a, std::size_t b) {
        const std::uint64_t ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a < b;
      });
    }
  }
  return order;
}

}  // namespace parkdeck_view
