#pragma once
// The support upload: the dealer sends the maker's support the two error logs,
// or an agent file together with the settings, over FTP into the folder
// "/private/" of the support server (theConfig.SupportFtpHost, -Port, -User,
// -Password). Remote names begin with the customer id (theConfig.ClientID)
// and carry the time at which the command started (core/SupportUpload.h).
//
// The operations block until the transfers end; run them on a worker
// (config/SupportUploadWorker.h), never on the UI thread. Every failure ends
// in a message for the dealer and, for FTP failures, an entry in
// "errorlog.txt" (Logger::WriteError, whatever the error-log option says);
// nothing is thrown. Messages and error entries never show the password.
// No account is built in: while the settings lack one, no command connects,
// and the dealer reads "Zugangsdaten für den Support-Server fehlen.".
#include <atomic>
#include <string>

#include "core/SupportUpload.h"

// Filter of the file-open dialog in which the dealer picks the agent file
// (the dialog starts with GetRecentFile(), core/DataFolders.h, as file name).
inline constexpr const char* kSuchparameterFileFilter =
    "Suchparameter (*.suchparameter)|*.suchparameter|Alle Dateien (*.*)|*.*||";

class FTPUploader {
 public:
  // Messages go to showMessage; without one they go to the run log. `stop`
  // (not owned, may be null) ends a transfer under way once set (the
  // program's end); the operation then fails as any failed transfer.
  explicit FTPUploader(SupportMessageSink showMessage = {}, const std::atomic<bool>* stop = nullptr);

  // Sends one local file into "/private/" under remoteName over a connection
  // of its own. True when the server stored it.
  bool UploadFile(const std::string& localPath, const std::string& remoteName);

  // Sends Logs/"errorlog.txt" and Logs/"weberrorlog.txt", those that exist,
  // and stops at the first failed transfer. True when every file was sent.
  bool UploadErrorLogs();

  // Sends the agent file the dealer chose and a copy of the settings file
  // (Config/"TamaroConfig.xml") with its passwords emptied, over one
  // connection; stops at the first failed transfer. An empty agentFile means
  // the dealer cancelled the file dialog: false without a message. True when
  // both files were sent.
  bool UploadSuchparameter(const std::string& agentFile);

 private:
  void Show(const std::string& text, const std::string& title) const;
  // True (after a run-log line and a message for the dealer) when the
  // settings lack the host, user or password of the upload account: then
  // nothing is sent.
  bool AccountMissing(const char* where) const;
  // Writes the error entry and shows the error box.
  void Fail(const std::string& where, const std::string& what, const std::string& detail) const;

  SupportMessageSink showMessage_;
  const std::atomic<bool>* stop_;
};

// The path of the settings file that UploadSuchparameter sends.
std::string SupportSettingsFilePath();
