#pragma once
// The save and load rules of the agent dialogs, apart from the widgets: how
// a control's text becomes an agent field on OK and how a stored field is
// shown again, the name rule, the colour boxes, the price pair, the post-code
// label and the checks that keep a confirmation back. The dialog kit
// (dialogs/common/) calls them for each row of a dialog's binding table;
// tests call them directly. Pure functions on Windows-1252 texts; any thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- Number rule: an editable list that fills a text field and a cache ----
struct NumberChoice {
  std::string text;       // the list entry as shown; empty for a typed number
  int cache = -1;         // the typed number; -1 when the text is an entry
  bool readable = true;   // false: typed text that is neither entry nor number
};
// The box's text: empty counts as "(beliebig)"; a text equal to an entry
// (case ignored) is kept as typed with the cache -1; anything else is read by
// ReadTypedNumber into the cache with an empty text. A text that reads as no
// number is not readable (the dialog refuses it, so nothing typed is lost).
NumberChoice SaveNumberChoice(const std::vector<std::string>& entries, std::string_view boxText);

// ---- Weight rule: an editable list that fills one integer field ----
struct WeightChoice {
  int value = -1;
  bool readable = true;
};
// "(beliebig)" (any case) and an empty box give -1; otherwise the typed
// number (ReadTypedNumber); unreadable text is flagged as such.
WeightChoice SaveWeightChoice(std::string_view boxText);
// The box text for a stored weight: empty for -1 (the box keeps its initial
// entry), else the number with thousands dots ("3.500", "1.250.000").
std::string WeightText(int value);

// ---- Radius rule ----
// The radius entry as stored: " km" removed ("50 km" -> "50", "kein", "alle").
std::string SaveRadiusText(std::string_view entry);

// ---- Colour rule (check boxes that exclude each other) ----
// The colour name of the first ticked box, in table order, or "(beliebig)".
std::string ColourOfBoxes(std::span<const char* const> names, const std::vector<bool>& ticked);
// The box whose colour name equals the text exactly; -1 for any other text.
int BoxOfColour(std::span<const char* const> names, std::string_view colour);

// ---- Name rule ----
enum class NameRule {
  Common,      // empty box, or an edit that keeps the stored default name
  EditedOnly,  // only a box that still holds the stored name (empty for a
               // new agent), when that name is the default or the box is
               // empty: an emptied name of an edited agent stays empty
};
struct NameRuleInput {
  std::string box;           // the name box as typed
  bool editing = false;      // an existing agent is edited
  std::string storedName;    // the edited agent's Agentname
  std::string storedMake;    // its Marke
  std::string storedModel;   // its Model
};
// make, one blank, model.
std::string DefaultAgentName(std::string_view make, std::string_view model);
bool IsDefaultAgentName(const NameRuleInput& in, NameRule rule = NameRule::Common);
// The name OK stores: the default name of the make and model this OK took
// when the rule holds, else the box as typed.
std::string AgentNameOnOk(const NameRuleInput& in, std::string_view make, std::string_view model,
                          NameRule rule = NameRule::Common);

// ---- Gross/net pair ----
struct GrossNet {
  bool gross = true;
  bool net = false;
};
// Bruttopreis 1 ticks gross alone; then Nettpreis 1 ticks net alone; both 0
// keep the initial boxes.
GrossNet LoadGrossNet(unsigned char brutto, unsigned char netto, GrossNet initial);

// ---- Post code ----
// Blanks at both ends removed; the one form the label, the checks and the
// record use.
std::string TrimPostCode(std::string_view typed);
// Exactly five digits.
bool IsFiveDigitPostCode(std::string_view trimmed);
// "PLZ (" + town + ")" for five digits, "PLZ" otherwise.
std::string PostCodeLabel(std::string_view trimmed, std::string_view town);

// ---- Checks before an agent is filed ----
inline constexpr const char* kInvalidInputCaption = "Ungültige Eingabe";
inline constexpr const char* kMobileRadiusMessage =
    "Die Umkreissuche benötigt eine fünfstellige Postleitzahl.\n"
    "Wenn Sie nicht mit einer fünfstelligen Postleizahl suchen wollen, wählen Sie bitte 'kein' Umkreis.";
inline constexpr const char* kTruckscoutRadiusMessage =
    "Die Umkreissuche benötigt eine fünfstellige Postleitzahl.\n"
    "Wenn Sie nicht mit einer fünfstelligen Postleizahl suchen wollen, wählen Sie bitte (beliebig).";
inline constexpr const char* kRecipientMessage =
    "Bitte geben Sie als E-Mail Empfänger eine gültige Adresse ein.";
// Mobile: a radius other than "kein" needs a five-digit post code.
bool MobileRadiusCheckFails(std::string_view radiusEntry, std::string_view trimmedPostCode);
// TruckScout24: a radius other than "(beliebig)" with the country
// "Deutschland" needs a five-digit post code.
bool TruckscoutRadiusCheckFails(std::string_view radiusEntry, std::string_view trimmedPostCode,
                                std::string_view country);
// An e-mail recipient: empty, or holding "@" and no control character.
bool IsAcceptableRecipient(std::string_view recipient);

// ---- Seller rule of the TruckScout24 dialogs ----
struct SellerFlags {
  unsigned char dealersOnly = 0;   // NurHaendler
  unsigned char privateOnly = 0;   // NurPrivat
};
SellerFlags SellerFlagsOf(std::string_view sellerEntry);
// The entry to show: "Gewerblicher Anbieter", "Privater Anbieter" or "(beliebig)".
std::string SellerEntryOf(unsigned char dealersOnly, unsigned char privateOnly);
