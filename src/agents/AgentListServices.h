#pragma once
// What the agent commands need of two windows that later parts of the
// program build: the sort list window (the vehicles of one agent) and the
// import of agents from a sibling edition's filter file. The main window
// holds one of each when they exist and asks nothing while it has none.
#include <memory>
#include <string>

#include "core/Suchparameter.h"

// The sort list window, as the agent list drives it (UI thread).
class SortListAccess {
 public:
  virtual ~SortListAccess() = default;
  virtual bool IsVisible() const = 0;
  // Points the window at the list of the agent with the id.
  virtual void SelectList(const std::string& agentId) = 0;
  // Refills the agent choice and the vehicle list.
  virtual void FillSelectionCombo() = 0;
  virtual void FillList() = 0;
  // Shows the window in its normal state.
  virtual void ShowNormal() {}
};

// The import of agents from a filter file ("Falvor-Filter für BCA-Agenten
// importieren ..."): asks for the file, reads it and gives the agents made
// from it, or nothing after its own message.
class FilterImport {
 public:
  virtual ~FilterImport() = default;
  virtual std::unique_ptr<AgentArray> Import() = 0;
};
