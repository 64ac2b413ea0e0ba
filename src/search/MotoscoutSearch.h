#pragma once
// SuchMotoscout: the older search thread of AutoScout24 motorbike agents that
// reads the motorbike list pages in their script-data form
// (search/MotoscoutListingReader.h). It runs like the other search threads on
// the agent's thread (agents/AgentSearchThread.h) and sends each new listing
// that passes the agent's filters as a hit text.
//
// The scheduler starts SuchScoutMaster for "AutoScout24 (Moto)" agents; this
// procedure is kept ready but not registered with it.
class AgentSearchThread;
class AutoscoutLookupManager;

// `lookup` translates the gearbox, fuel and body codes; without one the
// page's codes stay.
void SuchMotoscout(AgentSearchThread& thread, const AutoscoutLookupManager* lookup = nullptr);
