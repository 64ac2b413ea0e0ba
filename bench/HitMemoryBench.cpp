// Resident memory per held hit ("bytes_per_hit", at most 1.5 KB): 125,000
// hit texts of AutoScout24 agents (AutoScout24HitText in RealisticHits.h:
// every field such a text fills, about 1,950 bytes, 1,100 of them values),
// each read into its record as the window reads it (HitReception::ReadHit:
// the text read, the make, price and stand days set, the detail URL and the
// sort keys made) and received into the hit container with its reception
// sets (duplicate hashes, the agents' known ids), as the main window files
// them (HitReception.h); each text is freed once read, as the window's is. The bare side keeps the same texts the plain way: each
// hit as a struct of std::string members behind a shared_ptr in a vector,
// the MD5 of the same key text in an unordered_set<std::string>, the ids in
// another ("bare_bytes_per_hit", "ratio" = program / bare). Each is measured
// in a child process forked from a heap that has freed nothing (a fresh
// process for the allocator), so the growth of VmRSS is what the hits take.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "HitReception.h"
#include "app/HitReception.h"

namespace {

long ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  return 0;
}

// Runs `hold` in a child process (a fresh heap) and returns the growth of its
// resident memory per hit.
template <class F>
double BytesPerHitInChild(F hold) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const long before = ResidentBytes();
    const double perHit = static_cast<double>(hold() - before) / kHits;
    const ssize_t w = write(fds[1], &perHit, sizeof perHit);
    _exit(w == sizeof perHit ? 0 : 1);
  }
  close(fds[1]);
  double perHit = -1;
  if (read(fds[0], &perHit, sizeof perHit) != sizeof perHit) perHit = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return perHit;
}

void BM_MemoryPerHit(benchmark::State& state) {
  TheWorld();
  double program = 0, bare = 0;
  for (auto _ : state) {
    program = BytesPerHitInChild([] {
      auto reception = std::make_unique<Reception>(kHits, 25000);
      const World& world = TheWorld();
      for (int i = 0; i < kHits; ++i) {
        suchparameter& agent = *world.agents[i % kAgents];
        PreparedHit read = HitReception::ReadHit(realistic::AutoScout24HitText(static_cast<unsigned>(i), agent.ID));
        reception->Receive(std::move(read.record), agent);
      }
      const long rss = ResidentBytes();
      benchmark::DoNotOptimize(reception->list.GetCount());
      return rss;
    });
    bare = BytesPerHitInChild([] {
      auto reception = std::make_unique<BareReception>();
      reception->ReceiveRange(0, kHits);
      const long rss = ResidentBytes();
      benchmark::DoNotOptimize(reception->hits.size());
      return rss;
    });
  }
  state.counters["bytes_per_hit"] = program;
  state.counters["bare_bytes_per_hit"] = bare;
  state.counters["ratio"] = bare > 0 ? program / bare : 0;
}

}  // namespace

BENCHMARK(BM_MemoryPerHit)->Unit(benchmark::kMillisecond)->Iterations(1);
