#pragma once
// The AutoScout24 search threads: SuchAutoscout reads the stock of a car
// agent ("AutoScout24") once and ends; SuchScoutMaster searches a motorbike
// agent ("AutoScout24 (Moto)") pass after pass until it is stopped. Both
// fetch the agent's result pages (its searchUrl, "&page=1" counted up), cut
// the listings (search/AutoscoutListingReader.h), filter each against the
// agent and hand every new listing that passes to the agent's owner window as
// a hit text.
//
// They run on the agent's search thread (agents/AgentSearchThread.h) and talk
// to the main window only through the agent record: run state, totalsText,
// roundCount, started, firstRoundDone; they read the command before each
// request. Every pause is the thread's agent wait, so "break", "suspend" and
// the program's end cut it short. A failed request is tried again only after
// a pause (5 s, doubling up to 5 min, back to 5 s after a success).
//
// Start-up registers both with the scheduler (RegisterAutoscoutSearchProcedures).
#include <atomic>
#include <string>

#include "search/SearchRun.h"

class AgentSearchThread;
class Vehicle;
class suchparameter;

// One page request: a new CWebGrab with the proxy of the settings, reload on,
// the receive time-out and the user agent above; `locked` takes the one lock
// of the AutoScout24 page requests (GetFileLocked). A fetched page adds its
// length to the data volume. `cancel` (the thread's StopFlag, may be null)
// ends the request under way. False when the request failed (the web error
// log says why, and `agent`'s status and the run log too when it is given).
bool FetchAutoscoutPage(const std::string& url, std::string& page, unsigned timeoutMs, bool locked,
                        const std::atomic<bool>* cancel, suchparameter* agent = nullptr);

void SuchAutoscout(AgentSearchThread& thread);
void SuchScoutMaster(AgentSearchThread& thread);

// Registers SuchAutoscout for "AutoScout24" and SuchScoutMaster for
// "AutoScout24 (Moto)".
void RegisterAutoscoutSearchProcedures();

// ---- Listing filters: each only clears the record's valid flag ----

// The price, power and mileage ranges, then the distance and its filter.
void CheckListingRangesAndDistance(Vehicle& vehicle, const suchparameter& agent);

// Against the agent's typed bounds (genauPreisvon/-bis etc.; -1: no bound).
void CheckListingPriceRange(Vehicle& vehicle, const suchparameter& agent);
void CheckListingPowerRange(Vehicle& vehicle, const suchparameter& agent);
void CheckListingMileageRange(Vehicle& vehicle, const suchparameter& agent);
// For a country code beginning with "D" and an agent with a post code: the
// distance between the post codes (-1 unknown) and its digits.
void ComputeListingDistance(Vehicle& vehicle, const suchparameter& agent);
// An unknown distance fails unless IgnoreMissingDistance is on. The radius
// travels in the search URL, not here.
void CheckListingDistance(Vehicle& vehicle, const suchparameter& agent);
// Every term of the agent's model text (Variante, split at ",") must occur in
// the model description; "#" before a term keeps its blanks, other terms are
// compared without any blanks.
void CheckListingModelText(Vehicle& vehicle, const suchparameter& agent);
// A first registration MM/YY before the agent's EZvon/ezVonMonth, or after
// its EZbis/ezBisMonth, fails.
void CheckListingRegistrationFrom(Vehicle& vehicle, const suchparameter& agent);
void CheckListingRegistrationTo(Vehicle& vehicle, const suchparameter& agent);

// Sends a listing that is still valid, for an agent that is active and not
// replaced (id "000"): market key, agent id, its e-mail and private-seller
// flags, and "neu" once the agent's passes have reached erste_runde. True
// when the owner window took the hit.
bool SendListingHit(AgentSearchThread& thread, Vehicle& vehicle);
