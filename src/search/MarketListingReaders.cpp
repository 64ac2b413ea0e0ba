#include "search/MarketListingReaders.h"

#include <algorithm>

#include "core/Codec.h"
#include "core/Convert.h"
#include "platform/Cp1252.h"
#include "search/ListingText.h"

using namespace listing_text;

namespace {

std::string Decoded(std::string_view text) { return DecodeHtmlEntities(text, true); }
// A JSON string value of a listing, its escapes undone, cleaned like any page
// text.
std::string JsonText(std::string_view listing, std::string_view open) {
  return Decoded(JsonUnescaped(JsonStringField(listing, open).value_or("")));
}

// The page holds `words` (lower case) in any case.
bool HoldsWords(std::string_view page, std::string_view words) {
  return cp1252::Lower(page).find(words) != std::string::npos;
}

// ---- CaraWorld ----
constexpr std::string_view kCaraStart = "<!--s: fzg_list_item-->";
constexpr std::string_view kCaraEnd = "<!--e: fzg_list_item-->";
constexpr std::string_view kPaginator = "<!--s: v8paginator-->";
constexpr std::string_view kPaginatorEnd = "<!--e: v8paginator-->";
constexpr char kEuroSign = '\x80';
// The site's own words above an empty search (compared without case).
constexpr std::string_view kCaraNoResults = "keine fahrzeuge gefunden";

CaraworldListing ReadCaraworldListing(std::string_view listing) {
  CaraworldListing l;
  // "<a href=" and its opening quote.
  if (const auto link = AfterSkip(listing, "<a href=", 9)) l.url = std::string(UpTo(*link, "\""));
  if (!l.url.empty()) {
    const std::size_t name = listing.find(l.url) + l.url.size() + 2;  // after the quote and ">"
    if (name <= listing.size()) l.name = Decoded(UpTo(listing.substr(name), "<"));
  }
  if (const auto price = After(listing, "suchergebnis-preis\">")) {
    std::string text = Decoded(Without(Without(Without(Field(*price, ">", "</"), "."), ","), "-"));
    std::erase(text, kEuroSign);
    l.price = std::string(TrimView(text));
  }
  if (const auto registration = After(listing, "Erstzulassung</div>")) {
    std::string text = Without(Decoded(Field(*registration, ">", "</")), " ");
    if (text.find('-') != std::string::npos || text.find("00/0000") != std::string::npos) text.clear();
    l.firstRegistration = text;
  }
  if (listing.find("<p>") == std::string_view::npos) {
    l.location = "Privatanbieter";
    l.privateSeller = true;
  } else {
    std::string_view place = Field(listing, "<p>", "</p>");
    if (place.find("<br>") != std::string_view::npos) place = place.substr(place.rfind('>') + 1);
    l.location = place.size() > 4 ? std::string(place.substr(4)) : std::string();
  }
  return l;
}

// ---- Autoanzeigen ----
constexpr std::string_view kIteratorStart = "<!-- iterator part -->";
constexpr std::string_view kIteratorEnd = "<!-- /iterator part -->";
constexpr std::string_view kAutoanzeigenNoResults = "keine anzeigen gefunden";

// The number before `unit` (after the last ">" before it), without dots,
// followed by the unit's name.
std::string NumberBefore(std::string_view listing, std::string_view unit, const char* name) {
  const auto before = Before(listing, unit);
  if (!before) return {};
  const std::size_t tag = before->rfind('>');
  const std::string_view number = tag == std::string_view::npos ? *before : before->substr(tag + 1);
  return Without(number, ".") + name;
}

AutoanzeigenListing ReadAutoanzeigenListing(std::string_view listing) {
  AutoanzeigenListing l;
  l.advertId = std::string(Field(listing, "advertId=", "\""));
  std::string make;
  if (const auto at = AfterSkip(listing, "results-marke", 15)) make = std::string(UpTo(*at, "</"));
  std::string attribute;
  if (const auto at = AfterSkip(listing, "results-attribute", 19)) attribute = std::string(UpTo(*at, "</"));
  if (!make.empty()) attribute = Without(attribute, make);
  l.name = Decoded(make + " " + attribute);
  if (listing.find("&nbsp;&euro;") != std::string_view::npos)
    if (const auto at = AfterSkip(listing, "results-price", 15)) l.price = Decoded(Without(UpTo(*at, "&nbsp"), "."));
  l.power = NumberBefore(listing, "&nbsp;kW</td>", " kW");
  l.mileage = NumberBefore(listing, "&nbsp;km</td>", " km");
  if (listing.find("metallic") != std::string_view::npos) l.colour = "metallic";
  return l;
}

// ---- Classic Driver ----
constexpr std::string_view kListingStart = R"({"nid")";

struct ColourCode {
  const char* code;
  const char* name;
};
constexpr ColourCode kColours[] = {
    {"1", "Beige"},  {"2", "Schwarz"}, {"3", "Blau"},    {"4", "Braun"},   {"5", "Gold"},
    {"6", "Grün"},   {"7", "Grau"},    {"8", "Orange"},  {"9", "Lila"},    {"10", "Rot"},
    {"11", "Silber"}, {"12", "Weiss"}, {"13", "Gelb"},   {"14", "Sonstige"},
};

ClassicDriverListing ReadClassicDriverListing(std::string_view listing) {
  ClassicDriverListing l;
  l.number = std::string(Field(listing, R"({"nid":)", R"(,")"));
  l.name = JsonText(listing, R"("title":")");
  const std::string amount = Decoded(Field(listing, R"("amount":)", ","));
  if (const auto currency = JsonStringField(listing, R"("currency":")"))
    l.price = FormatThousands(amount) + " " + Decoded(JsonUnescaped(*currency));
  else
    l.price = amount;
  l.year = Decoded(Field(listing, R"(manufactured_year":)", ","));
  l.location = JsonText(listing, R"(country":")");
  l.listingType = JsonText(listing, R"(listing_type":")");
  if (const auto mileage = After(listing, R"(mileage":)")) {
    const std::string number = Decoded(Field(*mileage, R"({"quantity":)", ","));
    if (!number.empty()) {
      l.mileage = FormatThousands(number);
      if (listing.find(R"(unit":"kilometer)") != std::string_view::npos) l.mileage += " km";
    }
  }
  l.colour = ClassicDriverColour(Decoded(Field(listing, R"(colour":)", ",")));
  l.urlId = l.number;
  if (const auto analytics = After(listing, R"("analytics":)")) {
    const std::string make = cp1252::Lower(Field(*analytics, R"({"make":")", "\""));
    const std::string model = cp1252::Lower(Field(*analytics, R"(model":")", "\""));
    l.urlId = make + "/" + model + "/" + l.year + "/" + l.number;
  }
  return l;
}

}  // namespace

CaraworldPage ReadCaraworldPage(std::string_view page, int limit) {
  CaraworldPage result;
  std::string_view rest = page;
  while (static_cast<int>(result.listings.size()) < limit) {
    const std::size_t begin = rest.find(kCaraStart);
    if (begin == std::string_view::npos) break;
    const std::size_t end = rest.find(kCaraEnd, begin);
    if (end == std::string_view::npos) {
      result.listings.emplace_back();  // unclosed: nothing to read
      rest = rest.substr(begin + kCaraStart.size());
      continue;
    }
    result.listings.push_back(ReadCaraworldListing(rest.substr(begin, end - begin)));
    rest = rest.substr(end);
  }
  if (const auto block = Between(rest, kPaginator, kPaginatorEnd)) {
    result.hasPaginator = true;
    const std::size_t last = block->rfind('"');
    if (last != std::string_view::npos && last > 0) {
      const std::size_t before = block->rfind('"', last - 1);
      if (before != std::string_view::npos) result.paginatorLink = std::string(block->substr(before + 1, last - before - 1));
    }
  }
  if (std::any_of(result.listings.begin(), result.listings.end(), [](const CaraworldListing& l) { return !l.url.empty(); }))
    result.verdict = PageVerdict::Listings;
  else if (result.hasPaginator || HoldsWords(page, kCaraNoResults))
    result.verdict = PageVerdict::NoResults;
  return result;
}

bool AutoanzeigenTooManyResults(std::string_view page) {
  return page.find("&uuml;ber 100 PKWs.") != std::string_view::npos;
}

std::vector<AutoanzeigenListing> ReadAutoanzeigenPage(std::string_view page, int limit) {
  std::vector<AutoanzeigenListing> listings;
  std::string_view rest = page;
  while (static_cast<int>(listings.size()) < limit) {
    const std::size_t begin = rest.find(kIteratorStart);
    if (begin == std::string_view::npos) break;
    const std::size_t end = rest.find(kIteratorEnd, begin);
    listings.push_back(end == std::string_view::npos ? AutoanzeigenListing{}
                                                     : ReadAutoanzeigenListing(rest.substr(begin, end - begin)));
    rest = rest.substr(begin + kIteratorStart.size());
  }
  return listings;
}

PageVerdict AutoanzeigenPageVerdict(std::string_view page, const std::vector<AutoanzeigenListing>& read) {
  if (std::any_of(read.begin(), read.end(), [](const AutoanzeigenListing& l) { return !l.advertId.empty(); }))
    return PageVerdict::Listings;
  if (AutoanzeigenTooManyResults(page) || HoldsWords(page, kAutoanzeigenNoResults)) return PageVerdict::NoResults;
  return PageVerdict::Unrecognised;
}

PageVerdict ClassicDriverAnswerVerdict(std::string_view answer, const std::vector<ClassicDriverListing>& read) {
  if (std::any_of(read.begin(), read.end(), [](const ClassicDriverListing& l) { return !l.number.empty(); }))
    return PageVerdict::Listings;
  const auto count = ClassicDriverResultCount(answer);
  if (read.empty() && count && *count == 0) return PageVerdict::NoResults;
  return PageVerdict::Unrecognised;
}

std::optional<long> ClassicDriverResultCount(std::string_view answer) {
  const auto count = After(answer, R"(count":)");
  if (!count) return std::nullopt;
  return TextToLongSafe2(UpTo(*count, ","));
}

std::vector<ClassicDriverListing> ReadClassicDriverAnswer(std::string_view answer, int limit) {
  std::vector<ClassicDriverListing> listings;
  std::size_t begin = answer.find(kListingStart);
  while (begin != std::string_view::npos && static_cast<int>(listings.size()) < limit) {
    const std::size_t next = answer.find(kListingStart, begin + kListingStart.size());
    const std::size_t end = next == std::string_view::npos ? answer.size() : next;
    listings.push_back(ReadClassicDriverListing(answer.substr(begin, end - begin)));
    begin = next;
  }
  return listings;
}

std::string ClassicDriverColour(const std::string& code) {
  for (const ColourCode& c : kColours)
    if (code == c.code) return c.name;
  return code;
}
