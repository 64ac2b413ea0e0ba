// The multi-line result list at its row limit. "AddRowAtTop" is one new row
// built at the top of a list of 12,500 or 125,000 rows (and the oldest one
// dropped again, so the size stays); its cost must not grow with the list.
// "PaintScreen" paints one screen of rows with row 0 or row 120,000 on top;
// both must cost the same: only visible rows are built and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <memory>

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

struct Filled {
  CZRListCtrl list;
  CZRListModel model;
  explicit Filled(int rows) {
    CZRListModel::BuildStaticTexts(QApplication::font());
    list.SetListModel(&model);
    list.resize(1400, 900);
    for (int i = 0; i < rows; ++i) model.BuildVehicleRow(Car(i), false, 0);
  }
};

void AddRowAtTop(benchmark::State& state) {
  Filled f(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    f.model.BuildVehicleRow(Car(++i), true, 0);
    f.model.DeleteRows(f.model.GetCount() - 1, f.model.GetCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddRowAtTop)->Arg(12500)->Arg(125000);

// The same without a view: the model's own share.
void AddRowAtTopModelOnly(benchmark::State& state) {
  CZRListModel model;
  for (int i = 0; i < state.range(0); ++i) model.BuildVehicleRow(Car(i), false, 0);
  int i = 0;
  for (auto _ : state) {
    model.BuildVehicleRow(Car(++i), true, 0);
    model.DeleteRows(model.GetCount() - 1, model.GetCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddRowAtTopModelOnly)->Arg(12500)->Arg(125000);

void PaintScreen(benchmark::State& state) {
  static Filled f(125000);
  f.list.show();
  f.list.scrollTo(f.model.index(static_cast<int>(state.range(0)), 0), QAbstractItemView::PositionAtTop);
  QPixmap screen(f.list.viewport()->size());
  for (auto _ : state) {
    f.list.viewport()->render(&screen);
    benchmark::DoNotOptimize(screen);
  }
  state.counters["rows_painted"] = static_cast<double>(f.list.Delegate()->paintedRows.size());
  f.list.Delegate()->paintedRows.clear();
}
BENCHMARK(PaintScreen)->Arg(0)->Arg(120000);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
