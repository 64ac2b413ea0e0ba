/*
 * Builds the search-request steps from the direct search plus the Mobile parameter generation, and
 * hands agents a bind hook and a build hook. Both hooks go through one dispatcher, made on first
 * use and kept until the program ends.
 */
#include "app/ProgramSearchUrls.h"

#include "agents/AgentenManager.h"
#include "core/SmallServices.h"
#include "core/Suchparameter.h"
#include "mobile/ServiceParameterGenerator.h"

SearchUrlSteps ProgramSearchUrlSteps() { return ProgramSearchUrlSteps(DrawRandomRange); }

SearchUrlSteps ProgramSearchUrlSteps(const std::function<int(int low, int high)>& random) {
  SearchUrlSteps s = DirectSearchUrlSteps(random);
  // The step keeps its own copy of random, because it outlives this call.
  s.generateServiceParameters = [random](suchparameter& a) { ServiceParameterGenerator::Generate(a, random); };
  return s;
}

const SearchUrlDispatcher& TheSearchUrlDispatcher() {
  static const SearchUrlDispatcher dispatcher(ProgramSearchUrlSteps());
  return dispatcher;
}

void InstallSearchUrlDispatcher() {
  AgentenManager::RequestHooks hooks;
  hooks.bind = [](suchparameter& a) {
    // A failed bind ends here, so the seller choice is applied to a bound agent only.
    if (!TheSearchUrlDispatcher().BindAgent(a)) return false;
    // The one criterion a Mobile generation rewrites is set at once.
    ServiceParameterGenerator::ApplySellerChoice(a);
    return true;
  };
  hooks.build = [](suchparameter& a) { TheSearchUrlDispatcher().BuildRequest(a); };
  AgentenManager::SetDefaultRequestHooks(std::move(hooks));
}
