#pragma once
// The settings object: every user setting of the program plus a few values that
// live only while the program runs (service sessions, window states, limits).
//
// There is one instance, theConfig, built before start-up and destroyed at exit.
// Code reads and writes its fields directly, by name. The constructor gives every
// field its initial value and reads no file; TamaroConfig.xml is loaded later by
// Init(), whose defaults for missing keys differ from these initial values in
// places (sound, ballon, warnings, ...). Agent dialogs build a private object on
// the stack only to read currentYear.
//
// Threads and the settings lock
// -----------------------------
// The UI thread builds, loads and saves the object and runs every settings
// dialog. Worker threads read it while it runs. Flags and whole numbers are
// single words: they are read and written directly.
//
// Texts that other threads touch are guarded by the settings lock. They are:
//   proxy (the whole record)              - every HTTP request
//   markets (all 19 texts)                - routing reader, service clients, feed readers
//   session (all four texts)              - written by the service clients' workers
//   ClientID, ClientKey                   - service requests, feed readers, uploads
//   liveFeedHost                          - push feed thread
//   serviceCredential                     - the logger hides it in error lines
//   bcaETag                               - auction lookup download
//   EigeneAdresseStrasse/PLZ/Stadt        - pricing request
//   emailadresse, mail_ServerHost, mail_ServerPort, mail_Username,
//   mail_Password, mail_MailSender        - mail threads
//   SupportFtpHost, SupportFtpUser,
//   SupportFtpPassword                    - support upload worker
//   detailPageCreditSuffixes              - the local detail page (page thread)
// Rules:
//   * A thread other than the UI thread reads and writes these only through
//     GetText/SetText, GetProxy/SetProxy, GetMarkets/SetMarkets, GetSession or
//     ReadShared/WriteShared.
//   * The UI thread writes them only through the setters or WriteShared. The
//     two flags of proxy are written together with its texts (SetProxy or
//     WriteShared), so a copy from GetProxy is always one consistent record.
//   * The UI thread may read a guarded text directly when only the UI thread
//     writes it; session, markets and bcaETag are written by workers, so every
//     thread reads those through the accessors.
//   * The callbacks of ReadShared/WriteShared run under the lock: they read the
//     fields of the object they are handed and must not call any accessor (the
//     lock is not recursive).
// Every other text is used on the UI thread only.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>

#include "core/ProxySettings.h"

// A Windows colour value: red in the lowest byte, then green, then blue (0x00BBGGRR).
using COLORREF = std::uint32_t;

// Switches of the duplicate suppression of hits, in stored order.
struct SupressConfig {
  bool IsActive = false;                              // suppress a hit whose duplicate key was seen before
  bool IncludeMakeModell = true;                      // display name (make and model) is part of the key
  bool IncludeCategory = true;                        // body type
  bool IncludePrice = true;
  bool IncludeFirstRegistration = true;
  bool IncludeMileage = true;
  bool IncludePower = true;
  bool IncludeColor = true;
  bool IncludeCity = true;                            // the vehicle's location
  bool IncludePlatform = false;                       // market key (marketplace and category)
  bool SuppressDuplicateIncludeLoadedVehicle = true;  // stored vehicles loaded at start take part
  bool SuppressIncludeAgentID = true;                 // the agent's id
  bool ShowSuppressedDuplicatesInSortlist = true;     // suppressed duplicates still listed in the sort list
  bool ShowSuppressedSparePartsInSortlist = true;     // the same for spare-part suppression
  bool ShowSuppressedZipFilterInSortlist = true;      // the same for post-code suppression

  bool operator==(const SupressConfig&) const = default;
};

// A vehicle that lacks the value passes the agent's criterion instead of failing it.
struct IgnoreConfig {
  bool IgnoreMissingInspectionDate = true;     // general inspection date
  bool IgnoreMissingDistance = true;           // distance from the agent's post code
  bool IgnoreMissingFirstRegistration = true;  // first registration from/to
  bool IgnoreMissingLicenseWeight = true;      // permitted total weight

  bool operator==(const IgnoreConfig&) const = default;
};

// The maker's server routing, filled from the routing answer; never saved.
struct MarketServerConfig {
  std::string mobileBridgeSearchHost;                          // market "MobileBridgeSearch"
  std::string mobileBridgeAdHost;                              // market "MobileBridgeAd"
  std::string as24BridgeAdHost;                                // market "AS24BridgeAd"
  std::string autoscoutSpiderHost;                             // market "AutoscoutSpider"
  std::string mobileSpiderHost;                                // market "MobileSpider"
  std::string checkDeletedDestination = "MarketDB";            // "CheckDeleted" of "MobileBridgeAd"
  std::string getAdDestination = "MarketDB";                   // "GetAd"
  std::string getAdExtrasDestination = "MarketDB";             // "GetAdExtras"
  std::string getAdImagesDestination = "MarketDB";             // "GetAdImages"
  std::string getAdMinimalDestination = "MarketDB";            // "GetAdMinimal"
  std::string getAdReducedDestination = "MarketDB";            // "GetAdReduced"
  std::string getAdSellerDestination = "MarketDB";             // "GetAdSeller"
  std::string getSearchDestination = "MarketDB";               // "GetSearch" of "MobileBridgeSearch"
  std::string getSearchCountDestination = "MarketDB";          // "GetSearchCount"
  std::string getSearchCountDetailedDestination = "MarketDB";  // "GetSearchCountDetailed"
  std::string getSearchCustomerStockDestination = "MarketDB";  // "GetSearchCustomerStock"
  std::string getSearchReducedDestination = "MarketDB";        // "GetSearchReduced"
  std::string as24CheckDeletedDestination;                     // "CheckDeleted" of "AS24BridgeAd"
  std::string mobileApiDelay;                                  // "lbl_APIDelay" last reported by the feed server

  bool operator==(const MarketServerConfig&) const = default;

  // The 19 texts in the routing's numbering (0 to 18).
  static constexpr std::array<std::string MarketServerConfig::*, 19> kFields = {
      &MarketServerConfig::mobileBridgeSearchHost,
      &MarketServerConfig::mobileBridgeAdHost,
      &MarketServerConfig::as24BridgeAdHost,
      &MarketServerConfig::autoscoutSpiderHost,
      &MarketServerConfig::mobileSpiderHost,
      &MarketServerConfig::checkDeletedDestination,
      &MarketServerConfig::getAdDestination,
      &MarketServerConfig::getAdExtrasDestination,
      &MarketServerConfig::getAdImagesDestination,
      &MarketServerConfig::getAdMinimalDestination,
      &MarketServerConfig::getAdReducedDestination,
      &MarketServerConfig::getAdSellerDestination,
      &MarketServerConfig::getSearchDestination,
      &MarketServerConfig::getSearchCountDestination,
      &MarketServerConfig::getSearchCountDetailedDestination,
      &MarketServerConfig::getSearchCustomerStockDestination,
      &MarketServerConfig::getSearchReducedDestination,
      &MarketServerConfig::as24CheckDeletedDestination,
      &MarketServerConfig::mobileApiDelay,
  };
};

// Session texts of the maker's services; empty at start, never saved.
struct ServiceSession {
  std::string adClientToken;      // "ClientToken" of the ad requests, renewed from each answer
  std::string searchClientToken;  // the same for the search requests
  std::string adSessionId;        // "ASP.NET_SessionId" cookie of the ad requests
  std::string searchSessionId;    // the same cookie for the search requests

  bool operator==(const ServiceSession&) const = default;
};

class ApplicationConfig {
 public:
  ApplicationConfig();
  virtual ~ApplicationConfig();
  // One object holds the lock of its own texts; it is never copied.
  ApplicationConfig(const ApplicationConfig&) = delete;
  ApplicationConfig& operator=(const ApplicationConfig&) = delete;

  // Street + " " + post code + " " + town, every blank replaced by "+"
  // (the starting point of the route planning's map query).
  std::string GetOwnAddressForUrl() const;

  // ---- The settings file, Config/TamaroConfig.xml (SettingsFile.cpp) ----
  // Reads the file into the object; keys the file lacks take their defaults.
  // A file that cannot be parsed is kept aside under a time-stamped name and
  // the object takes every default; a file that exists but cannot be read
  // blocks saving for this run, so it is never overwritten. Ends with
  // PushLogSettings() and PushWebAccounts().
  void Load();
  // Writes the whole file (0600) through a temporary file; the old file stays
  // intact when anything fails. False when nothing was written (the reason
  // went to the error log and the status text). Either way ends with
  // PushWebAccounts().
  bool Save();
  // Save(), then "ApplicationConfig gespeichert" in the run log and
  // PushLogSettings(). For the settings dialogs' OK and the shut-down.
  bool SaveAndLog();
  // Start-up: Load(), the one-time import of config.klb, the start-up lines
  // of the run log.
  void Init();
  // The copy of the day: "Backup YYYY.MM.DD TamaroConfig.xml". The first copy
  // of a day wins; a later start of the day leaves it alone (DailyBackup.h).
  void Backup();
  // Backup() for the start-up: the file is read at once, the copy is written
  // on a thread of its own, so the window does not wait for the disk.
  // FinishBackup() waits for that copy; PruneBackups() and the destructor
  // wait as well.
  void BackupInBackground();
  void FinishBackup();
  // With more than 50 backups, removes those last changed more than 90 days ago.
  void PruneBackups();
  // Takes the proxy server, port, user and password from config.klb.
  // False when a value holds a control character (a NUL, a line break, ...):
  // nothing is taken over and the old file stays (a run-log line says why).
  bool ImportLegacyProxySettings();
  // The settings file, read anew, loads and gives this proxy.
  static bool SettingsFileHoldsProxy(const ProxySettings& proxy);
  // Hands the log switches, the customer id and the secrets to the logger.
  void PushLogSettings() const;
  // Hands the three server accounts to the web requests (SetWebAccount).
  void PushWebAccounts() const;
  // Whether the last Load found a damaged or unreadable file.
  bool LastLoadFailed() const { return loadFailed_; }

  // ---- Guarded texts (see the rules at the top) ----
  // A copy of one text, taken under the settings lock.
  std::string GetText(std::string ApplicationConfig::*field) const;
  std::string GetText(std::string ProxySettings::*field) const;
  std::string GetText(std::string MarketServerConfig::*field) const;
  std::string GetText(std::string ServiceSession::*field) const;
  // Replaces one text under the settings lock.
  void SetText(std::string ApplicationConfig::*field, std::string value);
  void SetText(std::string ProxySettings::*field, std::string value);
  void SetText(std::string MarketServerConfig::*field, std::string value);
  void SetText(std::string ServiceSession::*field, std::string value);
  // Whole sub-records, copied or replaced in one step.
  ProxySettings GetProxy() const;
  void SetProxy(ProxySettings value);
  MarketServerConfig GetMarkets() const;
  void SetMarkets(MarketServerConfig value);
  ServiceSession GetSession() const;

  // Runs f(const ApplicationConfig&) under the shared lock: for reading several
  // guarded texts as one consistent set (the mail settings, say).
  template <class F>
  decltype(auto) ReadShared(F&& f) const {
    std::shared_lock<std::shared_mutex> lock(textLock_);
    return std::forward<F>(f)(*this);
  }
  // Runs f(ApplicationConfig&) under the exclusive lock: for replacing several
  // guarded texts together (a settings dialog's OK).
  template <class F>
  decltype(auto) WriteShared(F&& f) {
    std::unique_lock<std::shared_mutex> lock(textLock_);
    return std::forward<F>(f)(*this);
  }

  // ---- Fields, in declaration order ----
  SupressConfig supress;
  IgnoreConfig ignore;
  bool sound = false;                          // a notice for each new hit
  bool soundwav = false;                       // the notice is the sound file, not a beep
  bool loadvehiclesonstartup = false;          // load stored vehicles at start, save them at exit
  bool showAdvancedFilterForStockView = false; // the sort list shows its extended range filters
  bool movePricedVehiclesToParkdeck = true;    // a priced vehicle is parked in the Parkdeck
  bool showPricingMargin = false;              // shown and stored by the options dialog only
  bool includeFeaturesForPricing = false;      // the pricing request carries the features
  bool SaveParkdeck = true;                    // save the Parkdeck at exit
  bool WriteCSVFile = false;                   // append every new hit to the automatic CSV export
  bool ballon = false;                         // notification balloon for new hits
  bool warnings = false;                       // ask before deleting, overwriting, mass opening, closing
  bool show_traffic = false;                   // the status line shows the data volume
  bool archiveSortFlag = false;                // sort direction of the hit archive list
  bool hitListSortFlag = false;                // sort direction of the single-line hit list
  bool BrowserAutomatisch = false;             // open every new hit in the browser at once
  bool BigLetters = false;                     // the hit lists use the larger font
  bool Phoner = false;                         // connect the softphone at start
  bool Skype = false;                          // dial through Skype
  int hitListMaxRows = 125000;                 // trim the visible hit list at this many rows; <= 0: never
  int hitListTrimRows = 25000;                 // rows removed when trimming
  bool useMobileOverSpider = false;            // Mobile vehicles from the maker's feed server
  bool useMobileOverPartner = true;            // Mobile vehicles from the live push feed
  bool useMobilePartnerAndSpiderCrossReadFiltering = true;  // drop a Mobile vehicle the second source repeats
  int currentYear = 0;                         // calendar year (local time) at construction
  int tage_fahrzeuge_speichern = 0;            // days stored vehicles are kept; -1 keeps all
  int tage_parkplatz_speichern = 0;            // days parked vehicles are kept; -1 keeps all
  bool choosePhoneNumber = false;              // ask which number to call when there is a second one
  bool directdial = false;                     // a double click on a hit also calls the seller
  std::string EigeneAdresseStrasse;            // guarded: the dealer's own street
  std::string EigeneAdressePLZ;                // guarded: own post code (route planning, pricing)
  std::string EigeneAdresseStadt;              // guarded: own town
  COLORREF defaultAgentenfarbeImport = 0xFFFFFF;  // stored and restored only
  bool markprivatesearch = true;               // colour rows of private sellers' hits
  COLORREF privateColor = 0xB4B4FF;            // red 255, green 180, blue 180
  bool markAuctionVehicles = true;             // colour rows of auction vehicles
  COLORREF auctionColor = 0xB4B49B;            // red 155, green 180, blue 180
  bool markLoadedVehicles = true;              // colour rows of vehicles loaded at start
  COLORREF loadedColor = 0x6E6E6E;             // red 110, green 110, blue 110
  bool markSuppressedVehicles = true;          // colour rows of suppressed vehicles
  COLORREF suppressedColor = 0xD670DA;         // red 218, green 112, blue 214
  int autoscoutTooManyLimit = 500;             // an AutoScout24 search above this has too many results
  int mobileBridgeTooManyLimit = 300;          // the same through the Mobile bridge
  bool parkdeckSortFlag = false;               // sort direction of the Parkdeck list
  bool auctionSortFlag = false;                // sort direction of the auction list
  bool showAllChangedVehicleMobile = true;     // push feed handshake asks for all vehicles
  int erste_runde = 1;                         // first search rounds whose vehicles count as stock
  int httpTimeoutMs = 30000;                   // receive time-out of the search threads' page requests
  int config_waitcycle = 0;                    // extra seconds added to each search pause
  bool ballon_links = false;                   // balloons at the bottom left instead of bottom right
  bool Ersatzteilfilter = false;               // spare-part term filter on
  bool Postleitzahlfilter = false;             // post-code filter on
  bool automaticColorAgents = false;           // new agents get a colour automatically
  bool UseMobileDealerWebpages = false;        // Mobile detail links lead to the dealer area
  bool ReadAutoscoutInventory = true;          // AutoScout24 agents search
  bool UseReaderInterfaces = true;             // the search for new vehicles is on
  bool exposeShowPicture = true;               // the offer dialog's last picture choice
  bool fullScreen = false;                     // main window in full-screen mode
  bool inTray = false;                         // main window hidden to the notification area
  int listTop = 42;                            // top of the main window's lists in pixels (2 in full screen)
  bool controlsShown = false;                  // the button row is shown (lists start 45 pixels lower)
  bool config_writeWebErrorLog = false;        // write the web error log
  bool config_writeErrorLog = false;           // write the error log
  bool config_writeSoapLog2 = false;           // write the SOAP log
  bool DoWriteExtendedRunLog = false;          // write the extended run log
  bool ShowMwst = false;                       // prefix "(MwSt.) " to prices of sellers stating VAT
  bool useDoubleCountingEX = true;             // how the agent table counts hits
  std::int64_t bcaLastPullRequest = 0;         // seconds since 1970 (UTC); 2016-01-01 12:00 local at construction
  std::string bcaETag;                         // guarded: entity tag of the last auction lookup file
  int bcaFetchFirstBeforeAuctionsStartHours = 24;  // hours before an auction's start
  bool filterBcaVehicles = true;               // the auction source is active
  bool filterEasyautosaleVehicles = true;      // the RSS marketplace source is active
  bool abortIfTooMuchVehicles = false;         // stop an agent whose search has too many results
  std::string tableheight;                     // agent table height in pixels, as decimal text
  std::string ClientID;                        // guarded: the installation's customer id (settings)
  std::string doppelklick;                     // double click on an agent: "edit", "web" or "bestand"
  bool showVehicleDetailList = false;          // multi-line hit grid instead of the single-line list
  bool reloadVehicleImages2 = false;           // the hit grid loads vehicle pictures again
  bool fillBothVehicleLists2 = false;          // every hit goes into both hit views
  bool showAuctionNotificationsFirstRound = false;  // first-round auction/RSS vehicles raise notices
  std::string liveFeedHost;                    // guarded: host of the live push feed; never saved
  int liveFeedPort = 80;                       // its TCP port
  std::string serviceCredential;               // guarded: user ":" password of the Mobile data pages; never saved
  std::string amtskennziffer;                  // digits before every dialled number
  std::string phoneNumberPostfix;              // text after every dialled number
  std::string PathToPhoner;                    // path of the softphone program
  bool email_senden = false;                   // mail new hits of agents that ask for it
  bool email_senden_alle = false;              // with email_senden, mail every new hit
  bool mail_UseMapi = true;                    // send through the system's mail client, not SMTP
  bool mail_use_mobilBrowersUrl = false;       // Mobile hit mails link the mobile-site ad page
  std::string emailadresse;                    // guarded: recipient of the hit mails
  std::string mail_ServerHost;                 // guarded: SMTP server
  std::string mail_ServerPort;                 // guarded: SMTP port
  std::string mail_Username;                   // guarded: SMTP user
  std::string mail_Password;                   // guarded: SMTP password; never logged
  std::string mail_MailSender;                 // guarded: sender address
  bool mail_UseSSL = false;                    // SMTP over SSL
  bool mail_UseTLS = false;                    // SMTP with STARTTLS
  bool mail_ShowSmtpMessage = false;           // show the SMTP client's messages
  std::string ClientKey;                       // guarded: the installation's key; protected in the file
  bool auslandsvorwahl = true;                 // keep the country prefix 0049 when dialling
  bool serviceMode = false;                    // service view of the main window; never saved
  MarketServerConfig markets;                  // guarded: server routing
  ProxySettings proxy;                         // guarded: proxy server
  ServiceSession session;                      // guarded: service session texts
  bool skipUpdate = false;                     // only tell about a newer version
  bool UseMobileServersiteLookup = true;       // stored and restored only
  int maxConcurrentSearchThreadCount = 500;    // most agent search threads running at once
  std::string lastPathForExposePicture;        // folder of the picture last chosen for an offer
  bool ShowExposePicture = true;               // the offer shows the vehicle's picture; this run only, never saved
  // guarded: texts that listing tools append to a seller's description (each
  // naming their web site), separated by "|"; the local detail page drops
  // them. Empty: nothing is dropped.
  std::string detailPageCreditSuffixes;
  // The maker's support FTP server that receives the support uploads, set in
  // "Erweiterte Einstellungen" (the password protected in the file). No value
  // is built in: while one of the three texts is empty the support commands
  // send nothing and say so. The password is registered with SetLogSecret.
  std::string SupportFtpHost;                    // guarded: host name
  int SupportFtpPort = 21;                       // always 21 for the maker's server
  std::string SupportFtpUser;                    // guarded: upload account
  std::string SupportFtpPassword;                // guarded: its password; never logged
  // Accounts of the maker's servers (HTTP Basic). Handed to the web requests
  // after every load and save. Only the maker server's user "klwebuser" is
  // built in; every other value starts empty, and a request whose account is
  // incomplete is not sent. A password equal to the built-in value (empty) is
  // stored as an empty text, any other protected.
  std::string makerServerUser;                 // the maker's server (version check, routing)
  std::string makerServerPassword;             // never logged
  std::string auctionServerUser;               // the auction data server
  std::string auctionServerPassword;           // never logged
  std::string lookupServerUser;                // the lookup server
  std::string lookupServerPassword;            // never logged
  std::string mobileBridgeUser;                // the maker's SOAP bridge to the Mobile marketplace
  std::string mobileBridgePassword;            // never logged
  std::string mobileFeedUser;                  // the Mobile feed of the maker's vehicle server
  std::string mobileFeedPassword;              // never logged
  std::string as24FeedUser;                    // the AutoScout24 feed of the maker's vehicle server
  std::string as24FeedPassword;                // never logged

 private:
  mutable std::shared_mutex textLock_;
  // State of the settings file (UI thread only).
  bool loadFailed_ = false;   // the last Load found the file damaged or unreadable
  bool saveBlocked_ = false;  // an unreadable or damaged file is still in place: never write over it
  bool plainSecretsInFile_ = false;  // the file holds a password in clear (an older file) until the next save
  // Protected passwords this user's key could not open, by key name: written
  // back unchanged while the field stays empty, so a missing key file costs
  // nothing that a restored key file could not bring back.
  std::map<std::string, std::string> unopenedSecrets_;
  std::thread backupWriter_;  // BackupInBackground's copy

  struct BackupCopy {
    std::string target, bytes, date;
  };
  // What Backup writes; false (and a log line) when no copy may be made.
  bool PrepareBackup(BackupCopy* copy) const;
  static void WriteBackup(const BackupCopy& copy);
};

// The program's settings.
extern ApplicationConfig theConfig;
