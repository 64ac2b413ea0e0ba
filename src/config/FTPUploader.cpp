#include "config/FTPUploader.h"

#include "core/UserMessage.h"

#include <filesystem>
#include <utility>

#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/FtpSession.h"
#include "core/LogMask.h"
#include "core/Logger.h"
#include "core/WebSupport.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"

namespace {

constexpr const char* kConnectError = "FTP Connect Error: ";
constexpr const char* kPutError = "FTP Put File Error: ";
constexpr const char* kUploadFileWhere = "FTPUploader::UploadFile";
constexpr const char* kUploadSuchparameterWhere = "FTPUploader::UploadSuchparameter";
constexpr const char* kErrorTitle = "Fehler";
// Windows cut the connection error's text to this many characters.
constexpr std::size_t kConnectErrorMax = 255;

// The upload account as the settings hold it now. The password is registered
// as a log secret before it goes anywhere.
FtpAccount SupportAccount() {
  FtpAccount account = theConfig.ReadShared([](const ApplicationConfig& c) {
    FtpAccount a;
    a.host = c.SupportFtpHost;
    a.user = c.SupportFtpUser;
    a.password = c.SupportFtpPassword;
    return a;
  });
  account.port = theConfig.SupportFtpPort;
  account.proxy = WebRequestProxy(GetWebProxy());
  SetLogSecret(kSupportFtpPasswordSecret, account.password);
  return account;
}

constexpr const char* kMissingAccount = "Zugangsdaten für den Support-Server fehlen.";

// Whether the settings give the whole upload account; none of it is built in.
bool SupportAccountComplete(const FtpAccount& account) {
  return !account.host.empty() && !account.user.empty() && !account.password.empty();
}

std::string ClientIdNow() { return theConfig.GetText(&ApplicationConfig::ClientID); }

std::string TimeTextNow() { return SupportTimeText(NowLocal()); }

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(ToFsPath(path), ec);
}

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

}  // namespace

std::string SupportSettingsFilePath() { return GetConfigFolder() + "/TamaroConfig.xml"; }

FTPUploader::FTPUploader(SupportMessageSink showMessage, const std::atomic<bool>* stop)
    : showMessage_(std::move(showMessage)), stop_(stop) {}

void FTPUploader::Show(const std::string& text, const std::string& title) const {
  const std::string maskedText = MaskSecrets(text);
  const std::string maskedTitle = MaskSecrets(title);
  if (showMessage_)
    showMessage_(maskedText, maskedTitle);
  else
    ShowUserMessage(maskedText, maskedTitle, 0);
}

bool FTPUploader::AccountMissing(const char* where) const {
  if (SupportAccountComplete(SupportAccount())) return false;
  TheLogger().Log(std::string(where) + ": " + kMissingAccount + " Nichts gesendet.");
  Show(kMissingAccount, kErrorTitle);
  return true;
}

void FTPUploader::Fail(const std::string& where, const std::string& what, const std::string& detail) const {
  TheLogger().WriteError(where, what, detail);
  // Windows showed "Fehler" as the text and the error as the title; the dealer
  // reads the error in the box and "Fehler" above it.
  Show(detail, kErrorTitle);
}

bool FTPUploader::UploadFile(const std::string& localPath, const std::string& remoteName) {
  if (AccountMissing(kUploadFileWhere)) return false;
  FtpSession ftp;
  ftp.SetCancelFlag(stop_);
  if (!ftp.Connect(SupportAccount(), kSupportFtpFolder)) {
    Fail(kUploadFileWhere, kConnectError, Cut(ftp.ErrorText(), kConnectErrorMax));
    return false;
  }
  if (!ftp.PutFile(localPath, remoteName)) {
    const std::string error = ftp.ErrorText();
    ftp.Close();
    Fail(kUploadFileWhere, kPutError, error);
    return false;
  }
  ftp.Close();
  return true;
}

bool FTPUploader::UploadErrorLogs() {
  const std::string errorLog = GetLogsFolder() + "/" + kErrorLogFile;
  const std::string webErrorLog = GetLogsFolder() + "/" + kWebErrorLogFile;
  const bool haveErrorLog = FileExists(errorLog);
  const bool haveWebErrorLog = FileExists(webErrorLog);
  if (!haveErrorLog && !haveWebErrorLog) {
    Show("Keine Fehlerprotokolle gefunden", kErrorTitle);
    return false;
  }
  if (AccountMissing("FTPUploader::UploadErrorLogs")) return false;
  const std::string clientId = ClientIdNow();
  const std::string time = TimeTextNow();
  bool ok = true;
  if (haveErrorLog) ok = UploadFile(errorLog, SupportRemoteName(clientId, "Errorlog", time, ".txt"));
  // After a failed transfer the rest is not tried: the dealer has the error box.
  if (ok && haveWebErrorLog) ok = UploadFile(webErrorLog, SupportRemoteName(clientId, "WebErrorlog", time, ".txt"));
  if (ok)
    Show("Upload erfolgreich", "Fehlerprotokolle verschickt");
  else
    Show("Upload nicht erfolgreich", "Fehlerprotokolle konnten nicht verschickt werden");
  return ok;
}

bool FTPUploader::UploadSuchparameter(const std::string& agentFile) {
  const std::string time = TimeTextNow();
  if (agentFile.empty()) return false;  // the dealer cancelled the file dialog
  if (!FileExists(agentFile)) {
    Show("Ungültige Eingabe", "Datei nicht gefunden!");
    return false;
  }
  if (AccountMissing(kUploadSuchparameterWhere)) return false;
  const std::string clientId = ClientIdNow();
  bool ok = false;
  FtpSession ftp;
  ftp.SetCancelFlag(stop_);
  if (!ftp.Connect(SupportAccount(), kSupportFtpFolder)) {
    Fail(kUploadSuchparameterWhere, kConnectError, Cut(ftp.ErrorText(), kConnectErrorMax));
  } else if (!ftp.PutFile(agentFile, SupportRemoteName(clientId, "Suchparameter", time, ".suchparameter"))) {
    const std::string error = ftp.ErrorText();
    ftp.Close();
    Fail(kUploadSuchparameterWhere, kPutError, error);
  } else {
    // The settings go without their passwords. A file that cannot be read
    // (or whose passwords cannot be found) is not sent at all.
    std::string settings, error;
    if (!SettingsCopyWithoutPasswords(SupportSettingsFilePath(), settings, error)) {
      ftp.Close();
      Fail(kUploadSuchparameterWhere, kPutError, error);
    } else if (!ftp.PutBytes(settings, SupportRemoteName(clientId, "TamaroConfig", time, ".xml"))) {
      error = ftp.ErrorText();
      ftp.Close();
      Fail(kUploadSuchparameterWhere, kPutError, error);
    } else {
      ok = true;
    }
  }
  ftp.Close();
  if (ok)
    Show("Upload erfolgreich", "Suchparameter und Konfiguration verschickt.");
  else
    Show("Upload nicht erfolgreich", "Ein Fehler ist aufgetreten.");
  return ok;
}
