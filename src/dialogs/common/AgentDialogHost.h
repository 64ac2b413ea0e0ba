#pragma once
// What an agent dialog needs of the window that opens it: the agent array it
// files its record in, new ids, the old agent's hits, the request derivation
// (make binder, builder or bridge parameters), the thread start, the agent
// table, the lookups and the post-code table, the current year and the
// message boxes. The main window implements it (app/); the kit's tests use a
// recording one. Called on the UI thread only, during the dialog's modal run;
// the host outlives every dialog it opens.
#include <QWidget>
#include <memory>
#include <string>

#include "core/Suchparameter.h"
#include "lookup/LookupItems.h"

class MESALookUpManager;

class AgentDialogHost {
 public:
  virtual ~AgentDialogHost() = default;

  // The main window's agents, in display order.
  virtual AgentArray& Agents() = 0;
  // A fresh agent id (ten capital letters).
  virtual std::string NewAgentId() = 0;
  // The edited agent is replaced: a hook before its hits leave the hit list
  // (the main window's totals follow the stock, so it does nothing there).
  virtual void SubtractAgentHitCount(const std::string& agentId) = 0;
  virtual void RemoveAgentHits(const std::string& agentId) = 0;
  // Binds make and model and derives the request data by the market key.
  virtual void DeriveRequest(suchparameter& agent) = 0;
  // Starts the agent's search thread.
  virtual void StartAgentThread(const std::shared_ptr<suchparameter>& agent) = 0;
  // The receiver of the agent's hits (the main window).
  virtual HitTextReceiver* OwnerWindow() = 0;
  virtual void RefreshAgentList() = 0;

  virtual const MESALookUpManager& MobileLookup() const = 0;
  // The town of a post code; empty when the table does not know it.
  virtual std::string TownOfPostCode(const std::string& postCode) const = 0;
  virtual int CurrentYear() const = 0;
  // The main window's TruckScout24 make list of the category of that market
  // key ("(beliebig)" first); empty for any other key and for a host that
  // has none.
  virtual const MakeList& TruckscoutMakes(const std::string& marketKey) const {
    static const MakeList none;
    (void)marketKey;
    return none;
  }
  // The main window's CaraWorld make and model lists: the caravans', or the
  // motorhomes'. Empty unless the window has them.
  virtual const MakeList& CaraworldMakes(bool motorhomes) const {
    static const MakeList none;
    return none;
  }
  virtual const ModelList& CaraworldModels(bool motorhomes) const {
    static const ModelList none;
    return none;
  }

  // A modal message box over `parent` (ODMessageBox in the program).
  virtual void ShowMessage(QWidget* parent, const std::string& caption, const std::string& text,
                           int extraHeight) = 0;
  // The colour chooser, opened with `current`; Cancel gives `current` back.
  virtual COLORREF PickAgentColour(COLORREF current, QWidget* parent) = 0;
};
