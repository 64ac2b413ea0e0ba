#include "actions/HitArchiveView.h"

#include <algorithm>
#include <cstdlib>

#include "core/DateText.h"

namespace hit_archive_view {

const std::array<Column, kColumnCount> kColumns = {{
    {"Datum - Uhrzeit ", false, 130},
    {"Autoname", false, 200},
    {"Preis", true, 80},
    {"EZ", true, 80},
    {"Aufbau", false, 70},
    {"km", true, 80},
    {"kW", true, 110},
    {"Farbe", false, 80},
    {"Getriebeart", false, 100},
    {"Kraftstoff", false, 100},
    {"Ort", false, 130},
    {"Telefon", true, 125},
    {"Entfernung", true, 100},
    {"Autobörse", false, 100},
}};

namespace {

std::string FoundTimeText(std::string text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    if (c == 'T') out += " - ";
    else if (c != 'Z') out += c;
  }
  return out;
}

std::string WithoutAll(std::string text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// The leading integer as the C library reads it (blanks skipped, 0 when none).
long long LeadingNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

int Sign(long long d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Month and year of "MM/YY": the first two and the last two characters;
// years below 40 are 20xx, the others 19xx. "MM/YYYY" keeps its year.
long long RegistrationKey(const std::string& text) {
  const long long month = LeadingNumber(text.substr(0, 2));
  if (const auto fourDigits = FourDigitYearOfMonthYear(text)) return *fourDigits * 100LL + month;
  long long year = LeadingNumber(text.size() >= 2 ? text.substr(text.size() - 2) : text);
  year += year < 40 ? 2000 : 1900;
  return year * 100 + month;
}

}  // namespace

std::string CellText(const CarContainer& v, int column) {
  switch (column) {
    case 0: return FoundTimeText(v.Uhrzeit.str());
    case 1: return v.Autoname.str();
    case 2: return v.Preis.str();
    case 3: return v.EZ.str();
    case 4: return v.Aufbau.str();
    case 5: return v.KM.str();
    case 6: return v.KW.str();
    case 7: return v.Farbe.str();
    case 8: return v.Getriebeart.str();
    case 9: return v.Kraftstoff.str();
    case 10: return v.Ort.str();
    case 11: return v.Telefon.str();
    case 12: return v.Entfernung.str();
    case 13: return v.Boerse.str();
    default: return {};
  }
}

vehicle_list::RowLook RowCells(const CarContainer& v) {
  vehicle_list::RowLook row(kColumnCount);
  for (int c = 0; c < kColumnCount; ++c) row[static_cast<std::size_t>(c)].text = CellText(v, c);
  return row;
}

int CompareCells(const std::string& a, const std::string& b, int column) {
  switch (column) {
    case 0: return -Sign(a.compare(b));
    case 2: {
      const auto price = [](const std::string& t) {
        return LeadingNumber(WithoutAll(WithoutAll(WithoutAll(t, "EUR"), "CHF"), "."));
      };
      return Sign(price(a) - price(b));
    }
    case 3: return Sign(RegistrationKey(a) - RegistrationKey(b));
    case 5:
    case 6: return Sign(LeadingNumber(WithoutAll(a, ".")) - LeadingNumber(WithoutAll(b, ".")));
    case 1:
    case 4:
    case 7:
    case 8:
    case 9: return Sign(a.compare(b));
    default: return 0;
  }
}

int CompareForSort(const CarContainer& a, const CarContainer& b, int parameter) {
  const bool reverse = parameter >= kColumnCount;
  const int column = reverse ? parameter - kColumnCount : parameter;
  const int natural = CompareCells(CellText(a, column), CellText(b, column), column);
  return reverse ? -natural : natural;
}

std::vector<std::size_t> SortOrder(const CarContainerArray& rows, int column, bool on) {
  const int parameter = SortParameter(column, on);
  return vehicle_list::StableOrder(rows.size(), [&](std::size_t a, std::size_t b) {
    return CompareForSort(*rows[a], *rows[b], parameter) < 0;
  });
}

bool RemoveFromArchive(CarContainerArray& archive, const CarContainer& vehicle) {
  const auto it = std::find_if(archive.begin(), archive.end(),
                               [&](const CarContainerPtr& p) { return p && p->guid == vehicle.guid; });
  if (it == archive.end()) return false;
  archive.erase(it);
  return true;
}

}  // namespace hit_archive_view
