#pragma once
// Side-by-side timing for the benchmarks of bench/: the program's way and the
// bare library's way are timed in turn within each iteration, on the thread's
// CPU clock, and the benchmark reports both and their ratio ("ratio", the
// program over the bare baseline). The iteration time Google Benchmark shows
// is the program's (manual time).
#include <benchmark/benchmark.h>

#include <ctime>

class RatioTimer {
 public:
  // Runs and times one step of the bare baseline.
  template <class F>
  void Base(F&& step) {
    base_ += Time(step);
  }
  // Runs and times one step of the program's way; its time is the
  // iteration's.
  template <class F>
  void Subject(benchmark::State& state, F&& step) {
    const double t = Time(step);
    subject_ += t;
    state.SetIterationTime(t);
  }
  // For a subject timed in several pieces per iteration: add each piece,
  // then end the iteration.
  void AddSubject(double seconds) {
    subject_ += seconds;
    pending_ += seconds;
  }
  void EndIteration(benchmark::State& state) {
    state.SetIterationTime(pending_);
    pending_ = 0;
  }
  double SubjectSeconds() const { return subject_; }

  // Puts base_ms, subject_ms (per iteration) and ratio into the counters.
  void Report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    state.counters["base_ms"] = base_ / n * 1e3;
    state.counters["subject_ms"] = subject_ / n * 1e3;
    state.counters["ratio"] = base_ > 0 ? subject_ / base_ : 0;
  }

  static double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }

 private:
  template <class F>
  static double Time(F& step) {
    const double start = ThreadSeconds();
    step();
    return ThreadSeconds() - start;
  }

  double base_ = 0;
  double subject_ = 0;
  double pending_ = 0;
};
