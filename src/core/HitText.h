#pragma once
// The hit text: the short XML text that carries one hit from the code that
// found it to the main window.
//
// Format: a run of elements "<tag>value</tag>" without declaration, root
// element, nesting or line break; the first element is always "treffer".
// Every value is escaped when written ("&" -> "&amp;", "<" -> "&lt;",
// ">" -> "&gt;") and decoded when read, so a marketplace text can never add or
// override an element such as "agentid", "eMailsenden" or "detailurl". Texts
// that older producers wrote unescaped still read the same as before, as long
// as they hold no entity.
//
// Producers hand the text to the main window synchronously (window message
// WM_USER+8); the text stays alive until the receiver has read it.
#include <string>
#include <string_view>

class CarContainer;

// WM_USER+8: a hit text for the main window.
inline constexpr unsigned kHitTextMessage = 0x408;

// The main window's reception of hit texts (message WM_USER+8, the text as
// lParam). Called synchronously by the producer's thread; the receiver moves
// to its own thread as it needs.
class HitTextReceiver {
 public:
  virtual ~HitTextReceiver() = default;
  virtual long OnHitText(const std::string& hitText) = 0;
};

// "&", "<" and ">" written as entities.
std::string EscapeHitValue(const std::string& value);
// "&amp;", "&lt;" and "&gt;" decoded in one pass; any other "&" stays as it
// is.
std::string DecodeHitValue(const std::string& value);
// The same, appended to `out`.
void AppendDecodedHitValue(std::string& out, std::string_view value);
// Appends "<tag>" + escaped value + "</tag>".
void AppendHitElement(std::string& hitText, std::string_view tag, std::string_view value);
// The decoded, trimmed value of the first element `tag` (ParseHitField);
// empty when the element is missing.
std::string ReadHitValue(const std::string& hitText, const std::string& tag);

// What a hit text says beyond the record's fields.
struct HitTextExtras {
  bool sendEmail = false;     // "eMailsenden" is "Ja"
  std::string priceProposal;  // "priceProposal", when a producer wrote it
  std::string dealerID;       // "dealerID", when a producer wrote it
  bool vatStated = false;     // "mwst" is exactly "ja" (whatever `showMwst` says)
};

// The mark that the hit reception puts, with a blank, before the price of a
// seller who states VAT.
inline constexpr const char* kVatPriceMark = "(MwSt.)";

// Fills the record's fields from a hit text the way the hit reception reads
// it: FoundType from "treffer" ("neu" gives new, anything else stock), the
// phone numbers split at "&", "detailurl" over "urlFullPath", "baujahr" when
// "autoez" is empty, yes/no flags from "ja" (case ignored; "mwst" only exactly
// "ja" and only with `showMwst`, which also puts "(MwSt.) " before the price).
// The found time, the days online and the agent's colours are left to the
// caller.
HitTextExtras ReadHitText(const std::string& hitText, CarContainer& hit, bool showMwst);
