// Edge coverage for AFL++ from GCC's own instrumentation.
//
// The fuzz build (scripts/fuzz.sh) compiles every source with
// -fsanitize-coverage=trace-pc: GCC then calls __sanitizer_cov_trace_pc at the
// start of every basic block. This file (built without that option) turns the
// calls into AFL's classic edge map: the block is named by its address, the
// edge by the previous and the current block. AFL++'s runtime
// (afl-compiler-rt.o) owns the map and the fork server, and its driver
// (libAFLDriver.a) runs LLVMFuzzerTestOneInput in persistent mode.
//
// Why not AFL++'s GCC plugin: the one Debian 12 ships refuses the installed
// GCC (its version check fails), and the classic afl-g++ cannot run a target
// in persistent mode, so every input would cost a fork.
#include <cstdint>

extern "C" unsigned char* __afl_area_ptr;

namespace {
// AFL's map holds 64 KiB counters.
constexpr std::uintptr_t kMapMask = 0xFFFF;
thread_local std::uintptr_t previousBlock = 0;
}  // namespace

extern "C" void __sanitizer_cov_trace_pc() {
  const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  const std::uintptr_t block = (pc ^ (pc >> 16)) & kMapMask;
  ++__afl_area_ptr[block ^ previousBlock];
  previousBlock = block >> 1;
}
