// The settings file TamaroConfig.xml: loading, saving, the daily backups and
// the one-time import of the old config.klb.
#include "config/SettingsFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "config/ApplicationConfig.h"
#include "config/BrowserManagment.h"
#include "config/OldStyleConfig.h"
#include "core/DailyBackup.h"
#include "core/Convert.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/LogMask.h"
#include "core/Logger.h"
#include "core/WebSupport.h"
#include "core/SupportUpload.h"
#include "core/SystemInfo.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/SecretStore.h"
#include "platform/XmlDocument.h"

namespace fs = std::filesystem;

// ---- names and the status line ------------------------------------------------

std::string SettingsFilePath() { return GetConfigFolder() + "/" + kSettingsRootName + ".xml"; }

std::string LegacySettingsFilePath() { return GetConfigFolder() + "/config.klb"; }

std::string SettingsBackupName(std::time_t t) {
  return "Backup " + FormatLocalTimeText(t, "%Y.%m.%d") + " TamaroConfig.xml";
}

namespace {

std::mutex statusLock;
SettingsStatusSink statusSink;
std::optional<std::string> pendingStatus;

}  // namespace

void SetSettingsStatusSink(SettingsStatusSink sink) {
  std::optional<std::string> pending;
  SettingsStatusSink deliver;
  {
    std::lock_guard<std::mutex> lock(statusLock);
    statusSink = std::move(sink);
    if (statusSink && pendingStatus) {
      pending.swap(pendingStatus);
      deliver = statusSink;
    }
  }
  if (pending) deliver(*pending);
}

void ShowSettingsStatus(const std::string& message) {
  std::string shown = MaskSecrets(message);
  SettingsStatusSink deliver;
  {
    std::lock_guard<std::mutex> lock(statusLock);
    if (!statusSink) {
      pendingStatus = std::move(shown);
      return;
    }
    deliver = statusSink;
  }
  deliver(shown);
}

// ---- the keys of the file ---------------------------------------------------------------

namespace {

using Config = ApplicationConfig;

// One key of "Parameterlist" (or of the two switch groups): how the field is
// written, and how a value read from the file (the empty text for a missing
// key) is stored.
struct SettingKey {
  const char* name;
  std::string (*write)(const Config&);
  void (*read)(Config&, const std::string&);
  bool password = false;
};

int ReadInt(const std::string& v) { return static_cast<int>(TextToLong(v)); }

std::string WriteTime(std::int64_t t) { return FormatIsoDateTime(static_cast<std::time_t>(t)); }

std::string Trimmed(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && cp1252::IsSpace(s[a])) ++a;
  while (b > a && cp1252::IsSpace(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// Flag: "Ja"/"Nein"; an unknown word or a missing key gives the default.
#define FLAG(field, def)                                                    \
  SettingKey{#field, [](const Config& c) { return BoolToText(c.field); },      \
          [](Config& c, const std::string& v) { c.field = TextToBool(v, def); }}
#define PROXY_FLAG(field, def)                                                  \
  SettingKey{#field, [](const Config& c) { return BoolToText(c.proxy.field); },    \
          [](Config& c, const std::string& v) { c.proxy.field = TextToBool(v, def); }}
// Whole number: a missing or empty value gives the default, any other text
// what atol reads from it.
#define INT(field, def)                                                     \
  SettingKey{#field, [](const Config& c) { return IntToString(c.field); },     \
          [](Config& c, const std::string& v) { c.field = v.empty() ? (def) : ReadInt(v); }}
// Whole number read only when the value is not empty.
#define INT_KEPT(field)                                                     \
  SettingKey{#field, [](const Config& c) { return IntToString(c.field); },     \
          [](Config& c, const std::string& v) {                             \
            if (!v.empty()) c.field = ReadInt(v);                           \
          }}
#define TEXT(field)                                            \
  SettingKey{#field, [](const Config& c) { return c.field; },     \
          [](Config& c, const std::string& v) { c.field = v; }}
#define PROXY_TEXT(field)                                            \
  SettingKey{#field, [](const Config& c) { return c.proxy.field; },     \
          [](Config& c, const std::string& v) { c.proxy.field = v; }}
// Text that an empty value also sets to the default.
#define TEXT_DEFAULT(field, def)                               \
  SettingKey{#field, [](const Config& c) { return c.field; },     \
          [](Config& c, const std::string& v) { c.field = v.empty() ? std::string(def) : v; }}
// Text read only when the value is not empty.
#define TEXT_KEPT(field)                                       \
  SettingKey{#field, [](const Config& c) { return c.field; },     \
          [](Config& c, const std::string& v) {                \
            if (!v.empty()) c.field = v;                       \
          }}
#define COLOUR_KEPT(field)                                                  \
  SettingKey{#field, [](const Config& c) { return ColourToText(c.field); },    \
          [](Config& c, const std::string& v) {                             \
            if (!v.empty()) c.field = TextToColour(v);                      \
          }}
// A server account: a missing or empty value gives the built-in one.
#define SERVER_USER(field, kind)                                                   \
  SettingKey{#field, [](const Config& c) { return c.field; },                         \
          [](Config& c, const std::string& v) {                                    \
            c.field = v.empty() ? DefaultWebAccount(WebAccountKind::kind).user : v; \
          }}
#define SERVER_PASSWORD(field, kind)                                                   \
  SettingKey{#field, [](const Config& c) { return c.field; },                             \
          [](Config& c, const std::string& v) {                                        \
            c.field = v.empty() ? DefaultWebAccount(WebAccountKind::kind).password : v; \
          },                                                                           \
          true}
// A secret without a built-in value (protected in the file like the passwords).
#define SECRET(field)                                          \
  SettingKey{#field, [](const Config& c) { return c.field; },     \
          [](Config& c, const std::string& v) { c.field = v; }, true}
#define SUPRESS(field)                                                              \
  SettingKey{#field, [](const Config& c) { return BoolToText(c.supress.field); },      \
          [](Config& c, const std::string& v) { c.supress.field = TextToBool(v, true); }}
#define IGNORE(field)                                                               \
  SettingKey{#field, [](const Config& c) { return BoolToText(c.ignore.field); },       \
          [](Config& c, const std::string& v) { c.ignore.field = TextToBool(v, true); }}

// "my_browser" and "user_browser_path" live in the browser choice; their
// entries here only hold the place in the write order (see Save and Load).
std::string NoText(const Config&) { return {}; }
void NoRead(Config&, const std::string&) {}

const std::vector<SettingKey>& ParameterKeys() {
  static const std::vector<SettingKey> keys = {
      SettingKey{"my_browser", NoText, NoRead},
      SettingKey{"user_browser_path", NoText, NoRead},
      FLAG(email_senden, false),
      FLAG(email_senden_alle, false),
      TEXT(emailadresse),
      FLAG(mail_UseMapi, false),
      FLAG(mail_UseSSL, false),
      FLAG(mail_UseTLS, false),
      TEXT(mail_ServerHost),
      TEXT(mail_ServerPort),
      TEXT(mail_Username),
      SettingKey{"mail_Password", [](const Config& c) { return c.mail_Password; },
              [](Config& c, const std::string& v) { c.mail_Password = v; }, true},
      TEXT(mail_MailSender),
      FLAG(mail_ShowSmtpMessage, false),
      FLAG(mail_use_mobilBrowersUrl, false),
      TEXT_DEFAULT(doppelklick, "bestand"),
      TEXT_DEFAULT(tableheight, "300"),
      SettingKey{"erste_runde", [](const Config& c) { return IntToString(c.erste_runde); },
              [](Config& c, const std::string& v) {
                if (v.empty()) c.erste_runde = 2;
                else if (v == "0") c.erste_runde = 1;
                else c.erste_runde = ReadInt(v);
              }},
      INT(config_waitcycle, 0),
      INT(tage_fahrzeuge_speichern, 1),
      INT(tage_parkplatz_speichern, -1),
      FLAG(sound, true),
      FLAG(soundwav, true),
      FLAG(WriteCSVFile, false),
      FLAG(loadvehiclesonstartup, false),
      FLAG(SaveParkdeck, false),
      FLAG(ballon, true),
      FLAG(warnings, true),
      FLAG(show_traffic, true),
      FLAG(ShowMwst, true),
      FLAG(Ersatzteilfilter, false),
      FLAG(Postleitzahlfilter, false),
      FLAG(BrowserAutomatisch, false),
      FLAG(BigLetters, false),
      FLAG(Phoner, false),
      FLAG(Skype, false),
      FLAG(markprivatesearch, true),
      FLAG(markAuctionVehicles, true),
      FLAG(markLoadedVehicles, true),
      FLAG(markSuppressedVehicles, true),
      FLAG(choosePhoneNumber, false),
      FLAG(directdial, false),
      FLAG(ballon_links, false),
      TEXT(EigeneAdresseStrasse),
      TEXT(EigeneAdressePLZ),
      TEXT(EigeneAdresseStadt),
      FLAG(skipUpdate, false),
      FLAG(UseMobileServersiteLookup, true),
      FLAG(config_writeWebErrorLog, false),
      FLAG(DoWriteExtendedRunLog, false),
      FLAG(config_writeErrorLog, false),
      FLAG(config_writeSoapLog2, false),
      FLAG(automaticColorAgents, false),
      FLAG(useDoubleCountingEX, true),
      FLAG(abortIfTooMuchVehicles, false),
      FLAG(showVehicleDetailList, true),
      FLAG(reloadVehicleImages2, false),
      FLAG(fillBothVehicleLists2, false),
      SettingKey{"bcaLastPullRequest", [](const Config& c) { return WriteTime(c.bcaLastPullRequest); },
              [](Config& c, const std::string& v) {
                if (v.empty()) return;
                // An unreadable time keeps the old value rather than inventing one.
                if (std::optional<std::time_t> t = TryParseDateText(v)) c.bcaLastPullRequest = *t;
              }},
      TEXT_KEPT(bcaETag),
      INT_KEPT(bcaFetchFirstBeforeAuctionsStartHours),
      FLAG(filterBcaVehicles, true),
      FLAG(filterEasyautosaleVehicles, true),
      FLAG(showAuctionNotificationsFirstRound, false),
      INT_KEPT(maxConcurrentSearchThreadCount),
      TEXT(lastPathForExposePicture),
      TEXT(detailPageCreditSuffixes),
      FLAG(showAllChangedVehicleMobile, true),
      FLAG(useMobileOverSpider, false),
      FLAG(useMobileOverPartner, true),
      FLAG(useMobilePartnerAndSpiderCrossReadFiltering, true),
      FLAG(showAdvancedFilterForStockView, false),
      FLAG(movePricedVehiclesToParkdeck, false),
      FLAG(showPricingMargin, false),
      FLAG(includeFeaturesForPricing, false),
      PROXY_FLAG(useProxy, false),
      PROXY_FLAG(isAutoProxy, false),
      PROXY_TEXT(proxyserver),
      PROXY_TEXT(proxyPort),
      PROXY_TEXT(proxyuser),
      SettingKey{"proxypass", [](const Config& c) { return c.proxy.proxypass; },
              [](Config& c, const std::string& v) { c.proxy.proxypass = v; }, true},
      SettingKey{"defaultAgentenfarbeImport", [](const Config& c) { return ColourToText(c.defaultAgentenfarbeImport); },
              [](Config& c, const std::string& v) {
                c.defaultAgentenfarbeImport = v.empty() ? COLORREF{0xFFFFFF} : TextToColour(v);
              }},
      COLOUR_KEPT(privateColor),
      COLOUR_KEPT(auctionColor),
      COLOUR_KEPT(loadedColor),
      COLOUR_KEPT(suppressedColor),
      TEXT_KEPT(amtskennziffer),
      FLAG(auslandsvorwahl, true),
      TEXT_KEPT(phoneNumberPostfix),
      FLAG(ReadAutoscoutInventory, true),
      FLAG(UseReaderInterfaces, true),
      FLAG(UseMobileDealerWebpages, false),
      SettingKey{"PathToPhoner", [](const Config& c) { return c.PathToPhoner; },
              [](Config& c, const std::string& v) { c.PathToPhoner = Trimmed(v); }},
      SERVER_USER(makerServerUser, MakerServer),
      SERVER_PASSWORD(makerServerPassword, MakerServer),
      SERVER_USER(auctionServerUser, AuctionServer),
      SERVER_PASSWORD(auctionServerPassword, AuctionServer),
      SERVER_USER(lookupServerUser, LookupServer),
      SERVER_PASSWORD(lookupServerPassword, LookupServer),
      SERVER_USER(mobileBridgeUser, MobileBridge),
      SERVER_PASSWORD(mobileBridgePassword, MobileBridge),
      SERVER_USER(mobileFeedUser, MobileFeed),
      SERVER_PASSWORD(mobileFeedPassword, MobileFeed),
      SERVER_USER(as24FeedUser, AS24Feed),
      SERVER_PASSWORD(as24FeedPassword, AS24Feed),
      // The customer data and the support upload account ("Erweiterte
      // Einstellungen"); nothing of them is built in.
      TEXT(ClientID),
      SECRET(ClientKey),
      TEXT(SupportFtpHost),
      TEXT(SupportFtpUser),
      SECRET(SupportFtpPassword),
  };
  return keys;
}

const std::vector<SettingKey>& SupressKeys() {
  static const std::vector<SettingKey> keys = {
      SUPRESS(IsActive),
      SUPRESS(IncludeMakeModell),
      SUPRESS(IncludeCategory),
      SUPRESS(IncludePrice),
      SUPRESS(IncludeFirstRegistration),
      SUPRESS(IncludeMileage),
      SUPRESS(IncludePower),
      SUPRESS(IncludeColor),
      SUPRESS(IncludeCity),
      SUPRESS(IncludePlatform),
      SUPRESS(SuppressDuplicateIncludeLoadedVehicle),
      SUPRESS(SuppressIncludeAgentID),
      SUPRESS(ShowSuppressedDuplicatesInSortlist),
      SUPRESS(ShowSuppressedSparePartsInSortlist),
      SUPRESS(ShowSuppressedZipFilterInSortlist),
  };
  return keys;
}

// Write order differs from the order of the fields.
const std::vector<SettingKey>& IgnoreKeys() {
  static const std::vector<SettingKey> keys = {
      IGNORE(IgnoreMissingDistance),
      IGNORE(IgnoreMissingFirstRegistration),
      IGNORE(IgnoreMissingInspectionDate),
      IGNORE(IgnoreMissingLicenseWeight),
  };
  return keys;
}

#undef FLAG
#undef PROXY_FLAG
#undef INT
#undef INT_KEPT
#undef TEXT
#undef PROXY_TEXT
#undef TEXT_DEFAULT
#undef TEXT_KEPT
#undef COLOUR_KEPT
#undef SERVER_USER
#undef SERVER_PASSWORD
#undef SECRET
#undef SUPRESS
#undef IGNORE

// The stored browser word as the browser choice knows it; nothing for a word
// the file may hold that names no choice (the choice then stays as it is).
std::optional<std::string> BrowserChoiceFromFile(const std::string& v) {
  if (v.empty() || v == "netscp.exe" || v == "netscape" || v == "standard") return std::string("standard");
  if (v == "edge") return std::string("edge");
  if (v == "iexplore.exe" || v == "iexplore") return std::string("iexplore");
  if (v == "firefox" || v == "opera" || v == "chrome" || v == "user") return v;
  return std::nullopt;
}

// The values of one group element, looked up by name wherever they stand
// (the first element of a name counts); a missing key reads as empty.
struct Group {
  bool found = false;
  std::map<std::string, std::string> values;
  std::string Get(const char* name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
};

Group ReadGroup(XmlDocument& doc, const char* groupName) {
  Group g;
  doc.ResetPos();
  if (!doc.FindElem()) return g;  // the root, whatever its name
  doc.IntoElem();
  if (!doc.FindElem(groupName)) return g;
  g.found = true;
  doc.ResetChildPos();
  while (doc.FindChildElem()) g.values.emplace(doc.GetChildTagName(), doc.GetChildData());
  return g;
}

void WriteGroup(XmlDocument& doc, const char* groupName, const std::vector<SettingKey>& keys, const Config& c,
                const std::map<std::string, std::string>& overrides) {
  doc.AddElem(groupName);
  doc.IntoElem();
  for (const SettingKey& k : keys) {
    auto it = overrides.find(k.name);
    doc.AddElem(k.name, it != overrides.end() ? it->second : k.write(c));
  }
  doc.OutOfElem();
}

void ReportFileProblem(const std::string& where, const std::string& what, const std::string& detail,
                       const std::string& statusText) {
  TheLogger().WriteError(where, what, detail);
  TheLogger().Log(statusText);
  ShowSettingsStatus(statusText);
}

// Also true for a file that cannot be looked at: it is not missing.
bool Exists(const std::string& path) { return MayExist(ToFsPath(path)); }

// Renames a settings file that could not be parsed to
// "TamaroConfig defekt <date time>.xml" (a free name; never a backup's name).
// The new name, or nothing when it could not be moved.
std::optional<std::string> KeepDamagedFileAside(const std::string& path) {
  const std::string stamp = FormatLocalTimeText(NowTime(), kLogFileTimeFormat);
  for (int n = 1; n < 100; ++n) {
    std::string name = std::string(kSettingsRootName) + " defekt " + stamp;
    if (n > 1) name += " (" + std::to_string(n) + ")";
    name += ".xml";
    const std::string target = GetConfigFolder() + "/" + name;
    if (Exists(target)) continue;
    std::error_code ec;
    fs::rename(ToFsPath(path), ToFsPath(target), ec);
    if (ec) return std::nullopt;
    return name;
  }
  return std::nullopt;
}

}  // namespace

// ---- ApplicationConfig members of the file ---------------------------------------------------

void ApplicationConfig::Load() {
  const std::string path = SettingsFilePath();
  loadFailed_ = false;
  saveBlocked_ = false;
  plainSecretsInFile_ = false;
  unopenedSecrets_.clear();

  XmlDocument doc;
  std::string text, readError;
  if (!ReadJoinedLines(path, text, &readError)) {
    // A missing file is the first start: every key takes its default. A file
    // that is there but cannot be read must not be written over.
    if (Exists(path)) {
      loadFailed_ = true;
      saveBlocked_ = true;
      ReportFileProblem("ApplicationConfig::Load", "Einstellungsdatei nicht lesbar", readError,
                        "Die Einstellungsdatei konnte nicht gelesen werden (" + readError +
                            "). Es gelten die Standardeinstellungen; Änderungen werden nicht gespeichert.");
    }
  } else if (std::string encodingError; !FileTextToCp1252(text, &encodingError) || !doc.SetFileText(std::move(text))) {
    // A text in UTF-8 that Windows-1252 cannot hold is refused like a damaged one.
    loadFailed_ = true;
    const std::string parseError = encodingError.empty() ? doc.GetError() : encodingError;
    if (std::optional<std::string> keptAs = KeepDamagedFileAside(path)) {
      ReportFileProblem("ApplicationConfig::Load", "Einstellungsdatei fehlerhaft",
                        PathText(path) + ": " + parseError + "; beiseitegelegt als " + PathText(*keptAs),
                        "Die Einstellungsdatei war beschädigt (" + parseError + ") und wurde als \"" +
                            PathText(*keptAs) + "\" beiseitegelegt. Es gelten die Standardeinstellungen.");
    } else {
      saveBlocked_ = true;
      ReportFileProblem("ApplicationConfig::Load", "Einstellungsdatei fehlerhaft",
                        PathText(path) + ": " + parseError + "; konnte nicht beiseitegelegt werden",
                        "Die Einstellungsdatei " + PathText(path) +
                            " ist beschädigt. Es gelten die Standardeinstellungen; "
                            "Änderungen werden nicht gespeichert.");
    }
    doc.SetDoc("");
  }

  Group params = ReadGroup(doc, "Parameterlist");
  Group supressGroup = ReadGroup(doc, "SupressConfig");
  Group ignoreGroup = ReadGroup(doc, "IgnoreConfig");

  // Passwords: a protected value is opened with this user's key, any other
  // value is a plain password of an older file (protected at the next save).
  std::map<std::string, std::string> passwords;
  for (const SettingKey& k : ParameterKeys()) {
    if (!k.password) continue;
    std::string value = params.Get(k.name);
    if (LooksProtected(value)) {
      std::string plain, error;
      if (UnprotectSecret(value, &plain, &error)) {
        value = std::move(plain);
      } else {
        unopenedSecrets_[k.name] = value;
        value.clear();
        ReportFileProblem("ApplicationConfig::Load", "Passwort nicht lesbar", std::string(k.name) + ": " + error,
                          std::string("Das gespeicherte Passwort \"") + k.name +
                              "\" konnte nicht entschlüsselt werden und bleibt leer.");
      }
    } else if (!value.empty()) {
      plainSecretsInFile_ = true;
    }
    passwords[k.name] = std::move(value);
  }

  WriteShared([&](ApplicationConfig& c) {
    for (const SettingKey& k : ParameterKeys()) {
      auto pw = passwords.find(k.name);
      k.read(c, pw != passwords.end() ? pw->second : params.Get(k.name));
    }
    for (const SettingKey& k : SupressKeys()) k.read(c, supressGroup.Get(k.name));
    for (const SettingKey& k : IgnoreKeys()) k.read(c, ignoreGroup.Get(k.name));
  });

  browser_managment& browser = theBrowserManagment;
  if (std::optional<std::string> choice = BrowserChoiceFromFile(params.Get("my_browser")))
    browser.SetBrowser(*choice);
  browser.SetUserBrowserPath(params.Get("user_browser_path"));

  PushLogSettings();
  PushWebAccounts();
}

bool ApplicationConfig::Save() {
  // Whatever happens to the file, the web requests use the accounts as they
  // are now.
  struct PushAccounts {
    const ApplicationConfig& c;
    ~PushAccounts() { c.PushWebAccounts(); }
  } pushAccounts{*this};

  const std::string path = SettingsFilePath();
  if (saveBlocked_) {
    ReportFileProblem("ApplicationConfig::Save", "Einstellungen nicht gespeichert",
                      PathText(path) + " konnte beim Start nicht gelesen werden und wird nicht überschrieben",
                      "Die Einstellungen wurden nicht gespeichert: die Einstellungsdatei konnte beim Start "
                      "nicht gelesen werden.");
    return false;
  }

  // The passwords go into the file only in protected form.
  // An account that keeps its built-in password stores an empty text (read
  // back as the built-in one), so a file needs no key for it.
  std::map<std::string, std::string> protectedValues;
  auto unlessBuiltIn = [](const std::string& password, WebAccountKind kind) {
    return password == DefaultWebAccount(kind).password ? std::string() : password;
  };
  const std::pair<const char*, std::string> secrets[] = {
      {"mail_Password", GetText(&ApplicationConfig::mail_Password)},
      {"proxypass", GetText(&ProxySettings::proxypass)},
      {"makerServerPassword", unlessBuiltIn(makerServerPassword, WebAccountKind::MakerServer)},
      {"auctionServerPassword", unlessBuiltIn(auctionServerPassword, WebAccountKind::AuctionServer)},
      {"lookupServerPassword", unlessBuiltIn(lookupServerPassword, WebAccountKind::LookupServer)},
      {"mobileBridgePassword", unlessBuiltIn(mobileBridgePassword, WebAccountKind::MobileBridge)},
      {"mobileFeedPassword", unlessBuiltIn(mobileFeedPassword, WebAccountKind::MobileFeed)},
      {"as24FeedPassword", unlessBuiltIn(as24FeedPassword, WebAccountKind::AS24Feed)},
      {"ClientKey", GetText(&ApplicationConfig::ClientKey)},
      {"SupportFtpPassword", GetText(&ApplicationConfig::SupportFtpPassword)},
  };
  for (const auto& [name, plain] : secrets) {
    if (plain.empty()) {
      auto kept = unopenedSecrets_.find(name);
      protectedValues[name] = kept != unopenedSecrets_.end() ? kept->second : std::string();
      continue;
    }
    std::string sealed, error;
    if (!ProtectSecret(plain, &sealed, &error)) {
      ReportFileProblem("ApplicationConfig::Save", "Passwort nicht geschützt", error,
                        "Die Einstellungen wurden nicht gespeichert: das Passwort konnte nicht geschützt "
                        "werden (" + error + ").");
      return false;
    }
    protectedValues[name] = std::move(sealed);
  }

  browser_managment& browser = theBrowserManagment;
  protectedValues["my_browser"] = browser.GetBrowser();
  protectedValues["user_browser_path"] = browser.GetUserBrowserPath();

  XmlDocument doc;
  doc.StartHouseDocument(kSettingsRootName, "1.0", CreatedTimeNow());
  doc.IntoElem();
  ReadShared([&](const ApplicationConfig& c) {
    WriteGroup(doc, "Parameterlist", ParameterKeys(), c, protectedValues);
    WriteGroup(doc, "SupressConfig", SupressKeys(), c, {});
    WriteGroup(doc, "IgnoreConfig", IgnoreKeys(), c, {});
  });
  doc.AddElem("CustomerInfo");
  doc.IntoElem();
  doc.AddElem("ComputerName", GetComputerNameText());
  doc.AddElem("UserName", GetUserNameText());
  doc.AddElem("WinVersion", GetWindowsVersion());
  doc.AddElem("TotalPhysicalMemory", GetTotalPhysicalMemory());
  doc.AddElem("FreePhysicalMemory", GetFreePhysicalMemory());
  doc.AddElem("TotalVirtualMemory", GetTotalVirtualMemory());
  doc.AddElem("FreeVirtualMemory", GetFreeVirtualMemory());
  doc.AddElem("MemoryLoad", GetMemoryLoad());
  doc.OutOfElem();

  CreateDataFolders();  // private (0700) like every data folder
  std::string error;
  if (!doc.SaveFile(path, &error, 0600)) {
    ReportFileProblem("ApplicationConfig::Save", "Einstellungen nicht gespeichert", error,
                      "Die Einstellungen konnten nicht gespeichert werden: " + error);
    return false;
  }
  // The file on disk is sound again, its passwords protected: today's backup may take it.
  loadFailed_ = false;
  plainSecretsInFile_ = false;
  return true;
}

bool ApplicationConfig::SaveAndLog() {
  bool saved = Save();
  if (saved) TheLogger().Log("ApplicationConfig gespeichert");
  PushLogSettings();
  return saved;
}

void ApplicationConfig::PushLogSettings() const {
  Logger& log = TheLogger();
  log.SetWriteErrorLog(config_writeErrorLog ? 1 : 0);
  log.SetWriteWebErrorLog(config_writeWebErrorLog ? 1 : 0);
  log.SetWriteSoapLog(config_writeSoapLog2 ? 1 : 0);
  log.SetWriteExtendedRunLog(DoWriteExtendedRunLog ? 1 : 0);
  ReadShared([&](const ApplicationConfig& c) {
    log.SetClientId(c.ClientID);
    SetLogSecret(kServiceCredentialSecret, c.serviceCredential);
    SetLogSecret("proxypass", c.proxy.proxypass);
    SetLogSecret("mail_Password", c.mail_Password);
    SetLogSecret("makerServerPassword", c.makerServerPassword);
    SetLogSecret("auctionServerPassword", c.auctionServerPassword);
    SetLogSecret("lookupServerPassword", c.lookupServerPassword);
    SetLogSecret("mobileBridgePassword", c.mobileBridgePassword);
    SetLogSecret("mobileFeedPassword", c.mobileFeedPassword);
    SetLogSecret("as24FeedPassword", c.as24FeedPassword);
    SetLogSecret("ClientKey", c.ClientKey);
    SetLogSecret(kSupportFtpPasswordSecret, c.SupportFtpPassword);
  });
}

void ApplicationConfig::Init() {
  Load();

  const std::string legacy = LegacySettingsFilePath();
  std::string legacyBytes, legacyError;
  bool legacyMissing = false;
  if (!ReadWholeFile(ToFsPath(legacy), &legacyBytes, &legacyMissing, &legacyError) && !legacyMissing) {
    // Whatever stands there (a folder, a pipe, a huge file) is left alone.
    TheLogger().Log("Alte Einstellungsdatei nicht übernommen: " + legacyError);
  } else if (!legacyMissing) {
    // The old file goes only once its values are safely in the settings file
    // (written and read back alike); otherwise the import runs again at the
    // next start.
    if (ImportLegacyProxySettings() && Save() && SettingsFileHoldsProxy(GetProxy())) {
      std::error_code ec;
      fs::remove(ToFsPath(legacy), ec);
      if (ec) TheLogger().WriteError("ApplicationConfig::Init", "Dateifehler", PathText(legacy) + ": " + ec.message());
    }
    PushLogSettings();
  }
  // An older file keeps its passwords in clear until a save protects them:
  // that save happens now, before the day's backup copies the file.
  if (plainSecretsInFile_ && !saveBlocked_ && Save())
    TheLogger().Log("Passwörter der Einstellungsdatei geschützt gespeichert");

  Logger& log = TheLogger();
  log.Log("ApplicationConfig geladen");
  ProxySettings proxySettings = GetProxy();
  log.Log(std::string("Proxyserver verwenden: ") + (proxySettings.useProxy ? "Ja" : "Nein"));
  if (!proxySettings.proxyserver.empty() || proxySettings.useProxy)
    log.Log("Proxyserver: " + proxySettings.proxyserver);
}

bool ApplicationConfig::ImportLegacyProxySettings() {
  OldStyleConfig old("config.klb");
  const std::string address = old.GetValue("proxy_address");
  const std::string user = old.GetValue("proxy_name");
  const std::string password = old.GetValue("proxy_passwort");
  // A control character would be cut off or break the settings file: such a
  // value is no proxy setting the dealer typed.
  for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"proxy_address", address},
                                   {"proxy_name", user},
                                   {"proxy_passwort", password}})
    if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
      TheLogger().Log(std::string("Alte Einstellungsdatei nicht übernommen: der Wert \"") + key +
                      "\" enthält Steuerzeichen");
      return false;
    }
  if (address.find(':') == std::string::npos) return true;
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= address.size()) {
    std::size_t colon = address.find(':', pos);
    std::string part = address.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    if (!part.empty()) parts.push_back(std::move(part));
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
  // A proxy needs both a host and a port.
  if (parts.size() < 2) return true;
  WriteShared([&](ApplicationConfig& c) {
    c.proxy.proxyserver = parts[0];
    c.proxy.proxyPort = parts[1];
    c.proxy.proxyuser = user;
    c.proxy.proxypass = password;
    c.proxy.useProxy = true;
  });
  return true;
}

bool ApplicationConfig::SettingsFileHoldsProxy(const ProxySettings& proxy) {
  ApplicationConfig again;
  again.Load();
  if (!again.LastLoadFailed() && again.GetProxy() == proxy) return true;
  TheLogger().Log("Alte Einstellungsdatei bleibt erhalten: die Einstellungsdatei gibt den Proxy nicht wieder");
  return false;
}

bool ApplicationConfig::PrepareBackup(BackupCopy* copy) const {
  const std::time_t now = NowTime();
  copy->date = FormatLocalTimeText(now, "%Y.%m.%d");
  copy->target = GetConfigFolder() + "/" + SettingsBackupName(now);
  // A file that failed to load never replaces a good backup, and a file with
  // passwords in clear (its protecting save failed) is never copied: the
  // backup would keep them until it is pruned.
  if (plainSecretsInFile_) {
    TheLogger().Log("TamaroConfig Backup nicht angelegt: die Einstellungsdatei enthält ungeschützte Passwörter");
    return false;
  }
  if (loadFailed_ || !ReadWholeFile(ToFsPath(SettingsFilePath()), &copy->bytes)) {
    TheLogger().Log("TamaroConfig Backup konnte nicht angelegt werden");
    return false;
  }
  return true;
}

void ApplicationConfig::WriteBackup(const BackupCopy& copy) {
  std::string error;
  switch (WriteDailyBackup(ToFsPath(copy.target), copy.bytes, 0600, &error)) {
    case DailyBackupOutcome::Written:
      TheLogger().Log("TamaroConfig Backup " + copy.date + " gespeichert");
      break;
    case DailyBackupOutcome::KeptEarlier:
      TheLogger().Log("TamaroConfig Backup " + copy.date + " besteht schon und bleibt erhalten");
      break;
    case DailyBackupOutcome::Failed:
      TheLogger().Log("TamaroConfig Backup konnte nicht angelegt werden");
      break;
  }
}

void ApplicationConfig::Backup() {
  FinishBackup();
  BackupCopy copy;
  if (PrepareBackup(&copy)) WriteBackup(copy);
}

void ApplicationConfig::BackupInBackground() {
  FinishBackup();
  BackupCopy copy;
  if (PrepareBackup(&copy)) backupWriter_ = std::thread([copy = std::move(copy)] { WriteBackup(copy); });
}

void ApplicationConfig::FinishBackup() {
  if (backupWriter_.joinable()) backupWriter_.join();
}

void ApplicationConfig::PruneBackups() {
  FinishBackup();
  PruneBackupFolder(ToFsPath(GetConfigFolder()),
                    {static_cast<std::size_t>(kSettingsBackupsKept), kSettingsBackupsAlwaysKept,
                     kSettingsBackupMaxAgeSeconds},
                    NowTime());
}
