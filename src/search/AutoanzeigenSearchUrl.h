#pragma once
// The search addresses of Autoanzeigen agents: cars ("Autoanzeigen (PKW)"),
// motorbikes ("Autoanzeigen (Motorrad)") and motorhomes ("Autoanzeigen
// (Wohn)"). Each kind has its path and its set of query parts; a criterion
// left at "(beliebig)" is sent as "Alle" for most keys. SuchAutoanzeigen
// reads the first result page of the address.
//
// The make goes out as the marketplace's code from the kind's make list (an
// entry whose name equals the agent's make, letters compared in capitals);
// the lists are empty until start-up fills them, and "&make=" then goes out
// empty. Texts the agent holds as typed or chosen are percent-encoded
// (SearchUrlText.h); codes of the tables below stand as they are.
//
// UI thread: the builders and whoever fills the make lists.
#include <string>

#include "lookup/LookupItems.h"

class suchparameter;

enum class AutoanzeigenKind { Pkw, Motorrad, Wohn };

// The make lists of the three kinds.
struct AutoanzeigenMakeLists {
  MakeList cars, motorbikes, motorhomes;
  const MakeList& For(AutoanzeigenKind kind) const;
};
// The program's lists (empty until start-up fills them).
AutoanzeigenMakeLists& TheAutoanzeigenMakeLists();

// The address of the agent's search.
std::string AutoanzeigenSearchUrl(const suchparameter& agent, AutoanzeigenKind kind, const MakeList& makes);
// Stores it as the agent's search URL; a failed build keeps the old one.
void CreateAutoanzeigenUrl(suchparameter& agent, AutoanzeigenKind kind, const MakeList& makes);
