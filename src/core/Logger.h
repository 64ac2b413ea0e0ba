#pragma once
// The one log object of the process. Every subsystem writes through it, from
// the UI thread and from every worker thread. All files lie in the "Logs"
// folder of the data root; every write opens, appends to and closes its file,
// so a line is on disk when the call returns. Every text passes through
// MaskSecrets (core/LogMask.h) before it reaches a file or a message box.
//
// Channels:
//  - run log "run <start time>.txt" (Log, always; LogExtended when switched on)
//  - socket log "socketlog <start time>.txt", pricing log "einpreiser <start time>.txt",
//    lookup history "lookuphistory.log" (always)
//  - error log "errorlog.txt" (LogError when switched on; WriteError always)
//  - web error log "weberrorlog.txt", SOAP log "soaplog <start time>.txt" (when switched on)
//  - raw dumps "<prefix><time>.xml" and "LastMobileVehicle.txt" (always)
// Lines are written as "%Y-%m-%d %H:%M:%S" + " : " + text with CR LF line ends.
//
// Two locks serialise the files: the log lock (line channels, error entries,
// dumps) and the service log lock (SOAP log, web error log, last vehicle). The
// clean-up of old and oversized logs holds both, so it never deletes a file
// another thread is writing. Whoever needs both takes the log lock first.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

inline constexpr const char* kErrorLogFile = "errorlog.txt";
inline constexpr const char* kWebErrorLogFile = "weberrorlog.txt";
inline constexpr const char* kLookupHistoryFile = "lookuphistory.log";
inline constexpr const char* kLastMobileVehicleFile = "LastMobileVehicle.txt";

class Logger {
 public:
  // Takes the channel names from the local time now. Deletes nothing: start-up
  // calls CleanUpLogs once the data folder is known.
  Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Deletes oversized "*.txt" logs (51 MiB or more), "FilterReasons*" files
  // last modified more than 3 days ago and "*.txt" logs last modified more than
  // 7 days ago.
  void CleanUpLogs();

  // The run log's line; false when it could not be written.
  bool Log(const std::string& text);
  void LogExtended(const std::string& text);
  void LogSocket(const std::string& text);
  void LogPricing(const std::string& text);
  void LogLookupHistory(const std::string& text);
  // Appends one time-stamped line; line feeds inside the text are removed.
  // False when the file could not be written.
  bool WriteLine(const std::string& text, const std::string& fileName);

  // Error entries: where is the class and method ("CWebGrab::GetFile"), what a
  // short kind (often empty), detail the error text.
  void LogError(const std::string& where, const std::string& what, const std::string& detail,
                const std::string& fileName = kErrorLogFile);
  void WriteError(const std::string& where, const std::string& what, const std::string& detail,
                  const std::string& fileName = kErrorLogFile);
  void LogWebError(const std::string& where, const std::string& what, const std::string& detail);
  void LogSoap(const std::string& where, const std::string& what, const std::string& detail);

  // Appends the text unchanged to "<prefix><%Y-%m-%d %H-%M-%S>.xml".
  void DumpXml(const std::string& text, const std::string& prefix);
  // Appends the text unchanged (no time, no line end added) to the file of the
  // Logs folder, creating it when missing. False when it could not be written.
  bool AppendText(const std::string& text, const std::string& fileName);
  // Replaces "LastMobileVehicle.txt" with the text.
  void WriteLastMobileVehicle(const std::string& text);

  void CountAS24ServerRecord(bool hit);
  void CountMobileServerRecord(bool hit);
  void CountSocketRecord(bool hit);

  // When set, every line and the kind of every LogError entry are also shown
  // through the message sink.
  void SetShowMessages(bool show);
  void Trace(const std::string&) {}
  void TraceSocket(const std::string&) {}
  void EmptyHook() {}

  // The four switches of the options dialog, set by the settings after every
  // load and change. A switch is on only when its flag is exactly 1; all are
  // off until the settings say otherwise.
  void SetWriteErrorLog(int flag);        // "Errorlog schreiben"
  void SetWriteWebErrorLog(int flag);     // "Web Errorlog schreiben"
  void SetWriteSoapLog(int flag);         // "Soaplog schreiben"
  void SetWriteExtendedRunLog(int flag);  // "Erweitertes Runlog schreiben"
  bool WritesErrorLog() const { return errorLogOn_.load(); }
  bool WritesWebErrorLog() const { return webErrorLogOn_.load(); }
  bool WritesSoapLog() const { return soapLogOn_.load(); }
  bool WritesExtendedRunLog() const { return extendedRunLogOn_.load(); }

  // The customer id written into the header of a new error log.
  void SetClientId(const std::string& id);
  // Shows a text to the dealer (the UI installs a message box; none by
  // default). Called outside the log locks, on the writing thread.
  using MessageSink = std::function<void(const std::string&)>;
  void SetMessageSink(MessageSink sink);

  const std::string& RunLogName() const { return runLogName_; }
  const std::string& SoapLogName() const { return soapLogName_; }
  const std::string& SocketLogName() const { return socketLogName_; }
  const std::string& PricingLogName() const { return pricingLogName_; }

  int AS24RecordsRead() const { return as24Records_.load(); }
  int AS24Hits() const { return as24Hits_.load(); }
  int MobileRecordsRead() const { return mobileRecords_.load(); }
  int MobileHits() const { return mobileHits_.load(); }
  int SocketRecordsRead() const { return socketRecords_.load(); }
  int SocketHits() const { return socketHits_.load(); }

 private:
  explicit Logger(const std::string& startTime);
  bool WriteErrorEntryLocked(const std::string& where, const std::string& what, const std::string& detail,
                             const std::string& fileName, bool retry);
  void ShowMessage(const std::string& maskedText);
  std::string ClientId() const;

  const std::string runLogName_;
  const std::string soapLogName_;
  const std::string socketLogName_;
  const std::string pricingLogName_;
  std::atomic<int> as24Records_{0};
  std::atomic<int> mobileRecords_{0};
  std::atomic<int> mobileHits_{0};
  std::atomic<int> as24Hits_{0};
  std::atomic<int> socketRecords_{0};
  std::atomic<int> socketHits_{0};
  std::atomic<bool> showMessages_{false};
  std::atomic<bool> errorLogOn_{false};
  std::atomic<bool> webErrorLogOn_{false};
  std::atomic<bool> soapLogOn_{false};
  std::atomic<bool> extendedRunLogOn_{false};
  mutable std::mutex mu_;  // client id and message sink
  std::string clientId_;
  MessageSink sink_;
};

// The process's logger, made at its first use and never destroyed (threads
// may still log while the process ends).
Logger& TheLogger();

// The header of a new error log: eight lines "label value" and two empty lines.
std::string ErrorLogHeader(const std::string& clientId);
