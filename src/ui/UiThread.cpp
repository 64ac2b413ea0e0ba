/*
 * Carries work and user messages from other threads to the thread the application object lives in.
 * The logger's sink and the range message both go through ShowUserMessage to the handler installed
 * here, which opens the box.
 */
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
  // A blocking call made from the UI thread itself would wait on its own event loop for ever; the
  // direct call above rules that out.
  QMetaObject::invokeMethod(app, std::move(fn), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void InstallUiMessageHandler() {
  SetUserMessageHandler([](const std::string& text, const std::string& caption, int extraHeight) {
    // The strings are captured by copy because a queued box opens after this handler has returned,
    // when the references may no longer be valid.
    const auto show = [text, caption, extraHeight] {
      ODMessageBox box(nullptr);
      box.text = text;
      box.caption = caption;
      box.extraHeight = extraHeight;
      box.DoModal();
    };
    if (IsUiThread()) {
      show();
      return;
    }
    // Shown when the UI thread comes to it: by then the program's end may
    // have begun, which gathers its messages instead of opening boxes.
    RunOnUiThread(
        [text, show] {
          if (!TakenByGathering(text)) show();
        },
        false);
  });
  TheLogger().SetMessageSink([](const std::string& text) { ShowUserMessage(text, GetProductName(), 0); });
  RandomRange::SetMessageHandler([](const std::string& text) { ShowUserMessage(text, GetProductName(), 0); });
}
