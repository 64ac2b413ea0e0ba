#pragma once
// Recording stand-ins for the neighbours of the vehicle actions: the window
// side, the Parkdeck list and window, the pricing dialog and the contract.
#include <memory>
#include <string>
#include <vector>

#include "actions/VehicleActionNeighbours.h"

struct ShownMessage {
  std::string text, caption;
  int extraHeight = 0;
};

struct RecordingActionHost : VehicleActionHost {
  void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) override {
    messages.push_back({text, caption, extraHeight});
  }
  void ShowStatusText(const std::string& text) override { statusTexts.push_back(text); }
  void OpenUrl(const std::string& url) override { urls.push_back(url); }
  void MarkOpened(const CarContainer& vehicle) override { opened.push_back(&vehicle); }
  void UpdatePricingCell(const CarContainer& vehicle) override { pricingCells.push_back(&vehicle); }
  std::vector<ShownMessage> messages;
  std::vector<std::string> statusTexts;
  std::vector<std::string> urls;
  std::vector<const CarContainer*> opened;
  std::vector<const CarContainer*> pricingCells;
};

// A Parkdeck that already holds `activeBefore` other entries.
struct FakeParkdeck : ParkdeckStore {
  // A removed record has `active` 0 and adds nothing. With 195 before and five active records the
  // result is 200.
  int GetActiveCount() const override {
    int active = activeBefore;
    for (const auto& e : entries) active += e->active;
    return active;
  }
  // Looks at `entries` alone: the `activeBefore` ones have no key, so they count toward the limit
  // but are never found as duplicates.
  bool Contains(const std::string& key) const override {
    for (const auto& e : entries)
      if (e->active && e->Key() == key) return true;
    return false;
  }
  // Checks neither limit nor key, so a refusal seen in a test comes from the actions.
  void Add(ParkdeckCarContainerPtr record) override { entries.push_back(std::move(record)); }
  // Clears the flag but keeps the record, so `entries.size()` does not shrink. The call is
  // recorded even when no key matches.
  void Remove(const std::string& key) override {
    calls.push_back("Remove " + key);
    for (auto& e : entries)
      if (e->Key() == key) e->active = 0;
  }
  bool Save() override {
    calls.push_back("Save");
    return true;
  }
  void SetRowColor(const std::string& key, COLORREF colour) override {
    calls.push_back("SetRowColor " + key + " " + std::to_string(colour));
  }
  int activeBefore = 0;
  std::vector<ParkdeckCarContainerPtr> entries;
  std::vector<std::string> calls;
};

struct FakeParkdeckWindow : ParkdeckWindow {
  void FillList() override { calls.push_back("FillList"); }
  void Show() override { calls.push_back("Show"); }
  void UpdateAll() override { calls.push_back("UpdateAll"); }
  void EmptyParkdeck() override { calls.push_back("EmptyParkdeck"); }
  std::vector<std::string> calls;
};

// Ends as `outcome` says.
struct FakePricingDialog : PricingDialog {
  PricingOutcome Run(const CarContainer& vehicle) override {
    shown.push_back(&vehicle);
    return outcome;
  }
  PricingOutcome outcome;
  std::vector<const CarContainer*> shown;
};

struct FakeContract : PurchaseContract {
  void Create(const CarContainer& vehicle) override { made.push_back(&vehicle); }
  std::vector<const CarContainer*> made;
};

// An Opel Astra on AutoScout24 with URL id `id` and listing id "L" + id.
inline CarContainerPtr TestVehicle(const std::string& id) {
  auto v = std::make_shared<CarContainer>();
  v->Autoname = "Opel Astra " + id;
  v->Make = "Opel";
  v->Model = "Astra";
  v->URLID = id;
  v->ID = "L" + id;
  v->Boerse = "AutoScout24";
  v->Ort = "Bad Homburg vor der Höhe";
  v->detailurl = "https://www.autoscout24.de/angebote/" + id;
  return v;
}
