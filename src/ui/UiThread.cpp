#include "ui/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "core/DesktopLog.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/SmallServices.h"
#include "core/UserMessage.h"
#include "ui/ODMessageBox.h"

bool IsUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void RunOnUiThread(std::function<void()> fn, bool wait) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    DesktopLog("RunOnUiThread", "Keine Anwendung: die Anzeige entfällt.");
    return;
  }
  if (IsUiThread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(fn), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void InstallUiMessageHandler() {
  SetUserMessageHandler([](const std::string& text, const std::string& caption, int extraHeight) {
    RunOnUiThread(
        [text, caption, extraHeight] {
          ODMessageBox box(nullptr);
          box.text = text;
          box.caption = caption;
          box.extraHeight = extraHeight;
          box.DoModal();
        },
        false);
  });
  TheLogger().SetMessageSink([](const std::string& text) { ShowUserMessage(text, GetProductName(), 0); });
  RandomRange::SetMessageHandler([](const std::string& text) { ShowUserMessage(text, GetProductName(), 0); });
}
