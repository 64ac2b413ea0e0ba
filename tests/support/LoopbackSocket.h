#pragma once
// Socket pieces shared by the in-process test servers. Every wait is bounded
// and ends early when the server's stop flag is set.
#include <atomic>
#include <chrono>
#include <string_view>

namespace loopback {

using Steady = std::chrono::steady_clock;
// How often a wait looks at the stop flag.
inline constexpr auto kSlice = std::chrono::milliseconds(20);

// Sends all bytes (bounded by the stop flag and ten seconds); false when the peer is gone.
bool SendAll(int fd, std::string_view data, const std::atomic<bool>& stop);
// Waits until fd is readable; false on stop or when the deadline passed.
bool WaitReadable(int fd, Steady::time_point until, const std::atomic<bool>& stop);
// A listening socket on 127.0.0.1 with a system-chosen port; -1 on failure.
int ListenLoopback(int& port, int backlog = 16);
// Accepts a connection when one arrives within one slice; -1 otherwise.
int AcceptWithinSlice(int listenFd);

}  // namespace loopback
