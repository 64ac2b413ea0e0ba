#pragma once
// SIGTERM and SIGINT end the program the way closing the main window does.
// The handler only writes one byte into a pipe; the UI thread reads it
// through a socket notifier and emits terminationRequested.
#include <QObject>

class QSocketNotifier;

class ShutdownSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers; one object per process (a second one installs nothing).
  explicit ShutdownSignals(QObject* parent = nullptr);
  ~ShutdownSignals() override;
  bool Installed() const { return notifier_ != nullptr; }

 signals:
  // Once per arriving signal, on the UI thread; the number is SIGTERM or SIGINT.
  void terminationRequested(int signalNumber);

 private:
  QSocketNotifier* notifier_ = nullptr;
};
