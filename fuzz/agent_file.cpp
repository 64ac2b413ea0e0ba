// The agent-file reader (agents/AgentFileReader.h) with any bytes a damaged,
// hand-edited or foreign ".suchparameter" file may hold: reading and the
// whole-file check never crash, the written form always passes the check,
// what it read comes back from its own written form field by field, and the
// whole load (markets, ids, migration) runs to its end, also on the text
// converted from UTF-8 as the file load converts it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "agents/AgentFileFormat.h"
#include "agents/AgentFileReader.h"
#include "agents/AgentenManager.h"
#include "platform/XmlDocument.h"

namespace {

// Agent files of a few thousand agents stay well below this.
constexpr std::size_t kMaxInput = 1 << 20;

void Require(bool ok, const char* what, const std::string& detail = {}) {
  if (ok) return;
  std::fprintf(stderr, "agent_file: %s %s\n", what, detail.c_str());
  std::abort();
}

// The agents as the reader fills them, their active flag put into the record.
AgentArray ReadRaw(std::string_view bytes) {
  AgentArray agents;
  ReadAgentFileLines(bytes, [&](ReadAgent&& read) {
    read.agent->Agentaktiv = read.active;
    agents.push_back(std::move(read.agent));
  });
  return agents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const AgentArray first = ReadRaw(bytes);
  const AgentArray second = ReadRaw(WriteAgentFileText(first, 0, ""));
  Require(first.size() == second.size(), "agent count differs after writing");
  for (std::size_t i = 0; i < first.size(); ++i) {
    for (const AgentFileElement& e : AgentFileElements()) {
      const std::string a = AgentValueText(*first[i], e);
      const std::string b = AgentValueText(*second[i], e);
      Require(a == b, "value differs after writing:", std::string(e.name) + " '" + a + "' '" + b + "'");
    }
  }

  // What the program writes is always a whole file; the check of a damaged
  // one never crashes.
  CheckAgentFileWhole(bytes);
  const AgentFileCheck written = CheckAgentFileWhole(WriteAgentFileText(first, 0, ""));
  Require(written.complete, "the written file is not whole:", written.problem);

  AgentArray loaded;
  AgentenManager manager(loaded);
  manager.LoadSearchParameterText(bytes);
  Require(static_cast<std::size_t>(manager.CountListedAgents()) == loaded.size(), "loaded agents are not all listed");
  AgentArray reloaded;
  AgentenManager(reloaded).LoadSearchParameterText(manager.SaveSearchParameterFile());

  // The file as the program loads it: a UTF-8 file converted first. A text
  // the conversion takes is Windows-1252 and passes it again unchanged.
  std::string text(bytes);
  if (FileTextToCp1252(text)) {
    std::string again = text;
    Require(FileTextToCp1252(again) && again == text, "a converted text converts again");
    AgentArray converted;
    AgentenManager(converted).LoadSearchParameterText(text);
  }
  return 0;
}
