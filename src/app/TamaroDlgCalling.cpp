// The main window's calling of sellers: the calling controller that the hit
// commands, balloons, rows and the Parkdeck window call, and the telephony
// service of the start-up (softphone, Skype). The work is done in actions/;
// this file gives it the window's dialogs, message box, wait cursor and the
// worker that re-reads a missing number, which the window stops at its end
// and at its destruction.
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <memory>
#include <utility>

#include "actions/CallingController.h"
#include "actions/PhoneNumberReloader.h"
#include "actions/PhoneReloadWorker.h"
#include "actions/PhonerStarter.h"
#include "actions/SkypeApi.h"
#include "app/MainWindowServices.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_telefonauswahl.h"
#include "mobile/MobileSellerPhone.h"
#include "search/URLCreator.h"
#include "ui/UiThread.h"

namespace {

// The start-up's side of the telephony: the softphone and Skype.
class ProgramTelephony final : public TelephonyService {
 public:
  explicit ProgramTelephony(CSkypeApi& skype) : skype_(skype) {}
  bool StartPhoner() override { return PhonerStarter(theConfig).Start(); }
  bool SkypeIsNewVersion() override { return skype_.CheckSkypeVersion(); }
  bool ConnectSkype() override { return skype_.Connect(); }

 private:
  CSkypeApi& skype_;
};

}  // namespace

struct TamaroDlg::TelephonyParts {
  explicit TelephonyParts(QObject* window)
      : skype(skypeTransport,
              [window](unsigned delayMs, std::function<void()> task) {
                // A retry later, never a wait on the UI thread; dropped with the window.
                QTimer::singleShot(static_cast<int>(delayMs), window, std::move(task));
              }),
        reloader([](const CarContainer& v) { return URLCreator().GetDetailUrl(&v); },
                 // Runs on the worker only, which the parts stop before they go.
                 [this](const std::string& adId) { return ReadMobileSellerPhone(adId, worker.StopFlag()); }),
        controller(theConfig, &reloader, {}, &skype),
        telephony(skype),
        worker([](std::function<void()> fn) { RunOnUiThread(std::move(fn), false); }) {
    reloader.SetStopFlag(worker.StopFlag());
  }
  ~TelephonyParts() { StopReloading(); }
  // Ends the re-reading of numbers (their requests end at the stop flag) and
  // takes back the wait cursor of every number that will not come back.
  void StopReloading() {
    for (int dropped = worker.Stop(); dropped > 0; --dropped) QApplication::restoreOverrideCursor();
  }
  // The program's end: the stop first (the request ends at once), the join
  // after the saves.
  void RaiseReloadStop() {
    for (int dropped = worker.RequestStop(); dropped > 0; --dropped) QApplication::restoreOverrideCursor();
  }
  DesktopSkypeTransport skypeTransport;
  CSkypeApi skype;
  PhoneNumberReloader reloader;
  SellerCallingController controller;
  ProgramTelephony telephony;
  // Last, so it is stopped and joined before the parts its work uses go.
  PhoneReloadWorker worker;
};

void TamaroDlg::InstallTelephony() {
  if (telephonyParts_) return;
  CallingHooks hooks;
  hooks.showMessage = [](const std::string& text, int extraHeight) {
    ShowUserMessage(text, GetProductName(), extraHeight);
  };
  hooks.chooseNumber = [this](const std::string& n1, const std::string& n2, const std::string& n3,
                              const std::function<void(const std::string&)>& dial) {
    dlg_telefonauswahl dlg(dial, this);
    dlg.SetNumbers(n1, n2, n3);
    dlg.DoModal();
  };
  telephonyParts_ = std::make_shared<TelephonyParts>(this);
  // Pages may take up to half a minute: the parts' worker reads them under
  // the wait cursor, the number comes back on the UI thread.
  PhoneReloadWorker& worker = telephonyParts_->worker;
  hooks.runReload = [&worker](std::function<std::string()> work, std::function<void(const std::string&)> done) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool started = worker.Run(std::move(work), [done = std::move(done)](const std::string& number) {
      QApplication::restoreOverrideCursor();
      done(number);
    });
    if (!started) QApplication::restoreOverrideCursor();
  };
  telephonyParts_->controller.SetHooks(std::move(hooks));
  if (!services_.telephony) services_.telephony = &telephonyParts_->telephony;
  if (!caller_) SetCallingController(&telephonyParts_->controller);
}

void TamaroDlg::StopTelephony() {
  if (telephonyParts_) telephonyParts_->StopReloading();
}

void TamaroDlg::RaiseTelephonyStop() {
  if (telephonyParts_) telephonyParts_->RaiseReloadStop();
}

bool TamaroDlg::JoinTelephony(std::chrono::milliseconds bound) {
  return !telephonyParts_ || telephonyParts_->worker.JoinWithin(bound);
}
