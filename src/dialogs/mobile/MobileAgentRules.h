#pragma once
// The rules of the Mobile car, motorbike and motorhome agent dialogs that are
// not a binding-table row: body types and colours stored as words of one
// text, days in stock, the seller and condition lists that stand for flags,
// the car dialog's name rule with the variant, its radius restore and the
// place of its equipment boxes. Pure functions on Windows-1252 texts, called
// by dlg_mobile, dlg_mobile_motorrad and dlg_mobile_wohn on the UI thread and
// by their tests; any thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mobile_passenger {

// A check box that stands for one word of a text field ("Limousine" in
// "Fahrzeugart", "blau" in "Farbe").
struct WordBox {
  int id;
  const char* label;
  const char* word;
};

// The words of the ticked boxes, each followed by one blank, in table order
// ("Limousine Kombi "); empty when none is ticked. `any` puts "(beliebig)"
// first (the body types' "Alle Fahrzeugtypen").
std::string WordsOfBoxes(std::span<const WordBox> boxes, const std::vector<bool>& ticked, bool any = false);
// Whether a stored word text holds the word (case counts).
bool HasWord(std::string_view stored, std::string_view word);

// Days in stock from the two lists: "(beliebig)" gives -1, an entry its
// number; a "bis" below the "von" gives -1 for the "bis".
struct StockDays {
  int min = -1;
  int max = -1;
};
StockDays StockDaysOnOk(std::string_view fromEntry, std::string_view toEntry);
// The text a stored number of days is looked up by; empty for -1 (no restore).
std::string StockDaysText(int days);

// The seller list ("(beliebig)", "Händler", "Privatanbieter",
// "Firmenfahrzeuge") and the three flags it stands for. "(beliebig)" and an
// unknown entry clear all three.
struct SellerFlags3 {
  unsigned char dealersOnly = 0;   // NurHaendler
  unsigned char privateOnly = 0;   // NurPrivat
  unsigned char companyCars = 0;   // Firmenfahrzeuge
};
SellerFlags3 MobileSellerFlagsOf(std::string_view entry);
// The entry for stored flags: each set flag in the order dealer, private,
// company selects its entry, the last one wins; none gives "(beliebig)".
std::string MobileSellerEntryOf(const SellerFlags3& flags);

// The condition list ("(beliebig)", "neu", "gebraucht") and its two flags.
struct ConditionFlags {
  unsigned char newOnly = 0;    // Neufahrzeug
  unsigned char usedOnly = 0;   // Gebrauchtanzeigen
};
ConditionFlags ConditionFlagsOf(std::string_view entry);
// "neu" when Neufahrzeug is set, then "gebraucht" when Gebrauchtanzeigen is
// (the last wins); "(beliebig)" when neither is.
std::string ConditionEntryOf(const ConditionFlags& flags);

// The text without blanks at both ends.
std::string TrimmedText(std::string_view text);

// The car dialog's default name: make, model and variant, each trimmed,
// joined by one blank ("(beliebig) (beliebig) " for an untouched form).
std::string CarDefaultName(std::string_view make, std::string_view model, std::string_view variant);
// Whether OK builds the car agent's name: an empty box; or, with an agent
// handed over, a box equal to its stored name when that name is the default
// of its stored make, model and variant (texts compared exactly).
struct CarNameInput {
  std::string box;
  bool hasAgent = false;
  std::string storedName, storedMake, storedModel, storedVariant;
};
bool IsCarDefaultName(const CarNameInput& in);

// The radius entry a stored car radius is looked up by: "alle" and
// "(beliebig)" as they are, a number with " km" ("50" -> "50 km"); a text
// that already ends in " km" keeps it.
std::string CarRadiusEntryOf(std::string_view stored);
// Where a radius of `km` the list lacks goes in among the radius entries:
// before the first larger step, else before "alle" (or at the end).
int RadiusStepPlace(const std::vector<std::string>& entries, long km);

// The place of equipment box k (from 0) in client pixels: 26 boxes to a
// column from the grid's left edge, columns 215 and rows 17 pixels apart,
// the first row at 10, every box 185 x 20.
struct BoxRect {
  int x, y, width, height;
};
BoxRect FeatureBoxRect(int k, int gridLeft);

}  // namespace mobile_passenger
