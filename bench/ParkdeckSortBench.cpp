// A header click on the Parkdeck window with 10,000 parked vehicles: the
// click's whole sort as the window runs it (parkdeck_view::ColumnSortOrder:
// every row's cell text, its key, the order) against std::sort of the same
// values - the numbers, or the texts - read beforehand ("ratio", see
// BenchRatio.h; the mark was at most twice the bare sort). The part of the
// order alone (SortOrder over keys read before) is reported beside it as
// "order_ms". Four columns: prices, first registrations, power and vehicle
// names. Both sides warm: the entries and the values are made before the
// iterations, and every iteration sorts fresh copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "actions/ParkdeckCarContainer.h"
#include "actions/ParkdeckView.h"

namespace {

constexpr int kRows = 10000;

std::vector<std::string> Texts(int column) {
  std::mt19937 random(4711 + column);
  std::vector<std::string> texts;
  texts.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    const unsigned v = random();
    switch (column) {
      case 5: {  // "Preis (aktuell)": "12.500 €"
        const unsigned price = 500 + v % 90000;
        std::string digits = std::to_string(price);
        if (digits.size() > 3) digits.insert(digits.size() - 3, ".");
        texts.push_back(digits + " \x80");
        break;
      }
      case 7: {  // "EZ (aktuell)": "03/09"
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%02u/%02u", 1 + v % 12, v % 100);
        texts.push_back(buffer);
        break;
      }
      case 9:  // "kW (aktuell)"
        texts.push_back(std::to_string(40 + v % 300) + " kW");
        break;
      default:  // "Fahrzeug"
        texts.push_back("Volkswagen Golf " + std::to_string(v % 100000) + " TDI Comfortline");
        break;
    }
  }
  return texts;
}

// The parked entries whose cell of `column` shows `texts`.
std::vector<ParkdeckCarContainerPtr> Entries(int column, const std::vector<std::string>& texts) {
  std::vector<ParkdeckCarContainerPtr> rows;
  rows.reserve(texts.size());
  for (const std::string& t : texts) {
    auto e = std::make_shared<ParkdeckCarContainer>();
    switch (column) {
      case 5: e->PreisAktuell = t; break;
      case 7: e->EZAktuell = t; break;
      case 9: e->KWAktuell = t; break;
      default: e->Autoname = t; break;
    }
    rows.push_back(std::move(e));
  }
  return rows;
}

void BM_SortParkdeckColumn(benchmark::State& state) {
  const int column = static_cast<int>(state.range(0));
  state.SetLabel(parkdeck_view::kColumns[static_cast<std::size_t>(column)].title);
  const std::vector<std::string> texts = Texts(column);
  const std::vector<ParkdeckCarContainerPtr> rows = Entries(column, texts);
  if (parkdeck_view::CellText(*rows[0], column) != texts[0]) {
    state.SkipWithError("wrong column");
    return;
  }
  // The bare baseline: the keys as numbers (or the texts), made before it is timed.
  std::vector<long long> numbers;
  for (const std::string& t : texts) numbers.push_back(parkdeck_view::MakeSortKey(t).value);
  const bool isText = parkdeck_view::MakeSortKey(texts[0]).kind == parkdeck_view::SortKey::kText;
  const std::vector<parkdeck_view::SortKey> keys = parkdeck_view::SortKeys(texts);
  RatioTimer timer;
  double orderSeconds = 0;
  for (auto _ : state) {
    std::vector<long long> n = numbers;
    std::vector<std::string_view> v(texts.begin(), texts.end());
    timer.Base([&] {
      if (isText) std::sort(v.begin(), v.end());
      else std::sort(n.begin(), n.end());
    });
    std::vector<std::size_t> order;
    timer.Subject(state, [&] { order = parkdeck_view::ColumnSortOrder(rows, column, false); });
    benchmark::DoNotOptimize(order.data());
    const double start = RatioTimer::ThreadSeconds();
    order = parkdeck_view::SortOrder(keys, false);
    orderSeconds += RatioTimer::ThreadSeconds() - start;
    benchmark::DoNotOptimize(order.data());
    benchmark::DoNotOptimize(n.data());
  }
  timer.Report(state);
  state.counters["order_ms"] = orderSeconds / static_cast<double>(state.iterations()) * 1e3;
}

}  // namespace

BENCHMARK(BM_SortParkdeckColumn)->Arg(5)->Arg(7)->Arg(9)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
