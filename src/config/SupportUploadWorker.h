#pragma once
// Runs the support upload commands of the "Support" menu on a worker thread,
// so the main window stays responsive while files travel.
//
// The main window keeps one SupportUploadWorker. For a command it shows the
// wait cursor and calls StartErrorLogs, or, after its file dialog
// (kSuchparameterFileFilter, starting with GetRecentFile()),
// StartSuchparameter with the chosen file; Start returns at once. The worker
// runs FTPUploader, writes the outcome to the run log ("Einsenden der
// Fehlerprotokollen erfolgreich" / "Einsenden der Fehlerprotokolle
// fehlgeschlagen", "Einsenden der Suchparameter und Config erfolgreich" /
// "... fehlgeschlagen") and then calls done(ok), on the worker thread; the
// main window hands that to its UI thread and removes the wait cursor.
//
// The message sink is called on the worker thread too. It may block until
// the dealer closes the box; then the UI thread must not destroy the worker
// (or call Wait) while an upload runs, since the destructor waits for it.
//
// At the program's end the window raises the stop (RequestStop): the
// transfer under way ends at once, whatever the server does, and the
// upload fails; after the saves the window joins the worker within the
// end's bound (WaitWithin).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/SupportUpload.h"

class SupportUploadWorker {
 public:
  using Done = std::function<void(bool ok)>;

  explicit SupportUploadWorker(SupportMessageSink showMessage = {});
  // Waits for a running upload (every wait of the transfer is bounded).
  ~SupportUploadWorker();
  SupportUploadWorker(const SupportUploadWorker&) = delete;
  SupportUploadWorker& operator=(const SupportUploadWorker&) = delete;

  // Start one upload; false (and nothing started) while another one runs or
  // when called from the worker thread itself (from done or the sink).
  bool StartErrorLogs(Done done = {});
  bool StartSuchparameter(std::string agentFile, Done done = {});

  bool IsRunning() const { return running_.load(); }
  // Blocks until the running upload (and its done call) has ended.
  void Wait();
  // Ends the transfer under way (and every later one) at once; returns
  // without waiting.
  void RequestStop() { stop_.store(true); }
  // Waits up to `bound` for the running upload and joins its thread. True
  // when no upload is left; false when the bound passed first.
  bool WaitWithin(std::chrono::milliseconds bound);

 private:
  bool Start(std::function<bool()> job, std::string successLine, std::string failureLine, Done done);

  SupportMessageSink showMessage_;
  std::mutex mu_;  // thread_
  std::thread thread_;
  std::atomic<bool> running_{false};  // the job runs (cleared before done)
  std::atomic<bool> stop_{false};
  // The thread's function has returned, under endedMu_.
  std::mutex endedMu_;
  std::condition_variable endedCv_;
  bool ended_ = true;
};
