#pragma once
// The rules of the BCA and easyautosale agent dialogs that are not widgets:
// how a power or mileage list's text becomes the agent's bound, and the ten
// easyautosale body types with the words they write into "Fahrzeugart" (the
// words the easyautosale filter looks for in a listing's body).
// The dialogs (auctions/dialogs/) call them on OK and on opening; pure
// functions on Windows-1252 texts, any thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A bound typed or chosen in a power or mileage list: an empty or blank text
// and "(beliebig)" (any case) give -1; otherwise the text without dots,
// commas and blanks must be a whole number of 1 to 9 digits, else -1 (no
// bound): "10.000", "10000" and "10 000" give 10000, "85 tkm" gives -1.
long ReadGroupedBound(std::string_view text);

// The easyautosale power list: an entry of the list ("110 (150 PS)") gives
// its leading kW number, the digits before the first blank; any other text
// is read by ReadGroupedBound.
long ReadPowerEntryBound(const std::vector<std::string>& entries, std::string_view text);

// One body type of the easyautosale dialog: its box and the word it stores.
struct EasyautosaleBody {
  const char* boxText;
  int boxId;
  const char* word;
};
// The ten body types in the order of the boxes.
std::span<const EasyautosaleBody> EasyautosaleBodies();
// "Fahrzeugart" of the ticked boxes (one flag per body, box order): each word
// followed by one blank; empty when no box is ticked (every body).
std::string EasyautosaleBodyText(const std::vector<bool>& ticked);
// A stored "Fahrzeugart" ticks a body's box when it holds the word (case counts).
bool EasyautosaleBodyTicked(std::string_view stored, const EasyautosaleBody& body);
