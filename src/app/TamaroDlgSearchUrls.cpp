// The main window's search-request methods: each hands the agent to its
// builder in search/.
#include "app/ProgramSearchUrls.h"
#include "app/TamaroDlg.h"
#include "search/AutoanzeigenSearchUrl.h"
#include "search/CaraworldURLCreator.h"
#include "search/TrucksNLURLCreator.h"
#include "search/TruckscoutURLCreator.h"
#include "search/URLCreator.h"
#include "search/URL_Helper_Class.h"

// Names no site itself: the dispatcher chooses the builder. The agent is passed by non-const
// reference here and in the other void methods, so a builder can write its result into it.
void TamaroDlg::CreateSearchUrl(suchparameter& agent) { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
// The builder is a temporary made for this one call, so it carries nothing over from one agent to
// the next.
void TamaroDlg::CreateAutoscoutMotoUrl(suchparameter& agent) { URLCreator().CreateAutoscoutMotoUrl(agent); }
void TamaroDlg::CreateCaraworldWohnwagenUrl(suchparameter& agent) { CaraworldURLCreator().CreateWohnwagenUrl(agent); }
void TamaroDlg::CreateCaraworldReisemobilUrl(suchparameter& agent) { CaraworldURLCreator().CreateReisemobilUrl(agent); }
// The three Autoanzeigen methods share one function and differ in the kind and the make list,
// which must be changed as a pair. LoadLookups fills the lists, so these belong after it.
void TamaroDlg::CreateAutoanzeigenPkwUrl(suchparameter& agent) {
  CreateAutoanzeigenUrl(agent, AutoanzeigenKind::Pkw, TheAutoanzeigenMakeLists().cars);
}
void TamaroDlg::CreateAutoanzeigenMotorradUrl(suchparameter& agent) {
  CreateAutoanzeigenUrl(agent, AutoanzeigenKind::Motorrad, TheAutoanzeigenMakeLists().motorbikes);
}
void TamaroDlg::CreateAutoanzeigenWohnUrl(suchparameter& agent) {
  CreateAutoanzeigenUrl(agent, AutoanzeigenKind::Wohn, TheAutoanzeigenMakeLists().motorhomes);
}
// The leading :: is needed: without it the name would find this one-argument member instead of the
// free function, and the call with two arguments would not compile.
void TamaroDlg::CreateTrucksNLUrl(suchparameter& agent) { ::CreateTrucksNLUrl(agent, TheTrucksNLLists()); }
void TamaroDlg::CreateTruckscoutwohnUrl(suchparameter& agent) {
  // Unlike the other Truckscout builders called here, this one is also handed a make list and a
  // URL helper.
  TruckscoutURLCreator().CreateTruckscoutwohnUrl(agent, TruckscoutCaravanMakes(), URL_Helper_Class());
}
void TamaroDlg::CreateTruckscoutBusseUrl(suchparameter& agent) { TruckscoutURLCreator().CreateTruckscoutBusseUrl(agent); }
void TamaroDlg::CreateTruckscoutLkwUrl(suchparameter& agent) { TruckscoutURLCreator().CreateTruckscoutLkwUrl(agent); }
void TamaroDlg::CreateTruckscoutAnhaengerUrl(suchparameter& agent) {
  TruckscoutURLCreator().CreateTruckscoutAnhaengerUrl(agent);
}
void TamaroDlg::CreateTruckscoutAufliegerUrl(suchparameter& agent) {
  TruckscoutURLCreator().CreateTruckscoutAufliegerUrl(agent);
}
void TamaroDlg::CreateTruckscoutBaumaschinenUrl(suchparameter& agent) {
  TruckscoutURLCreator().CreateTruckscoutBaumaschinenUrl(agent);
}
void TamaroDlg::CreateTruckscoutSattelzugmaschineUrl(suchparameter& agent) {
  TruckscoutURLCreator().CreateTruckscoutSattelzugmaschineUrl(agent);
}
void TamaroDlg::CreateTruckscoutTransporterUrl(suchparameter& agent) {
  TruckscoutURLCreator().CreateTruckscoutTransporterUrl(agent);
}
// Differs from the methods above: the agent is const and the text is returned, so the caller has
// to use the result.
std::string TamaroDlg::AppendTruckscoutCommonCriteria(const suchparameter& agent) const {
  return TruckscoutURLCreator().AppendTruckscoutCommonCriteria(agent);
}
