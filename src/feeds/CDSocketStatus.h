#pragma once
// The state of the live push feed as the feed thread publishes it and the
// main window's supervisor (timer 192) reads it: the outcome of the last step
// of a run (CurrentSocketStatus) and the time of the last ad read
// (LastVehicleTime). Both are process-wide atomics, written by the feed thread
// and read by any thread.
#include <atomic>
#include <cstdint>
#include <string>

enum CDSocketStatus : int {
  CDSocketStatusUnkown = 0,
  CDSocketStatusWinsockError = 1,
  CDSocketStatusWinsockOk = 2,
  CDSocketStatusConnectError = 3,
  CDSocketStatusConnectOk = 4,
  CDSocketStatusSendAuthentificationFail = 5,
  CDSocketStatusRecieveAuthentificationFail = 6,
  CDSocketStatusRunLoopRunning = 7,
  CDSocketStatusRunLoopEnded = 8,
  CDSocketStatusError = 9,
  CDSocketStatusOK = 10,
  CDSocketJsonLengthOverflow = 11,
  CDSocketTimeout = 12,
  CDSocketStatusVehiclesMissing = 13,
};

// The name of a status value ("CDSocketStatusRunLoopRunning", ...);
// "CDSocketStatusUndefined" for a value outside the table.
std::string CDSocketStatusText(int status);

// The status the feed thread wrote last; 0 before the first run.
std::atomic<int>& CurrentSocketStatus();
// Seconds since 1970 of the start of the request loop or of its last ad; 0
// until a request loop starts.
std::atomic<std::int64_t>& LastVehicleTime();
