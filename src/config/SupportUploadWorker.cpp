/*
 * Runs one support upload at a time on a background thread and reports the result through the log
 * and an optional callback. StartErrorLogs and StartSuchparameter wrap an FTPUploader call as a
 * job for Start, which refuses it while running_ is set. running_ clears before done is called and
 * ended_ is set after it returns, so WaitWithin also covers the callback.
 */
#include "config/SupportUploadWorker.h"

#include <exception>
#include <utility>

#include "config/FTPUploader.h"
#include "core/Logger.h"

SupportUploadWorker::SupportUploadWorker(SupportMessageSink showMessage) : showMessage_(std::move(showMessage)) {}

// The thread uses this object's members, so it has to be joined before they are destroyed.
SupportUploadWorker::~SupportUploadWorker() { Wait(); }

void SupportUploadWorker::Wait() {
  std::lock_guard<std::mutex> lock(mu_);
  // A thread can't join itself, so a call from done returns at once.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool SupportUploadWorker::WaitWithin(std::chrono::milliseconds bound) {
  std::lock_guard<std::mutex> lock(mu_);
  if (!thread_.joinable()) return true;
  if (thread_.get_id() == std::this_thread::get_id()) return false;
  {
    std::unique_lock<std::mutex> ended(endedMu_);
    // With a bound of 500 ms and a 2 s upload this returns false, and the thread stays joinable
    // for a later wait.
    if (!endedCv_.wait_for(ended, bound, [this] { return ended_; })) return false;
  }
  thread_.join();
  return true;
}

bool SupportUploadWorker::StartErrorLogs(Done done) {
  SupportMessageSink sink = showMessage_;
  // Passed as a pointer so the uploader sees changes made to the flag after the start.
  const std::atomic<bool>* stop = &stop_;
  return Start([sink, stop] { return FTPUploader(sink, stop).UploadErrorLogs(); }, "Einsenden der Fehlerprotokollen erfolgreich",
               "Einsenden der Fehlerprotokolle fehlgeschlagen", std::move(done));
}

bool SupportUploadWorker::StartSuchparameter(std::string agentFile, Done done) {
  SupportMessageSink sink = showMessage_;
  const std::atomic<bool>* stop = &stop_;
  return Start([sink, stop, file = std::move(agentFile)] { return FTPUploader(sink, stop).UploadSuchparameter(file); },
               "Einsenden der Suchparameter und Config erfolgreich",
               "Einsenden der Suchparameter und Config fehlgeschlagen", std::move(done));
}

bool SupportUploadWorker::Start(std::function<bool()> job, std::string successLine, std::string failureLine,
                                Done done) {
  std::lock_guard<std::mutex> lock(mu_);
  if (running_.load()) return false;
  if (thread_.joinable()) {
    // Reached when done itself starts an upload: running_ is already false, but its own thread
    // still occupies thread_.
    if (thread_.get_id() == std::this_thread::get_id()) return false;
    thread_.join();  // the last upload has ended; its thread is only returning from done
  }
  running_ = true;
  {
    std::lock_guard<std::mutex> ended(endedMu_);
    // Reset before the thread exists, or WaitWithin could take the previous run's end for this
    // one's.
    ended_ = false;
  }
  thread_ = std::thread([this, job = std::move(job), successLine = std::move(successLine),
                         failureLine = std::move(failureLine), done = std::move(done)] {
    bool ok = false;
    // An exception leaving the thread function would terminate the program; here it counts as a
    // failed upload.
    try {
      ok = job();
    } catch (const std::exception& e) {
      TheLogger().WriteError("SupportUploadWorker::Run", "", e.what());
    } catch (...) {
      TheLogger().WriteError("SupportUploadWorker::Run", "", "unknown exception");
    }
    TheLogger().Log(ok ? successLine : failureLine);
    running_ = false;
    if (done) done(ok);
    std::lock_guard<std::mutex> ended(endedMu_);
    ended_ = true;
    endedCv_.notify_all();
  });
  return true;
}
