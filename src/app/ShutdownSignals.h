#pragma once
// SIGTERM and SIGINT end the program the way closing the main window does.
// The handler only notes the signal and writes one byte into a pipe; the UI
// thread reads it through a socket notifier and emits terminationRequested.
//
// InstallHandlers (main, first thing) catches the signals before any window
// exists; a signal that arrives then waits in the pipe until the event loop
// runs. Arrived() tells long steps on the UI thread (the start-up stage, the
// agent file's load) that a signal waits to be delivered, so that they can
// stop early and let the event loop deliver it.
#include <QObject>
#include <atomic>

class QSocketNotifier;

class ShutdownSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers (when InstallHandlers has not yet) and the
  // notifier; one object per process (a second one installs nothing).
  explicit ShutdownSignals(QObject* parent = nullptr);
  ~ShutdownSignals() override;
  bool Installed() const { return notifier_ != nullptr; }

  // The handlers and their pipe, without the notifier; once per process,
  // any thread (before others start).
  static bool InstallHandlers();
  // A signal arrived that the notifier has not delivered yet. Any thread.
  static bool Arrived();
  // The same as a flag, for a request the UI thread waits on (its cancel
  // flag): a signal arriving meanwhile ends the request.
  static const std::atomic<bool>* ArrivedFlag();

 signals:
  // Once per arriving signal, on the UI thread; the number is SIGTERM or SIGINT.
  void terminationRequested(int signalNumber);

 private:
  QSocketNotifier* notifier_ = nullptr;
};
