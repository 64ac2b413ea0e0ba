/*
 * Fetches a listing page and cuts the seller's telephone number out of its text. Two AutoScout24
 * layouts have parsers of their own, both built on TelLink; the other layouts are rows of one
 * constant table, whose Cut value selects the steps in ParseWithMarkerReader. The Read methods
 * fetch through FetchPage and pass the text to the matching Parse method, which needs no network
 * and so can be used on a stored page. A failed fetch gives an empty string, the same as a page
 * from which nothing was cut.
 */
#include "actions/SellerPhoneReader.h"

#include "core/DataVolumeCounter.h"

#include <array>

#include "config/ApplicationConfig.h"
#include "core/Codec.h"
#include "core/Logger.h"
#include "core/ProxySettings.h"
#include "core/RecordConvert.h"
#include "core/WebGrab.h"
#include "platform/Cp1252.h"
#include "platform/XmlDocument.h"

namespace {

// How a marker reader finds its number.
enum class Cut {
  AfterMarker,      // after `marker` up to `end`
  MarkerRequired,   // `scope` must occur; then as AfterMarker from the page's start
  TelefonCell,      // after `scope`, after `marker` behind it, up to `end`; "&nbsp;|&nbsp;" -> " oder "
  ProviderPhones,   // up to three numbers after `marker` in the scoped text, joined
  ContactFromTenth, // a missing marker cuts from the tenth character
  AdXml,            // the seller's phone element of an XML ad document
};

// Bit flags that a table row combines with "|"; Cleaned tests each one separately.
enum Clean : unsigned { kNone = 0, kDecode = 1, kKeep = 2 };

// One page layout. A row's position in the table is the reader number that callers pass, so
// inserting or moving rows changes what existing numbers mean.
struct MarkerReader {
  const char* name;
  Cut cut;
  const char* scope;   // the text from here on (the whole page when missing); may be empty
  const char* scope2;  // a second narrowing, the same way
  const char* marker;
  const char* end;
  unsigned clean;
  bool reload;  // the page must come from the server, not from a cache
};

// The page layouts: markers searched case-sensitively, in this order.
constexpr std::array<MarkerReader, SellerPhoneReader::kMarkerReaderCount> kMarkerReaders = {{
    {"ReadAfterTelefon", Cut::AfterMarker, "", "", "Telefon:", "<", kDecode | kKeep, false},
    {"ReadFromAdXml", Cut::AdXml, "", "", "", "", kNone, true},
    {"ReadAfterBrTelPlain", Cut::AfterMarker, "", "", "<br>Tel:", "<", kKeep, false},
    {"ReadFromTelefonCell", Cut::TelefonCell, "nowrap>Telefon</td>", "", "<td>", "</", kKeep, false},
    {"ReadAfterTelefonCopy", Cut::AfterMarker, "", "", "Telefon:", "<", kDecode | kKeep, false},
    {"ReadAfterBrTel", Cut::AfterMarker, "", "", "<br>Tel:", "<", kDecode | kKeep, false},
    {"ReadProviderPhones", Cut::ProviderPhones, "<b>Fahrzeuganbieter</b>", "", "Tel.:</b>", "</p>", kDecode | kKeep,
     false},
    {"ReadAfterBrTelefon", Cut::MarkerRequired, "<br>Telefon:", "", "Telefon:", "<", kDecode | kKeep, false},
    {"ReadDealerInfo", Cut::AfterMarker, "<!-- dealer info-->", "<TD colspan=\"3\">", "Tel.:", "<", kDecode | kKeep,
     false},
    {"ReadAfterTelDot", Cut::AfterMarker, "", "", "Tel.:", "<", kDecode, false},
    {"ReadContact", Cut::ContactFromTenth, "", "", "\"contact\">", "<", kNone, false},
    {"ReadProviderTel", Cut::AfterMarker, "<strong>Anbieter", "", "Tel.", "<", kDecode | kKeep, true},
}};

// The text from the marker on; the whole text when it is missing or empty.
std::string_view Scope(std::string_view text, std::string_view marker) {
  // A missing marker widens the search to the whole text instead of failing, so a scope is a
  // preference, not a condition. Layouts that need the scope test for it themselves.
  if (marker.empty()) return text;
  const std::size_t at = text.find(marker);
  return at == std::string_view::npos ? text : text.substr(at);
}

// From `from` up to the next `end`; empty without an end.
std::string CutTo(std::string_view text, std::size_t from, std::string_view end) {
  // The start may lie past the end, since ContactFromTenth uses a fixed start even on a very short
  // page.
  if (from > text.size()) return {};
  const std::size_t stop = text.find(end, from);
  if (stop == std::string_view::npos) return {};
  return std::string(text.substr(from, stop - from));
}

// After the first marker up to `end`; empty when the marker is missing.
std::string CutAfter(std::string_view text, std::string_view marker, std::string_view end) {
  // Only the first occurrence counts. If no end follows it, the result is empty even when a later
  // marker would have a complete number.
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return {};
  return CutTo(text, at + marker.size(), end);
}

// Decoding has to come first: filtered before it, "&nbsp;" would lose its letters and semicolon
// and leave a stray "&" that no longer decodes.
std::string Cleaned(std::string text, unsigned clean) {
  if (clean & kDecode) text = DecodeHtmlEntities(std::move(text), false);
  if (clean & kKeep) text = SellerPhoneReader::KeepPhoneCharacters(text);
  return text;
}

// Puts the number together from three attributes: country code 49, area code 89 and number 123456
// give "+49 89/123456". Only the number itself is required; without it the result is empty rather
// than a bare prefix.
std::string AdXmlPhone(std::string_view page) {
  XmlDocument doc;
  if (!doc.SetDoc(page)) return {};
  doc.ResetPos();
  if (!doc.FindElem("ns2:ad")) return {};
  const XmlElement ad = doc.MainElement();
  const XmlElement phone = ad.FirstChild("ns3:seller").FirstChild("ns3:phone");
  const std::string_view number = phone.Attrib("number");
  if (number.empty()) return {};
  return "+" + std::string(phone.Attrib("country-calling-code")) + " " + std::string(phone.Attrib("area-code")) + "/" +
         std::string(number);
}

// The marker must be given in lower case, because the page is lower-cased before the search so
// that "HREF" and "href" both match. This costs nothing in the number, as the letters are filtered
// out anyway. The closing quote of the attribute ends the cut.
std::string TelLink(std::string_view page, std::string_view marker) {
  const std::string lower = cp1252::Lower(page);
  const std::string number = CutAfter(lower, marker, "\"");
  return SellerPhoneReader::KeepPhoneCharacters(DecodeHtmlEntities(number, false));
}

}  // namespace

bool SellerPhoneReader::FetchPage(const std::string& url, unsigned receiveTimeoutMs, bool reload, std::string& page,
                                  const std::atomic<bool>* stop) {
  // Cleared before any check, so a refused address or an early return never leaves the text of an
  // earlier page in the caller's string.
  page.clear();
  if (!cp1252::StartsWithNoCase(url, "http://") && !cp1252::StartsWithNoCase(url, "https://")) return false;
  CWebGrab grab;
  // Zero means that no timeout is set here and CWebGrab keeps its own; the two AutoScout24 readers
  // pass 0, the marker readers a fixed limit.
  if (receiveTimeoutMs) grab.SetTimeout(receiveTimeoutMs);
  if (reload) grab.SetReload(true);
  grab.SetCancelFlag(stop);
  const ProxySettings proxy = theConfig.GetProxy();
  if (proxy.useProxy) grab.SetProxy(proxy);
  if (!grab.GetFile(url, page, kUserAgent)) return false;
  // Every page read counts towards the data volume of the status line.
  TheDataVolumeCounter().Add(page.size());
  return true;
}

std::string SellerPhoneReader::ParseAutoscoutOfferPage(std::string_view page) {
  const std::string lower = cp1252::Lower(page);
  const std::size_t contact = lower.find("kontakt</span>");
  // 14 is the length of "kontakt</span>", so the search starts right behind the contact heading
  // and skips telephone links above it. Without the heading the whole page is searched. The view
  // points into `lower`, which must live until TelLink has returned its own string.
  const std::string_view rest =
      contact == std::string::npos ? std::string_view(lower) : std::string_view(lower).substr(contact + 14);
  return TelLink(rest, "href=\"tel:");
}

std::string SellerPhoneReader::ParseAutoscoutClassifiedPage(std::string_view page) {
  // Unlike the offer page there is no contact heading to start from, so the first matching link on
  // the page wins. The marker includes "<a ", which means a link with another attribute before
  // href is not found.
  return TelLink(page, "<a href=\"tel:");
}

std::string SellerPhoneReader::ReadAutoscoutOfferPage(const std::string& url) const {
  std::string page;
  if (!FetchPage(url, 0, false, page, stop_)) return {};
  const std::string number = ParseAutoscoutOfferPage(page);
  TheLogger().Log(number);
  return number;
}

std::string SellerPhoneReader::ReadAutoscoutClassifiedPage(const std::string& url) const {
  std::string page;
  if (!FetchPage(url, 0, false, page, stop_)) return {};
  return ParseAutoscoutClassifiedPage(page);
}

const char* SellerPhoneReader::MarkerReaderName(int reader) {
  // Valid reader numbers run from 0 to kMarkerReaderCount - 1. Checking before the cast matters,
  // since a negative value would become a huge index.
  if (reader < 0 || reader >= kMarkerReaderCount) return "";
  return kMarkerReaders[static_cast<std::size_t>(reader)].name;
}

std::string SellerPhoneReader::ReadWithMarkerReader(int reader, const std::string& url) const {
  if (reader < 0 || reader >= kMarkerReaderCount) return {};
  std::string page;
  // The row is consulted before the fetch as well, because it decides whether a cached copy of the
  // page will do.
  if (!FetchPage(url, kMarkerReaderTimeoutMs, kMarkerReaders[static_cast<std::size_t>(reader)].reload, page, stop_)) return {};
  return ParseWithMarkerReader(reader, page);
}

std::string SellerPhoneReader::ParseWithMarkerReader(int reader, std::string_view page) {
  if (reader < 0 || reader >= kMarkerReaderCount) return {};
  const MarkerReader& r = kMarkerReaders[static_cast<std::size_t>(reader)];
  switch (r.cut) {
    case Cut::AdXml:
      return AdXmlPhone(page);
    case Cut::MarkerRequired:
      // The scope is only a condition here. The cut below starts again at the top of the page, so
      // an earlier "Telefon:" is the one used.
      if (page.find(r.scope) == std::string_view::npos) return {};
      return Cleaned(CutAfter(page, r.marker, r.end), r.clean);
    case Cut::TelefonCell: {
      const std::size_t at = page.find(r.scope);
      if (at == std::string_view::npos) return Cleaned({}, r.clean);
      // Searching starts behind the scope text, so the "<td>" found is the next cell after the
      // label and not one further up the page.
      std::string cell = CutAfter(page.substr(at + std::string_view(r.scope).size()), r.marker, r.end);
      record_convert::ReplaceAll(cell, "&nbsp;|&nbsp;", " oder ");
      return Cleaned(std::move(cell), r.clean);
    }
    case Cut::ProviderPhones: {
      const std::string_view scoped = Scope(page, r.scope);
      const std::string_view marker = r.marker;
      std::string numbers[3];
      std::size_t from = 0;
      for (std::string& number : numbers) {
        const std::size_t at = scoped.find(marker, from);
        if (at == std::string_view::npos) break;
        number = Cleaned(CutTo(scoped, at + marker.size(), r.end), r.clean);
        // Moves on from the marker, not from the end of the number, so an entry without a closing
        // "</p>" stays empty and the search still advances. With fewer than three markers the
        // remaining strings stay empty, which JoinPhoneNumbers accepts.
        from = at + marker.size();
      }
      return JoinPhoneNumbers(numbers[0], numbers[1], numbers[2]);
    }
    case Cut::ContactFromTenth: {
      const std::size_t at = page.find(r.marker);
      // Offset 9 is the tenth character. On a shorter page CutTo returns an empty string.
      const std::size_t from = at == std::string_view::npos ? 9 : at + std::string_view(r.marker).size();
      return Cleaned(CutTo(page, from, r.end), r.clean);
    }
    case Cut::AfterMarker:
      break;
  }
  // The scopes are applied one after the other, so the second is looked for only behind the first
  // when that one was found. Rows with empty scopes search the whole page.
  const std::string_view scoped = Scope(Scope(page, r.scope), r.scope2);
  return Cleaned(CutAfter(scoped, r.marker, r.end), r.clean);
}

std::string SellerPhoneReader::KeepPhoneCharacters(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // 57 is "9", so digits, spaces and signs such as "+", "/", "-" and brackets stay, while
    // letters and ":" go. 123 to 125 are "{", "|" and "}". The unsigned value matters: as a
    // negative char, a byte above 127 would pass the first test.
    if (c <= 57 || (c >= 123 && c <= 125)) out += ch;
  }
  return out;
}

std::string SellerPhoneReader::JoinPhoneNumbers(const std::string& first, const std::string& second,
                                                const std::string& third) {
  // Spaces go before the comparison, so that numbers differing only in spacing count as the same.
  const auto clean = [](const std::string& t) {
    std::string out;
    for (char c : DecodeHtmlEntities(t, false))
      if (c != ' ') out += c;
    return out;
  };
  const std::string a = clean(first);
  std::string b = clean(second);
  std::string c = clean(third);
  if (b == a) b.clear();
  // With "089/1", "089 /1" and "0171/2" the second is cleared as a repeat and the third stays,
  // giving "089/1 oder 0171/2".
  if (c == b || c == a) c.clear();
  std::string result = a;
  if (!b.empty()) result += " oder " + b;
  if (!c.empty()) result += " oder " + c;
  return result;
}
