#include "config/SettingsFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "config/BrowserManagment.h"
#include "core/Convert.h"
#include "core/DataFolders.h"
#include "core/LogMask.h"
#include "core/Logger.h"
#include "core/WebSupport.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/XmlDocument.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>";

// The keys of "Parameterlist" in the order the file holds them.
const std::vector<std::string> kParameterKeys = {
    "my_browser", "user_browser_path", "email_senden", "email_senden_alle", "emailadresse", "mail_UseMapi",
    "mail_UseSSL", "mail_UseTLS", "mail_ServerHost", "mail_ServerPort", "mail_Username", "mail_Password",
    "mail_MailSender", "mail_ShowSmtpMessage", "mail_use_mobilBrowersUrl", "doppelklick", "tableheight",
    "erste_runde", "config_waitcycle", "tage_fahrzeuge_speichern", "tage_parkplatz_speichern", "sound", "soundwav",
    "WriteCSVFile", "loadvehiclesonstartup", "SaveParkdeck", "ballon", "warnings", "show_traffic", "ShowMwst",
    "Ersatzteilfilter", "Postleitzahlfilter", "BrowserAutomatisch", "BigLetters", "Phoner", "Skype",
    "markprivatesearch", "markAuctionVehicles", "markLoadedVehicles", "markSuppressedVehicles",
    "choosePhoneNumber", "directdial", "ballon_links", "EigeneAdresseStrasse", "EigeneAdressePLZ",
    "EigeneAdresseStadt", "skipUpdate", "UseMobileServersiteLookup", "config_writeWebErrorLog",
    "DoWriteExtendedRunLog", "config_writeErrorLog", "config_writeSoapLog2", "automaticColorAgents",
    "useDoubleCountingEX", "abortIfTooMuchVehicles", "showVehicleDetailList", "reloadVehicleImages2",
    "fillBothVehicleLists2", "bcaLastPullRequest", "bcaETag", "bcaFetchFirstBeforeAuctionsStartHours",
    "filterBcaVehicles", "filterEasyautosaleVehicles", "showAuctionNotificationsFirstRound",
    "maxConcurrentSearchThreadCount", "lastPathForExposePicture", "detailPageCreditSuffixes",
    "showAllChangedVehicleMobile",
    "useMobileOverSpider", "useMobileOverPartner", "useMobilePartnerAndSpiderCrossReadFiltering",
    "showAdvancedFilterForStockView", "movePricedVehiclesToParkdeck", "showPricingMargin",
    "includeFeaturesForPricing", "useProxy", "isAutoProxy", "proxyserver", "proxyPort", "proxyuser", "proxypass",
    "defaultAgentenfarbeImport", "privateColor", "auctionColor", "loadedColor", "suppressedColor", "amtskennziffer",
    "auslandsvorwahl", "phoneNumberPostfix", "ReadAutoscoutInventory", "UseReaderInterfaces",
    "UseMobileDealerWebpages", "PathToPhoner", "makerServerUser", "makerServerPassword", "auctionServerUser",
    "auctionServerPassword", "lookupServerUser", "lookupServerPassword", "mobileBridgeUser", "mobileBridgePassword",
    "mobileFeedUser", "mobileFeedPassword", "as24FeedUser", "as24FeedPassword", "ClientID", "ClientKey",
    "SupportFtpHost", "SupportFtpUser", "SupportFtpPassword"};

const std::vector<std::string> kSupressKeys = {
    "IsActive", "IncludeMakeModell", "IncludeCategory", "IncludePrice", "IncludeFirstRegistration",
    "IncludeMileage", "IncludePower", "IncludeColor", "IncludeCity", "IncludePlatform",
    "SuppressDuplicateIncludeLoadedVehicle", "SuppressIncludeAgentID", "ShowSuppressedDuplicatesInSortlist",
    "ShowSuppressedSparePartsInSortlist", "ShowSuppressedZipFilterInSortlist"};

const std::vector<std::string> kIgnoreKeys = {"IgnoreMissingDistance", "IgnoreMissingFirstRegistration",
                                              "IgnoreMissingInspectionDate", "IgnoreMissingLicenseWeight"};

const std::vector<std::string> kCustomerInfoKeys = {"ComputerName",       "UserName",          "WinVersion",
                                                    "TotalPhysicalMemory", "FreePhysicalMemory", "TotalVirtualMemory",
                                                    "FreeVirtualMemory",  "MemoryLoad"};

// Every flag of the file with the value it takes when the key is missing.
struct FlagKey {
  const char* name;
  bool ApplicationConfig::*field;
  bool missing;
};
#define FK(f, d) FlagKey{#f, &ApplicationConfig::f, d}
const FlagKey kFlags[] = {
    FK(email_senden, false), FK(email_senden_alle, false), FK(mail_UseMapi, false), FK(mail_UseSSL, false),
    FK(mail_UseTLS, false), FK(mail_ShowSmtpMessage, false), FK(mail_use_mobilBrowersUrl, false),
    FK(sound, true), FK(soundwav, true), FK(WriteCSVFile, false), FK(loadvehiclesonstartup, false),
    FK(SaveParkdeck, false), FK(ballon, true), FK(warnings, true), FK(show_traffic, true), FK(ShowMwst, true),
    FK(Ersatzteilfilter, false), FK(Postleitzahlfilter, false), FK(BrowserAutomatisch, false),
    FK(BigLetters, false), FK(Phoner, false), FK(Skype, false), FK(markprivatesearch, true),
    FK(markAuctionVehicles, true), FK(markLoadedVehicles, true), FK(markSuppressedVehicles, true),
    FK(choosePhoneNumber, false), FK(directdial, false), FK(ballon_links, false), FK(skipUpdate, false),
    FK(UseMobileServersiteLookup, true), FK(config_writeWebErrorLog, false), FK(DoWriteExtendedRunLog, false),
    FK(config_writeErrorLog, false), FK(config_writeSoapLog2, false), FK(automaticColorAgents, false),
    FK(useDoubleCountingEX, true), FK(abortIfTooMuchVehicles, false), FK(showVehicleDetailList, true),
    FK(reloadVehicleImages2, false), FK(fillBothVehicleLists2, false), FK(filterBcaVehicles, true),
    FK(filterEasyautosaleVehicles, true), FK(showAuctionNotificationsFirstRound, false),
    FK(showAllChangedVehicleMobile, true), FK(useMobileOverSpider, false), FK(useMobileOverPartner, true),
    FK(useMobilePartnerAndSpiderCrossReadFiltering, true), FK(showAdvancedFilterForStockView, false),
    FK(movePricedVehiclesToParkdeck, false), FK(showPricingMargin, false), FK(includeFeaturesForPricing, false),
    FK(auslandsvorwahl, true), FK(ReadAutoscoutInventory, true), FK(UseReaderInterfaces, true),
    FK(UseMobileDealerWebpages, false),
};
#undef FK

unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

void SetMtime(const fs::path& p, std::time_t t) {
  struct timespec times[2];
  times[0].tv_sec = t;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
}

// The names of the children of one group of a saved file, in file order.
std::vector<std::string> ChildNames(const std::string& fileText, const char* group) {
  XmlDocument doc;
  std::vector<std::string> names;
  if (!doc.SetDoc(JoinLines(fileText)) || !doc.FindElem() || !doc.IntoElem() || !doc.FindElem(group)) return names;
  while (doc.FindChildElem()) names.push_back(doc.GetChildTagName());
  return names;
}

std::string ChildValue(const std::string& fileText, const char* group, const char* key) {
  XmlDocument doc;
  if (!doc.SetDoc(JoinLines(fileText)) || !doc.FindElem() || !doc.IntoElem() || !doc.FindElem(group)) return "?";
  return doc.GetChildDataByName(key);
}

// A settings file with the given body inside the root element.
std::string SettingsFile(const std::string& body) {
  return std::string(kDeclaration) + "\r\n<TamaroConfig Version=\"1.0\" Erstellt=\"x\">\r\n" + body +
         "</TamaroConfig>\r\n";
}

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() : clockScope_(&clock_) {
    clock_.SetLocal(2026, 12, 15, 10, 30, 0);
    CreateDataFolders();
    SetSettingsStatusSink([this](const std::string& m) { status_.push_back(m); });
    ResetBrowser();
  }
  ~SettingsFileTest() override {
    SetSettingsStatusSink(nullptr);
    ResetBrowser();
    ClearLogSecrets();
    Logger& log = TheLogger();
    log.SetWriteErrorLog(0);
    log.SetWriteWebErrorLog(0);
    log.SetWriteSoapLog(0);
    log.SetWriteExtendedRunLog(0);
    log.SetClientId("");
    // Loading and saving hand the accounts to the web requests.
    for (WebAccountKind k : {WebAccountKind::MakerServer, WebAccountKind::AuctionServer, WebAccountKind::LookupServer})
      SetWebAccount(k, DefaultWebAccount(k));
  }
  static void ResetBrowser() {
    theBrowserManagment.SetBrowser("standard");
    theBrowserManagment.SetUserBrowserPath("");
  }

  fs::path Config() const { return data_.path() / "Config"; }
  fs::path SettingsPath() const { return Config() / "TamaroConfig.xml"; }
  std::string Settings() const { return ReadFileBytes(SettingsPath()); }
  void WriteSettings(const std::string& bytes) const { WriteFileBytes(SettingsPath(), bytes); }
  std::string RunLog() const { return ReadFileBytes(data_.path() / "Logs" / TheLogger().RunLogName()); }
  std::string ErrorLog() const { return ReadFileBytes(data_.path() / "Logs" / kErrorLogFile); }
  std::vector<std::string> ConfigFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Config())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock clockScope_;
  std::vector<std::string> status_;
};

// ---- layout -------------------------------------------------------------------------

TEST_F(SettingsFileTest, FileHasTheHouseLayoutAndEveryKeyInOrder) {
  ApplicationConfig c;
  ASSERT_TRUE(c.Save());
  const std::string text = Settings();
  std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], kDeclaration);
  EXPECT_EQ(lines[1], "<TamaroConfig Version=\"1.0\" Erstellt=\"Dienstag, Dezember 15, 2026 10:30:00\">");
  EXPECT_EQ(lines[2], "<Parameterlist>");
  EXPECT_EQ(lines.back(), "</TamaroConfig>");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // One element per line: no line feed without its carriage return.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));

  EXPECT_EQ(ChildNames(text, "Parameterlist"), kParameterKeys);
  EXPECT_EQ(ChildNames(text, "SupressConfig"), kSupressKeys);
  EXPECT_EQ(ChildNames(text, "IgnoreConfig"), kIgnoreKeys);
  EXPECT_EQ(ChildNames(text, "CustomerInfo"), kCustomerInfoKeys);
  EXPECT_NE(ChildValue(text, "CustomerInfo", "TotalPhysicalMemory").find(" MB"), std::string::npos);

  // Flags as "Ja"/"Nein", numbers, colours and the time in their text forms.
  EXPECT_NE(text.find("<sound>Nein</sound>"), std::string::npos);
  EXPECT_NE(text.find("<movePricedVehiclesToParkdeck>Ja</movePricedVehiclesToParkdeck>"), std::string::npos);
  EXPECT_NE(text.find("<erste_runde>1</erste_runde>"), std::string::npos);
  EXPECT_NE(text.find("<privateColor>#255#180#180</privateColor>"), std::string::npos);
  EXPECT_NE(text.find("<bcaLastPullRequest>2016-01-01T12:00:00</bcaLastPullRequest>"), std::string::npos);
  EXPECT_NE(text.find("<my_browser>standard</my_browser>"), std::string::npos);
  EXPECT_EQ(ModeOf(SettingsPath()), 0600u);
}

// ---- round trip ------------------------------------------------------------------------

// Gives every stored field a value that differs from its initial value and from
// the value a missing key gives, so a key that is not written or not read shows.
void FillEveryStoredField(ApplicationConfig& c) {
  for (const FlagKey& f : kFlags) c.*f.field = !f.missing;
  for (auto field : {&SupressConfig::IsActive, &SupressConfig::IncludeMakeModell, &SupressConfig::IncludeCategory,
                     &SupressConfig::IncludePrice, &SupressConfig::IncludeFirstRegistration,
                     &SupressConfig::IncludeMileage, &SupressConfig::IncludePower, &SupressConfig::IncludeColor,
                     &SupressConfig::IncludeCity, &SupressConfig::IncludePlatform,
                     &SupressConfig::SuppressDuplicateIncludeLoadedVehicle, &SupressConfig::SuppressIncludeAgentID,
                     &SupressConfig::ShowSuppressedDuplicatesInSortlist,
                     &SupressConfig::ShowSuppressedSparePartsInSortlist,
                     &SupressConfig::ShowSuppressedZipFilterInSortlist})
    c.supress.*field = false;
  c.ignore = IgnoreConfig{false, false, false, false};
  c.emailadresse = "h\xE4ndler@example.de";
  c.mail_ServerHost = "smtp.m\xFCller.de";
  c.mail_ServerPort = "587";
  c.mail_Username = "J\xFCrgen";
  c.mail_Password = "Geheim\x80\xFC&<x>";
  c.mail_MailSender = "  Autohaus \"Sch\xF6n\" & S\xF6hne  ";
  c.doppelklick = "web";
  c.tableheight = "412";
  c.erste_runde = 3;
  c.config_waitcycle = -5;
  c.tage_fahrzeuge_speichern = 14;
  c.tage_parkplatz_speichern = 30;
  c.EigeneAdresseStrasse = "K\xF6nigstra\xDF" "e 5";
  c.EigeneAdressePLZ = "01234";
  c.EigeneAdresseStadt = "Bad S\xE4" "ckingen";
  c.bcaLastPullRequest = MakeLocalTime(2025, 7, 3, 4, 5, 6);
  c.bcaETag = "\"abc\x80\"";
  c.bcaFetchFirstBeforeAuctionsStartHours = 48;
  c.maxConcurrentSearchThreadCount = 17;
  c.lastPathForExposePicture = "/home/h\xE4ndler/Bilder <neu>";
  c.detailPageCreditSuffixes = "Erstellt mit Inserat-Profi www.inserat-profi.example|via h\xE4ndlertool.example";
  c.ShowExposePicture = false;  // this run only: never written
  c.proxy.useProxy = true;
  c.proxy.isAutoProxy = true;
  c.proxy.proxyserver = "proxy.b\xFCro.local";
  c.proxy.proxyPort = "3128";
  c.proxy.proxyuser = "M\xFCller";
  c.proxy.proxypass = "Pr\xF6xy\x80pass";
  c.defaultAgentenfarbeImport = 0x030201;
  c.privateColor = 0x060504;
  c.auctionColor = 0x090807;
  c.loadedColor = 0x0C0B0A;
  c.suppressedColor = 0x0F0E0D;
  c.amtskennziffer = "0";
  c.phoneNumberPostfix = "#\x80";
  c.PathToPhoner = "/opt/Ph\xF6ner/bin/phoner";
  c.makerServerUser = "h\xE4ndler-1";
  c.makerServerPassword = "Herst\xE9ller&<pw>";
  c.auctionServerUser = "auktion-2";
  c.auctionServerPassword = "Auktion\x80pw";
  c.lookupServerUser = "lookup-3";
  c.lookupServerPassword = "Lookup pw 3";
}

#define EXPECT_SAME(f) EXPECT_EQ(a.f, b.f) << #f
void ExpectSameStoredFields(const ApplicationConfig& a, const ApplicationConfig& b) {
  for (const FlagKey& f : kFlags) EXPECT_EQ(a.*f.field, b.*f.field) << f.name;
  EXPECT_SAME(supress);
  EXPECT_SAME(ignore);
  EXPECT_SAME(emailadresse);
  EXPECT_SAME(mail_ServerHost);
  EXPECT_SAME(mail_ServerPort);
  EXPECT_SAME(mail_Username);
  EXPECT_SAME(mail_Password);
  EXPECT_SAME(mail_MailSender);
  EXPECT_SAME(doppelklick);
  EXPECT_SAME(tableheight);
  EXPECT_SAME(erste_runde);
  EXPECT_SAME(config_waitcycle);
  EXPECT_SAME(tage_fahrzeuge_speichern);
  EXPECT_SAME(tage_parkplatz_speichern);
  EXPECT_SAME(EigeneAdresseStrasse);
  EXPECT_SAME(EigeneAdressePLZ);
  EXPECT_SAME(EigeneAdresseStadt);
  EXPECT_SAME(bcaLastPullRequest);
  EXPECT_SAME(bcaETag);
  EXPECT_SAME(bcaFetchFirstBeforeAuctionsStartHours);
  EXPECT_SAME(maxConcurrentSearchThreadCount);
  EXPECT_SAME(lastPathForExposePicture);
  EXPECT_SAME(detailPageCreditSuffixes);
  EXPECT_TRUE(b.ShowExposePicture);
  EXPECT_SAME(proxy);
  EXPECT_SAME(defaultAgentenfarbeImport);
  EXPECT_SAME(privateColor);
  EXPECT_SAME(auctionColor);
  EXPECT_SAME(loadedColor);
  EXPECT_SAME(suppressedColor);
  EXPECT_SAME(amtskennziffer);
  EXPECT_SAME(phoneNumberPostfix);
  EXPECT_SAME(PathToPhoner);
  EXPECT_SAME(makerServerUser);
  EXPECT_SAME(makerServerPassword);
  EXPECT_SAME(auctionServerUser);
  EXPECT_SAME(auctionServerPassword);
  EXPECT_SAME(lookupServerUser);
  EXPECT_SAME(lookupServerPassword);
}

// Run-time fields that the file never holds: a loaded object keeps what it had.
void SetEveryRunTimeField(ApplicationConfig& c) {
  c.archiveSortFlag = c.hitListSortFlag = c.parkdeckSortFlag = c.auctionSortFlag = true;
  c.hitListMaxRows = 7;
  c.hitListTrimRows = 3;
  c.currentYear = 1999;
  c.autoscoutTooManyLimit = 11;
  c.mobileBridgeTooManyLimit = 12;
  c.httpTimeoutMs = 13;
  c.exposeShowPicture = false;
  c.fullScreen = c.inTray = c.controlsShown = c.serviceMode = true;
  c.listTop = 2;
  c.liveFeedHost = "feed.invalid";
  c.liveFeedPort = 8081;
  c.serviceCredential = "dienst:kennwort";
  c.markets.mobileBridgeAdHost = "bridge.invalid";
  c.session.adSessionId = "sitzung-42";
}

TEST_F(SettingsFileTest, EveryStoredFieldRoundTrips) {
  ApplicationConfig saved;
  FillEveryStoredField(saved);
  SetEveryRunTimeField(saved);
  theBrowserManagment.SetBrowser("firefox");
  theBrowserManagment.SetUserBrowserPath("/opt/Br\xF6wser \x80/bin/browser");
  ASSERT_TRUE(saved.Save());
  const std::string text = Settings();
  // Windows-1252 bytes stay as they are in the file.
  EXPECT_NE(text.find("<EigeneAdresseStrasse>K\xF6nigstra\xDF" "e 5</EigeneAdresseStrasse>"), std::string::npos);
  EXPECT_NE(text.find("<phoneNumberPostfix>#\x80</phoneNumberPostfix>"), std::string::npos);
  // Never saved: the run-time texts do not reach the file.
  for (const char* secret : {"feed.invalid", "dienst:kennwort", "bridge.invalid", "sitzung-42",
                             "<serviceCredential", "<listTop"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;

  ResetBrowser();
  ApplicationConfig loaded;
  ApplicationConfig initial;
  loaded.Load();
  EXPECT_FALSE(loaded.LastLoadFailed());
  ExpectSameStoredFields(saved, loaded);
  EXPECT_EQ(theBrowserManagment.GetBrowser(), "firefox");
  EXPECT_EQ(theBrowserManagment.GetUserBrowserPath(), "/opt/Br\xF6wser \x80/bin/browser");
  // The run-time fields keep their initial values.
  EXPECT_EQ(loaded.serviceCredential, initial.serviceCredential);
  EXPECT_EQ(loaded.liveFeedPort, initial.liveFeedPort);
  EXPECT_EQ(loaded.listTop, initial.listTop);
  EXPECT_EQ(loaded.currentYear, initial.currentYear);
  EXPECT_EQ(loaded.hitListMaxRows, initial.hitListMaxRows);
  EXPECT_EQ(loaded.markets, initial.markets);
  EXPECT_EQ(loaded.session, initial.session);

  // A second save of the loaded object writes the same values.
  ASSERT_TRUE(loaded.Save());
  ApplicationConfig again;
  again.Load();
  ExpectSameStoredFields(saved, again);
}

TEST_F(SettingsFileTest, TheOppositeFlagsRoundTripToo) {
  ApplicationConfig saved;
  for (const FlagKey& f : kFlags) saved.*f.field = f.missing;
  saved.supress = SupressConfig{true, true, true, true, true, true, true, true, true, true, true, true, true, true, true};
  ASSERT_TRUE(saved.Save());
  ApplicationConfig loaded;
  for (const FlagKey& f : kFlags) loaded.*f.field = !f.missing;
  loaded.Load();
  for (const FlagKey& f : kFlags) EXPECT_EQ(loaded.*f.field, f.missing) << f.name;
  EXPECT_EQ(loaded.supress, saved.supress);
}

// ---- defaults ---------------------------------------------------------------------------

TEST_F(SettingsFileTest, MissingKeysTakeTheFileDefaults) {
  WriteSettings(SettingsFile("<Parameterlist>\r\n<sound> JA </sound>\r\n</Parameterlist>\r\n"));
  ApplicationConfig c;
  // Fields that a missing key leaves as they are.
  c.privateColor = 0x010203;
  c.bcaETag = "etag";
  c.bcaFetchFirstBeforeAuctionsStartHours = 5;
  c.maxConcurrentSearchThreadCount = 6;
  c.amtskennziffer = "9";
  c.phoneNumberPostfix = "p";
  const std::int64_t pull = c.bcaLastPullRequest;
  // Fields that a missing key resets.
  c.emailadresse = "alt";
  c.defaultAgentenfarbeImport = 0x010101;
  c.Load();

  for (const FlagKey& f : kFlags) EXPECT_EQ(c.*f.field, f.name == std::string("sound") ? true : f.missing) << f.name;
  EXPECT_TRUE(c.sound);
  EXPECT_TRUE(c.ballon);
  EXPECT_FALSE(c.mail_UseMapi);
  EXPECT_EQ(c.tableheight, "300");
  EXPECT_EQ(c.doppelklick, "bestand");
  EXPECT_EQ(c.erste_runde, 2);
  EXPECT_EQ(c.tage_fahrzeuge_speichern, 1);
  EXPECT_EQ(c.tage_parkplatz_speichern, -1);
  EXPECT_EQ(c.config_waitcycle, 0);
  EXPECT_EQ(c.emailadresse, "");
  EXPECT_EQ(c.defaultAgentenfarbeImport, 0xFFFFFFu);
  EXPECT_EQ(c.privateColor, 0x010203u);
  EXPECT_EQ(c.bcaETag, "etag");
  EXPECT_EQ(c.bcaFetchFirstBeforeAuctionsStartHours, 5);
  EXPECT_EQ(c.maxConcurrentSearchThreadCount, 6);
  EXPECT_EQ(c.amtskennziffer, "9");
  EXPECT_EQ(c.phoneNumberPostfix, "p");
  EXPECT_EQ(c.bcaLastPullRequest, pull);
  // Missing groups: every switch is 1, also the two the constructor sets to 0.
  EXPECT_EQ(c.supress, (SupressConfig{true, true, true, true, true, true, true, true, true, true, true, true, true,
                                      true, true}));
  EXPECT_EQ(c.ignore, (IgnoreConfig{true, true, true, true}));
  EXPECT_EQ(theBrowserManagment.GetBrowser(), "standard");
}

TEST_F(SettingsFileTest, AMissingFileIsAFirstStart) {
  ApplicationConfig c;
  c.Load();
  EXPECT_FALSE(c.LastLoadFailed());
  EXPECT_TRUE(status_.empty());
  EXPECT_TRUE(c.warnings);
  EXPECT_EQ(c.tableheight, "300");
  EXPECT_FALSE(fs::exists(SettingsPath()));
  ASSERT_TRUE(c.Save());
  EXPECT_TRUE(fs::exists(SettingsPath()));
}

TEST_F(SettingsFileTest, ValuesAreReadByKind) {
  struct Case {
    const char* stored;
    int ersteRunde;
  } cases[] = {{"0", 1}, {"3", 3}, {"x", 0}, {"", 2}, {" 7abc", 7}, {"-4", -4}, {"99999999999", 2147483647}};
  for (const Case& k : cases) {
    WriteSettings(SettingsFile(std::string("<Parameterlist><erste_runde>") + k.stored +
                               "</erste_runde></Parameterlist>\r\n"));
    ApplicationConfig c;
    c.Load();
    EXPECT_EQ(c.erste_runde, k.ersteRunde) << k.stored;
  }

  WriteSettings(SettingsFile(
      "<Parameterlist>\r\n"
      "<EigeneAdresseStadt>Osnabr\xFC" "ck</EigeneAdresseStadt>\r\n"   // out of order
      "<EigeneAdresseStrasse>Am Markt 5</EigeneAdresseStrasse>\r\n"
      "<ballon>vielleicht</ballon>\r\n"                                  // no flag word: default
      "<warnings>false</warnings>\r\n"
      "<privateColor></privateColor>\r\n"
      "<defaultAgentenfarbeImport></defaultAgentenfarbeImport>\r\n"
      "<auctionColor>#1</auctionColor>\r\n"                              // short colour text
      "<PathToPhoner>  /opt/phoner  </PathToPhoner>\r\n"
      "<bcaLastPullRequest>2024-03-05T07:08:09</bcaLastPullRequest>\r\n"
      "<tableheight></tableheight>\r\n"
      "<sound>Nein</sound><sound>Ja</sound>\r\n"                         // the first one counts
      "</Parameterlist>\r\n"
      "<IgnoreConfig><IgnoreMissingDistance>Nein</IgnoreMissingDistance></IgnoreConfig>\r\n"));
  ApplicationConfig c;
  c.Load();
  EXPECT_EQ(c.EigeneAdresseStadt, "Osnabr\xFC" "ck");
  EXPECT_EQ(c.EigeneAdresseStrasse, "Am Markt 5");
  EXPECT_EQ(c.EigeneAdressePLZ, "");
  EXPECT_TRUE(c.ballon);
  EXPECT_FALSE(c.warnings);
  EXPECT_EQ(c.privateColor, 0xB4B4FFu);
  EXPECT_EQ(c.defaultAgentenfarbeImport, 0xFFFFFFu);
  EXPECT_EQ(c.auctionColor, TextToColour("#1"));
  EXPECT_EQ(c.PathToPhoner, "/opt/phoner");
  EXPECT_EQ(c.bcaLastPullRequest, MakeLocalTime(2024, 3, 5, 7, 8, 9));
  EXPECT_EQ(c.tableheight, "300");
  EXPECT_FALSE(c.sound);
  // Without SupressConfig the IgnoreConfig group still loads.
  EXPECT_FALSE(c.ignore.IgnoreMissingDistance);
  EXPECT_TRUE(c.ignore.IgnoreMissingLicenseWeight);
  EXPECT_TRUE(c.supress.IsActive);
}

TEST_F(SettingsFileTest, BrowserWordsAreComparedExactly) {
  struct Case {
    const char* stored;
    const char* before;
    const char* after;
  } cases[] = {
      {"Firefox", "standard", "standard"},  // capital F: no known word
      {"Firefox", "chrome", "chrome"},
      {"firefox", "standard", "firefox"},
      {"iexplore.exe", "standard", "iexplore"},
      {"iexplore", "user", "iexplore"},
      {"netscape", "opera", "standard"},
      {"netscp.exe", "opera", "standard"},
      {"", "opera", "standard"},
      {"edge", "standard", "edge"},
      {"user", "standard", "user"},
      {"opera", "standard", "opera"},
      {"chrome", "standard", "chrome"},
  };
  for (const Case& k : cases) {
    theBrowserManagment.SetBrowser(k.before);
    WriteSettings(SettingsFile(std::string("<Parameterlist><my_browser>") + k.stored +
                               "</my_browser><user_browser_path>\"C:\\Programme\\b.exe\"</user_browser_path>"
                               "</Parameterlist>\r\n"));
    ApplicationConfig c;
    c.Load();
    EXPECT_EQ(theBrowserManagment.GetBrowser(), k.after) << k.stored << " / " << k.before;
    EXPECT_EQ(theBrowserManagment.GetUserBrowserPath(), "C:\\Programme\\b.exe");
  }
}

TEST_F(SettingsFileTest, BrowserChoiceGoesToTheBrowserObject) {
  WriteSettings(SettingsFile("<Parameterlist><my_browser>iexplore.exe</my_browser></Parameterlist>\r\n"));
  ApplicationConfig c;
  c.Load();
  EXPECT_EQ(theBrowserManagment.GetBrowser(), "iexplore");
  ASSERT_TRUE(c.Save());
  EXPECT_EQ(ChildValue(Settings(), "Parameterlist", "my_browser"), "iexplore");
  theBrowserManagment.SetBrowser("standard");
}

TEST_F(SettingsFileTest, LinesEndingInCrCrLfLoad) {
  ApplicationConfig saved;
  FillEveryStoredField(saved);
  ASSERT_TRUE(saved.Save());
  std::string text = Settings();
  std::string doubled;
  for (char ch : text) {
    if (ch == '\r') doubled += '\r';
    doubled += ch;
  }
  WriteSettings(doubled);
  ApplicationConfig loaded;
  loaded.Load();
  EXPECT_FALSE(loaded.LastLoadFailed());
  ExpectSameStoredFields(saved, loaded);
}

// ---- passwords ---------------------------------------------------------------------------

TEST_F(SettingsFileTest, PasswordsAreStoredProtected) {
  ApplicationConfig c;
  c.mail_Password = "MailGeheim\xFC";
  c.proxy.proxypass = "ProxyGeheim\x80";
  ASSERT_TRUE(c.Save());
  const std::string text = Settings();
  EXPECT_EQ(text.find("MailGeheim"), std::string::npos);
  EXPECT_EQ(text.find("ProxyGeheim"), std::string::npos);
  EXPECT_TRUE(LooksProtected(ChildValue(text, "Parameterlist", "mail_Password")));
  EXPECT_TRUE(LooksProtected(ChildValue(text, "Parameterlist", "proxypass")));
  EXPECT_EQ(ModeOf(SettingsPath()), 0600u);
  EXPECT_EQ(ModeOf(data_.path() / "tamaro.key"), 0600u);

  ApplicationConfig loaded;
  loaded.Load();
  EXPECT_EQ(loaded.mail_Password, "MailGeheim\xFC");
  EXPECT_EQ(loaded.proxy.proxypass, "ProxyGeheim\x80");
}

TEST_F(SettingsFileTest, EmptyPasswordsNeedNoKey) {
  ApplicationConfig c;
  ASSERT_TRUE(c.Save());
  EXPECT_EQ(ChildValue(Settings(), "Parameterlist", "proxypass"), "");
  EXPECT_FALSE(fs::exists(data_.path() / "tamaro.key"));
}

TEST_F(SettingsFileTest, APlainPasswordOfAnOlderFileLoadsAndIsProtectedAtTheNextSave) {
  WriteSettings(SettingsFile("<Parameterlist><proxypass>alt&amp;klar</proxypass>"
                             "<mail_Password>post</mail_Password></Parameterlist>\r\n"));
  ApplicationConfig c;
  c.Load();
  EXPECT_EQ(c.proxy.proxypass, "alt&klar");
  EXPECT_EQ(c.mail_Password, "post");
  ASSERT_TRUE(c.Save());
  EXPECT_EQ(Settings().find("alt&amp;klar"), std::string::npos);
  EXPECT_TRUE(LooksProtected(ChildValue(Settings(), "Parameterlist", "proxypass")));
  ApplicationConfig again;
  again.Load();
  EXPECT_EQ(again.proxy.proxypass, "alt&klar");
}

TEST_F(SettingsFileTest, APasswordThisKeyCannotOpenIsKeptAsItWas) {
  ApplicationConfig c;
  c.proxy.proxypass = "geheim";
  ASSERT_TRUE(c.Save());
  const std::string sealed = ChildValue(Settings(), "Parameterlist", "proxypass");
  // The key file is lost (another computer, a restored backup).
  fs::rename(data_.path() / "tamaro.key", data_.path() / "tamaro.key.aside");

  ApplicationConfig loaded;
  loaded.Load();
  EXPECT_EQ(loaded.proxy.proxypass, "");
  ASSERT_FALSE(status_.empty());
  EXPECT_NE(status_.back().find("proxypass"), std::string::npos);
  EXPECT_NE(ErrorLog().find("Passwort nicht lesbar"), std::string::npos);
  // Saving writes the protected value back unchanged ...
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(ChildValue(Settings(), "Parameterlist", "proxypass"), sealed);
  // ... so the restored key opens it again.
  fs::remove(data_.path() / "tamaro.key");
  fs::rename(data_.path() / "tamaro.key.aside", data_.path() / "tamaro.key");
  ApplicationConfig restored;
  restored.Load();
  EXPECT_EQ(restored.proxy.proxypass, "geheim");
}

// ---- the accounts of the maker's servers ---------------------------------------------------

struct AccountFields {
  WebAccountKind kind;
  const char* userKey;
  const char* passwordKey;
  std::string ApplicationConfig::*user;
  std::string ApplicationConfig::*password;
};
const AccountFields kAccounts[] = {
    {WebAccountKind::MakerServer, "makerServerUser", "makerServerPassword", &ApplicationConfig::makerServerUser,
     &ApplicationConfig::makerServerPassword},
    {WebAccountKind::AuctionServer, "auctionServerUser", "auctionServerPassword",
     &ApplicationConfig::auctionServerUser, &ApplicationConfig::auctionServerPassword},
    {WebAccountKind::LookupServer, "lookupServerUser", "lookupServerPassword", &ApplicationConfig::lookupServerUser,
     &ApplicationConfig::lookupServerPassword},
    {WebAccountKind::MobileBridge, "mobileBridgeUser", "mobileBridgePassword", &ApplicationConfig::mobileBridgeUser,
     &ApplicationConfig::mobileBridgePassword},
    {WebAccountKind::MobileFeed, "mobileFeedUser", "mobileFeedPassword", &ApplicationConfig::mobileFeedUser,
     &ApplicationConfig::mobileFeedPassword},
    {WebAccountKind::AS24Feed, "as24FeedUser", "as24FeedPassword", &ApplicationConfig::as24FeedUser,
     &ApplicationConfig::as24FeedPassword},
};

// Only the maker server's user name is known in advance; no password and no
// other account is built into the program.
TEST_F(SettingsFileTest, ServerAccountsStartWithTheKnownUserOnly) {
  ApplicationConfig c;
  EXPECT_EQ(c.makerServerUser, "klwebuser");
  for (const AccountFields& a : kAccounts) {
    EXPECT_EQ(c.*a.user, DefaultWebAccount(a.kind).user) << a.userKey;
    EXPECT_EQ(c.*a.password, "") << a.passwordKey;
    EXPECT_EQ(DefaultWebAccount(a.kind).password, "") << a.passwordKey;
  }
  EXPECT_EQ(c.auctionServerUser, "");
  EXPECT_EQ(c.lookupServerUser, "");
  EXPECT_EQ(c.SupportFtpHost, "");
  EXPECT_EQ(c.SupportFtpUser, "");
  EXPECT_EQ(c.SupportFtpPassword, "");
  // Empty passwords are stored as empty texts (no key needed), the users as they are.
  ASSERT_TRUE(c.Save());
  const std::string text = Settings();
  for (const AccountFields& a : kAccounts) {
    EXPECT_EQ(ChildValue(text, "Parameterlist", a.userKey), DefaultWebAccount(a.kind).user);
    EXPECT_EQ(ChildValue(text, "Parameterlist", a.passwordKey), "");
  }
  EXPECT_FALSE(fs::exists(data_.path() / "tamaro.key"));

  // Missing and empty keys give the built-in accounts.
  WriteSettings(SettingsFile("<Parameterlist><makerServerUser></makerServerUser></Parameterlist>\r\n"));
  ApplicationConfig loaded;
  loaded.makerServerUser = loaded.auctionServerPassword = "anders";
  loaded.Load();
  for (const AccountFields& a : kAccounts) {
    EXPECT_EQ(loaded.*a.user, DefaultWebAccount(a.kind).user) << a.userKey;
    EXPECT_EQ(loaded.*a.password, DefaultWebAccount(a.kind).password) << a.passwordKey;
  }
}

TEST_F(SettingsFileTest, ServerAccountsAreStoredProtectedAndGoToTheWebRequests) {
  ApplicationConfig c;
  c.makerServerUser = "hersteller";
  c.makerServerPassword = "HerstellerGeheim";
  c.auctionServerUser = "auktion";
  c.auctionServerPassword = "AuktionGeheim";
  c.lookupServerUser = "lookup";
  c.lookupServerPassword = "LookupGeheim";
  c.mobileBridgeUser = "bridge";
  c.mobileBridgePassword = "BridgeGeheim";
  c.mobileFeedPassword = "MobFeedGeheim";
  c.as24FeedUser = "as24feed";
  c.as24FeedPassword = "As24FeedGeheim";
  ASSERT_TRUE(c.Save());
  // Saving hands them over at once.
  EXPECT_EQ(GetWebAccount(WebAccountKind::AuctionServer).user, "auktion");
  EXPECT_EQ(GetWebAccount(WebAccountKind::AuctionServer).password, "AuktionGeheim");

  const std::string text = Settings();
  EXPECT_EQ(text.find("Geheim"), std::string::npos);
  for (const AccountFields& a : kAccounts) {
    EXPECT_TRUE(LooksProtected(ChildValue(text, "Parameterlist", a.passwordKey))) << a.passwordKey;
    EXPECT_EQ(ChildValue(text, "Parameterlist", a.userKey), c.*a.user);
  }

  for (const AccountFields& a : kAccounts) SetWebAccount(a.kind, DefaultWebAccount(a.kind));
  ClearLogSecrets();
  ApplicationConfig loaded;
  loaded.Load();
  for (const AccountFields& a : kAccounts) {
    EXPECT_EQ(loaded.*a.user, c.*a.user);
    EXPECT_EQ(loaded.*a.password, c.*a.password);
    // Loading hands them to the web requests ...
    EXPECT_EQ(GetWebAccount(a.kind).user, c.*a.user);
    EXPECT_EQ(GetWebAccount(a.kind).password, c.*a.password);
  }
  // ... and to the log masking.
  EXPECT_EQ(MaskSecrets("pw=HerstellerGeheim, AuktionGeheim; LookupGeheim BridgeGeheim MobFeedGeheim As24FeedGeheim"),
            "pw=*****, *****; ***** ***** ***** *****");

  // A changed password counts at the next save; the old one is no secret any more.
  loaded.lookupServerPassword = "NeuesLookupPw";
  ASSERT_TRUE(loaded.SaveAndLog());
  EXPECT_EQ(GetWebAccount(WebAccountKind::LookupServer).password, "NeuesLookupPw");
  EXPECT_EQ(MaskSecrets("NeuesLookupPw"), "*****");
  EXPECT_EQ(MaskSecrets("LookupGeheim"), "LookupGeheim");
}

TEST_F(SettingsFileTest, AnAccountPasswordThisKeyCannotOpenIsKeptAsItWas) {
  ApplicationConfig c;
  c.auctionServerPassword = "AuktionGeheim";
  ASSERT_TRUE(c.Save());
  const std::string sealed = ChildValue(Settings(), "Parameterlist", "auctionServerPassword");
  fs::rename(data_.path() / "tamaro.key", data_.path() / "tamaro.key.aside");

  ApplicationConfig loaded;
  loaded.Load();
  // This run has no password for the account ...
  EXPECT_EQ(loaded.auctionServerPassword, "");
  ASSERT_TRUE(loaded.Save());
  // ... and the file keeps the dealer's password for the restored key.
  EXPECT_EQ(ChildValue(Settings(), "Parameterlist", "auctionServerPassword"), sealed);
  fs::remove(data_.path() / "tamaro.key");
  fs::rename(data_.path() / "tamaro.key.aside", data_.path() / "tamaro.key");
  ApplicationConfig restored;
  restored.Load();
  EXPECT_EQ(restored.auctionServerPassword, "AuktionGeheim");
}

// ---- damaged and unreadable files ---------------------------------------------------------

TEST_F(SettingsFileTest, ADamagedFileIsKeptAsideAndNeverReplacesABackup) {
  const std::string damaged = SettingsFile("<Parameterlist><sound>Nein</sound><ballon>Nein</Parameterlist>");
  WriteSettings(damaged);
  const fs::path backup = Config() / "Backup 2026.12.15 TamaroConfig.xml";
  WriteFileBytes(backup, "gute Sicherung");

  ApplicationConfig c;
  c.Init();
  c.Backup();
  EXPECT_TRUE(c.LastLoadFailed());
  // Defaults, not the half-read values.
  EXPECT_TRUE(c.sound);
  EXPECT_TRUE(c.ballon);
  const fs::path aside = Config() / "TamaroConfig defekt 2026-12-15 10-30-00.xml";
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(ReadFileBytes(aside), damaged);
  EXPECT_FALSE(fs::exists(SettingsPath()));
  EXPECT_EQ(ReadFileBytes(backup), "gute Sicherung");
  ASSERT_EQ(status_.size(), 1u);
  EXPECT_NE(status_[0].find("TamaroConfig defekt 2026-12-15 10-30-00.xml"), std::string::npos);
  EXPECT_NE(ErrorLog().find("Einstellungsdatei fehlerhaft"), std::string::npos);
  EXPECT_NE(RunLog().find("TamaroConfig Backup konnte nicht angelegt werden"), std::string::npos);

  // The program goes on: the next save writes a new file beside the kept one.
  c.sound = false;
  ASSERT_TRUE(c.SaveAndLog());
  EXPECT_EQ(ReadFileBytes(aside), damaged);
  ApplicationConfig loaded;
  loaded.Load();
  EXPECT_FALSE(loaded.sound);

  // A second damaged file in the same second gets a name of its own.
  WriteSettings(damaged);
  ApplicationConfig second;
  second.Load();
  EXPECT_TRUE(fs::exists(Config() / "TamaroConfig defekt 2026-12-15 10-30-00 (2).xml"));
  EXPECT_EQ(ReadFileBytes(aside), damaged);
}

// A file without its root element is as damaged as one that does not parse.
TEST_F(SettingsFileTest, AnEmptyOrDeclarationOnlyFileIsDamagedToo) {
  const std::string texts[] = {"", "  \r\n\r\n \t", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"};
  const fs::path backup = Config() / "Backup 2026.12.15 TamaroConfig.xml";
  for (const std::string& text : texts) {
    for (const auto& e : fs::directory_iterator(Config())) fs::remove(e.path());
    WriteFileBytes(backup, "gute Sicherung");
    WriteSettings(text);
    status_.clear();
    ApplicationConfig c;
    c.Init();
    c.Backup();
    EXPECT_TRUE(c.LastLoadFailed()) << "[" << text << "]";
    EXPECT_TRUE(c.warnings);  // the defaults
    EXPECT_EQ(ReadFileBytes(backup), "gute Sicherung");
    const fs::path aside = Config() / "TamaroConfig defekt 2026-12-15 10-30-00.xml";
    ASSERT_TRUE(fs::exists(aside)) << "[" << text << "]";
    EXPECT_EQ(ReadFileBytes(aside), text);
    ASSERT_EQ(status_.size(), 1u);
    EXPECT_NE(status_[0].find("Wurzelelement"), std::string::npos) << status_[0];
  }
}

// A settings file another program wrote in UTF-8: read converted, or kept
// aside whole when a character has no Windows-1252 form; never garbled.
TEST_F(SettingsFileTest, AFileInUtf8IsConvertedOrKeptAsideNeverGarbled) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  const std::string body = "<TamaroConfig Version=\"1.0\">\r\n<Parameterlist>\r\n<emailadresse>";
  const std::string tail = "</emailadresse>\r\n</Parameterlist>\r\n</TamaroConfig>\r\n";
  const std::string mail = "m\xC3\xBCller@stra\xC3\x9F" "e.example";  // UTF-8
  struct Case {
    const char* what;
    std::string file;
    bool loaded;
  } const cases[] = {
      {"mark and declaration", bom + utf8Decl + body + mail + tail, true},
      {"mark alone", bom + body + mail + tail, true},
      {"declaration alone", utf8Decl + body + mail + tail, true},
      {"a character Windows-1252 lacks", bom + utf8Decl + body + "\xC5\x81" + mail + tail, false},
  };
  for (const Case& c : cases) {
    for (const auto& e : fs::directory_iterator(Config())) fs::remove(e.path());
    WriteSettings(c.file);
    status_.clear();
    ApplicationConfig config;
    config.Load();
    EXPECT_EQ(config.LastLoadFailed(), !c.loaded) << c.what;
    if (c.loaded) {
      EXPECT_EQ(config.emailadresse, "m\xFCller@stra\xDF" "e.example") << c.what;
      ASSERT_TRUE(config.Save()) << c.what;
      ApplicationConfig again;
      again.Load();
      EXPECT_EQ(again.emailadresse, "m\xFCller@stra\xDF" "e.example") << c.what;
      continue;
    }
    EXPECT_EQ(config.emailadresse, "") << c.what;  // the default, nothing half-read
    const fs::path aside = Config() / "TamaroConfig defekt 2026-12-15 10-30-00.xml";
    ASSERT_TRUE(fs::exists(aside)) << c.what;
    EXPECT_EQ(ReadFileBytes(aside), c.file) << c.what;
    ASSERT_EQ(status_.size(), 1u) << c.what;
    EXPECT_NE(status_[0].find("U+0141"), std::string::npos) << status_[0];
  }
}

// What stands in the settings file's place may be anything: the start goes on
// at once with the defaults, writes nothing over it and keeps the backup.
TEST_F(SettingsFileTest, APipeOrDeviceInTheFilesPlaceIsNeitherReadNorWrittenOver) {
  const fs::path backup = Config() / "Backup 2026.12.15 TamaroConfig.xml";
  WriteFileBytes(backup, "gute Sicherung");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Case& k : cases) {
    fs::remove(SettingsPath());
    k.make(SettingsPath());
    status_.clear();
    ApplicationConfig c;
    c.Init();
    c.Backup();
    EXPECT_TRUE(c.LastLoadFailed()) << k.what;
    EXPECT_FALSE(c.Save()) << k.what;
    EXPECT_EQ(ReadFileBytes(backup), "gute Sicherung") << k.what;
    ASSERT_FALSE(status_.empty()) << k.what;
    EXPECT_NE(status_[0].find("keine gewöhnliche Datei"), std::string::npos) << status_[0];
  }
  EXPECT_TRUE(fs::is_symlink(SettingsPath()));
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  // A folder in the file's place cannot be read, whoever runs the test.
  fs::create_directory(SettingsPath());
  WriteFileBytes(SettingsPath() / "inhalt", "bleibt");
  ApplicationConfig c;
  c.Load();
  EXPECT_TRUE(c.LastLoadFailed());
  EXPECT_TRUE(c.warnings);
  ASSERT_EQ(status_.size(), 1u);
  EXPECT_FALSE(c.Save());
  EXPECT_FALSE(c.SaveAndLog());
  EXPECT_EQ(ReadFileBytes(SettingsPath() / "inhalt"), "bleibt");
  EXPECT_EQ(status_.size(), 3u);
  EXPECT_EQ(RunLog().find("ApplicationConfig gespeichert"), std::string::npos);
}

TEST_F(SettingsFileTest, AFailingWriteLeavesTheOldFileIntact) {
  ApplicationConfig c;
  c.EigeneAdresseStadt = "Alt";
  ASSERT_TRUE(c.Save());
  const std::string before = Settings();
  c.EigeneAdresseStadt = "Neu";
  const AtomicFileFault faults[] = {{AtomicFileFault::Step::Write, 0},
                                    {AtomicFileFault::Step::Write, 200},
                                    {AtomicFileFault::Step::Sync, 0},
                                    {AtomicFileFault::Step::Rename, 0}};
  for (const AtomicFileFault& fault : faults) {
    status_.clear();
    {
      ScopedAtomicFileFault scoped(fault);
      EXPECT_FALSE(c.SaveAndLog());
    }
    EXPECT_EQ(Settings(), before);
    ASSERT_EQ(status_.size(), 1u);
    EXPECT_NE(status_[0].find("konnten nicht gespeichert werden"), std::string::npos);
  }
  EXPECT_EQ(RunLog().find("ApplicationConfig gespeichert"), std::string::npos);
  // No temporary file is left behind.
  EXPECT_EQ(ConfigFiles(), std::vector<std::string>{"TamaroConfig.xml"});
  ApplicationConfig loaded;
  loaded.Load();
  EXPECT_EQ(loaded.EigeneAdresseStadt, "Alt");
  // The next save tries again.
  ASSERT_TRUE(c.SaveAndLog());
  EXPECT_NE(RunLog().find("ApplicationConfig gespeichert"), std::string::npos);
}

// ---- backups ------------------------------------------------------------------------------

TEST_F(SettingsFileTest, OneBackupPerDayHoldsTheFileOfTheFirstStart) {
  EXPECT_EQ(SettingsBackupName(MakeLocalTime(2026, 12, 15, 23, 0, 0)), "Backup 2026.12.15 TamaroConfig.xml");
  {
    ApplicationConfig first;
    first.Backup();  // no settings file yet
    EXPECT_NE(RunLog().find("TamaroConfig Backup konnte nicht angelegt werden"), std::string::npos);
    first.EigeneAdresseStadt = "erster Start";
    ASSERT_TRUE(first.Save());
    first.Backup();
  }
  clock_.SetLocal(2026, 12, 15, 18, 0, 0);
  {
    ApplicationConfig second;
    second.Init();
    second.EigeneAdresseStadt = "zweiter Start";
    ASSERT_TRUE(second.Save());
    second.Init();
    second.Backup();
  }
  const fs::path today = Config() / "Backup 2026.12.15 TamaroConfig.xml";
  EXPECT_EQ(ChildValue(ReadFileBytes(today), "Parameterlist", "EigeneAdresseStadt"), "erster Start");
  EXPECT_EQ(ModeOf(today), 0600u);
  EXPECT_NE(RunLog().find("TamaroConfig Backup 2026.12.15 gespeichert"), std::string::npos);
  EXPECT_NE(RunLog().find("TamaroConfig Backup 2026.12.15 besteht schon und bleibt erhalten"), std::string::npos);

  clock_.SetLocal(2026, 12, 16, 8, 0, 0);
  ApplicationConfig third;
  third.Init();
  third.Backup();
  EXPECT_EQ(ConfigFiles(), (std::vector<std::string>{"Backup 2026.12.15 TamaroConfig.xml",
                                                     "Backup 2026.12.16 TamaroConfig.xml", "TamaroConfig.xml"}));
}

// The start-up's backup is written on a thread of its own: it copies the file
// as read at the start, even when a save follows at once, and a damaged file
// still never replaces the day's backup.
TEST_F(SettingsFileTest, TheBackgroundBackupCopiesTheFileAsTheStartFoundIt) {
  const fs::path today = Config() / "Backup 2026.12.15 TamaroConfig.xml";
  {
    ApplicationConfig first;
    first.EigeneAdresseStadt = "beim Start";
    ASSERT_TRUE(first.Save());
    first.Init();
    first.BackupInBackground();
    first.EigeneAdresseStadt = "danach";
    ASSERT_TRUE(first.Save());
    first.FinishBackup();
    EXPECT_EQ(ChildValue(ReadFileBytes(today), "Parameterlist", "EigeneAdresseStadt"), "beim Start");
    EXPECT_EQ(ModeOf(today), 0600u);
    EXPECT_NE(RunLog().find("TamaroConfig Backup 2026.12.15 gespeichert"), std::string::npos);
    // A second start of the day leaves the first copy; the object's end
    // waits for the attempt.
    first.BackupInBackground();
  }
  EXPECT_EQ(ChildValue(ReadFileBytes(today), "Parameterlist", "EigeneAdresseStadt"), "beim Start");

  WriteSettings(SettingsFile("<Parameterlist><sound>Nein</Parameterlist>"));
  ApplicationConfig damaged;
  damaged.Init();
  damaged.BackupInBackground();
  damaged.PruneBackups();
  EXPECT_TRUE(damaged.LastLoadFailed());
  EXPECT_EQ(ChildValue(ReadFileBytes(today), "Parameterlist", "EigeneAdresseStadt"), "beim Start");
}

// An older file keeps its passwords in clear. The day's backup used to copy
// it before the first save protected them, and kept them until pruned.
TEST_F(SettingsFileTest, AStartWithPlainPasswordsLeavesThemInNeitherTheFileNorItsBackup) {
  WriteSettings(SettingsFile("<Parameterlist><proxypass>KlarerProxy-1</proxypass>"
                             "<mail_Password>KlarePost-2</mail_Password><lookupServerPassword>KlarLookup-3"
                             "</lookupServerPassword><EigeneAdresseStadt>Celle</EigeneAdresseStadt>"
                             "</Parameterlist>\r\n"));
  ApplicationConfig c;
  c.Init();
  c.Backup();
  const fs::path backup = Config() / "Backup 2026.12.15 TamaroConfig.xml";
  for (const fs::path& file : {SettingsPath(), backup}) {
    const std::string bytes = ReadFileBytes(file);
    ASSERT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(bytes.find("Klar"), std::string::npos) << file;
    EXPECT_TRUE(LooksProtected(ChildValue(bytes, "Parameterlist", "proxypass"))) << file;
    EXPECT_TRUE(LooksProtected(ChildValue(bytes, "Parameterlist", "mail_Password"))) << file;
    EXPECT_EQ(ChildValue(bytes, "Parameterlist", "EigeneAdresseStadt"), "Celle") << file;
  }
  EXPECT_EQ(c.proxy.proxypass, "KlarerProxy-1");
  ApplicationConfig again;
  again.Load();
  EXPECT_EQ(again.proxy.proxypass, "KlarerProxy-1");
  EXPECT_EQ(again.mail_Password, "KlarePost-2");
  EXPECT_EQ(again.lookupServerPassword, "KlarLookup-3");
  EXPECT_NE(RunLog().find("Passwörter der Einstellungsdatei geschützt gespeichert"), std::string::npos);
  EXPECT_EQ(ModeOf(SettingsPath()), 0600u);
  EXPECT_EQ(ModeOf(backup), 0600u);
  EXPECT_EQ(ModeOf(Config()), 0700u);
}

TEST_F(SettingsFileTest, BackupsArePrunedPastFiftyByTheirLastChange) {
  const std::time_t now = NowTime();
  const long day = 86400;
  auto makeBackups = [&](int count, std::time_t changed) {
    static int serial = 0;
    for (int i = 0; i < count; ++i) {
      fs::path p = Config() / ("Backup " + std::to_string(++serial) + " TamaroConfig.xml");
      WriteFileBytes(p, "x");
      SetMtime(p, changed);
    }
  };
  // 50 backups of any age: none goes.
  makeBackups(50, now - 400 * day);
  ApplicationConfig c;
  c.PruneBackups();
  EXPECT_EQ(ConfigFiles().size(), 50u);

  for (const auto& e : fs::directory_iterator(Config())) fs::remove(e.path());
  makeBackups(3, now - 90 * day - 1);   // more than 90 days: deleted
  makeBackups(1, now - 90 * day);       // exactly 90 days: stays
  makeBackups(47, now - 10 * day);
  const fs::path settings = SettingsPath();
  WriteFileBytes(settings, "x");
  SetMtime(settings, now - 400 * day);  // no backup
  const fs::path lower = Config() / "backup alt.xml";
  WriteFileBytes(lower, "x");           // "Backup*.*" ignores case
  SetMtime(lower, now - 400 * day);
  c.PruneBackups();
  std::vector<std::string> left = ConfigFiles();
  EXPECT_EQ(left.size(), 49u);  // 48 backups and the settings file
  EXPECT_TRUE(fs::exists(settings));
  EXPECT_FALSE(fs::exists(lower));
}

// After a long pause every backup is old; the newest ten still stay.
TEST_F(SettingsFileTest, PruningKeepsTheNewestTenWhateverTheirAge) {
  const std::time_t now = NowTime();
  const long day = 86400;
  for (int i = 0; i < 55; ++i) {
    const fs::path p = Config() / ("Backup 2025." + std::to_string(100 + i) + " TamaroConfig.xml");
    WriteFileBytes(p, "x");
    SetMtime(p, now - (200 + i) * day);  // i = 0 is the newest
  }
  ApplicationConfig c;
  c.PruneBackups();
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back("Backup 2025." + std::to_string(100 + i) + " TamaroConfig.xml");
  EXPECT_EQ(ConfigFiles(), expected);
}

TEST_F(SettingsFileTest, AnOldFileThatCannotBeReadIsNeitherImportedNorDeleted) {
  fs::create_directory(Config() / "config.klb");
  ApplicationConfig c;
  c.Init();
  EXPECT_FALSE(c.proxy.useProxy);
  EXPECT_TRUE(fs::is_directory(Config() / "config.klb"));
  EXPECT_NE(RunLog().find("Alte Einstellungsdatei nicht übernommen"), std::string::npos);
}

// ---- the old settings file ---------------------------------------------------------------

TEST_F(SettingsFileTest, TheOldProxySettingsAreImportedOnce) {
  const fs::path klb = Config() / "config.klb";
  WriteFileBytes(klb, "proxy_address=proxy.local:8080\r\nproxy_name=admin\r\nproxy_passwort=  klb-geheim \r\n");
  {
    ApplicationConfig c;
    c.Init();
    EXPECT_EQ(c.proxy.proxyserver, "proxy.local");
    EXPECT_EQ(c.proxy.proxyPort, "8080");
    EXPECT_EQ(c.proxy.proxyuser, "admin");
    EXPECT_EQ(c.proxy.proxypass, "klb-geheim");
    EXPECT_TRUE(c.proxy.useProxy);
    EXPECT_FALSE(c.proxy.isAutoProxy);
  }
  EXPECT_FALSE(fs::exists(klb));
  EXPECT_EQ(Settings().find("klb-geheim"), std::string::npos);
  const std::string runLog = RunLog();
  EXPECT_NE(runLog.find(" : ApplicationConfig geladen\r\n"), std::string::npos);
  EXPECT_NE(runLog.find(" : Proxyserver verwenden: Ja\r\n"), std::string::npos);
  EXPECT_NE(runLog.find(" : Proxyserver: proxy.local\r\n"), std::string::npos);
  EXPECT_EQ(runLog.find("ApplicationConfig gespeichert"), std::string::npos);
  // The password is hidden in every log from now on.
  EXPECT_EQ(MaskSecrets("Anmeldung mit klb-geheim"), "Anmeldung mit *****");

  ApplicationConfig next;
  next.Init();
  EXPECT_EQ(next.proxy.proxyserver, "proxy.local");
  EXPECT_EQ(next.proxy.proxypass, "klb-geheim");
}

TEST_F(SettingsFileTest, AnOldValueWithAControlCharacterIsRefusedAndTheOldFileKept) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    const char* key;
  } const cases[] = {
      {"proxy_address=\0:0\n"s, "proxy_address"},
      {"proxy_address=pro\0xy.local:8080\r\nproxy_name=admin\r\n"s, "proxy_address"},
      {"proxy_address=proxy.local:80\x0b""80\r\n"s, "proxy_address"},
      {"proxy_address=proxy.local:8080\r\nproxy_name=ad\x01min\r\n"s, "proxy_name"},
      {"proxy_address=proxy.local:8080\r\nproxy_passwort=geh\x7f""eim\r\n"s, "proxy_passwort"},
  };
  const fs::path klb = Config() / "config.klb";
  for (const Case& c : cases) {
    WriteFileBytes(klb, c.bytes);
    {
      ApplicationConfig config;
      config.Init();
      EXPECT_FALSE(config.proxy.useProxy) << c.key;
      EXPECT_EQ(config.proxy.proxyserver, "") << c.key;
    }
    // Byte for byte as the dealer's disk had it; the next start tries again.
    EXPECT_EQ(ReadFileBytes(klb), c.bytes) << c.key;
    EXPECT_NE(RunLog().find("Alte Einstellungsdatei nicht übernommen: der Wert \""s + c.key + "\" enthält Steuerzeichen"),
              std::string::npos)
        << c.key;
    ApplicationConfig next;
    next.Load();
    EXPECT_FALSE(next.GetProxy().useProxy) << c.key;
  }
}

TEST_F(SettingsFileTest, AnOldAddressWithoutHostAndPortImportsNothing) {
  const char* addresses[] = {"proxy.local", "proxy.local:", ":8080", ":", ""};
  for (const char* address : addresses) {
    const fs::path klb = Config() / "config.klb";
    WriteFileBytes(klb, std::string("proxy_address=") + address + "\r\nproxy_name=admin\r\nproxy_passwort=pw\r\n");
    ApplicationConfig c;
    c.proxy.proxyuser = "bisher";
    c.Init();
    EXPECT_EQ(c.proxy.proxyserver, "") << address;
    EXPECT_EQ(c.proxy.proxyuser, "") << address;  // the loaded file's value, untouched by the import
    EXPECT_FALSE(c.proxy.useProxy) << address;
    EXPECT_FALSE(fs::exists(klb)) << address;
  }
  EXPECT_NE(RunLog().find(" : Proxyserver verwenden: Nein\r\n"), std::string::npos);
  EXPECT_EQ(RunLog().find("Proxyserver: \r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, TheOldFileStaysWhenTheImportCannotBeSaved) {
  const fs::path klb = Config() / "config.klb";
  WriteFileBytes(klb, "proxy_address=proxy.local:8080\r\n");
  {
    ScopedAtomicFileFault fault({AtomicFileFault::Step::Rename, 0});
    ApplicationConfig c;
    c.Init();
  }
  EXPECT_TRUE(fs::exists(klb));
  ApplicationConfig c;
  c.Init();
  EXPECT_FALSE(fs::exists(klb));
  EXPECT_EQ(c.proxy.proxyserver, "proxy.local");
}

// ---- logger --------------------------------------------------------------------------------

TEST_F(SettingsFileTest, LoadingHandsTheLogSwitchesAndSecretsToTheLogger) {
  WriteSettings(SettingsFile(
      "<Parameterlist><config_writeErrorLog>Ja</config_writeErrorLog>"
      "<config_writeWebErrorLog>Ja</config_writeWebErrorLog><config_writeSoapLog2>Nein</config_writeSoapLog2>"
      "<DoWriteExtendedRunLog>Ja</DoWriteExtendedRunLog><mail_Password>Postgeheim</mail_Password>"
      "</Parameterlist>\r\n"));
  ApplicationConfig c;
  c.serviceCredential = "dienst:kennwort";
  c.ClientID = "KD-4711";
  c.Load();
  Logger& log = TheLogger();
  EXPECT_TRUE(log.WritesErrorLog());
  EXPECT_TRUE(log.WritesWebErrorLog());
  EXPECT_FALSE(log.WritesSoapLog());
  EXPECT_TRUE(log.WritesExtendedRunLog());
  EXPECT_EQ(MaskSecrets("a Postgeheim b"), "a ***** b");
  EXPECT_EQ(MaskSecrets("https://dienst:kennwort@host"), "https://<iyik>@host");

  // A settings dialog's OK: the new switches and secrets count at once.
  c.config_writeErrorLog = false;
  c.SetText(&ApplicationConfig::mail_Password, "NeuesPasswort");
  ASSERT_TRUE(c.SaveAndLog());
  EXPECT_FALSE(log.WritesErrorLog());
  EXPECT_EQ(MaskSecrets("NeuesPasswort"), "*****");
  EXPECT_EQ(MaskSecrets("Postgeheim"), "Postgeheim");
}

TEST(SettingsStatus, AMessageWaitsForItsSink) {
  SetSettingsStatusSink(nullptr);
  ShowSettingsStatus("erste");
  ShowSettingsStatus("zweite");
  std::vector<std::string> shown;
  SetSettingsStatusSink([&](const std::string& m) { shown.push_back(m); });
  EXPECT_EQ(shown, std::vector<std::string>{"zweite"});
  ShowSettingsStatus("dritte");
  EXPECT_EQ(shown, (std::vector<std::string>{"zweite", "dritte"}));
  SetSettingsStatusSink(nullptr);
}

}  // namespace

// The customer data and the support upload account come from the settings:
// nothing is built in, the id and the support host and user are stored as
// they are, the key and the support password only protected.
TEST_F(SettingsFileTest, CustomerDataAndSupportAccountAreStoredTheKeyAndPasswordProtected) {
  ApplicationConfig fresh;
  for (auto field : {&ApplicationConfig::ClientID, &ApplicationConfig::ClientKey, &ApplicationConfig::SupportFtpHost,
                     &ApplicationConfig::SupportFtpUser, &ApplicationConfig::SupportFtpPassword})
    EXPECT_EQ(fresh.*field, "");

  ApplicationConfig c;
  c.ClientID = "KD-4711";
  c.ClientKey = "Schl\xFCsselGeheim";
  c.SupportFtpHost = "support.invalid";
  c.SupportFtpUser = "kunde";
  c.SupportFtpPassword = "SupportGeheim";
  ASSERT_TRUE(c.Save());
  const std::string text = Settings();
  EXPECT_EQ(text.find("Geheim"), std::string::npos);
  EXPECT_EQ(ChildValue(text, "Parameterlist", "ClientID"), "KD-4711");
  EXPECT_EQ(ChildValue(text, "Parameterlist", "SupportFtpHost"), "support.invalid");
  EXPECT_EQ(ChildValue(text, "Parameterlist", "SupportFtpUser"), "kunde");
  EXPECT_TRUE(LooksProtected(ChildValue(text, "Parameterlist", "ClientKey")));
  EXPECT_TRUE(LooksProtected(ChildValue(text, "Parameterlist", "SupportFtpPassword")));

  ClearLogSecrets();
  ApplicationConfig loaded;
  loaded.Load();
  EXPECT_EQ(loaded.ClientID, "KD-4711");
  EXPECT_EQ(loaded.ClientKey, "Schl\xFCsselGeheim");
  EXPECT_EQ(loaded.SupportFtpHost, "support.invalid");
  EXPECT_EQ(loaded.SupportFtpUser, "kunde");
  EXPECT_EQ(loaded.SupportFtpPassword, "SupportGeheim");
  // Loading registers both secrets with the log masking.
  EXPECT_EQ(MaskSecrets("Schl\xFCsselGeheim SupportGeheim"), "***** *****");
}
