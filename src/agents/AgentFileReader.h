#pragma once
// The line reader of ".suchparameter" agent files (layout in AgentFileFormat.h).
//
// It does not parse XML: every line is one element, recognised by its name.
// Lines before the first "Fahrzeug" are skipped; "Fahrzeug" starts an agent
// with every default; the lines up to "/Fahrzeug" fill its fields; an agent
// whose "/Fahrzeug" is missing at the end is dropped. Per line:
//  - white space at both ends is trimmed (a stray CR too), empty lines skipped;
//  - the name is the text after the first character up to the first ">", cut
//    at the first blank, a final "/" dropped; a line without ">" has none;
//  - the value is the text after the first ">" up to the next "<", empty when
//    no "<" follows (a value broken over two lines reads as empty); entities and
//    character references ("&#13;", "&#10;", "&#9;" for line breaks) are
//    resolved;
//  - unknown names (the groups, their end tags, a second "Fahrzeug") are
//    ignored; a missing element leaves its field at the default.
// Files with LF, CR LF or CR CR LF line ends read alike.
//
// The reader only fills records; AgentenManager::LoadSearchParameterFile
// finishes them (markets, ids, migration, run state). The records of one walk
// come from a few shared allocations (a record keeps its block alive), so an
// agent it drops costs memory until the others go. Stateless, any thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "agents/AgentIdSet.h"
#include "core/Suchparameter.h"

// One agent as the file holds it.
struct ReadAgent {
  std::shared_ptr<suchparameter> agent;
  // "Agentaktiv" of the file: 1 unless it said no.
  unsigned char active = 1;
};

// Walks the bytes and hands every complete agent to onAgent, in file order.
void ReadAgentFileLines(std::string_view bytes, const std::function<void(ReadAgent&&)>& onAgent);

// Whether the bytes hold an agent file as a whole, as the writer leaves it:
// before the root only empty lines, the declaration and comments ("<?", "<!");
// then the root "Suchparameter" on a line of its own (an empty root ends it on
// that line with "/>"); inside it every "Fahrzeug" closed by its
// "/Fahrzeug" before the next agent begins; the root's end
// "/Suchparameter" on a line of its own, followed by nothing but white space.
// A cut-off file, a binary file or a file of another format fails; a complete
// file without agents passes. Lines inside an agent are not judged (the
// reader's rules above take them as they come). Stateless, any thread.
struct AgentFileCheck {
  bool complete = false;
  std::string problem;  // why not, in German, for the dealer's message
  std::size_t agents = 0;  // the "Fahrzeug" blocks of a whole file
};
AgentFileCheck CheckAgentFileWhole(std::string_view bytes);

// The ids already taken from one file: an empty id is never taken, so agents
// without id are never dropped as duplicates.
using SearchParameterHashTable = AgentIdSet;
