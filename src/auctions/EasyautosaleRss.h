#pragma once
// The easyautosale marketplace's feeds: the 93 make words in the order the
// live search reads them, the path of each feed, and the reader that turns a
// feed's body into listings (CarContainer records of the market
// "easyautosale").
//
// The reader cuts the body into its items and parses each item on its own
// with the XML layer, so entities and CDATA sections are decoded, attributes
// are read whatever their quoting, and one broken item costs only itself.
// The listing's fields come from the item's elements (title, link, category,
// pubDate, description, media:description, media:content/@url); the plain
// text of the description before its first "<" carries first registration,
// mileage, power, climatisation and features as comma-separated segments.
//
// Pure functions on Windows-1252 texts (a UTF-8 feed is converted first); any
// thread. The records are new and belong to the caller.
#include <span>
#include <string>
#include <string_view>

#include "core/CarContainerList.h"

// The market key of the listings.
inline constexpr const char* kEasyautosaleMarketKey = "easyautosale";
// The make word of the feed of all other makes; its titles keep the plain
// first-word rule.
inline constexpr const char* kEasyautosaleOtherMakes = "Andere";
// What the live search sends as its User-Agent.
inline constexpr const char* kEasyautosaleUserAgent =
    "Mozilla/5.0 (Windows NT 6.3; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/75.0.3770.100 "
    "Safari/537.36";

// The feeds' make words in their fixed order ("Acura" ... "Wiesmann", "Andere").
std::span<const std::string_view> EasyautosaleMakeWords();
// "/feeds/" + the make word, percent-encoded as one path segment, +
// "/alle/max/rss.xml": "Alfa Romeo" gives "/feeds/Alfa%20Romeo/alle/max/rss.xml".
std::string EasyautosaleFeedPath(std::string_view makeWord);
// "https://" + the feed host (MarketHosts) + EasyautosaleFeedPath.
std::string EasyautosaleFeedUrl(std::string_view makeWord);
// The make word of a feed path: the segment after "/feeds/", decoded.
std::string EasyautosaleMakeWordOfPath(std::string_view path);
// A path segment percent-encoded: letters, digits and "-._~" stay, every other
// byte becomes "%XX" (upper-case hexadecimal).
std::string PercentEncodePathSegment(std::string_view segment);

// The outcome of reading one feed.
struct EasyautosaleFeedRead {
  // False when the body is no RSS feed at all (no "<rss" or "<channel"): a
  // failure, not an empty feed.
  bool recognised = false;
  std::string error;             // why, when not recognised
  CarContainerArray listings;    // in document order, new records
  int brokenItems = 0;           // items that did not parse (skipped)
};

// Reads every item of the feed of `makeWord` (the make rule needs it; the
// empty word or "Andere" use the first word of the title).
EasyautosaleFeedRead ParseEasyautosaleRss(std::string body, std::string_view makeWord);
// The same listings read the slower way, with every reference of the feed
// resolved by the XML layer while parsing (SetDoc) rather than only in the
// texts taken: what the tests and the fuzz target compare the reader with.
EasyautosaleFeedRead ParseEasyautosaleRssResolvingAll(std::string body, std::string_view makeWord);

// The decoded text of the first element of that name in an XML fragment (an
// item), searched depth first; "" when there is none or the fragment does
// not parse. Names compare exactly, prefix included ("media:description").
std::string RssGetElementText(std::string_view fragment, std::string_view element);
// The decoded value of the attribute of the first element of that name; "".
std::string RssGetAttribute(std::string_view fragment, std::string_view element, std::string_view attribute);

// ---- the pieces of one listing, for the reader and its tests ----

// A UTF-8 feed in the program's text, into `out` (replaced): plain bytes are
// copied, a sequence becomes its Windows-1252 byte, or '?' when the code page
// lacks it; each byte of a broken or cut sequence becomes '?' (a plain byte
// is never swallowed).
void Utf8ToCp1252Into(std::string_view text, std::string& out);

// The title split into make and model description: when the title begins
// with the feed's make word (case ignored) followed by a blank or its end,
// the feed's make word is the make and the rest the model;
// otherwise the text before the first blank is the make and the rest the
// model; a title without a blank gives two empty texts.
void SplitEasyautosaleTitle(std::string_view title, std::string_view makeWord, std::string& make,
                            std::string& model);

// The values read from the plain text of a description.
struct EasyautosaleDescription {
  std::string firstRegistration;  // "MM/YY"
  std::string mileage;            // "85.000 km"
  std::string power;              // "110 kW"
  std::string climatisation;      // segment 5 when it holds "Klima"
  std::string features;           // the other segments from 5 on, joined with ","
};
// Only the text before the first "<" of the decoded description counts; a
// description without "<" gives nothing.
EasyautosaleDescription ReadEasyautosaleDescription(std::string_view description);
