#pragma once
// The main window's side of a hit that a feed hands over, for the feed
// benchmarks of bench/: the hit text read into its record
// (HitReception::Prepare) and filed (HitReception::File: agent, filters,
// duplicate key, counters, the hit container), as TamaroDlg::OnHitText does,
// without the widgets' rows, sounds and balloons (no host). The agents are
// the ones the feed judged for; the settings are the program's defaults with
// the duplicate suppression on.
#include <atomic>
#include <memory>
#include <string>

#include "agents/AgentenManager.h"
#include "app/HitReception.h"
#include "config/ApplicationConfig.h"
#include "core/CarContainerList.h"
#include "core/HitText.h"

class FilingWindow : public HitTextReceiver, private HitListOwner {
 public:
  explicit FilingWindow(AgentArray agents) : agents_(std::move(agents)), manager_(agents_) {
    config_.supress.IsActive = true;
    config_.sound = false;
    config_.ballon = false;
    container_.SetOwnerWindow(this);
    HitReception::Services s;
    s.settings = &config_;
    s.container = &container_;
    s.agents = &agents_;
    s.agentLookup = &manager_;
    s.terminate = &terminate_;
    s.counters = {&received_, &newHits_, &duplicates_, &zip_, &spare_};
    reception_ = std::make_unique<HitReception>(s);
  }
  ~FilingWindow() override { container_.SetOwnerWindow(nullptr); }

  long OnHitText(const std::string& hitText) override {
    ++hits;
    last = hitText;
    const PreparedHit hit = reception_->Prepare(hitText);
    reception_->File(hit);
    return 0;
  }
  // Hits filed into the container so far.
  std::size_t Filed() const { return container_.GetCount(); }

  long hits = 0;     // hit texts handed over
  std::string last;  // the last of them

 private:
  long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override {
    reception_->RecountAgentHits();
    return 0;
  }
  void OnHitsDropped(const CarContainerArray& dropped) override { reception_->OnHitsDropped(dropped); }
  void TakeDroppedHits(DroppedHits& dropped) override { reception_->TakeDroppedHits(dropped); }

  AgentArray agents_;
  AgentenManager manager_;
  ApplicationConfig config_;
  CarContainerList container_;
  std::atomic<bool> terminate_{false};
  int received_ = 0, newHits_ = 0, duplicates_ = 0, zip_ = 0, spare_ = 0;
  std::unique_ptr<HitReception> reception_;
};
