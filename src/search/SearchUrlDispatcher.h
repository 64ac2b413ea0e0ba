#pragma once
// SearchUrlDispatcher: derives an agent's request data from its criteria - the
// search URL, the results-page URL (secondUrl), the exact-page flag
// (adAgeByMarketplace), the start delay and the make and model records. None
// of them is saved; they are rebuilt whenever an agent is created, edited,
// loaded or started.
//
// By the agent's market key (compared exactly) it runs that marketplace's
// make/model binder and then its builder; the binder goes first because it
// sets the records the Mobile and motorbike builders read. A make or model
// its lookup lacks stays as stored; the binder sets the agent aside (run
// state 8, switched off) and the builders are skipped, the request left
// empty, so the agent never searches without that criterion. "BCA" and "easyautosale"
// have no request; any other key sets the run state to 3 ("Fehler!").
//
// Callers: the agent-file reader for every agent it loads (BindAgent at once,
// BuildRequest deferred to the agent's first use, see AgentenManager's
// request hooks), the agent command "start" and the agent dialogs (the whole
// CreateSearchUrl), through TamaroDlg::CreateSearchUrl. UI thread only, before
// the agent's search thread starts.
//
// The dispatcher itself knows no marketplace's code: it runs the steps it is
// given. DirectSearchUrlSteps gives those of this folder; the Mobile bridge's
// search parameters are put in where the program is wired
// (app/ProgramSearchUrls.h), so that the bridge client may build on this
// folder and not the other way round.
#include <functional>

class suchparameter;

// Every step the dispatcher may run, as replaceable functions (tests put spies
// in). A step left empty is skipped.
struct SearchUrlSteps {
  using Step = std::function<void(suchparameter& agent)>;

  // Mobile binders (theMesaLookup).
  Step assignMobileCarMakeModel, assignMobileTrailerMake, assignMobileSemiTrailerMake,
      assignMobileTruckOver7500Make, assignMobileVanUpTo7500Make, assignMobileConstructionMachineMake,
      assignMobileBusMake, assignMobileSemiTrailerTruckMake, assignMobileMotorbikeMake, assignMobileMotorhomeMake,
      assignMobileAllTrucksMake;
  // AutoScout24 binders (theAutoscoutLookup).
  Step assignAutoscoutCarMakeModel, assignAutoscoutMotorbikeMakeModel;

  // Builders.
  Step createMobileSearchUrl;
  // The Mobile bridge's search parameters (ServiceParameterGenerator::Generate).
  Step generateServiceParameters;
  Step createClassicDriverSearchUrl;
  // The Autoanzeigen builders.
  Step createAutoanzeigenWohnUrl, createAutoanzeigenMotorradUrl, createAutoanzeigenPkwUrl;
  Step createCaraworldReisemobilUrl, createCaraworldWohnwagenUrl;
  Step createAutoscoutSearchUrl, createAutoscoutMotoUrl;
  Step createTruckscoutwohnUrl, createTruckscoutBaumaschinenUrl, createTruckscoutLkwUrl,
      createTruckscoutSattelzugmaschineUrl, createTruckscoutTransporterUrl, createTruckscoutAnhaengerUrl,
      createTruckscoutAufliegerUrl, createTruckscoutBusseUrl;
  Step createTrucksNLUrl;
};

class SearchUrlDispatcher {
 public:
  explicit SearchUrlDispatcher(SearchUrlSteps steps);

  // Rebuilds the agent's request data from its criteria: BindAgent, then
  // BuildRequest when the binder left a request to build. A build the load
  // left waiting (suchparameter::EnsureRequest) is dropped.
  void CreateSearchUrl(suchparameter& agent) const;

  // The first half, which the agent list shows at once: the make and model
  // records (a make or model the lookup lacks sets the agent aside), the
  // run state for an unknown key. False when no request is to be built.
  bool BindAgent(suchparameter& agent) const;
  // The second half: the market's builders (the addresses, the Mobile
  // bridge's parameters, the start delay). The agent file's load defers it
  // to the agent's first use.
  void BuildRequest(suchparameter& agent) const;

 private:
  SearchUrlSteps steps_;
};

// The steps of the direct search: the lookups' binders, the builders with the
// hosts, the post-code table, the TruckScout24 caravan makes, the Autoanzeigen
// make lists and the TrucksNL lists; the AutoScout24 start delay drawn from
// `random` (the program's random range unless a test gives its own).
// generateServiceParameters stays empty.
SearchUrlSteps DirectSearchUrlSteps();
SearchUrlSteps DirectSearchUrlSteps(const std::function<int(int low, int high)>& random);
