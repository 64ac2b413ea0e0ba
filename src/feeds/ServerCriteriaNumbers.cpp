// The criteria of the feed filters on numbers, prices and dates. Agent bounds
// come parsed (AgentSnapshot.h); the present comes from the program clock.
#include <optional>
#include <string_view>

#include "core/Convert.h"
#include "core/DateText.h"
#include "feeds/FeedText.h"
#include "feeds/ZRServerFilterBase.h"
#include "platform/Clock.h"

using namespace feed_text;

namespace {

// Both spellings are needed because wishes are compared exactly: the seat bounds and the
// inspection wish use this one, the payload and seat class wishes the upper-case one.
constexpr std::string_view kAny = "(beliebig)";
constexpr std::string_view kAnyUpper = "(BELIEBIG)";

// A second call replaces the reason of the first. The checks therefore look at pass before they
// judge, which keeps the text of the criterion that failed first.
void Fail(bool& pass, std::string& reason, std::string text) {
  pass = false;
  reason = std::move(text);
}

// Fails below a set lower bound with "<stem> 1" (exact) or "<stem> 2" (choice).
void CheckLower(const AgentBound& bound, long value, const char* stem, bool& pass, std::string& reason) {
  // The bound itself still passes, and an unset bound lets everything through. With an exact bound
  // of 5000, a price of 4999 fails as "zu billig 1" and 5000 passes.
  if (bound.set && value < bound.value) Fail(pass, reason, std::string(stem) + (bound.exact ? " 1" : " 2"));
}
void CheckUpper(const AgentBound& bound, long value, const char* stem, bool& pass, std::string& reason) {
  if (bound.set && value > bound.value) Fail(pass, reason, std::string(stem) + (bound.exact ? " 1" : " 2"));
}

// A plain text of digits (and points, for the mileage) and the unit is read
// as it is.
long MileageNumber(const VehicleDetails& v) {
  if (const std::optional<long> plain = PlainNumber(v.mileage, '.', "KM")) return *plain;
  // Works on any other spelling: "ca" or similar words are not removed, only the unit and the
  // points. "12.500 km" becomes "12.500 KM", then "12500 " and is read as 12500.
  return TextToLong(Trimmed(Without(Without(Upper(v.mileage), "KM"), ".")));
}
// Points are not taken out here, unlike in the mileage. "85 kW" loses its unit and its blank and
// is read as 85.
long PowerNumber(const VehicleDetails& v) {
  if (const std::optional<long> plain = PlainNumber(v.power, '\0', "KW")) return *plain;
  return TextToLong(Trimmed(Without(Upper(v.power), "KW")));
}
// The same, read once per vehicle.
long MileageNumber(const FilterVehicle& v) {
  // The number is stored in the vehicle although the reference is const, so the details must not
  // change after the first reading. The optional is tested, not the number, so a mileage of 0 is
  // kept as well.
  if (!v.mileageNumber) v.mileageNumber = MileageNumber(v.details);
  return *v.mileageNumber;
}
long PowerNumber(const FilterVehicle& v) {
  if (!v.powerNumber) v.powerNumber = PowerNumber(v.details);
  return *v.powerNumber;
}

// "MM/YY": two-digit month, "/", two-digit year; or the Mobile feed's
// "MM/YYYY".
bool IsRegistrationForm(const std::string& text) {
  // The short form is judged by its length and the slash alone; the digits are not looked at. A
  // text of that shape without a readable month is then taken as the present by RegistrationMonth.
  return (text.size() == 5 && text[2] == '/') || FourDigitYearOfMonthYear(text).has_value();
}

// The first day of an "MM/YY" month (YY above 29 is 19YY; YYYY as written);
// the present when the text gives no month.
CalendarDateTime RegistrationMonth(const std::string& text) {
  if (auto date = TryMonthYearToDate(text)) return *date;
  return CalendarDateTime::Now();
}

// An absent date counts against the vehicle only when the agent set this bound and its settings do
// not overlook missing dates.
bool MissingRegistration(const VehicleDetails& v, bool any, const AgentCriteria& agent) {
  return v.firstRegistration.empty() && !any && !agent.ignore.IgnoreMissingFirstRegistration;
}

}  // namespace

// ---- price ---------------------------------------------------------------------------

void ZRServerFilterBase::CheckPrice(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  // CheckNetPrice comes first because it chooses the price that both bounds are held against. Each
  // later step does nothing once pass is false, so the first reason stays.
  if (!pass) return;
  const long price = CheckNetPrice(agent, vehicle, pass, reason);
  CheckPriceMin(agent, price, pass, reason);
  CheckPriceMax(agent, price, pass, reason);
  CheckVat(agent, vehicle, pass, reason);
}

long ZRServerFilterBase::CheckNetPrice(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                       std::string& reason) {
  // Without a net price wish the ordinary price is used. With one, a missing net price fails
  // instead of falling back to the ordinary price; the number still returned is then ignored, as
  // the bounds look at pass first.
  if (!agent.netPriceWanted) return vehicle.PriceNumber();
  if (vehicle.details.netPrice.empty()) Fail(pass, reason, "kein Nettopreis");
  return vehicle.NetPriceNumber();
}

void ZRServerFilterBase::CheckPriceMin(const AgentCriteria& agent, long price, bool& pass, std::string& reason) {
  if (pass) CheckLower(agent.priceFrom, price, "zu billig", pass, reason);
}

void ZRServerFilterBase::CheckPriceMax(const AgentCriteria& agent, long price, bool& pass, std::string& reason) {
  if (pass) CheckUpper(agent.priceTo, price, "zu teuer", pass, reason);
}

void ZRServerFilterBase::CheckVat(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                  std::string& reason) {
  // Any value other than 1 fails when the agent wants VAT shown.
  if (pass && agent.vatWanted && vehicle.details.vatable != 1) Fail(pass, reason, "Nicht Mwst");
}

// ---- mileage and power -------------------------------------------------------------------

void ZRServerFilterBase::CheckKmMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  // The mileage is read only for a vehicle that still passes, and CheckKmMax reuses the number
  // kept by MileageNumber.
  if (pass) CheckLower(agent.kmFrom, MileageNumber(vehicle), "km zu gering", pass, reason);
}

void ZRServerFilterBase::CheckKmMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  if (pass) CheckUpper(agent.kmTo, MileageNumber(vehicle), "km zu hoch", pass, reason);
}

void ZRServerFilterBase::CheckPowerMin(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                       std::string& reason) {
  // No unit is converted, so the agent's bound has to be in kilowatts like the vehicle's text.
  if (pass) CheckLower(agent.powerFrom, PowerNumber(vehicle), "Leistung zu gering", pass, reason);
}

void ZRServerFilterBase::CheckPowerMax(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                       std::string& reason) {
  if (pass) CheckUpper(agent.powerTo, PowerNumber(vehicle), "Leistung zu hoch", pass, reason);
}

// ---- first registration and year of construction ---------------------------------------

void ZRServerFilterBase::CheckFirstRegistrationFrom(const AgentCriteria& agent, const FilterVehicle& vehicle,
                                                    bool& pass, std::string& reason) {
  if (!pass) return;
  const VehicleDetails& v = vehicle.details;
  if (MissingRegistration(v, agent.registrationFromAny, agent)) Fail(pass, reason, "keine Erstzulassung");
  // Also ends the check after a missing date has failed, because an empty text has neither form;
  // its reason is kept. A date text in some other form passes unjudged.
  if (agent.registrationFromAny || !IsRegistrationForm(v.firstRegistration)) return;
  // A bound that is not "any" but has no date is taken as the present.
  const CalendarDateTime bound = agent.registrationFrom ? *agent.registrationFrom : CalendarDateTime::Now();
  // The vehicle counts from the first day of its month: with a bound of 1 March 2005, "02/05" is
  // too old and "03/05" passes.
  if (RegistrationMonth(v.firstRegistration) < bound) Fail(pass, reason, "EZ zu alt");
}

void ZRServerFilterBase::CheckFirstRegistrationTo(const AgentCriteria& agent, const FilterVehicle& vehicle,
                                                  bool& pass, std::string& reason) {
  if (!pass) return;
  const VehicleDetails& v = vehicle.details;
  if (MissingRegistration(v, agent.registrationToAny, agent)) Fail(pass, reason, "keine Erstzulassung");
  if (agent.registrationToAny || !IsRegistrationForm(v.firstRegistration)) return;
  const CalendarDateTime bound = agent.registrationTo ? *agent.registrationTo : CalendarDateTime::Now();
  // Compares the first day of the month again, so with a bound of 1 March 2005 "03/05" still
  // passes and "04/05" is too new.
  if (RegistrationMonth(v.firstRegistration) > bound) Fail(pass, reason, "EZ zu neu");
}

void ZRServerFilterBase::CheckBuildYearFrom(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                            std::string& reason) {
  const std::string& year = vehicle.details.constructionYear;
  // A year that is missing or not four characters long is not judged, so the vehicle passes; no
  // setting is asked as it is for the first registration.
  if (!pass || year.size() != 4) return;
  if (agent.buildYearFrom.set && TextToLong(year) < agent.buildYearFrom.value) Fail(pass, reason, "Baujahr zu alt");
}

void ZRServerFilterBase::CheckBuildYearTo(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                          std::string& reason) {
  const std::string& year = vehicle.details.constructionYear;
  if (!pass || year.size() != 4) return;
  // The bound year is included: with 2008 as the limit, "2008" passes and "2009" is too new.
  if (agent.buildYearTo.set && TextToLong(year) > agent.buildYearTo.value) Fail(pass, reason, "Baujahr zu neu");
}

// ---- weight, payload, seats ---------------------------------------------------------------

void ZRServerFilterBase::CheckWeight(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                     std::string& reason) {
  // -1 stands for no bound. With neither bound set the weight is not even read, so a vehicle
  // without one passes whatever the setting says.
  if (!pass || (agent.minWeight == -1 && agent.maxWeight == -1)) return;
  const long weight = TextToLongSafe2(Upper(vehicle.details.licensedWeight));
  if (weight == 0) {
    // A vehicle without weight passes both bounds when the setting says so.
    if (!agent.ignore.IgnoreMissingLicenseWeight) Fail(pass, reason, "kein zulässiges Gesamtgewicht");
    return;
  }
  // Both limits are included: from 2800 to 3500, a weight of 3500 passes and 3501 is too heavy.
  if (agent.minWeight != -1 && weight < agent.minWeight) Fail(pass, reason, "zu leicht");
  else if (agent.maxWeight != -1 && weight > agent.maxWeight) Fail(pass, reason, "zu schwer");
}

void ZRServerFilterBase::CheckPayload(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                      std::string& reason) {
  if (!pass || agent.payload == kAnyUpper) return;
  const long payload = TextToLongSafe2(Upper(vehicle.details.loadCapacity));
  // A payload of 0 counts as missing and fails for every set wish; there is no setting to overlook
  // it, unlike in CheckWeight.
  if (payload == 0) return Fail(pass, reason, "keine Nutzlast");
  struct Row {
    const char* wish;
    long low, high;  // passing range
    const char* reason;
  };
  // The wishes name tonnes with a decimal comma, the ranges kilograms: 2500 meets "1,501 BIS 2,5
  // T" and 2501 already belongs to the next row. The texts must equal the agent's upper-case wish
  // exactly, as a wish found in no row sets no limit.
  static constexpr Row rows[] = {
      {"BIS 1,5 T", -2147483647L, 1500, "über 2,8 t"},
      {"1,501 BIS 2,5 T", 1501, 2500, "nicht 1,501 BIS 2,5 T"},
      {"2,501 BIS 4,5 T", 2501, 4500, "nicht 2,501 bis 4,5 t"},
      {"4,501 BIS 10 T", 4501, 10000, "nicht 4,501 bis 10 t"},
      {"10,001 BIS 20 T", 10001, 20000, "nicht 10,001 bis 20 t"},
      {"ÜBER 20 T", 20001, 2147483647L, "nicht über 20 t"},
  };
  for (const Row& row : rows)
    if (agent.payload == row.wish && (payload < row.low || payload > row.high))
      return Fail(pass, reason, row.reason);
}

void ZRServerFilterBase::CheckSeatCount(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                        std::string& reason) {
  if (!pass) return;
  const long seats = vehicle.SeatsNumber();
  // The text tells whether a bound is set; the number is used only then.
  if (agent.seatsFromText != kAny) {
    if (seats == 0) Fail(pass, reason, "keine Sitze");
    else if (seats < agent.seatsFrom) Fail(pass, reason, "zu wenig Sitze");
  }
  // Not guarded by pass, so a failure here replaces the reason above. With bounds from 7 to 4, a
  // vehicle of 5 seats first gets "zu wenig Sitze" and ends with "zu viele Sitze".
  if (agent.seatsToText != kAny) {
    if (seats == 0) Fail(pass, reason, "keine Sitze");
    else if (seats > agent.seatsTo) Fail(pass, reason, "zu viele Sitze");
  }
}

void ZRServerFilterBase::CheckSeats(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  if (!pass) return;
  // Buses are judged by a wish of their own; both kinds of wish are looked up in the one table
  // below.
  const std::string& wish = vehicle.details.vehicleClass == VehicleClass::Bus ? agent.busSeatClass : agent.seatClass;
  if (wish == kAnyUpper) return;
  const long seats = vehicle.SeatsNumber();
  if (seats == 0) return Fail(pass, reason, "keine Sitze");
  struct Row {
    const char* wish;
    long low, high;  // passing range
    const char* reason;
  };
  // The ranges include both ends, so a bus with 10 seats meets "1-10" as well as "10-19". A wish
  // that equals no row lets the vehicle pass.
  static constexpr Row rows[] = {
      {"2", 2, 2147483647L, "nicht 2 Sitze"},        {"3 BIS 6", 3, 6, "nicht 3 bis 6 Sitze"},
      {"MEHR ALS 6", 7, 2147483647L, "nicht mehr als 6 Sitze"},
      {"1-10", -2147483647L, 10, "nicht 1-10 Sitze"}, {"10-19", 10, 19, "nicht 10-19 Sitze"},
      {"20-29", 20, 29, "nicht 20-29 Sitze"},         {"30-39", 30, 39, "nicht 30-39 Sitze"},
      {"40-49", 40, 49, "nicht 40-49 Sitze"},         {"50-59", 50, 59, "nicht 50-59 Sitze"},
      {"60-69", 60, 69, "nicht 60-69 Sitze"},         {"70-", 70, 2147483647L, "nicht 70- Sitze"},
  };
  for (const Row& row : rows)
    if (wish == row.wish && (seats < row.low || seats > row.high)) return Fail(pass, reason, row.reason);
}

// ---- inspection and operating hours ---------------------------------------------------------

bool ZRServerFilterBase::HasInspectionMonthsLeft(const std::string& months, const std::string& inspection) {
  // An inspection text that is not a month and year cannot be judged and counts as long enough.
  // CheckTuev relies on this for an empty text.
  if (!IsRegistrationForm(inspection)) return true;
  const CalendarDateTime date = RegistrationMonth(inspection);
  const long n = TextToLong(months);
  const std::tm now = NowLocal();
  // Month index counted from year 0, then n months on (n may be any size).
  const long long monthIndex = (now.tm_year + 1900LL) * 12 + now.tm_mon + n;
  // Division in C++ cuts towards zero, so a negative index is shifted to round down. Index -1
  // gives year -1 and month 12; plain division would give year 0 and month 0.
  const long long year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
  const int month = static_cast<int>(monthIndex - year * 12) + 1;
  if (year < 100 || year > 9999) return true;  // no limit the calendar can hold
  const CalendarDateTime limit(static_cast<int>(year), month, 1, 0, 0, 0);
  // The limit month itself is enough: with a limit of 1 February 2024, "02/24" passes and "01/24"
  // does not.
  return !(date < limit);
}

void ZRServerFilterBase::CheckTuev(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                   std::string& reason) {
  if (!pass) return;
  const std::string& wish = agent.inspectionMonths;
  const std::string& have = vehicle.details.generalInspection;
  // A missing date that fails does not return. A wish of "Neu" then changes the reason to "Tüv
  // nicht neu", while a wish in months keeps "Tüv fehlt".
  if (have.empty()) {
    if (wish == kAny || agent.ignore.IgnoreMissingInspectionDate) return;
    Fail(pass, reason, "Tüv fehlt");
  }
  // Has to come before the months are read, because "Neu" is no number.
  if (wish == "Neu") {
    if (have != "Neu") Fail(pass, reason, "Tüv nicht neu");
    return;
  }
  // A vehicle with a new inspection meets any number of months.
  if (wish == kAny || have == "Neu") return;
  if (!HasInspectionMonthsLeft(wish, have)) Fail(pass, reason, "Zu wenig Tüv");
}

void ZRServerFilterBase::CheckOperatingHours(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                             std::string& reason) {
  if (!pass) return;
  const long hours = TextToLong(vehicle.details.operatingHours);
  const std::string& wish = agent.hoursClass;
  // The wish is compared exactly, and a text that is none of the three sets no limit. 1000 hours
  // still meet the first class and 1001 the second.
  if (wish == "bis 1000" && hours > 1000) Fail(pass, reason, "über 1000 Stunden ");
  else if (wish == "von 1001 bis 5000" && (hours < 1001 || hours > 5000))
    Fail(pass, reason, "nicht 1001 bis 5000 Stunden ");
  // 5000 hours belong to both upper classes.
  else if (wish == "über 5000" && hours < 5000)
    Fail(pass, reason, "unter 5000 Stunden ");
}

// Points and commas are both dropped as grouping marks, so "12.500 €" and "12,500 €" both give
// 12500. A text with nothing left after that gives 0.
long ZRServerFilterBase::ParseNumber(const std::string& text) {
  std::string t = Upper(text);
  for (const char* part : {"€", "KM", "KW", ".", ","}) t = Without(std::move(t), part);
  t = Trimmed(t);
  return t.empty() ? 0 : TextToLong(t);
}
