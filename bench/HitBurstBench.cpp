// Four workers deliver a burst of 1,000 new hits to the main window
// (offscreen, both hit lists, sound and balloons on). Reported per burst: the
// UI thread's time spent handling events while the burst is delivered
// ("subject_ms", its thread CPU time), its longest single stall
// ("stall_ms", CPU time of one pass of the event loop), and beside it the
// bare cost of reading the same 1,000 hit texts into records ("base_ms"), in
// the same run. "ratio" = subject / base. "passes" counts the passes of the
// event loop per burst, "pass_us" is the subject per pass; the bare floor of
// a sender waiting for its item (BM_BareQtWakeFloor) is measured the same way.
#include <QApplication>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "app/TamaroApp.h"
#include "app/HitReception.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/CarContainerList.h"
#include "core/HitHandOver.h"
#include "core/HitText.h"
#include "platform/Clock.h"
#include "resultlist/CZRListModel.h"
#include "resultlist/LogoTable.h"

namespace {

constexpr int kWorkers = 4;
constexpr int kBurst = 1000;

// One new hit as a search thread writes it.
std::string BurstHit(int serial, const std::string& agentId) {
  static const char* const kMakes[] = {"BMW", "Audi", "Mercedes-Benz", "VW", "Opel", "Ford"};
  const std::string n = std::to_string(serial);
  std::string t;
  AppendHitElement(t, "treffer", "neu");
  AppendHitElement(t, "modificationTime", "2024-05-14T10:" + std::to_string(10 + serial % 50));
  AppendHitElement(t, "creationTime", "2024-05-01T08:00:00");
  AppendHitElement(t, "autoname", std::string(kMakes[serial % 6]) + " Modell " + n + " 2.0 TDI Sportpaket");
  AppendHitElement(t, "make", kMakes[serial % 6]);
  AppendHitElement(t, "model", "Modell " + n);
  AppendHitElement(t, "autoez", "0" + std::to_string(1 + serial % 9) + "/19");
  AppendHitElement(t, "autokilometer", std::to_string(10000 + serial) + " km");
  AppendHitElement(t, "autoleistung", "110 kW");
  AppendHitElement(t, "autofarbe", "schwarz");
  AppendHitElement(t, "autoort", "D-80331 München");
  AppendHitElement(t, "autoboerse", "AutoScout24");
  AppendHitElement(t, "telefon", "089 1234567&0171 7654321");
  AppendHitElement(t, "autoid", n);
  AppendHitElement(t, "autourlid", n);
  AppendHitElement(t, "entfernung", "12 km");
  AppendHitElement(t, "getriebeart", "Schaltgetriebe");
  AppendHitElement(t, "kraftstoff", "Diesel");
  AppendHitElement(t, "galleryImage", "");
  AppendHitElement(t, "autobau", "Kombi");
  AppendHitElement(t, "detailurl", "https://www.autoscout24.de/angebote/" + n);
  AppendHitElement(t, "agentid", agentId);
  AppendHitElement(t, "mwst", "nein");
  AppendHitElement(t, "privat", serial % 7 ? "Nein" : "Ja");
  AppendHitElement(t, "autopreis", std::to_string(9000 + serial % 20000));
  AppendHitElement(t, "eMailsenden", "Nein");
  return t;
}

// Both hit lists, sound and balloons on; the logos and list texts loaded.
void SetUpBurstWindowSettings() {
  theConfig.ballon = true;
  theConfig.sound = true;
  theConfig.fillBothVehicleLists2 = true;
  theConfig.showVehicleDetailList = true;
  TerminateFlag().store(false);
  LogoTable::LoadAll();
  CZRListModel::BuildStaticTexts(QApplication::font());
}

// Shows the window and lets it lay itself out and paint: its first showing
// is no part of a burst.
void ShowWindow(TamaroDlg& dlg) {
  dlg.show();
  QEventLoop settle;
  QTimer::singleShot(100, &settle, &QEventLoop::quit);
  settle.exec();
}

// The bare cost of the burst: the same texts read into records.
void ReadBare(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    auto record = std::make_shared<CarContainer>();
    benchmark::DoNotOptimize(ReadHitText(text, *record, false));
  }
}

// How the UI thread's CPU time in a burst is taken: each pass of the event
// loop apart (as the window's figure is taken; each pass then also pays
// about one read of the thread clock, a system call here), or the whole
// burst at once (two reads in all), which shows what those reads cost.
enum class PassTiming { kEachPass, kWhole };

// The UI thread's side of a burst: it handles events, waiting for them
// without spinning, until all workers are done. Returns its CPU seconds in
// the passes of the event loop; counts the passes and, timed pass by pass,
// keeps the longest.
double HandleEventsUntilDone(const std::atomic<int>& finished, long& passes, PassTiming timing,
                             double* longestStall = nullptr) {
  if (timing == PassTiming::kWhole) {
    const double start = RatioTimer::ThreadSeconds();
    for (; finished.load() < kWorkers; ++passes) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return RatioTimer::ThreadSeconds() - start;
  }
  double busy = 0;
  while (finished.load() < kWorkers) {
    const double cpu = RatioTimer::ThreadSeconds();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double spent = RatioTimer::ThreadSeconds() - cpu;
    busy += spent;
    ++passes;
    if (longestStall) *longestStall = std::max(*longestStall, spent);
  }
  return busy;
}

// The first burst a window shows costs more than those after it (its first
// balloons and scroll bars, the glyphs of the list's texts): reported apart,
// per burst.
void ReportFirstAndLater(benchmark::State& state, const char* name, double first, double all) {
  const double later = static_cast<double>(state.iterations()) - 1;
  state.counters[std::string(name) + "_first_ms"] = first * 1e3;
  if (later > 0) state.counters[std::string(name) + "_later_ms"] = (all - first) / later * 1e3;
}

// Passes of the event loop per burst and the UI thread's CPU time per pass:
// each pass is timed by two reads of the thread clock, which is a system call
// here.
void ReportPasses(benchmark::State& state, long passes, const RatioTimer& timer) {
  state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
  if (passes > 0) state.counters["pass_us"] = timer.SubjectSeconds() / static_cast<double>(passes) * 1e6;
}

void WindowBurst(benchmark::State& state, PassTiming timing) {
  SetUpBurstWindowSettings();
  TamaroDlg dlg;
  ShowWindow(dlg);
  QTimer heartbeat;  // ends the last wait for events once the workers are done
  heartbeat.start(10);
  std::vector<std::string> agentIds;
  for (int w = 0; w < kWorkers; ++w) {
    auto agent = std::make_shared<suchparameter>();
    agent->ID = "BURSTAGENT" + std::to_string(w);
    dlg.m_Agents.push_back(agent);
    agentIds.push_back(agent->ID);
  }
  RatioTimer timer;
  double longestStall = 0;
  double firstBurst = -1;
  long passes = 0;
  int serial = 0;
  for (auto _ : state) {
    std::vector<std::vector<std::string>> texts(kWorkers);
    for (int i = 0; i < kBurst; ++i) texts[i % kWorkers].push_back(BurstHit(serial++, agentIds[i % kWorkers]));

    // The bare cost: the same texts read into records.
    timer.Base([&] {
      for (const auto& worker : texts) ReadBare(worker);
    });

    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
      workers.emplace_back([&, w] {
        for (const std::string& text : texts[w]) dlg.OnHitText(text);
        ++finished;
      });
    // The UI thread waits for events without spinning; its CPU time is
    // what handling the burst cost it.
    double busy = HandleEventsUntilDone(finished, passes, timing, &longestStall);
    for (std::thread& t : workers) t.join();
    // The display of the burst's last hits belongs to it as well.
    const double cpu = RatioTimer::ThreadSeconds();
    dlg.FlushHitDisplay();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    busy += RatioTimer::ThreadSeconds() - cpu;
    if (firstBurst < 0) firstBurst = busy;
    timer.AddSubject(busy);
    timer.EndIteration(state);
  }
  timer.Report(state);
  ReportFirstAndLater(state, "subject", firstBurst, timer.SubjectSeconds());
  if (timing == PassTiming::kEachPass) state.counters["stall_ms"] = longestStall * 1e3;
  state.counters["hits"] = static_cast<double>(dlg.m_newHitCount);
  ReportPasses(state, passes, timer);
  TerminateFlag().store(false);
}

// Files a burst's texts on the UI thread; returns the CPU seconds of the
// filing and adds those of any reading ahead to `ahead`.
using FileBurst = std::function<double(TamaroDlg& dlg, const std::vector<std::string>& texts, double& ahead)>;

// A burst filed on the UI thread itself, without workers, then shown.
void BurstOnTheUiThread(benchmark::State& state, const std::string& agentId, const FileBurst& fileBurst,
                        bool reportAhead) {
  SetUpBurstWindowSettings();
  TamaroDlg dlg;
  ShowWindow(dlg);
  auto agent = std::make_shared<suchparameter>();
  agent->ID = agentId;
  dlg.m_Agents.push_back(agent);
  RatioTimer timer;
  int serial = 0;
  double ahead = 0, filing = 0, display = 0, firstDisplay = -1;
  for (auto _ : state) {
    std::vector<std::string> texts;
    for (int i = 0; i < kBurst; ++i) texts.push_back(BurstHit(serial++, agent->ID));
    timer.Base([&] { ReadBare(texts); });
    const double f = fileBurst(dlg, texts, ahead);
    const double t = RatioTimer::ThreadSeconds();
    dlg.FlushHitDisplay();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double d = RatioTimer::ThreadSeconds() - t;
    filing += f;
    display += d;
    if (firstDisplay < 0) firstDisplay = d;
    timer.AddSubject(f + d);
    timer.EndIteration(state);
  }
  timer.Report(state);
  const double n = static_cast<double>(state.iterations());
  if (reportAhead) state.counters["prepare_ms"] = ahead / n * 1e3;
  state.counters["filing_ms"] = filing / n * 1e3;
  state.counters["display_ms"] = display / n * 1e3;
  ReportFirstAndLater(state, "display", firstDisplay, display);
}

// The same burst filed on the UI thread itself, without workers: what the
// filing and the display cost apart from the hand-over. The filing here
// includes reading each text into its record.
void BM_HitBurstFiledInPlace(benchmark::State& state) {
  BurstOnTheUiThread(
      state, "INPLACE",
      [](TamaroDlg& dlg, const std::vector<std::string>& texts, double&) {
        const double t = RatioTimer::ThreadSeconds();
        for (const std::string& text : texts) dlg.InsertToList(text);
        return RatioTimer::ThreadSeconds() - t;
      },
      false);
}
BENCHMARK(BM_HitBurstFiledInPlace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// What the UI thread does in a burst apart from the hand-over: the hits read
// ahead as the senders read them ("prepare_ms", not part of the subject),
// then filed on the UI thread ("filing_ms") and shown ("display_ms").
void BM_HitBurstFiledAfterPrepare(benchmark::State& state) {
  BurstOnTheUiThread(
      state, "PREPARED",
      [](TamaroDlg& dlg, const std::vector<std::string>& texts, double& ahead) {
        double t = RatioTimer::ThreadSeconds();
        std::vector<PreparedHit> hits;
        hits.reserve(texts.size());
        for (const std::string& text : texts) hits.push_back(dlg.Reception().Prepare(text));
        ahead += RatioTimer::ThreadSeconds() - t;
        t = RatioTimer::ThreadSeconds();
        for (const PreparedHit& hit : hits) dlg.Reception().File(hit);
        return RatioTimer::ThreadSeconds() - t;
      },
      true);
}
BENCHMARK(BM_HitBurstFiledAfterPrepare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The hand-over alone: four workers hand 1,000 empty tasks to the UI
// thread through the window's kind of posting.
void HandOverBurst(benchmark::State& state, PassTiming timing) {
  QObject context;
  QTimer heartbeat;  // ends the last wait for events once the workers are done
  heartbeat.start(10);
  HitHandOver handOver(
      [&context](HitHandOver::Task task) {
        QMetaObject::invokeMethod(&context, std::move(task), Qt::QueuedConnection);
      },
      nullptr);
  RatioTimer timer;
  long passes = 0;
  for (auto _ : state) {
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
      workers.emplace_back([&] {
        for (int i = 0; i < kBurst / kWorkers; ++i) handOver.Deliver([] {});
        ++finished;
      });
    const double busy = HandleEventsUntilDone(finished, passes, timing);
    for (std::thread& t : workers) t.join();
    timer.AddSubject(busy);
    timer.EndIteration(state);
  }
  timer.Report(state);
  ReportPasses(state, passes, timer);
}
void BM_HandOverAlone(benchmark::State& state) { HandOverBurst(state, PassTiming::kEachPass); }
BENCHMARK(BM_HandOverAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
// The same, timed as a whole.
void BM_HandOverAloneWhole(benchmark::State& state) { HandOverBurst(state, PassTiming::kWhole); }
BENCHMARK(BM_HandOverAloneWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// An item a worker waits on until the UI thread has handled it. A worker
// that looks first checks a while (yielding) before it sleeps, as the
// program's senders do; the UI thread then wakes only a worker that sleeps.
class ItemWaiter {
 public:
  explicit ItemWaiter(bool lookFirst) : lookFirst_(lookFirst) {}
  void Handled() {
    std::lock_guard<std::mutex> lock(mu_);
    handled_.store(true, std::memory_order_release);
    if (!lookFirst_ || sleeping_) cv_.notify_one();
  }
  void Wait() {
    for (int i = 0; lookFirst_ && i < 200 && !handled_.load(std::memory_order_acquire); ++i)
      std::this_thread::yield();
    std::unique_lock<std::mutex> lock(mu_);
    sleeping_ = true;
    cv_.wait(lock, [this] { return handled_.load(std::memory_order_relaxed); });
    sleeping_ = false;
    handled_.store(false, std::memory_order_relaxed);
  }

 private:
  const bool lookFirst_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::atomic<bool> handled_{false};
  bool sleeping_ = false;
};

class ItemEvent final : public QEvent {
 public:
  explicit ItemEvent(ItemWaiter& waiter) : QEvent(Type()), waiter_(waiter) {}
  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  ItemWaiter& waiter_;
};

class ItemReceiver final : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != ItemEvent::Type()) return QObject::event(e);
    static_cast<ItemEvent*>(e)->waiter_.Handled();
    return true;
  }
};

// What the rule "each sender waits until the UI thread has handled its item"
// costs the UI thread in plain Qt, without the program: four threads of 250
// items each post an item to an object of the UI thread and wait on a
// condition variable until it was handled. First argument: 0 posts an event,
// 1 a queued call (the window's kind of posting), 2 a queued call to senders
// that look a while before they sleep. The UI thread handles events as in the
// window's burst; second argument: 0 timed as the window's burst is, 1 timed
// as a whole. Beside it the same base: the same number of hit texts read into
// records. "clock_read_us" is the CPU time of one read of the thread clock.
void BM_BareQtWakeFloor(benchmark::State& state) {
  const bool queuedCall = state.range(0) >= 1;
  const bool lookFirst = state.range(0) == 2;
  const PassTiming timing = state.range(1) == 1 ? PassTiming::kWhole : PassTiming::kEachPass;
  ItemReceiver receiver;
  QTimer heartbeat;  // ends the last wait for events once the workers are done
  heartbeat.start(10);
  RatioTimer timer;
  long passes = 0;
  int serial = 0;
  double clockReads = 0;
  constexpr int kClockReads = 1000;
  for (auto _ : state) {
    std::vector<std::string> texts;
    for (int i = 0; i < kBurst; ++i) texts.push_back(BurstHit(serial++, "FLOOR"));
    timer.Base([&] { ReadBare(texts); });

    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
      workers.emplace_back([&] {
        ItemWaiter waiter(lookFirst);
        for (int i = 0; i < kBurst / kWorkers; ++i) {
          if (queuedCall)
            QMetaObject::invokeMethod(&receiver, [&waiter] { waiter.Handled(); }, Qt::QueuedConnection);
          else
            QCoreApplication::postEvent(&receiver, new ItemEvent(waiter));
          waiter.Wait();
        }
        ++finished;
      });
    const double busy = HandleEventsUntilDone(finished, passes, timing);
    for (std::thread& t : workers) t.join();
    timer.AddSubject(busy);
    timer.EndIteration(state);

    const double t0 = RatioTimer::ThreadSeconds();
    for (int i = 0; i < kClockReads; ++i) benchmark::DoNotOptimize(RatioTimer::ThreadSeconds());
    clockReads += RatioTimer::ThreadSeconds() - t0;
  }
  timer.Report(state);
  ReportPasses(state, passes, timer);
  state.counters["clock_read_us"] = clockReads / (static_cast<double>(state.iterations()) * (kClockReads + 1)) * 1e6;
}
BENCHMARK(BM_BareQtWakeFloor)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_HitBurstToTheWindow(benchmark::State& state) { WindowBurst(state, PassTiming::kEachPass); }
BENCHMARK(BM_HitBurstToTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
// The same burst, the UI thread's time taken as a whole.
void BM_HitBurstToTheWindowWhole(benchmark::State& state) { WindowBurst(state, PassTiming::kWhole); }
BENCHMARK(BM_HitBurstToTheWindowWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("TAMARO_DATA_DIR")) setenv("TAMARO_DATA_DIR", "/tmp/tamaro-bench-data", 1);
  PinLocalTimeZone();
  QApplication app(argc, argv);
  InitProductStrings();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
