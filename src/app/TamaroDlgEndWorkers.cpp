// The workers at the program's end. Every worker that the end waits for gets
// its stop the moment the end begins: each of their requests watches a stop
// flag that libcurl's progress callback reads, so it ends within about a
// second whatever the server does (a page that drips, a silent FTP server).
// Only then does the end save; the workers are joined after the saves, each
// within what is left of the end's bound. The window's destructor joins
// whatever missed that bound (none, while the stop flags work): a worker is
// never let go, since it uses what the window keeps.
#include <algorithm>
#include <string>

#include "agents/AgentSearchThread.h"
#include "app/AuctionSources.h"
#include "app/MainWindowServices.h"
#include "app/MakerServerRequests.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/BCAAuctionsManager.h"
#include "config/SupportUploadWorker.h"
#include "core/Logger.h"
#include "platform/Clock.h"
#include "resultlist/WebPicture.h"

std::chrono::milliseconds TamaroDlg::EndTimeLeft(std::chrono::milliseconds mark) const {
  if (!terminating_) return mark;
  const auto spent = std::chrono::milliseconds(TheClock().TickMs() - endBeganMs_);
  return std::max(std::chrono::milliseconds(0), mark - spent);
}

void TamaroDlg::RaiseWorkerStops() {
  makerRequests_->RequestStop();
  // The feed readers' runs watch the terminate flag, raised before this.
  RaiseTelephonyStop();
  if (ownEasyautosale_) ownEasyautosale_->Manager().RequestStop();
  if (ownAuctions_) ownAuctions_->RequestStop();
  if (services_.liveFeed && liveFeed_.Started()) services_.liveFeed->Stop();
  searchThreads_->RequestStop();
  RaiseParkdeckStop();
  if (supportWorker_) supportWorker_->RequestStop();
  // The thumbnails' pool is a static that outlives the window: left working,
  // it would hold the process after main.
  WebPictureLoader::Instance().RequestStop();
}

void TamaroDlg::JoinWorkers() {
  const auto left = [this] { return EndTimeLeft(kEndBound - kEndExitReserve); };
  const auto late = [](const char* worker) {
    TheLogger().Log(std::string(worker) + " beim Beenden noch aktiv; wird abgewartet");
  };
  if (!makerRequests_->JoinWithin(left())) late("Anfrage an den Herstellerserver");
  if (!StopParkdeckRun(left())) late("Parkplatz-Aktualisierung");
  for (ServerFeedReader* reader : {services_.mobileReader, services_.autoscoutReader})
    if (reader && !reader->JoinWithin(left())) late("Fahrzeugserver-Abfrage");
  // Logs each search thread that still runs.
  searchThreads_->StopAll(left());
  if (supportWorker_ && !supportWorker_->WaitWithin(left())) late("Support-Upload");
  if (!JoinTelephony(left())) late("Nachladen der Telefonnummer");
  if (!WebPictureLoader::Instance().JoinWithin(left())) late("Bilder-Download");
}
