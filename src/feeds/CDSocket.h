#pragma once
// CDSocket: the live push feed's connection. So far the ping of the feed host
// that opens every connection attempt; its text goes to the socket log.
#include <string>

class CDSocket {
 public:
  // One echo request (32 bytes of data, 5000 ms time-out) to the host:
  // "<name> replied in RTT: <ms>ms\n" with the replying host's name (its
  // dotted address when the reverse lookup finds none), or "Failed in call to
  // ping. GetLastError returns: <error>" (RawPing's error numbers).
  static std::string PingServer(const std::string& host);
};
