#include "agents/AgentDialogFactory.h"

#include <iterator>

#include "agents/AgentenManager.h"

namespace {

const NewAgentCommand kNewAgentCommands[] = {
    {40173, "PKWMaster"},
    {40001, "AutoScout24"},
    {40029, "Mobile (PKW)"},
    {40164, "Classic Driver"},
    {40231, "BCA"},
    {40238, "easyautosale"},
    {40099, "AutoScout24 (Anhänger)"},
    {40100, "AutoScout24 (Auflieger)"},
    {40144, "AutoScout24 (Baumaschinen)"},
    {40140, "AutoScout24 (Busse)"},
    {40096, "AutoScout24 (LKW)"},
    {40097, "AutoScout24 (Transporter)"},
    {40098, "AutoScout24 (SZM)"},
    {40114, "Mobile (Alle LKW)"},
    {40091, "Mobile (Anhänger)"},
    {40092, "Mobile (Auflieger)"},
    {40102, "Mobile (Baumaschinen)"},
    {40139, "Mobile (Busse)"},
    {40094, "Mobile (LKW bis 7,5t)"},
    {40041, "Mobile (LKW über 7,5t)"},
    {40093, "Mobile (SZM)"},
    {40151, AgentenManager::kTrucksNlMarketKey},
    {40035, "AutoScout24 (Moto)"},
    {40120, "Autoanzeigen (Motorrad)"},
    {40089, "Mobile (Motorrad)"},
    {40121, "Autoanzeigen (Wohn)"},
    {40044, "AutoScout24 (Wohn)"},
    {40107, "Caraworld (Wohnwagen und Caravans)"},
    {40108, "Caraworld (Wohn- und Reisemobile)"},
    {40073, "Mobile (Wohn)"},
    {40118, "Autoanzeigen (PKW)"},
    {40076, "Autoscout (CH)"},
    {40090, "Autobild"},
    {40110, nullptr},
};

}  // namespace

const NewAgentCommand* NewAgentCommands(std::size_t* count) {
  *count = std::size(kNewAgentCommands);
  return kNewAgentCommands;
}
