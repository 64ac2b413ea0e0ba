// The main window's calling of sellers: the calling controller that the hit
// commands, balloons, rows and the Parkdeck window call, and the telephony
// service of the start-up (softphone, Skype). The work is done in actions/;
// this file gives it the window's dialogs, message box, wait cursor and the
// worker that re-reads a missing number.
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <memory>
#include <thread>
#include <utility>

#include "actions/CallingController.h"
#include "actions/PhoneNumberReloader.h"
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
        reloader([](const CarContainer& v) { return URLCreator().GetDetailUrl(&v); }, ReadMobileSellerPhone),
        controller(theConfig, &reloader, {}, &skype),
        telephony(skype) {}
  DesktopSkypeTransport skypeTransport;
  CSkypeApi skype;
  PhoneNumberReloader reloader;
  SellerCallingController controller;
  ProgramTelephony telephony;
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
  std::weak_ptr<TelephonyParts> weak = telephonyParts_;
  // Pages may take up to half a minute: a worker reads them under the wait
  // cursor, the number comes back on the UI thread.
  hooks.runReload = [weak](std::function<std::string()> work, std::function<void(const std::string&)> done) {
    std::shared_ptr<TelephonyParts> keep = weak.lock();
    if (!keep) return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::thread([keep, weak, work = std::move(work), done = std::move(done)]() mutable {
      const std::string number = work();
      keep.reset();
      RunOnUiThread(
          [weak, done = std::move(done), number] {
            QApplication::restoreOverrideCursor();
            if (weak.lock()) done(number);
          },
          false);
    }).detach();
  };
  telephonyParts_->controller.SetHooks(std::move(hooks));
  if (!services_.telephony) services_.telephony = &telephonyParts_->telephony;
  if (!caller_) SetCallingController(&telephonyParts_->controller);
}
