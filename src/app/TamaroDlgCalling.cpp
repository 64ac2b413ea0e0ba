// The main window's calling of sellers: the calling controller that the hit
// commands, balloons, rows and the Parkdeck window call, and the telephony
// service of the start-up (softphone, Skype). The work is done in actions/;
// this file gives it the window's dialogs, message box, wait cursor and the
// worker that re-reads a missing number.
#include <QApplication>
#include <QCursor>
#include <memory>
#include <thread>
#include <utility>

#include "actions/CallingController.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "ui/UiThread.h"

struct TamaroDlg::TelephonyParts {
  TelephonyParts() : controller(theConfig, nullptr, {}) {}
  SellerCallingController controller;
};

void TamaroDlg::InstallTelephony() {
  if (telephonyParts_) return;
  CallingHooks hooks;
  hooks.showMessage = [](const std::string& text, int extraHeight) {
    ShowUserMessage(text, GetProductName(), extraHeight);
  };
  telephonyParts_ = std::make_shared<TelephonyParts>();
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
  if (!caller_) SetCallingController(&telephonyParts_->controller);
}
