#pragma once
// What the agent list shows of an agent: the eighteen columns with their
// captions, alignment and widths, the text of every cell, the picture of the
// first column, and the quick filter that decides which agents get a row.
//
// Pure functions over one agent record; the table model of the main window
// (app/AgentenTableController.h) reads them on the UI thread. The hit column
// takes the display options of the settings (config/RecordSettings.h).
#include <string>

#include "core/Suchparameter.h"

struct AgentTableColumn {
  const char* caption;  // Windows-1252
  int width;            // pixels
  bool right;           // right-aligned
};

inline constexpr int kAgentTableColumnCount = 18;
// The columns of the agent list in order: "Agentenname" ... "E-Mail".
const AgentTableColumn& AgentTableColumnAt(int column);

// Columns with a meaning of their own.
inline constexpr int kAgentColumnName = 0;
inline constexpr int kAgentColumnHits = 13;
inline constexpr int kAgentColumnState = 14;
inline constexpr int kAgentColumnMarket = 15;
inline constexpr int kAgentColumnActive = 16;  // the check box
inline constexpr int kAgentColumnEmail = 17;

// The empty list's hint below the header.
inline constexpr const char* kAgentListHint =
    "\nIn dieser Liste werden Ihre Suchagenten angezeigt.\n\nWählen Sie den Menüpunkt 'Fahrzeugsuche' um einen "
    "neuen Suchagent anzulegen.";

// "(beliebig)" is shown as "beliebig"; any other text as it is.
std::string FormatAny(const std::string& text);
// Both texts trimmed and lower-cased: the filter occurs in the text.
bool ContainsText(const std::string& text, const std::string& filter);
// An empty (or blank) filter matches every agent; otherwise one of the stored
// criterion texts (name, make, model, price, registration, power and mileage
// ranges, post code, radius, market key) contains it.
bool MatchesFilter(const suchparameter& agent, const std::string& filter);
// The "Umkreis" cell: "beliebig" without post code or without a radius
// ("", "alle", "(beliebig)"), "kein Umkreis" for "kein", else the radius's
// number + " km" ("50" and "50 km" both give "50 km").
std::string RadiusText(const suchparameter& agent);
// The text of a cell; the check-box column has none.
std::string AgentCellText(const suchparameter& agent, int column);
// The picture of the first column: 0 plain, 1 sends e-mails, 3 home agent,
// 2 switched off (the later rule wins).
int AgentRowImage(const suchparameter& agent);
