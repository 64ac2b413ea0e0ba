// The BCA auction source at start-up: the window owns one auction manager for
// its whole life. The second start-up stage (InitBcaLookups) gives it the id
// pool and has it load the auction list; timer 190 and system command 128
// start its live search through MainWindowServices::auctions.
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/BCAAuctionsManager.h"
#include "core/CarContainerList.h"

void TamaroDlg::InstallBcaAuctions() {
  // An auction service a caller installed (tests) stays.
  if (services_.auctions) return;
  ownAuctions_ = std::make_unique<BCAAuctionsManager>(theBcaReaderRecord, &TerminateFlag());
  services_.auctions = ownAuctions_.get();
}
