#pragma once
// SellerPhoneReader: reads a seller's phone number from a listing's web page
// when the hit came without one. The two AutoScout24 readers serve the
// re-reading of a number (actions/PhoneNumberReloader.h); the marker readers
// are cut to further page layouts and have no caller yet.
//
// Each Read... fetches one page with its own CWebGrab (the dealer's proxy when
// "Proxy Server verwenden" is on, the browser's User-Agent) and hands the
// text to the matching Parse..., which touches nothing outside. Any thread;
// no state but the stop flag it is given. Pages are outside input: a page
// without the marker gives an empty number, never more than the page holds.
#include <atomic>
#include <string>
#include <string_view>

class SellerPhoneReader {
 public:
  static constexpr const char* kUserAgent =
      "Mozilla/5.0 (Windows NT 6.3; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/75.0.3770.100 Safari/537.36";
  // The receive time-out of the marker readers.
  static constexpr unsigned kMarkerReaderTimeoutMs = 30000;

  // The offer page ("/angebote/"): the first telephone link after the
  // contact heading (or from the page's start without one); logged.
  std::string ReadAutoscoutOfferPage(const std::string& url) const;
  // The classified page ("/classified/"): the first telephone link.
  std::string ReadAutoscoutClassifiedPage(const std::string& url) const;
  static std::string ParseAutoscoutOfferPage(std::string_view page);
  static std::string ParseAutoscoutClassifiedPage(std::string_view page);

  // The marker readers, each cut to one page layout; `reader` is a row of
  // their table (0 to kMarkerReaderCount - 1), named by MarkerReaderName.
  static constexpr int kMarkerReaderCount = 12;
  static const char* MarkerReaderName(int reader);
  std::string ReadWithMarkerReader(int reader, const std::string& url) const;
  static std::string ParseWithMarkerReader(int reader, std::string_view page);

  // Drops every character from ":" to "z" and from "~" on; keeps controls,
  // blank, "!" to "/", digits and "{", "|", "}".
  static std::string KeepPhoneCharacters(std::string_view text);
  // Up to three numbers, entities decoded and blanks removed, repeats left
  // out, joined by " oder ".
  static std::string JoinPhoneNumbers(const std::string& first, const std::string& second, const std::string& third);

  // A flag that ends a page fetch under way once set (the program's end);
  // not owned, null for none.
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

  // The page's text; false when the fetch failed or was stopped (CWebGrab logs why).
  static bool FetchPage(const std::string& url, unsigned receiveTimeoutMs, bool reload, std::string& page,
                        const std::atomic<bool>* stop = nullptr);

 private:
  const std::atomic<bool>* stop_ = nullptr;
};
