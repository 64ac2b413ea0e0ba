/*
 * Builds marketplace answers as strings in two steps: a listing builder turns a set of fields into
 * one listing, and a page builder joins finished listings in the given order. The field structs
 * default to a complete listing, and With replaces just the fields a test cares about. Values are
 * pasted in as they are, so a caller must supply them already escaped for the format around them.
 * For fields marked so, an empty value leaves out the whole block, which is how tests get listings
 * with something missing.
 */
#pragma once
// Small result pages of TruckScout24 (filtered-search answers and older list
// pages), CaraWorld, Autoanzeigen and Classic Driver for the reader and
// search-thread tests, shaped by the markers the readers look for.
#include <string>
#include <utility>
#include <vector>

// A fixture's defaults with some fields changed:
// With<TruckListingFields>(&TruckListingFields::price, "", ...).
template <typename F>
void SetFields(F&) {}
// Takes one pair of member pointer and value off the front, assigns it and calls itself with the
// rest until the one-argument overload ends the recursion. Arguments must therefore come in pairs,
// and the fields must be std::string members; anything else fails to compile.
template <typename F, typename V, typename... Rest>
void SetFields(F& f, std::string F::*field, V&& value, Rest&&... rest) {
  f.*field = std::forward<V>(value);
  SetFields(f, std::forward<Rest>(rest)...);
}
// F appears in no parameter, so the caller has to name it; the types of the changes are deduced.
template <typename F, typename... Changes>
F With(Changes&&... changes) {
  F f;
  SetFields(f, std::forward<Changes>(changes)...);
  return f;
}

// ---- TruckScout24 filtered search: HTML escaped inside a JSON string ----
struct TruckListingFields {
  std::string id = "4711";
  std::string title = "MAN TGX 18.440 XLX";
  std::string price = "45.000";  // empty: no price block
  // Empty leaves out the whole registration entry, its value included.
  std::string registrationLabel = "Erstzulassung:";
  // The backslash belongs to the value: the answer is a JSON string in which slashes are escaped.
  std::string registration = R"(03\/2019)";
  std::string fuel = "Diesel";
  std::string designation = "Sattelzugmaschine";  // as the answer holds it (escaped)
  std::string extra;  // further escaped text inside the listing
};

// The raw strings keep \" and \n as two characters each, just as they stand inside the JSON
// string; turning them into ordinary literals without doubling the backslashes would change the
// page. The id goes into three places: the listing attribute, the link and the picture address.
inline std::string TruckListing(const TruckListingFields& f) {
  std::string s = R"(<section class=\"listing\" data-listing-id=\")" + f.id + R"(\">\n      <a href=\"\/angebote\/)" +
                  f.id + R"(\">\n                     alt=\")" + f.title + R"(\" \/><\/a>\n)";
  if (!f.price.empty())
    s += R"(<div data-grid=\"price\">\n<span>\n      )" + f.price + R"( \u20ac<\/span><\/div>\n)";
  s += R"(<li><span>Kilometerstand:<\/span>125.000 km<\/li>)"
       R"(<li><span>Leistung:<\/span>324 kW (441 PS)<\/li>)"
       "<li><span>Farbe:<\\/span>Weiß<\\/li>"
       R"(<li><span>Emissionsklasse:<\/span>Euro 6<\/li>)"
       R"(<li><span>Getriebetyp:<\/span>Automatik<\/li>)"
       R"(<li><span>Bezeichnung:<\/span>)" + f.designation + R"(<\/li>)";
  if (!f.registrationLabel.empty())
    s += R"(<li><span>)" + f.registrationLabel + R"(<\/span>)" + f.registration + R"(<\/li>)";
  // The fuel stands in an entry without a label, unlike the entries before it.
  s += R"(<li>)" + f.fuel + R"(<\/li>)";
  s += R"(<img src=\"flag.png\" alt=\"Deutschland\">\n)" "80331 München" R"(<\/span>)";
  s += R"(<div data-lazy=\"https:\/\/pics.example\/)" + f.id + R"(.jpg\"><\/div>)";
  s += f.extra;
  // Two closing tags with an escaped line break and four blanks between them end a listing,
  // although the listing itself opens only one section.
  s += R"(<\/section>\n    <\/section>)";
  return s;
}

// A filter section comes before the offer list, so a reader that takes any section for a listing
// would stumble here. With no listings the offer list is still present, which marks an empty
// search rather than an unreadable page.
inline std::string TruckAnswer(const std::vector<std::string>& listings) {
  std::string s = R"({"html":"<div class=\"filters\"><section class=\"filter\">x<\/section><\/div>)"
                  R"(<section id=\"offer-list\">\n)";
  for (const std::string& l : listings) s += l;
  s += R"(<\/section>"})";
  return s;
}

// ---- TruckScout24 older list pages ----
inline std::string TruckListItem(const std::string& id, const std::string& price = "45.000,-",
                                 const std::string& registration = "12/2019") {
  // Plain HTML this time, with no JSON escapes. The id is followed by an escaped ampersand and a
  // further parameter, so it has to be cut there. The end comment comes before the item's closing
  // div.
  return "<!-- one item of list --><div class=\"item\"><a href=\"/search/ger/detail.asp?vehicle_id=" + id +
         "&amp;lang=ger\" class=\"fontLoud\">MAN TGX 18.440</a>"
         "<div class=\"listItemHeaderPrice \"><span class=\"fontHeadline\">" + price + "</span></div>"
         "<div class=\"listItemHeaderMileage \"><span class=\"fontHeadline\">125000</span></div>"
         "<div class=\"listItemHeaderEZ \"><span class=\"fontHeadline\">" + registration + "</span></div>"
         "<span class=\"fontSilent\">D-80331 München</span>"
         "<div class=\"image-container\"><img class=\"\" SRC=\"http://pics.example/" + id + ".jpg\"></div>"
         "Diesel<!-- End of one list item --></div>";
}

// `paging`: the bottom paginator's text, e.g. TruckListPaging("/search/ger/list.asp?page=2").
inline std::string TruckListPage(const std::vector<std::string>& items, const std::string& paging) {
  std::string s = "<html><body><div class=\"list\">";
  for (const std::string& i : items) s += i;
  return s + "</div>" + paging + "</body></html>";
}

inline std::string TruckListPaging(const std::string& nextLink) {
  // Page 1 is the active page and therefore a span; only the next page is a link. The surrounding
  // div and the span share the link's class name.
  return "<div class=\"pagingBottomBox leftArrowClick\"><span class=\"pagingBottomBox active\">1</span>"
         "<a class=\"pagingBottomBox\" href=\"" + nextLink + "\">2</a></div>";
}

// ---- CaraWorld ----
struct CaraListingFields {
  std::string url = "/wohnwagen/hobby-560-kmfe/4711.html";
  std::string name = "Hobby 560 KMFe De Luxe";
  // \x80 is the euro sign in Windows-1252, so this page is not valid UTF-8.
  std::string price = "12.900,- \x80";
  std::string registration = "03/2015";
  std::string place = "<p>Caravan Muster GmbH<br>D - 88339 Bad Waldsee</p>";  // empty: private seller
};

inline std::string CaraListing(const CaraListingFields& f) {
  // The registration date has no marker of its own; it is the content of the div right after the
  // one reading Erstzulassung.
  return "<!--s: fzg_list_item--><div class=\"fzg\"><a href=\"" + f.url + "\">" + f.name +
         "</a><span class=\"suchergebnis-preis\"><b>" + f.price + "</b></span><div>Erstzulassung</div><div>" +
         f.registration + "</div>" + f.place + "</div><!--e: fzg_list_item-->";
}

// An empty next path leaves out the paginator. Otherwise the link to seite=1 comes first and the
// given path second.
inline std::string CaraPage(const std::vector<std::string>& listings, const std::string& nextPath) {
  std::string s = "<html><body>";
  for (const std::string& l : listings) s += l;
  if (!nextPath.empty())
    s += "<!--s: v8paginator--><a href=\"/wohnwagen?seite=1\">1</a><a href=\"" + nextPath +
         "\">weiter</a><!--e: v8paginator-->";
  return s + "</body></html>";
}

// ---- Autoanzeigen ----
struct AdListingFields {
  std::string id = "A100";
  std::string make = "BMW";
  std::string attribute = "BMW 320d Touring";
  std::string price = "12.500";  // empty: no price
  std::string extra = "metallic";
};

inline std::string AdListing(const AdListingFields& f) {
  std::string s = "<!-- iterator part --><tr><td class=\"results-marke\">" + f.make +
                  "</td><td class=\"results-attribute\">" + f.attribute + "</td>";
  // The whole cell is left out, not just its content.
  if (!f.price.empty()) s += "<td class=\"results-price\">" + f.price + "&nbsp;&euro;</td>";
  s += "<td>110&nbsp;kW</td><td>45.000&nbsp;km</td><td>" + f.extra +
       "</td><td><a href=\"/isa/autoanzeigen/detail?advertId=" + f.id + "\">Details</a></td></tr><!-- /iterator part -->";
  return s;
}

// The head text goes in front of the table, where tests place the site's notices.
inline std::string AdPage(const std::vector<std::string>& listings, const std::string& head = "") {
  std::string s = "<html><body>" + head + "<table>";
  for (const std::string& l : listings) s += l;
  return s + "</table></body></html>";
}

// ---- Classic Driver ----
struct ClassicListingFields {
  // Number, amount, year and colour are written without quotes, so they must be valid JSON
  // numbers. Title, make and model stand inside quotes, so a quote in them has to arrive escaped.
  std::string nid = "1234";
  std::string title = "Porsche 911 2.7 RS";
  std::string amount = "45000";
  std::string year = "1973";
  std::string colour = "12";  // empty: no colour
  std::string make = "Porsche";
  std::string model = "911";
};

inline std::string ClassicListing(const ClassicListingFields& f) {
  std::string s = "{\"nid\":" + f.nid + ",\"title\":\"" + f.title + "\",\"price\":{\"amount\":" + f.amount +
                  ",\"currency\":\"EUR\"},\"manufactured_year\":" + f.year +
                  ",\"country\":\"Deutschland\",\"listing_type\":\"Händler\","
                  "\"mileage\":{\"quantity\":85000,\"unit\":\"kilometer\"},";
  // Without a colour the key itself is missing, as opposed to being present with an empty value.
  if (!f.colour.empty()) s += "\"colour\":" + f.colour + ",";
  s += "\"analytics\":{\"make\":\"" + f.make + "\",\"model\":\"" + f.model + "\"}}";
  return s;
}

// The count is independent of the listings passed in, so a test can announce 501 results and
// supply a single one.
inline std::string ClassicAnswer(const std::string& count, const std::vector<std::string>& listings) {
  std::string s = "{\"count\":" + count + ",\"results\":[";
  // The comma goes in front of each listing but the first, which keeps the array valid for any
  // length.
  for (std::size_t i = 0; i < listings.size(); ++i) s += (i ? "," : "") + listings[i];
  return s + "]}";
}
