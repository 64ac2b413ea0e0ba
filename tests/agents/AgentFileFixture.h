#pragma once
// Helpers of the agent-file tests: agent files put together from lines, and
// the field-by-field comparison of two agents over the file's element table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/AgentFileFormat.h"
#include "core/Suchparameter.h"

// A file with the declaration and root, then one "Fahrzeug" per entry of
// agents (each a list of element lines), every line ended by lineEnd.
inline std::string AgentFile(const std::vector<std::vector<std::string>>& agents, const std::string& lineEnd = "\r\r\n") {
  std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>" + lineEnd;
  out += "<Suchparameter PrototypeVersion=\"1.1\" Erstellt=\"\" ID=\"\" Computer=\"\">" + lineEnd;
  for (const auto& lines : agents) {
    out += "<Fahrzeug>" + lineEnd;
    for (const std::string& l : lines) out += l + lineEnd;
    out += "</Fahrzeug>" + lineEnd;
  }
  out += "</Suchparameter>" + lineEnd;
  return out;
}

inline std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& key, unsigned char active = 1,
                                            unsigned char listed = 1) {
  auto a = std::make_shared<suchparameter>();
  a->ID = id;
  a->Boerse = key;
  a->Agentaktiv = active;
  a->visible = listed;
  return a;
}

// Every element of the file holds the same value in both agents; the active
// flag of b is given separately (the reader keeps it apart).
inline void ExpectSameFileFields(const suchparameter& a, const suchparameter& b, unsigned char bActive) {
  for (const AgentFileElement& e : AgentFileElements()) {
    if (e.kind == AgentValueKind::Active) continue;
    EXPECT_EQ(AgentValueText(a, e), AgentValueText(b, e)) << "element " << e.name;
  }
  EXPECT_EQ(a.Agentaktiv.load(), bActive);
}
