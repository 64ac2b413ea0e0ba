#pragma once
// The search threads of CaraWorld, Autoanzeigen and Classic Driver, the
// TrucksNL thread entry, and their registration with the scheduler.
//
// SuchCaraworld ("Caraworld (...)"): pass after pass it follows the result
//   pages' paginator from the agent's search URL, at most 20 listings a page;
//   "break" and "suspend" end it.
// SuchAutoanzeigen ("Autoanzeigen (...)"): one result page a pass; more than
//   100 results switch the agent off (run state 5); from the fourth pass on
//   it pauses 10 minutes a pass. "break" ends it, "suspend" keeps it idling.
// SuchClassicDriver ("Classic Driver"): one JSON answer a pass, 5 minutes
//   between passes; more than 500 results switch the agent off at once.
//   "break" and "suspend" end it.
// SuchTrucksNL: TrucksNL agents are not searched; the entry marks the agent
//   failed (run state 3) and switched off.
//
// A request the market did not answer (SearchRun.h: ReportFetchFailure says
// why) counts no pass: the agent's stock is still unread.
//
// Every new listing goes to the agent's owner window as a hit text. They run
// on the agent's search thread (agents/AgentSearchThread.h); every pause is
// the agent wait, so a command or the program's end cuts it short, and a
// thread that is ending does not sit through a pass pause first.
class AgentSearchThread;

void SuchCaraworld(AgentSearchThread& thread);
void SuchAutoanzeigen(AgentSearchThread& thread);
void SuchClassicDriver(AgentSearchThread& thread);
void SuchTrucksNL(AgentSearchThread& thread);

// Registers SuchTruckscout, SuchCaraworld, SuchAutoanzeigen,
// SuchClassicDriver and SuchTrucksNL for their market keys.
void RegisterMarketSearchProcedures();
