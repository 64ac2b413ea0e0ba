// A header click on the single-line hit list with 125,000 hits: the list
// model sorts its rows by the column (HitListModel::SortByColumn, which moves
// the rows out, sorts them over the keys kept in the records and keeps the
// view's selection on its records), against std::sort of the same keys
// extracted beforehand ("ratio", see BenchRatio.h). Every column of the hit
// list, both directions for two of them.
#include <benchmark/benchmark.h>

#include <QItemSelectionModel>
#include <algorithm>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "HitReception.h"
#include "SortKeys.h"
#include "app/HitListModel.h"
#include "core/CarContainerList.h"

namespace {

const char* const kCaptions[] = {"Datum - Uhrzeit", "Fahrzeugname", "Preis", "EZ", "kW", "km",
                                 "Aufbau", "Farbe", "Ort", "Autobörse", "Entfernung", "Telefon",
                                 "Getriebeart", "Kraftstoff", "HU", "Standtage"};

// The records as the container holds them: their keys were read on entry.
const CarContainerArray& Listed() {
  static const CarContainerArray listed = [] {
    CarContainerList list;
    const CarContainerArray& all = TheWorld().hits;
    for (int i = 0; i < kHits; ++i) list.AddLimited(all[static_cast<std::size_t>(i)]);
    return list.GetArray();
  }();
  return listed;
}

void BM_SortHitListColumn(benchmark::State& state) {
  const int column = static_cast<int>(state.range(0));
  const bool ascending = state.range(1) == 1;
  const std::string caption = kCaptions[column];
  state.SetLabel(caption + (ascending ? " rising" : " falling"));
  const char* sortCaption = HitListModel::SortCaptionOf(caption);
  if (!sortCaption) {
    state.SkipWithError("column without record keys");
    return;
  }
  const ExtractedSortKeys keys = ExtractSortKeys(sortCaption, Listed());
  HitListModel model;
  std::vector<HitListModel::Column> columns;
  for (const char* c : kCaptions) columns.push_back({c, 0});
  model.SetColumns(columns);
  QItemSelectionModel selection(&model);
  // The first sort of a run sets up the buffers the sorts keep (some
  // megabytes of fresh pages, ~10 ms once); the figure is for every later one.
  model.InsertHits(Listed());
  model.SortByColumn(column, ascending);
  RatioTimer timer;
  for (auto _ : state) {
    SortBaseline(timer, keys);
    model.Clear();
    model.InsertHits(Listed());
    // The dealer's selection: a few rows the view keeps across the sort.
    for (int r : {0, 777, 60000})
      selection.select(model.index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    timer.Subject(state, [&] { model.SortByColumn(column, ascending); });
    benchmark::DoNotOptimize(model.Hit(0).get());
  }
  timer.Report(state);
}

void HitListColumns(benchmark::internal::Benchmark* b) {
  for (int c = 0; c < static_cast<int>(std::size(kCaptions)); ++c) b->Args({c, 1});
  b->Args({0, 0});  // Datum - Uhrzeit falling
  b->Args({2, 0});  // Preis falling
}

}  // namespace

BENCHMARK(BM_SortHitListColumn)->Apply(HitListColumns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
