#pragma once
// The TruckScout24 search threads. SuchTruckscout serves the eight
// TruckScout24 keys ("AutoScout24 (LKW)", ...): pass after pass it reads
// pages 1 to 20 of the agent's search in the filtered-search form, takes at
// most 21 listings a page and sends every listing (id and price) the agent
// has not seen as a hit. SuchTruckscoutListe reads the marketplace's older
// list pages the same way, following their "next page" link; nothing of the
// program starts it.
//
// Both run on the agent's search thread (agents/AgentSearchThread.h) until
// "break" or the program's end; "suspend" keeps them idling. A failed request
// is tried again after a pause (search/SearchRun.h: 5 s doubling up to 5 min).
// An exception ends them with an error entry, run state 3 and "Fehler".
#include <string>

class AgentSearchThread;

void SuchTruckscout(AgentSearchThread& thread);
void SuchTruckscoutListe(AgentSearchThread& thread);
