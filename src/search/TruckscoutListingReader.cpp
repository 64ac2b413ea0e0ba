#include "search/TruckscoutListingReader.h"

#include <algorithm>

#include "core/Codec.h"
#include "core/Convert.h"
#include "search/ListingText.h"

using namespace listing_text;

namespace {

// ---- Filtered search (escaped HTML inside JSON) ----
constexpr std::string_view kOfferList = R"(<section id=\"offer-list\">)";
constexpr std::string_view kSection = "<section";
constexpr std::string_view kListingEnd = R"(<\/section>\n    <\/section>)";
constexpr std::string_view kId = R"(data-listing-id=\")";
constexpr std::string_view kHref = R"(href=\")";
constexpr std::string_view kHrefEnd = R"(\">)";
constexpr std::string_view kTitle = R"(                     alt=\")";
constexpr std::string_view kQuote = R"(\")";
constexpr std::string_view kPriceGrid = R"(data-grid=\"price\">)";
constexpr std::string_view kPriceSpan = R"(<span>\n)";
constexpr std::string_view kUnicode = R"(\u)";
constexpr std::string_view kLineBreak = R"(\n)";
constexpr std::string_view kGermany = R"(alt=\"Deutschland\">\n)";
constexpr std::string_view kLazy = R"(data-lazy=\")";
constexpr std::string_view kImageSource = R"(<img data-src=")";

std::string Decoded(std::string_view text) { return DecodeHtmlEntities(text, true); }
// A value of the filtered search's answer: the markers cut the escaped
// text, then the answer's escapes are undone and the value is cleaned like
// any page text.
std::string DecodedJson(std::string_view text) { return Decoded(JsonUnescaped(text)); }

// A labelled value: after the label, after the next ">", up to `end`.
std::string Labelled(std::string_view listing, std::string_view label, std::string_view end) {
  const auto rest = After(listing, label);
  if (!rest) return {};
  return DecodedJson(Field(*rest, ">", end));
}

struct LabelledField {
  std::string_view label;
  std::string_view end;
  std::string TruckscoutListing::*field;
};
constexpr LabelledField kLabelled[] = {
    {"Kilometerstand:", " km", &TruckscoutListing::mileage},
    {"Leistung:", " kW", &TruckscoutListing::power},
    {"Farbe:", R"(<\/)", &TruckscoutListing::colour},
    {"Emissionsklasse:", R"(<\/)", &TruckscoutListing::emissionClass},
    {"Getriebetyp:", R"(<\/)", &TruckscoutListing::gearbox},
    {"Bezeichnung:", R"(<\/)", &TruckscoutListing::designation},
};

std::string ReadPrice(std::string_view listing) {
  const auto grid = After(listing, kPriceGrid);
  if (!grid) return {};
  const std::string_view raw = Field(*grid, kPriceSpan, kUnicode);
  // A price block that opens with a line break holds no price.
  if (TrimView(raw).starts_with(kLineBreak)) return {};
  return std::string(TrimView(DecodedJson(raw)));
}

std::string ReadRegistration(std::string_view listing) {
  std::optional<std::string_view> rest = After(listing, "Erstzulassung:");
  if (!rest) rest = After(listing, "Baujahr:");
  if (!rest) return {};
  return JsonUnescaped(Field(*rest, ">", "<"));
}

std::string ReadDetailUrl(std::string_view listing, const std::string& site) {
  std::string_view link = Field(listing, kHref, kHrefEnd);
  link = link.substr(0, link.find('"'));
  if (link.empty()) return {};
  return site + JsonUnescaped(link);
}

std::string ReadImage(std::string_view listing) {
  auto rest = After(listing, kLazy);
  if (!rest) return {};
  if (const auto inner = After(*rest, kImageSource)) rest = inner;
  return JsonUnescaped(UpTo(*rest, kQuote));
}

TruckscoutListing ReadListing(std::string_view listing, const std::string& site) {
  TruckscoutListing l;
  l.id = std::string(Field(listing, kId, "\\"));
  l.detailUrl = ReadDetailUrl(listing, site);
  l.title = DecodedJson(Field(listing, kTitle, kQuote));
  l.price = ReadPrice(listing);
  for (const LabelledField& f : kLabelled) l.*f.field = Labelled(listing, f.label, f.end);
  l.fuel = TruckscoutFuel(listing);
  l.firstRegistration = ReadRegistration(listing);
  if (const auto at = After(listing, kGermany)) l.location = Decoded(Without(JsonUnescaped(UpTo(*at, "<")), " - "));
  l.galleryImage = ReadImage(listing);
  return l;
}

// ---- Older list pages (plain HTML) ----
constexpr std::string_view kItem = "<!-- one item of list -->";
constexpr std::string_view kItemEnd = "<!-- End of one list item -->";
constexpr std::string_view kDetailLink = R"(href="/search/ger/detail.asp)";

// A header value: with "<name> " in the listing, the block after "<name>" up
// to "</div>", and in it the headline value.
std::optional<std::string_view> HeaderValue(std::string_view listing, const std::string& name) {
  if (listing.find(name + " ") == std::string_view::npos) return std::nullopt;
  return Field(Field(listing, name, "</div>"), R"(class="fontHeadline">)", "</");
}

TruckscoutListListing ReadListListing(std::string_view listing) {
  TruckscoutListListing l;
  l.id = std::string(Field(listing, "vehicle_id=", "&"));
  l.title = Decoded(Field(listing, R"(class="fontLoud">)", "</"));
  if (const auto price = HeaderValue(listing, "listItemHeaderPrice"))
    l.price = Without(Without(Without(Decoded(*price), "."), "-"), ",");
  if (const auto mileage = HeaderValue(listing, "listItemHeaderMileage")) {
    const std::string digits = Without(Decoded(*mileage), ".");
    if (!digits.empty()) l.mileage = FormatThousands(digits) + " km";
  }
  l.fuel = TruckscoutFuel(listing);
  if (const auto registration = HeaderValue(listing, "listItemHeaderEZ"))
    l.firstRegistration = ShortRegistration(*registration);
  if (const auto at = After(listing, R"(class="fontSilent">D-)")) {
    l.german = true;
    l.location = Decoded(Without(UpTo(*at, "</"), " - "));
  }
  if (const auto box = After(listing, R"(<div class="image-container">)"))
    l.galleryImage = std::string(Field(*box, R"(<img class="" SRC=")", "\""));
  return l;
}

std::string NextListPage(std::string_view rest, const std::string& site) {
  if (rest.find(">Seite 1 von 1<") != std::string_view::npos) return {};
  const auto arrow = After(rest, "pagingBottomBox leftArrowClick");
  if (!arrow) return {};
  const auto kept = After(*arrow, "pagingBottomBox active");
  if (!kept || kept->find(R"("pagingBottomBox")") == std::string_view::npos) return {};
  const std::string_view link = Field(*kept, R"(href=")", "\"");
  if (link.empty()) return {};
  std::string url = site + std::string(link);
  if (url.find("search/ger/list.asp") == std::string::npos) return {};
  return url;
}

}  // namespace

std::vector<TruckscoutListing> ReadTruckscoutAnswer(std::string_view answer, int limit, const std::string& site) {
  std::vector<TruckscoutListing> listings;
  std::string_view rest = After(answer, kOfferList).value_or(answer);
  while (static_cast<int>(listings.size()) < limit) {
    const std::size_t begin = rest.find(kSection);
    if (begin == std::string_view::npos) break;
    const std::size_t end = rest.find(kListingEnd, begin);
    if (end == std::string_view::npos) break;  // an unclosed listing ends the page
    listings.push_back(ReadListing(rest.substr(begin, end - begin), site));
    rest = rest.substr(end + kListingEnd.size());
  }
  return listings;
}

PageVerdict TruckscoutAnswerVerdict(std::string_view answer, const std::vector<TruckscoutListing>& read) {
  for (const TruckscoutListing& l : read)
    if (!l.id.empty()) return PageVerdict::Listings;
  const auto offers = After(answer, kOfferList);
  if (offers && offers->find(kSection) == std::string_view::npos) return PageVerdict::NoResults;
  return PageVerdict::Unrecognised;
}

std::string TruckscoutAjaxUrl(const std::string& url, const std::string& site) {
  const std::string from = site + "/main/search/index?";
  if (!url.starts_with(from)) return url;
  return site + "/main/search/ajax-filtered-search?is-ci=0&" + url.substr(from.size());
}

std::string TruckscoutFuel(std::string_view listing) {
  for (const char* fuel : {"Diesel", "Benzin", "Electric"})
    if (listing.find(fuel) != std::string_view::npos) return fuel;
  return {};
}

TruckscoutListPage ReadTruckscoutListPage(std::string_view page, int limit, const std::string& site) {
  TruckscoutListPage result;
  if (page.find("Fast - nur eine Kleinigkeit") != std::string_view::npos ||
      page.find("message messageError") != std::string_view::npos) {
    result.kind = TruckscoutListPage::Kind::Error;
    return result;
  }
  if (page.find("Leider wurde kein Ergebnis") != std::string_view::npos) {
    result.kind = TruckscoutListPage::Kind::NoResult;
    return result;
  }
  std::string_view rest = page;
  while (static_cast<int>(result.listings.size()) < limit) {
    const std::size_t item = rest.find(kItem);
    if (item == std::string_view::npos) break;
    rest = rest.substr(item + kItem.size());
    // The item's own text: up to the next item at most.
    const std::string_view own = rest.substr(0, rest.find(kItem));
    std::string_view listing;
    if (const std::size_t begin = own.find(kDetailLink); begin != std::string_view::npos) {
      const std::size_t end = own.find(kItemEnd, begin);
      if (end != std::string_view::npos) listing = own.substr(begin, end - begin);
    }
    result.listings.push_back(ReadListListing(listing));
  }
  result.nextUrl = NextListPage(rest, site);
  const bool anyId = std::any_of(result.listings.begin(), result.listings.end(),
                                 [](const TruckscoutListListing& l) { return !l.id.empty(); });
  if (!anyId && result.nextUrl.empty()) {
    result.kind = TruckscoutListPage::Kind::Unrecognised;
    result.listings.clear();  // nothing of an unrecognised page is taken
  }
  return result;
}

std::string ShortRegistration(std::string_view text) {
  const std::string_view trimmed = TrimView(text);
  const std::size_t slash = trimmed.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash > 2) return std::string(trimmed);
  const std::string_view month = trimmed.substr(0, slash);
  const std::string_view year = trimmed.substr(slash + 1);
  auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
  if (!digits(month) || year.size() != 4 || !digits(year)) return std::string(trimmed);
  return (month.size() == 1 ? "0" : "") + std::string(month) + "/" + std::string(year.substr(2));
}
