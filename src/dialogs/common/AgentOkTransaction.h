#pragma once
// The OK of an agent dialog as one transaction, apart from the widgets.
//
// First the new record is made and filled where nobody sees it: a copy of
// the edited agent (so fields the dialog does not show survive) or a new
// record, a new id, the form, the market key, Reset, the owner window, the
// agent colour, then the request derivation (make binder and builder). Any
// exception up to here leaves the agent array and every agent as they were.
// Then one step changes the array: the record goes to the edited agent's
// index (appended when that agent has vanished, and for a new agent); the
// search thread starts - unless the make binder set the agent aside for
// revision (run state 8); a failed start takes the record out again and
// rethrows. Only then is the old agent retired (RetireAgent) and its hits and
// hit count taken away, and the agent table redrawn.
//
// Called by AgentDialog's OK on the UI thread; the host owns the array.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Suchparameter.h"
#include "lookup/LookupData.h"  // kAgentStateRevise: what the make binders leave

class AgentDialogHost;

// The run-log lines of an OK (the agent's name and the market key):
//  Entry:       "Agent <name> erzeugt für <key>", then "Eintrag <name>
//               überschreiben für <key>" (edit) or "Neuer Eintrag <name> für
//               <key>" (new), then "Starte Thread für <name>" before the start;
//  AutoScout24: "Agent <name> überschrieben für <key>" (edit) or "Neuer
//               Agent <name> für <key>" (new), then "Starte Thread für <name>";
//  None:        no line (the car master's two agents).
enum class AgentOkLog { Entry, AutoScout24, None };

struct AgentOkRequest {
  std::string marketKey;
  bool editing = false;
  std::string oldId;                        // the edited agent's id
  const suchparameter* edited = nullptr;    // the edited agent (the record starts as its copy)
  std::optional<COLORREF> colour;           // dialogs with a colour button
  std::function<void(suchparameter&)> fill; // the form into the record
  AgentOkLog log = AgentOkLog::Entry;
};

struct AgentOkResult {
  std::string newId;
  std::size_t index = 0;   // where the record went in the array
  bool started = false;    // its search thread was started
  bool replaced = false;   // an edited agent was found and retired
};

// Throws what a step throws; nothing is changed then.
AgentOkResult RunAgentOk(AgentDialogHost& host, const AgentOkRequest& request);
