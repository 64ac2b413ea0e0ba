/*
 * Turns a vehicle into what the auctions list shows and sorts by: CellText gives the texts, KeysOf
 * gathers comparable keys for a row, and CompareRows picks the key of one column. The search
 * functions bring both sides to one form, trimmed and lower-cased, before comparing. The rest
 * builds the combo box rows and the counter text and tests how a web address begins.
 */
#include "auctions/AuctionVehicleList.h"

#include <limits>

#include "core/CarContainer.h"
#include "core/Convert.h"
#include "core/DateText.h"
#include "platform/Cp1252.h"

namespace auction_view {

namespace {

using V = AuctionListViewValues;

// The position in this table is the number CellText and CompareRows switch on, so a column moved
// here must be moved in both of them too.
constexpr std::array<Column, kColumnCount> kColumns = {{
    {"Inventarnummer", false, &V::AuctionInventoryNumber, false},
    {"Marke / Modell", false, &V::AuctionMakeModel, true},
    {"Preis", true, &V::AuctionPrice, true},
    {"Kategorie", false, &V::AuctionCategory, true},
    {"EZ", true, &V::AuctionFirstRegistration, true},
    {"Kraftstoff", false, &V::AuctionFuel, true},
    {"Getriebe", false, &V::AuctionGear, true},
    {"Kilometerstand", true, &V::AuctionMileage, true},
    {"Leistung", true, &V::AuctionPower, true},
    {"Farbe", false, &V::AuctionColor, true},
    {"Start Datum/Uhrzeit", false, &V::AuctionStartTime, true},
    {"Ende Datum/Uhrzeit", false, &V::AuctionEndTime, false},
}};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result points into the caller's text and must not outlive it.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Needs only operator<. Strings compare byte by byte, so capitals come before small letters and
// Windows-1252 umlauts after z.
template <class T>
int Sign(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Year times 100 plus month orders by year first: "07/98" gives 199807 and "03/05" gives 200503.
// Two-digit years from 30 up belong to the 1900s, lower ones to the 2000s. A text that is neither
// five characters long nor has a four-digit year gets the lowest value.
std::int64_t RegistrationKey(std::string_view ez) {
  const auto fourDigits = FourDigitYearOfMonthYear(ez);
  if (ez.size() != 5 && !fourDigits) return std::numeric_limits<std::int64_t>::min();
  const long month = TextToLongCaught(std::string(ez.substr(0, 2)));
  long year = fourDigits ? *fourDigits : TextToLongCaught(std::string(ez.substr(3, 2)));
  if (!fourDigits) year += year >= 30 ? 1900 : 2000;
  return static_cast<std::int64_t>(year) * 100 + month;
}

}  // namespace

std::span<const Column, kColumnCount> Columns() { return kColumns; }

std::string CellText(const CarContainer& v, int column) {
  switch (column) {
    case 0: return v.Boerse.view() == "BCA" ? v.vehicleId.str() : std::string();
    case 1: return v.Autoname.str();
    case 2: return v.Preis.str();
    case 3: return v.Aufbau.str();
    case 4: return v.EZ.str();
    case 5: return v.Kraftstoff.str();
    case 6: return v.Getriebeart.str();
    case 7: return v.KM.str();
    case 8: return v.KW.str();
    case 9: return v.Farbe.str();
    case 10: return v.auctionStart.str();
    case 11: return v.auctionEnd.str();
    default: return {};
  }
}

RowKeys KeysOf(const CarContainer& v) {
  RowKeys k;
  k.title = v.TitleText();
  k.price = v.GetPriceValue();
  k.body = v.Aufbau.str();
  k.fuel = v.Kraftstoff.str();
  k.gearbox = v.Getriebeart.str();
  k.colour = v.Farbe.str();
  k.registration = RegistrationKey(v.EZ.view());
  k.mileage = v.GetMileageValue();
  k.power = v.GetPowerValue();
  k.auctionStart = static_cast<long long>(ParseDateTime(v.auctionStart.view()));
  return k;
}

int CompareRows(const RowKeys& a, const RowKeys& b, int column) {
  switch (column) {
    case 1: return Sign(a.title, b.title);
    case 2: return Sign(a.price, b.price);
    case 3: return Sign(a.body, b.body);
    case 4: return Sign(a.registration, b.registration);
    case 5: return Sign(a.fuel, b.fuel);
    case 6: return Sign(a.gearbox, b.gearbox);
    case 7: return Sign(a.mileage, b.mileage);
    case 8: return Sign(a.power, b.power);
    case 9: return Sign(a.colour, b.colour);
    case 10: return Sign(a.auctionStart, b.auctionStart);
    default: return 0;
  }
}

std::string PrepareSearchText(std::string_view typed) { return cp1252::Lower(TrimView(typed)); }

// Trims and lower-cases both texts itself, so raw text may be passed. A blank search text is found
// in every field.
bool ContainsSearchText(std::string_view field, std::string_view search) {
  const std::string f = cp1252::Lower(TrimView(field));
  const std::string s = cp1252::Lower(TrimView(search));
  return f.find(s) != std::string::npos;
}

// The whole search text must occur within one field: a name with "bmw" and a registration with
// "2015" do not together match "bmw 2015".
bool MatchesSearchText(const CarContainer& v, const std::string& search) {
  if (search.empty()) return true;
  for (const std::string_view field :
       {std::string_view(v.Autoname), std::string_view(v.Preis), std::string_view(v.EZ), std::string_view(v.Aufbau),
        std::string_view(v.KM), std::string_view(v.KW), std::string_view(v.Farbe), std::string_view(v.Ort),
        std::string_view(v.Telefon), std::string_view(v.Boerse), std::string_view(v.Getriebeart),
        std::string_view(v.Kraftstoff), std::string_view(v.huDate)})
    if (ContainsSearchText(field, search)) return true;
  return false;
}

std::vector<ComboRow> ComboRows(const BCAAuctionList& auctions, bool withEasyautosale, int easyautosaleCount) {
  std::vector<ComboRow> rows;
  // Two more than the auctions: the choose row and the easyautosale row.
  rows.reserve(auctions.size() + 2);
  // The choose row comes first with an empty key, so auction i stands in row i + 1.
  rows.push_back({{"", kChooseAuction, "", "", ""}});
  for (const BCAAuction& a : auctions)
    rows.push_back({{a.id, a.title, "von " + a.startDate, "bis " + a.endDate,
                     std::to_string(a.vehicleCount) + " Fahrzeuge"}});
  // A count of 0 leaves the last cell empty here, while an auction without vehicles shows "0
  // Fahrzeuge".
  if (withEasyautosale)
    rows.push_back({{kEasyautosaleKey, kEasyautosaleKey, "", "",
                     easyautosaleCount > 0 ? std::to_string(easyautosaleCount) + " Fahrzeuge" : std::string()}});
  return rows;
}

std::string CounterText(int rows) { return "Angezeigte Fahrzeuge: " + std::to_string(rows); }

bool IsOpenableUrl(std::string_view url) {
  const std::string_view u = TrimView(url);
  return cp1252::StartsWithNoCase(u, "http://") || cp1252::StartsWithNoCase(u, "https://");
}

}  // namespace auction_view
