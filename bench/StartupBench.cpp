// Start-up of the program, started as a process on the offscreen platform.
//
// BM_StartupToIdle: to an idle event loop, the program against a bare Qt main
// window, in turn, each run timed from the exec to the line "idle" the process
// writes once its event loop runs (TAMARO_REPORT_IDLE for the program). Wall
// time, since the start-up's waits for other processes count as well; beside
// it the CPU time all threads of the process used until then, as the process
// reports it (steadier on a loaded machine).
//
// BM_StartupToSecondStage: to the end of the second start stage (the lookups,
// the filter lists, the agent file, the stored vehicles; the line "started"),
// with an agent file of 1,000 realistic agents (RealisticAgents.h, about
// 10 MB) and, in turn, with an agent file without agents. The agent-related
// part is the difference of the two starts' CPU time; its bare side reads the
// same file with one read and splits it into trimmed lines (BareReadAndSplit,
// thread CPU). Both sides cold: the program starts as a fresh process, and so
// does the bare side - this benchmark's program started again with
// TAMARO_BENCH_BARE_READ naming the file, which reads and splits it once,
// writes its thread CPU time and ends before any benchmark runs.
// "ratio" = agent part / bare; "wall_ms" and
// "empty_wall_ms" are the wall times to the end of the second stage, "cpu_ms"
// and "empty_cpu_ms" the process CPU times until then.
//
// The programs are looked up next to this benchmark (../src/app/tamaro and
// bench_bare_qt_window); TAMARO_BENCH_PROGRAM and TAMARO_BENCH_BARE_WINDOW
// name others.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "RealisticAgents.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The bare side's fresh process (see above): runs before main.
[[maybe_unused]] const bool kBareReadChild = [] {
  const char* file = std::getenv("TAMARO_BENCH_BARE_READ");
  if (!file || !*file) return false;
  const double t0 = RatioTimer::ThreadSeconds();
  benchmark::DoNotOptimize(bench_agents::BareReadAndSplit(file));
  const double seconds = RatioTimer::ThreadSeconds() - t0;
  std::printf("%.0f\n", seconds * 1e9);
  std::fflush(stdout);
  _exit(0);
}();

fs::path BenchDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string ProgramPath(const char* variable, const fs::path& fallback) {
  const char* v = std::getenv(variable);
  return v && *v ? std::string(v) : fallback.string();
}

// Waits for the child's end, at most `ms`; true when it ended.
bool WaitForEnd(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(10000);
  }
  return false;
}

// CPU seconds the threads of process `pid` have run so far (the scheduler's
// figures in nanoseconds).
double CpuSecondsOf(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream stat(task.path() / "schedstat");
    unsigned long long ranNs = 0;
    if (stat >> ranNs) total += static_cast<double>(ranNs) * 1e-9;
  }
  return total;
}

// Thread CPU seconds of one read and split of `file` in a fresh process;
// negative when the process gave no figure.
double ColdBareReadSeconds(const fs::path& file) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("TAMARO_BENCH_BARE_READ", file.c_str(), 1);
    execl("/proc/self/exe", "bench_StartupBench", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string seen;
  char buf[64];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (seen.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::strtod(seen.c_str(), nullptr) * 1e-9;
}

struct ToIdle {
  double seconds = -1;     // wall time; negative when the line never came
  double cpuSeconds = 0;   // CPU time of all its threads until then
};

// From the exec of `program` to its line `mark` ("idle" or "started"). The
// process is ended (SIGTERM, then SIGKILL) afterwards.
ToIdle RunToLine(const std::string& program, const std::string& dataDir, const char* argument,
                 const std::string& mark) {
  int out[2];
  ToIdle result;
  if (pipe(out) != 0) return result;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TAMARO_REPORT_IDLE", "1", 1);
    setenv("TAMARO_DATA_DIR", dataDir.c_str(), 1);
    execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string seen;
  pollfd p{out[0], POLLIN, 0};
  while (poll(&p, 1, 120000) > 0) {
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
    const size_t idle = seen.find(mark);
    const size_t end = idle == std::string::npos ? idle : seen.find('\n', idle);
    if (end != std::string::npos) {
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // The process's own figure counts threads that ended before idle as
      // well; without one, the threads still running are summed.
      const size_t after = idle + mark.size();
      result.cpuSeconds = seen[after] == ' ' ? std::strtod(seen.c_str() + after + 1, nullptr) * 1e-9 : CpuSecondsOf(pid);
      break;
    }
  }
  close(out[0]);
  kill(pid, SIGTERM);
  if (!WaitForEnd(pid, 10000)) {
    kill(pid, SIGKILL);
    WaitForEnd(pid, 10000);
  }
  return result;
}

ToIdle RunToIdle(const std::string& program, const std::string& dataDir, const char* argument = nullptr) {
  return RunToLine(program, dataDir, argument, "idle");
}

// Wall and CPU time summed over the runs of one program.
struct RunTotals {
  double seconds = 0;
  double cpuSeconds = 0;
  void Add(const ToIdle& run) {
    seconds += run.seconds;
    cpuSeconds += run.cpuSeconds;
  }
};

// Argument 0: the bare window is empty; 1: it shows a menu bar and a status
// text, so that Qt sets up its fonts as the program must.
void BM_StartupToIdle(benchmark::State& state) {
  const char* bareArgument = state.range(0) == 1 ? "--text" : nullptr;
  const std::string program = ProgramPath("TAMARO_BENCH_PROGRAM", BenchDir() / ".." / "src" / "app" / "tamaro");
  const std::string bare = ProgramPath("TAMARO_BENCH_BARE_WINDOW", BenchDir() / "bench_bare_qt_window");
  const fs::path dataDir = fs::temp_directory_path() / ("tamaro-startup-bench-" + std::to_string(getpid()));
  fs::create_directories(dataDir);
  // A first start creates the data folders; the runs measured are later ones.
  if (RunToIdle(program, dataDir.string()).seconds < 0 || RunToIdle(bare, dataDir.string(), bareArgument).seconds < 0) {
    state.SkipWithError("a program did not reach its event loop");
    return;
  }
  RunTotals programRuns, bareRuns;
  for (auto _ : state) {
    const ToIdle b = RunToIdle(bare, dataDir.string(), bareArgument);
    const ToIdle t = RunToIdle(program, dataDir.string());
    if (b.seconds < 0 || t.seconds < 0) {
      state.SkipWithError("a program did not reach its event loop");
      break;
    }
    bareRuns.Add(b);
    programRuns.Add(t);
    state.SetIterationTime(t.seconds);
  }
  const double programTotal = programRuns.seconds, bareTotal = bareRuns.seconds;
  const double programCpu = programRuns.cpuSeconds, bareCpu = bareRuns.cpuSeconds;
  std::error_code ignored;
  fs::remove_all(dataDir, ignored);
  const double n = static_cast<double>(state.iterations());
  if (n == 0 || bareTotal <= 0) return;
  state.counters["base_ms"] = bareTotal / n * 1e3;
  state.counters["subject_ms"] = programTotal / n * 1e3;
  state.counters["ratio"] = programTotal / bareTotal;
  if (bareCpu > 0) {
    state.counters["base_cpu_ms"] = bareCpu / n * 1e3;
    state.counters["subject_cpu_ms"] = programCpu / n * 1e3;
    state.counters["cpu_ratio"] = programCpu / bareCpu;
  }
}

// A data folder whose default agent file holds `agents` agents.
fs::path PrepareDataDir(const std::string& name, int agents) {
  const fs::path dataDir = fs::temp_directory_path() / ("tamaro-startup-bench-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(dataDir / "Suchparameter");
  bench_agents::WriteWholeFile(dataDir / "Suchparameter" / "suchparameter.suchparameter",
                               bench_agents::FullAgentFileText(agents));
  return dataDir;
}

void BM_StartupToSecondStage(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const std::string program = ProgramPath("TAMARO_BENCH_PROGRAM", BenchDir() / ".." / "src" / "app" / "tamaro");
  const fs::path fullDir = PrepareDataDir("full", agents);
  const fs::path emptyDir = PrepareDataDir("empty", 0);
  const fs::path agentFile = fullDir / "Suchparameter" / "suchparameter.suchparameter";
  const std::uintmax_t fileSize = fs::file_size(agentFile);
  // A first start of each creates the data folders and the day's backup.
  if (RunToLine(program, fullDir.string(), nullptr, "started").seconds < 0 ||
      RunToLine(program, emptyDir.string(), nullptr, "started").seconds < 0) {
    state.SkipWithError("the program did not end its second start stage");
    return;
  }
  RunTotals full, empty;
  double bare = 0;
  for (auto _ : state) {
    const ToIdle e = RunToLine(program, emptyDir.string(), nullptr, "started");
    const ToIdle f = RunToLine(program, fullDir.string(), nullptr, "started");
    if (e.seconds < 0 || f.seconds < 0) {
      state.SkipWithError("the program did not end its second start stage");
      break;
    }
    const double b = ColdBareReadSeconds(agentFile);
    if (b < 0) {
      state.SkipWithError("the bare read gave no figure");
      break;
    }
    bare += b;
    full.Add(f);
    empty.Add(e);
    state.SetIterationTime(f.seconds);
  }
  std::error_code ignored;
  fs::remove_all(fullDir, ignored);
  fs::remove_all(emptyDir, ignored);
  const double n = static_cast<double>(state.iterations());
  if (n == 0 || bare <= 0) return;
  state.counters["file_mb"] = static_cast<double>(fileSize) / 1e6;
  state.counters["wall_ms"] = full.seconds / n * 1e3;
  state.counters["empty_wall_ms"] = empty.seconds / n * 1e3;
  state.counters["cpu_ms"] = full.cpuSeconds / n * 1e3;
  state.counters["empty_cpu_ms"] = empty.cpuSeconds / n * 1e3;
  state.counters["base_ms"] = bare / n * 1e3;
  state.counters["subject_ms"] = (full.cpuSeconds - empty.cpuSeconds) / n * 1e3;
  state.counters["ratio"] = (full.cpuSeconds - empty.cpuSeconds) / bare;
}

}  // namespace

BENCHMARK(BM_StartupToSecondStage)->Arg(1000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToIdle)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
