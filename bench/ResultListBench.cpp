// The multi-line result list at its row limit, timed on the thread's CPU
// clock with the small and the large case side by side in each iteration
// ("ratio" = large over small, same run):
// - AddRowAtTop: one new hit built at the top of a shown list of 12,500 and
//   of 125,000 rows, the oldest row dropped again so the size stays. The
//   vehicles are held elsewhere too, as the hit lists hold them; making them
//   and releasing the dropped one is not timed.
// - AddRowAtTopModelOnly: the same without a view, the model's own share.
// - PaintScreen: one screen of a 125,000-row list painted with row 0 and with
//   row 120,000 on top; only the visible rows are built and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <deque>
#include <memory>

#include "BenchRatio.h"
#include "QtBenchMain.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"

namespace {

CarContainerPtr Car(int i) {
  auto c = std::make_shared<CarContainer>();
  c->Make = i % 2 ? "Audi" : "Opel";
  c->Model = "A4";
  c->Preis = std::to_string(5000 + i % 20000) + " €";
  c->KM = "45.000 km";
  c->Ort = "80331 München";
  c->Boerse = "AutoScout24";
  return c;
}

// A model of `rows` vehicles, optionally in a shown list control.
struct Filled {
  std::deque<CarContainerPtr> held;  // the listed vehicles, oldest first, as the hit lists keep them
  CZRListModel model;
  std::unique_ptr<CZRListCtrl> list;
  int next = 0;

  Filled(int rows, bool withView) {
    CZRListModel::BuildStaticTexts(QApplication::font());
    if (withView) {
      list = std::make_unique<CZRListCtrl>();
      list->SetListModel(&model);
      list->resize(1400, 900);
      list->show();
    }
    for (; next < rows; ++next) Add();
    QApplication::processEvents();
    // As the dealer leaves it: one row clicked (current and selected).
    if (list) list->setCurrentIndex(model.index(5, 0));
  }
  ~Filled() { list.reset(); }
  void Add() {
    held.push_back(Car(next));
    model.BuildVehicleRow(held.back(), true, 0);
  }
  void DropOldest() { model.DeleteRows(model.GetCount() - 1, model.GetCount()); }
  // The dropped vehicle leaves the hit lists too (not timed).
  void ReleaseOldest() { held.pop_front(); }
};

void AddAtTopSideBySide(benchmark::State& state, bool withView) {
  Filled small(12500, withView), large(125000, withView);
  RatioTimer timer;
  int n = 0;
  for (auto _ : state) {
    small.held.push_back(Car(++small.next));
    large.held.push_back(Car(++large.next));
    timer.Base([&] {
      small.model.BuildVehicleRow(small.held.back(), true, 0);
      small.DropOldest();
    });
    timer.Subject(state, [&] {
      large.model.BuildVehicleRow(large.held.back(), true, 0);
      large.DropOldest();
    });
    small.ReleaseOldest();
    large.ReleaseOldest();
    // Let the shown lists paint now and then, outside the timing.
    if (withView && ++n % 256 == 0) QApplication::processEvents();
  }
  timer.Report(state);
  state.SetItemsProcessed(state.iterations());
}

void AddRowAtTop(benchmark::State& state) { AddAtTopSideBySide(state, true); }
BENCHMARK(AddRowAtTop)->UseManualTime();

void AddRowAtTopModelOnly(benchmark::State& state) { AddAtTopSideBySide(state, false); }
BENCHMARK(AddRowAtTopModelOnly)->UseManualTime();

void PaintScreen(benchmark::State& state) {
  Filled f(125000, true);
  QPixmap screen(f.list->viewport()->size());
  auto paintAt = [&](int row) {
    f.list->scrollTo(f.model.index(row, 0), QAbstractItemView::PositionAtTop);
    return [&] {
      f.list->viewport()->render(&screen);
      benchmark::DoNotOptimize(screen);
    };
  };
  RatioTimer timer;
  for (auto _ : state) {
    timer.Base(paintAt(0));
    timer.Subject(state, paintAt(120000));
  }
  timer.Report(state);
  state.counters["rows_painted"] = static_cast<double>(f.list->Delegate()->paintedRows.size());
}
BENCHMARK(PaintScreen)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
