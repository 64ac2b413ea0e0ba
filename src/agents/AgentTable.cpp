/*
 * Turns an agent record into what its list row shows: cell texts, row picture and the answer to
 * the quick filter. AgentCellText picks the field by column number and sends it through the
 * helpers that prefer exact numbers and reword "(beliebig)". The filter reads the stored texts,
 * not the finished cells, so the two can differ.
 */
#include "agents/AgentTable.h"

#include "config/RecordSettings.h"
#include "core/Convert.h"
#include "core/RecordConvert.h"
#include "platform/Cp1252.h"

using record_convert::Trim;

namespace {

// The position is the column number used by AgentCellText and the kAgentColumn constants, so all
// must change together. A missing entry would still compile and leave a null caption.
const AgentTableColumn kColumns[kAgentTableColumnCount] = {
    {"Agentenname", 120, false}, {"Marke", 110, false},   {"Modell", 110, false},   {"Preis von", 110, true},
    {"Preis bis", 110, true},    {"EZ von", 110, true},   {"EZ bis", 110, true},    {"kW von", 110, true},
    {"kW bis", 110, true},       {"km von", 110, true},   {"km bis", 110, true},    {"Ort", 80, false},
    {"Umkreis", 80, true},       {"Treffer", 80, true},   {"Status", 100, false},   {"Autobörse", 150, false},
    {"Aktiv", 60, true},         {"E-Mail", 60, false},
};

// An exact number when one is set, else the criterion text.
std::string ExactOr(int exact, const std::string& text, const char* unit) {
  // -1 means no exact value, so 0 counts as one. For power, 75 gives "75 kW", while -1 with
  // "(beliebig)" gives "beliebig" without a unit.
  if (exact != -1) return std::to_string(exact) + unit;
  return FormatAny(text);
}

std::string LowerTrimmed(const std::string& text) { return cp1252::Lower(Trim(text)); }

}  // namespace

const AgentTableColumn& AgentTableColumnAt(int column) {
  // A column out of range falls back to the first, so the returned reference is valid for every
  // argument.
  if (column < 0 || column >= kAgentTableColumnCount) column = 0;
  return kColumns[column];
}

std::string FormatAny(const std::string& text) { return text == "(beliebig)" ? std::string("beliebig") : text; }

bool ContainsText(const std::string& text, const std::string& filter) {
  return LowerTrimmed(text).find(LowerTrimmed(filter)) != std::string::npos;
}

// Because stored texts are searched, the filter "(bel" finds an agent whose cell shows "beliebig"
// without the bracket.
bool MatchesFilter(const suchparameter& a, const std::string& filter) {
  const std::string f = LowerTrimmed(filter);
  if (f.empty()) return true;
  for (const std::string* text : {&a.Agentname, &a.Marke, &a.Model, &a.Preisvon, &a.Preisbis, &a.EZvon, &a.EZbis,
                                  &a.kwvon, &a.kwbis, &a.kmvon, &a.kmbis, &a.PLZ, &a.PLZUmkreis, &a.Boerse})
    if (ContainsText(*text, f)) return true;
  return false;
}

std::string RadiusText(const suchparameter& a) {
  if (a.PLZ.empty()) return "beliebig";
  const std::string radius = LowerTrimmed(a.PLZUmkreis);
  // Tested before "alle", so a text containing both words gives "kein Umkreis".
  if (radius.find("kein") != std::string::npos) return "kein Umkreis";
  if (radius.empty() || radius.find("alle") != std::string::npos || radius.find("(beliebig)") != std::string::npos)
    return "beliebig";
  std::string digits;
  for (char c : radius) {
    // Takes leading digits only: "50 km" yields "50", whereas "ca. 50" yields none and ends as
    // "beliebig".
    if (!cp1252::IsDigit(c)) break;
    digits += c;
  }
  // A radius without a number ("km" alone, a word) restricts nothing.
  if (digits.empty()) return "beliebig";
  return digits + " km";
}

std::string AgentCellText(const suchparameter& a, int column) {
  switch (column) {
    case 0: return a.Agentname;
    case 1: return FormatAny(a.Marke);
    case 2: return FormatAny(a.Model);
    case 3: return FormatThousands(ExactOr(a.genauPreisvon, a.Preisvon, ""));
    case 4: return FormatThousands(ExactOr(a.genauPreisbis, a.Preisbis, ""));
    case 5: return FormatAny(a.GetRegistrationFromText());
    case 6: return FormatAny(a.GetRegistrationToText());
    case 7: return ExactOr(a.genaukwvon, a.kwvon, " kW");
    case 8: return ExactOr(a.genaukwbis, a.kwbis, " kW");
    case 9: return FormatThousands(ExactOr(a.genaukmvon, a.kmvon, ""));
    case 10: return FormatThousands(ExactOr(a.genaukmbis, a.kmbis, ""));
    case 11: return a.GetZipAndCityText();
    case 12: return RadiusText(a);
    case 13: return AgentHitCountText(a);
    case 14: return a.GetStateText();
    case 15: return a.Boerse;
    case 17: return a.emailRecipient;
    // Column 16 and numbers out of range get an empty text, with no fallback to the first column.
    default: return {};
  }
}

int AgentRowImage(const suchparameter& a) {
  // Each test overwrites the one before: an active home agent that sends e-mails goes from 1 to 3,
  // and switched off it ends at 2.
  int image = 0;
  if (a.DoSendEmail == 1) image = 1;
  if (a.isHomeAgent == 1) image = 3;
  if (a.Agentaktiv.load() == 0) image = 2;
  return image;
}
