#pragma once
// Agent files for the benchmarks of bench/: a dealer's agents of the five
// common marketplaces with the criteria a dealer fills (make, model, price,
// first registration, post code and radius, free text now and then, colour,
// a few equipment flags, some agents switched off), written by the program's
// own writer; and the short form a file of 100,000 agents takes (every agent
// with id, name, market, make, price and post code only, the rest left to the
// defaults, about 150 bytes an agent).
//
// The bare side the agent benchmarks compare with: BareReadAndSplit reads the
// file with one read into a buffer of its size and walks it line by line
// (memchr for the line ends, each line trimmed of its white space).
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "agents/AgentFileFormat.h"
#include "core/ColourScheme.h"
#include "core/Suchparameter.h"

namespace bench_agents {

// What dealers search for: market, make and model as the agent dialogs offer
// them (every make and model known to that market's reference data).
struct AgentKind {
  const char* market;
  const char* make;
  const char* model;
};
inline constexpr AgentKind kKinds[] = {
    {"AutoScout24", "Volkswagen", "Golf"},       {"Mobile (PKW)", "BMW", "320"},
    {"Mobile (LKW über 7,5t)", "MAN", "(beliebig)"}, {"AutoScout24 (Moto)", "Honda", "(beliebig)"},
    {"Caraworld (Wohnwagen)", "Hobby", "(beliebig)"}, {"AutoScout24", "Audi", "A4"},
    {"Mobile (PKW)", "Skoda", "Octavia"},        {"AutoScout24", "Mercedes-Benz", "C 200"},
    {"Mobile (PKW)", "(beliebig)", "(beliebig)"},
};

inline AgentArray MakeAgents(int count) {
  AgentArray agents;
  agents.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto a = std::make_shared<suchparameter>();
    char id[24];
    std::snprintf(id, sizeof id, "BENCH%05d", i);
    a->ID = id;
    a->Agentname = "Agent " + std::to_string(i) + " & Co. <Süd>";
    const AgentKind& kind = kKinds[i % std::size(kKinds)];
    a->Boerse = kind.market;
    a->Marke = kind.make;
    a->Model = i % 4 ? kind.model : "(beliebig)";
    a->Preisbis = std::to_string(5000 + i * 250);
    a->EZvon = std::to_string(2005 + i % 15);
    a->PLZ = "8033" + std::to_string(i % 10);
    a->PLZUmkreis = "50 km";
    a->Freitext = i % 5 ? "" : "Scheckheft\r\nunfallfrei";
    a->Agentenfarbe = MakeRgb(100 + i % 150, 200, 250 - i % 100);
    a->genauPreisvon = i % 7 ? -1 : i * 100;
    a->Klimaanlage = i % 2;
    a->Navigationssystem = i % 3 == 0;
    a->Agentaktiv = i % 4 != 0;
    agents.push_back(a);
  }
  return agents;
}

// The whole file for `count` agents as the program writes it.
inline std::string FullAgentFileText(int count) { return WriteAgentFileText(MakeAgents(count), 0, "BENCH"); }

// The short form: the program's line layout, only the filled elements.
inline std::string ShortAgentFileText(int count) {
  std::string out = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\r\n"
                    "<Suchparameter PrototypeVersion=\"1.1\" Erstellt=\"\" ID=\"BENCH\" Computer=\"\">\r\r\n";
  out.reserve(out.size() + static_cast<std::size_t>(count) * 160);
  char line[256];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line,
                  "<Fahrzeug>\r\r\n<ID>S%09d</ID>\r\r\n<Agentname>Agent %d</Agentname>\r\r\n"
                  "<Boerse>%s</Boerse>\r\r\n<Marke>%s</Marke>\r\r\n<Preisbis>%d</Preisbis>\r\r\n"
                  "<PLZ>8033%d</PLZ>\r\r\n</Fahrzeug>\r\r\n",
                  i, i, i % 2 ? "AutoScout24" : "Mobile (PKW)", kKinds[i % 2 ? 0 : 1].make, 5000 + i % 400 * 100,
                  i % 10);
    out += line;
  }
  out += "</Suchparameter>\r\r\n";
  return out;
}

inline bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The bare side: one read of the whole file, then every line found and
// trimmed. Gives the number of non-empty lines.
inline std::size_t BareReadAndSplit(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  ::fstat(fd, &st);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  std::size_t lines = 0;
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* e = nl ? nl : end;
    const char* b = p;
    while (b < e && static_cast<unsigned char>(*b) <= ' ') ++b;
    const char* t = e;
    while (t > b && static_cast<unsigned char>(t[-1]) <= ' ') --t;
    if (t > b) ++lines;
    p = e + 1;
  }
  return lines;
}

}  // namespace bench_agents
