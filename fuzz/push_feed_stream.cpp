// The live push feed's connection with any bytes from the server: the
// handshake answer's status and body, and the stream after it (lines, chunk
// length lines, "PING", ads). The first byte picks the size of the receive
// blocks, the rest is the server's bytes. The stream never crashes, never
// keeps a line buffer above its bound, and gives the same outcome (bound kept
// or passed, ads read, hits) whatever the blocks the bytes arrive in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzMobileLookup.h"
#include "FuzzSupport.h"
#include "core/HitText.h"
#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/CDSocketFeed.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

class CountingReceiver : public HitTextReceiver {
 public:
  long OnHitText(const std::string&) override {
    ++hits;
    return 0;
  }
  int hits = 0;
};

// Fresh agents for every stream: the ids they have seen decide what a hit is.
std::shared_ptr<const AgentSnapshot> PushAgents() {
  AgentArray agents;
  for (const char* market : {"Mobile (PKW)", "Mobile (Wohn)", "Mobile (Alle LKW)"}) {
    auto agent = std::make_shared<suchparameter>();
    agent->ID = market;
    agent->Boerse = market;
    agent->started = 1;
    agents.push_back(agent);
  }
  return BuildAgentSnapshot(agents, IgnoreConfig{});
}

struct Outcome {
  bool kept = true;
  int vehicles = 0;
  int hits = 0;
  std::size_t peak = 0;
};

// The stream in blocks of `block` bytes (0: all at once).
Outcome Stream(std::string_view bytes, std::size_t block) {
  CountingReceiver receiver;
  CDSocketFeed feed;
  feed.mainWindow = &receiver;
  const std::shared_ptr<const AgentSnapshot> agents = PushAgents();
  feed.agents = [agents] { return agents; };
  CDSocket& socket = feed.Socket();
  CDSocket::Limits limits;
  limits.maxLine = 2048;
  limits.maxJson = 4096;
  socket.SetLimits(limits);
  socket.parser = &feed.Parser();
  Outcome out;
  while (out.kept && !bytes.empty()) {
    const std::size_t n = block == 0 ? bytes.size() : std::min(block, bytes.size());
    out.kept = socket.TakeBlock(bytes.substr(0, n), feed);
    bytes.remove_prefix(n);
  }
  out.vehicles = socket.VehicleCount();
  out.hits = receiver.hits;
  out.peak = socket.LineBufferPeak();
  FUZZ_CHECK(out.peak <= limits.maxLine);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = FuzzMobileSetUp();
  (void)ready;
  std::string text;
  if (size < 1 || !FuzzInput(data + 1, size - 1, kMaxInput, text)) return 0;
  const std::size_t block = 1 + data[0] % 97;

  const std::string status = CDSocket::GetHttpStatus(text);
  FUZZ_CHECK(status.find(' ') == std::string::npos);
  const std::string body = CDSocket::GetAnswerBody(text);
  FUZZ_CHECK(body.find('\n') == std::string::npos);
  constexpr std::string_view kBlanks(" \t\r\n\v\f");
  FUZZ_CHECK(body.empty() || (kBlanks.find(body.front()) == std::string_view::npos &&
                              kBlanks.find(body.back()) == std::string_view::npos));
  FUZZ_CHECK(CDSocket::ParseChunkLength(text) >= -1);
  const std::string json = CDSocket::ExtractJson(text);
  FUZZ_CHECK(json.empty() || (json.front() == '{' && json.back() == '}' && text.rfind(json, 0) == 0));

  const Outcome whole = Stream(text, 0);
  const Outcome pieces = Stream(text, block);
  FUZZ_CHECK(whole.kept == pieces.kept);
  FUZZ_CHECK(whole.vehicles == pieces.vehicles);
  FUZZ_CHECK(whole.hits == pieces.hits);
  return 0;
}
