#include "search/SearchUrlDispatcher.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "agents/AgentenManager.h"
#include "core/Suchparameter.h"
#include "lookup/AutoscoutLookupManager.h"
#include "lookup/LookupData.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/ZipLocationManager.h"
#include "search/AutoanzeigenSearchUrl.h"
#include "search/CaraworldURLCreator.h"
#include "search/TrucksNLURLCreator.h"
#include "search/TruckscoutURLCreator.h"
#include "search/URLCreator.h"
#include "search/URL_Helper_Class.h"

namespace {

using Step = SearchUrlSteps::Step SearchUrlSteps::*;

// One branch: the market key, the binder (or none) and the builders in order.
struct Branch {
  std::string_view marketKey;
  Step binder;
  std::vector<Step> builders;
};

// Compared in this order; the first equal key wins.
const std::vector<Branch>& Branches() {
  using S = SearchUrlSteps;
  static const std::vector<Branch> branches = {
      {"Mobile (PKW)", &S::assignMobileCarMakeModel, {&S::createMobileSearchUrl, &S::generateServiceParameters}},
      {"Mobile (Anhänger)", &S::assignMobileTrailerMake, {&S::generateServiceParameters}},
      {"Mobile (Auflieger)", &S::assignMobileSemiTrailerMake, {&S::generateServiceParameters}},
      {"Mobile (LKW über 7,5t)", &S::assignMobileTruckOver7500Make, {&S::generateServiceParameters}},
      {"Mobile (LKW bis 7,5t)", &S::assignMobileVanUpTo7500Make, {&S::generateServiceParameters}},
      {"Mobile (Baumaschinen)", &S::assignMobileConstructionMachineMake, {&S::generateServiceParameters}},
      {"Mobile (Busse)", &S::assignMobileBusMake, {&S::generateServiceParameters}},
      {"Mobile (SZM)", &S::assignMobileSemiTrailerTruckMake, {&S::generateServiceParameters}},
      {"Mobile (Motorrad)", &S::assignMobileMotorbikeMake, {&S::generateServiceParameters}},
      {"Mobile (Wohn)", &S::assignMobileMotorhomeMake, {&S::generateServiceParameters}},
      {"Mobile (Alle LKW)", &S::assignMobileAllTrucksMake, {&S::generateServiceParameters}},
      {"Classic Driver", nullptr, {&S::createClassicDriverSearchUrl}},
      {"Autoanzeigen (Wohn)", nullptr, {&S::createAutoanzeigenWohnUrl}},
      {"Autoanzeigen (Motorrad)", nullptr, {&S::createAutoanzeigenMotorradUrl}},
      {"Autoanzeigen (PKW)", nullptr, {&S::createAutoanzeigenPkwUrl}},
      {"Caraworld (Wohn- und Reisemobile)", nullptr, {&S::createCaraworldReisemobilUrl}},
      {"Caraworld (Wohnwagen und Caravans)", nullptr, {&S::createCaraworldWohnwagenUrl}},
      {"AutoScout24", &S::assignAutoscoutCarMakeModel, {&S::createAutoscoutSearchUrl}},
      {"AutoScout24 (Moto)", &S::assignAutoscoutMotorbikeMakeModel, {&S::createAutoscoutMotoUrl}},
      {"AutoScout24 (Wohn)", nullptr, {&S::createTruckscoutwohnUrl}},
      {"AutoScout24 (Baumaschinen)", nullptr, {&S::createTruckscoutBaumaschinenUrl}},
      {"AutoScout24 (LKW)", nullptr, {&S::createTruckscoutLkwUrl}},
      {"AutoScout24 (SZM)", nullptr, {&S::createTruckscoutSattelzugmaschineUrl}},
      {"AutoScout24 (Transporter)", nullptr, {&S::createTruckscoutTransporterUrl}},
      {"AutoScout24 (Anhänger)", nullptr, {&S::createTruckscoutAnhaengerUrl}},
      {"AutoScout24 (Auflieger)", nullptr, {&S::createTruckscoutAufliegerUrl}},
      {"AutoScout24 (Busse)", nullptr, {&S::createTruckscoutBusseUrl}},
      {AgentenManager::kTrucksNlMarketKey, nullptr, {&S::createTrucksNLUrl}},
      // Served by the auction and RSS sources: no request.
      {"BCA", nullptr, {}},
      {"easyautosale", nullptr, {}},
  };
  return branches;
}

constexpr int kStateError = 3;  // "Fehler!"

// A binder of a Mobile make list.
SearchUrlSteps::Step Mobile(void (MESALookUpManager::*assign)(AgentLookupFields) const) {
  return [assign](suchparameter& a) { (theMesaLookup.*assign)(LookupFieldsOf(a)); };
}

}  // namespace

SearchUrlDispatcher::SearchUrlDispatcher(SearchUrlSteps steps) : steps_(std::move(steps)) {}

namespace {

const Branch* BranchOf(const suchparameter& agent) {
  for (const Branch& branch : Branches())
    if (agent.Boerse == branch.marketKey) return &branch;
  return nullptr;
}

}  // namespace

void SearchUrlDispatcher::CreateSearchUrl(suchparameter& agent) const {
  // Built here and now: a build still waiting from the load is void.
  agent.DropDeferredRequest();
  if (BindAgent(agent)) BuildRequest(agent);
}

bool SearchUrlDispatcher::BindAgent(suchparameter& agent) const {
  const Branch* branch = BranchOf(agent);
  if (!branch) {
    agent.state = kStateError;
    return false;
  }
  if (branch->binder && steps_.*branch->binder) (steps_.*branch->binder)(agent);
  // A make or model the reference data lack is no criterion to drop: a
  // request without it would search every make or model. The agent gets no
  // request until the dealer corrects it.
  if (branch->binder && agent.state == kAgentStateRevise) {
    agent.searchUrl.clear();
    agent.secondUrl.clear();
    return false;
  }
  return true;
}

void SearchUrlDispatcher::BuildRequest(suchparameter& agent) const {
  const Branch* branch = BranchOf(agent);
  if (!branch) return;
  for (Step builder : branch->builders)
    if (steps_.*builder) (steps_.*builder)(agent);
}

SearchUrlSteps DirectSearchUrlSteps() { return DirectSearchUrlSteps(DrawRandomRange); }

SearchUrlSteps DirectSearchUrlSteps(const std::function<int(int low, int high)>& random) {
  SearchUrlSteps s;
  s.assignMobileCarMakeModel = Mobile(&MESALookUpManager::AssignCarMakeModel);
  s.assignMobileTrailerMake = Mobile(&MESALookUpManager::AssignTrailerMake);
  s.assignMobileSemiTrailerMake = Mobile(&MESALookUpManager::AssignSemiTrailerMake);
  s.assignMobileTruckOver7500Make = Mobile(&MESALookUpManager::AssignTruckOver7500Make);
  s.assignMobileVanUpTo7500Make = Mobile(&MESALookUpManager::AssignVanUpTo7500Make);
  s.assignMobileConstructionMachineMake = Mobile(&MESALookUpManager::AssignConstructionMachineMake);
  s.assignMobileBusMake = Mobile(&MESALookUpManager::AssignBusMake);
  s.assignMobileSemiTrailerTruckMake = Mobile(&MESALookUpManager::AssignSemiTrailerTruckMake);
  s.assignMobileMotorbikeMake = Mobile(&MESALookUpManager::AssignMotorbikeMake);
  s.assignMobileMotorhomeMake = Mobile(&MESALookUpManager::AssignMotorhomeMake);
  s.assignMobileAllTrucksMake = Mobile(&MESALookUpManager::AssignAllTrucksMake);
  s.assignAutoscoutCarMakeModel = [](suchparameter& a) { theAutoscoutLookup.AssignCarMakeModel(LookupFieldsOf(a)); };
  s.assignAutoscoutMotorbikeMakeModel = [](suchparameter& a) {
    theAutoscoutLookup.AssignMotorbikeMakeModel(LookupFieldsOf(a));
  };

  s.createMobileSearchUrl = [](suchparameter& a) { URLCreator().CreateMobileSearchUrl(a, TheZipLocationManager()); };
  s.createClassicDriverSearchUrl = [](suchparameter& a) { URLCreator().CreateClassicDriverSearchUrl(a); };
  auto autoanzeigen = [](AutoanzeigenKind kind) {
    return [kind](suchparameter& a) { CreateAutoanzeigenUrl(a, kind, TheAutoanzeigenMakeLists().For(kind)); };
  };
  s.createAutoanzeigenWohnUrl = autoanzeigen(AutoanzeigenKind::Wohn);
  s.createAutoanzeigenMotorradUrl = autoanzeigen(AutoanzeigenKind::Motorrad);
  s.createAutoanzeigenPkwUrl = autoanzeigen(AutoanzeigenKind::Pkw);
  s.createCaraworldReisemobilUrl = [](suchparameter& a) { CaraworldURLCreator().CreateReisemobilUrl(a); };
  s.createCaraworldWohnwagenUrl = [](suchparameter& a) { CaraworldURLCreator().CreateWohnwagenUrl(a); };
  s.createAutoscoutSearchUrl = [random](suchparameter& a) { URLCreator().CreateAutoscoutSearchUrl(a, random); };
  s.createAutoscoutMotoUrl = [](suchparameter& a) { URLCreator().CreateAutoscoutMotoUrl(a); };
  s.createTruckscoutwohnUrl = [](suchparameter& a) {
    TruckscoutURLCreator().CreateTruckscoutwohnUrl(a, TruckscoutCaravanMakes(), URL_Helper_Class());
  };
  s.createTruckscoutBaumaschinenUrl = [](suchparameter& a) { TruckscoutURLCreator().CreateTruckscoutBaumaschinenUrl(a); };
  s.createTruckscoutLkwUrl = [](suchparameter& a) { TruckscoutURLCreator().CreateTruckscoutLkwUrl(a); };
  s.createTruckscoutSattelzugmaschineUrl = [](suchparameter& a) {
    TruckscoutURLCreator().CreateTruckscoutSattelzugmaschineUrl(a);
  };
  s.createTruckscoutTransporterUrl = [](suchparameter& a) { TruckscoutURLCreator().CreateTruckscoutTransporterUrl(a); };
  s.createTruckscoutAnhaengerUrl = [](suchparameter& a) { TruckscoutURLCreator().CreateTruckscoutAnhaengerUrl(a); };
  s.createTruckscoutAufliegerUrl = [](suchparameter& a) { TruckscoutURLCreator().CreateTruckscoutAufliegerUrl(a); };
  s.createTruckscoutBusseUrl = [](suchparameter& a) { TruckscoutURLCreator().CreateTruckscoutBusseUrl(a); };
  s.createTrucksNLUrl = [](suchparameter& a) { CreateTrucksNLUrl(a, TheTrucksNLLists()); };
  return s;
}
