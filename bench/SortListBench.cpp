// The sort list window at the size a dealer reaches: the window's part of a
// refill with 125,000 hits (model reset and view update, with the paint of
// its screen) against the bare sort of the same hits by the same key
// (SortHits, the sort of BM_SortColumn in HitListBench.cpp), timed in turn in
// the same run ("ratio", see BenchRatio.h). "builder_ms" is the builder's
// part (selection, sort, suppression, counter), "show_ms" and "events_ms"
// split the window's part, and "refill_ratio" is the whole refill over the
// bare sort. One case per display mode.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "QtBenchMain.h"
#include "HitReception.h"
#include "app/SortListHost.h"
#include "app/dlg_sortlist.h"
#include "config/TableColumnsManagment.h"
#include "core/CarContainerList.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"

namespace {

// The window's host; the refill asks it for nothing but the agents.
class IdleHost : public SortListHost {
 public:
  const AgentArray& Agents() const override { return TheWorld().agents; }
  int HitTotal() const override { return kHits; }
  int SuppressedTotal() const override { return 0; }
  std::string DetailUrl(const CarContainer&) override { return {}; }
  void OpenVehicle(const CarContainerPtr&) override {}
  void MarkVehicleOpened(const CarContainerPtr&) override {}
  void CallSeller(const CarContainer&) override {}
  void InsertHitRow(const CarContainerPtr&) override {}
  void SendVehicleMail(const CarContainerPtr&, const std::string&) override {}
  void ShowRoute(const CarContainer&) override {}
  int ParkdeckActiveCount() const override { return 0; }
  void ParkVehicle(const CarContainerPtr&) override {}
  void RefreshParkdeck() override {}
  void CreateOffer(const CarContainerPtr&) override {}
  void CreateContract(const CarContainerPtr&) override {}
  void PriceVehicle(const CarContainerPtr&) override {}
  void OpenPricingPage(const CarContainerPtr&) override {}
  void ShowHitInfo(const CarContainerPtr&) override {}
  void ExportVehicles(const CarContainerArray&, bool) override {}
  bool AskQuestion(const std::string&, const std::string&, int) override { return true; }
  void ShowMessage(const std::string&, const std::string&, int) override {}
};

// The hit container with the first 125,000 realistic hits, none suppressed.
void FillContainer() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  theHitContainer.SetLimit(-1, -1);
  const World& world = TheWorld();
  for (int i = 0; i < kHits; ++i) {
    world.hits[i]->SuppressionType = CarContainerSuppressionNone;
    theHitContainer.AddLimited(world.hits[i]);
  }
}

void BM_SortListRefill(benchmark::State& state) {
  const bool multiLine = state.range(0) == 1;
  state.SetLabel(multiLine ? "multi-line" : "single-line");
  FillContainer();
  CZRListModel::BuildStaticTexts(QApplication::font());
  IdleHost host;
  TableColumnsManagment columns;
  columns.CreateDefaultColumns();
  dlg_sortlist window(host, columns);
  window.OnInitDialog();
  if (window.DisplayMode() != (multiLine ? 1 : 0)) window.OnToggleDisplayMode();
  window.SelectList(kSortListComplete);
  window.show();
  QApplication::processEvents();
  RatioTimer timer;
  double builder = 0, show = 0, events = 0;
  bool ascending = true;
  for (auto _ : state) {
    // Each round sorts the other way, so neither side meets a sorted list.
    ascending = !ascending;
    CarContainerArray bare = theHitContainer.GetArray();
    timer.Base([&] { SortHits(bare, "Preis", ascending); });
    benchmark::DoNotOptimize(bare.data());
    window.Builder().SetAscending(ascending);
    // The builder's part (selection, sort, suppression, counter) ...
    SortListShown shown;
    const double start = RatioTimer::ThreadSeconds();
    shown = window.Builder().ShowList(window.ListKeys(), theHitContainer.GetArray());
    builder += RatioTimer::ThreadSeconds() - start;
    // ... and the window's: the model reset ("show_ms"), then the view's
    // layout and paint ("events_ms").
    const double t0 = RatioTimer::ThreadSeconds();
    window.ShowVehicles(std::move(shown));
    const double t1 = RatioTimer::ThreadSeconds();
    QApplication::processEvents();
    const double t2 = RatioTimer::ThreadSeconds();
    show += t1 - t0;
    events += t2 - t1;
    timer.AddSubject(t2 - t0);
    timer.EndIteration(state);
    if (window.GetRowCount() != kHits) state.SkipWithError("wrong row count");
  }
  timer.Report(state);
  // The whole refill against the bare sort.
  const double n = static_cast<double>(state.iterations());
  state.counters["builder_ms"] = builder / n * 1e3;
  state.counters["show_ms"] = show / n * 1e3;
  state.counters["events_ms"] = events / n * 1e3;
  state.counters["refill_ratio"] = (builder + timer.SubjectSeconds()) / n * 1e3 / state.counters["base_ms"];
}
BENCHMARK(BM_SortListRefill)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
