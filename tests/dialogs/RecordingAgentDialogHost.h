#pragma once
// An agent dialog host for the kit's tests: an agent array of its own,
// counted ids, and a record of every call - hits removed, requests derived,
// threads started, messages shown, the agent table redrawn. A step may be
// told to throw. Uses the program's Mobile lookup (loaded by the test), the
// program's TruckScout24 make lists and a post-code table of its own.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/common/AgentDialogHost.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/TruckscoutMakes.h"

class RecordingAgentDialogHost : public AgentDialogHost {
 public:
  AgentArray& Agents() override { return agents; }
  std::string NewAgentId() override {
    ++idCount;
    std::string id = "NEWAGENT";
    id += static_cast<char>('A' + (idCount / 26) % 26);
    id += static_cast<char>('A' + idCount % 26);
    return id;
  }
  void SubtractAgentHitCount(const std::string& agentId) override { subtracted.push_back(agentId); }
  void RemoveAgentHits(const std::string& agentId) override { hitsRemoved.push_back(agentId); }
  void DeriveRequest(suchparameter& agent) override {
    if (throwInDerive) throw std::runtime_error("Schritt fehlgeschlagen");
    derived.push_back(agent.ID);
    if (derive) derive(agent);
  }
  void StartAgentThread(const std::shared_ptr<suchparameter>& agent) override {
    if (throwInStart) throw std::runtime_error("Thread nicht gestartet");
    started.push_back(agent->ID);
    if (start) start(agent);
  }
  HitTextReceiver* OwnerWindow() override { return owner; }
  void RefreshAgentList() override { ++refreshes; }
  const MESALookUpManager& MobileLookup() const override { return *lookup; }
  std::string TownOfPostCode(const std::string& postCode) const override {
    auto it = towns.find(postCode);
    return it == towns.end() ? std::string() : it->second;
  }
  int CurrentYear() const override { return 2026; }
  const MakeList& TruckscoutMakes(const std::string& marketKey) const override {
    static const std::map<std::string, MakeList> lists = [] {
      std::map<std::string, MakeList> l;
      ArrayFueller_TR_LKW().FillMakes(&l["AutoScout24 (LKW)"]);
      ArrayFueller_TR_ANH().FillMakes(&l["AutoScout24 (Anhänger)"]);
      ArrayFueller_TR_AUF().FillMakes(&l["AutoScout24 (Auflieger)"]);
      ArrayFueller_TR_BAU().FillMakes(&l["AutoScout24 (Baumaschinen)"]);
      ArrayFueller_TR_BUS().FillMakes(&l["AutoScout24 (Busse)"]);
      ArrayFueller_TR_SZM().FillMakes(&l["AutoScout24 (SZM)"]);
      ArrayFueller_TR_TRANS().FillMakes(&l["AutoScout24 (Transporter)"]);
      ArrayFueller_TR_WOHN().FillMakes(&l["AutoScout24 (Wohn)"]);
      return l;
    }();
    auto it = lists.find(marketKey);
    return it == lists.end() ? AgentDialogHost::TruckscoutMakes(marketKey) : it->second;
  }
  void ShowMessage(QWidget*, const std::string& caption, const std::string& text, int) override {
    messages.push_back(caption + "|" + text);
  }
  COLORREF PickAgentColour(COLORREF current, QWidget*) override { return pickedColour ? pickedColour : current; }

  AgentArray agents;
  int idCount = 0;
  std::vector<std::string> subtracted, hitsRemoved, derived, started, messages;
  std::function<void(suchparameter&)> derive;                         // after the record
  std::function<void(const std::shared_ptr<suchparameter>&)> start;  // after the record
  bool throwInDerive = false, throwInStart = false;
  HitTextReceiver* owner = nullptr;
  int refreshes = 0;
  std::map<std::string, std::string> towns{{"80331", "München"}};
  COLORREF pickedColour = 0;
  const MESALookUpManager* lookup = &theMesaLookup;  // the lists the dialog shows
};
