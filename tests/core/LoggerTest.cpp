#include "core/Logger.h"

#include "core/DataFolders.h"
#include "core/LogMask.h"
#include "core/SystemInfo.h"
#include "platform/Clock.h"
#include "platform/Sleeper.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void SetMtime(const fs::path& p, std::time_t t) {
  struct timespec times[2];
  times[0].tv_sec = t;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
}

void MakeSparse(const fs::path& p, off_t size) {
  WriteFileBytes(p, "");
  ASSERT_EQ(truncate(p.c_str(), size), 0);
}

class LoggerTest : public ::testing::Test {
 protected:
  LoggerTest() : scopeClock_(&clock_) {
    clock_.SetLocal(2024, 3, 5, 14, 7, 9);
    SetSleeper(&sleeper_);
  }
  ~LoggerTest() override {
    SetSleeper(nullptr);
    ClearLogSecrets();
  }
  fs::path Logs() const { return data_.path() / "Logs"; }
  std::string Read(const std::string& name) const { return ReadFileBytes(Logs() / name); }
  bool Has(const std::string& name) const { return fs::exists(Logs() / name); }

  ScopedDataDir data_;
  FakeClock clock_;
  ScopedClock scopeClock_;
  InstantSleeper sleeper_;
};

}  // namespace

TEST_F(LoggerTest, ChannelNamesCarryTheStartTime) {
  Logger log;
  EXPECT_EQ(log.RunLogName(), "run 2024-03-05 14-07-09.txt");
  EXPECT_EQ(log.SoapLogName(), "soaplog 2024-03-05 14-07-09.txt");
  EXPECT_EQ(log.SocketLogName(), "socketlog 2024-03-05 14-07-09.txt");
  EXPECT_EQ(log.PricingLogName(), "einpreiser 2024-03-05 14-07-09.txt");
}

TEST_F(LoggerTest, LinesAreByteExactAndLineFeedsAreRemoved) {
  Logger log;
  log.Log("Lade Suchparameter");
  clock_.Advance(std::chrono::seconds(61));
  log.Log("a\nb\r\nc\n");
  log.LogSocket("Socket offen");
  log.LogPricing("Preis ü");
  log.LogLookupHistory("Marken geladen");
  log.WriteLine("eigene Datei", "eigen.txt");
  EXPECT_EQ(Read(log.RunLogName()), "2024-03-05 14:07:09 : Lade Suchparameter\r\n2024-03-05 14:08:10 : ab\rc\r\n");
  EXPECT_EQ(Read(log.SocketLogName()), "2024-03-05 14:08:10 : Socket offen\r\n");
  EXPECT_EQ(Read(log.PricingLogName()), "2024-03-05 14:08:10 : Preis \xFC\r\n");
  EXPECT_EQ(Read(kLookupHistoryFile), "2024-03-05 14:08:10 : Marken geladen\r\n");
  EXPECT_EQ(Read("eigen.txt"), "2024-03-05 14:08:10 : eigene Datei\r\n");
}

TEST_F(LoggerTest, TheFirstLineOfAFirstStartIsNotLost) {
  // Nothing exists yet, not even the data root.
  ScopedEnv fresh("TAMARO_DATA_DIR", (data_.path() / "neu" / "tiefer").string());
  Logger log;
  log.Log("erste Zeile");
  EXPECT_EQ(ReadFileBytes(data_.path() / "neu/tiefer/Logs" / log.RunLogName()),
            "2024-03-05 14:07:09 : erste Zeile\r\n");
  for (const char* sub : {"Logs", "Suchparameter", "CSV", "HTML", "Config"})
    EXPECT_TRUE(fs::is_directory(data_.path() / "neu/tiefer" / sub)) << sub;
}

TEST_F(LoggerTest, ErrorEntriesWithHeaderOnANewFileOnly) {
  Logger log;
  log.SetClientId("K-4711");
  log.WriteError("CWebGrab::GetFile", "Fehler 1 CInternetException", "Der Server antwortet nicht");
  clock_.Advance(std::chrono::seconds(61));
  log.WriteError("X::Y", "", "zwei\nZeilen");
  const std::vector<std::string> lines = SplitCrLf(Read(kErrorLogFile));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "Programm ID K-4711");
  EXPECT_EQ(lines[1], "ComputerName " + GetComputerNameText());
  EXPECT_EQ(lines[2], "UserName " + GetUserNameText());
  EXPECT_EQ(lines[3], "WinVersion " + GetWindowsVersion());
  const char* memory[] = {"TotalPhysicalMemory", "FreePhysicalMemory", "TotalVirtualMemory", "FreeVirtualMemory"};
  for (int i = 0; i < 4; ++i)
    EXPECT_THAT(lines[4 + i], ::testing::MatchesRegex(std::string(memory[i]) + " [0-9]+ MB"));
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "");
  const std::string all = Read(kErrorLogFile);
  const std::string entries =
      "2024-03-05 14:07:09 -> Fehler 1 CInternetException\r\nCWebGrab::GetFile\r\nDer Server antwortet nicht\r\n\r\n"
      "2024-03-05 14:08:10 -> \r\nX::Y\r\nzwei\r\nZeilen\r\n\r\n";
  ASSERT_GE(all.size(), entries.size());
  EXPECT_EQ(all.substr(all.size() - entries.size()), entries);
  EXPECT_EQ(all.find("Programm ID", 1), std::string::npos);
}

TEST_F(LoggerTest, SoapEntriesHaveNoHeaderAndNoEmptyLine) {
  Logger log;
  log.SetWriteSoapLog(1);
  log.LogSoap("MobileService::RequestSoapSearchWithProxy", "Request", "<Envelope/>");
  log.LogSoap("Session_ID", "neu", "");
  EXPECT_EQ(Read(log.SoapLogName()),
            "2024-03-05 14:07:09 -> Request\r\nMobileService::RequestSoapSearchWithProxy\r\n<Envelope/>\r\n"
            "2024-03-05 14:07:09 -> neu\r\nSession_ID\r\n");
}

TEST_F(LoggerTest, EachGatedChannelWritesOnlyWhenItsSwitchIsExactlyOne) {
  struct Gate {
    const char* label;
    void (Logger::*set)(int);
    std::function<void(Logger&)> write;
    std::function<std::string(const Logger&)> file;
  } gates[] = {
      {"Errorlog schreiben", &Logger::SetWriteErrorLog, [](Logger& l) { l.LogError("A::B", "k", "d"); },
       [](const Logger&) { return std::string(kErrorLogFile); }},
      {"Web Errorlog schreiben", &Logger::SetWriteWebErrorLog, [](Logger& l) { l.LogWebError("A::B", "k", "d"); },
       [](const Logger&) { return std::string(kWebErrorLogFile); }},
      {"Soaplog schreiben", &Logger::SetWriteSoapLog, [](Logger& l) { l.LogSoap("A::B", "k", "d"); },
       [](const Logger& l) { return l.SoapLogName(); }},
      {"Erweitertes Runlog schreiben", &Logger::SetWriteExtendedRunLog, [](Logger& l) { l.LogExtended("x"); },
       [](const Logger& l) { return l.RunLogName(); }},
  };
  for (const Gate& g : gates) {
    Logger log;
    const std::string file = g.file(log);
    fs::remove(Logs() / file);
    g.write(log);  // off by default
    EXPECT_FALSE(Has(file)) << g.label;
    (log.*g.set)(2);  // only exactly 1 counts
    g.write(log);
    EXPECT_FALSE(Has(file)) << g.label;
    (log.*g.set)(1);
    g.write(log);
    ASSERT_TRUE(Has(file)) << g.label;
    const std::string once = Read(file);
    (log.*g.set)(0);
    g.write(log);
    EXPECT_EQ(Read(file), once) << g.label;
  }
  // WriteError needs no switch.
  Logger log;
  fs::remove(Logs() / kErrorLogFile);
  log.WriteError("A::B", "k", "d");
  EXPECT_TRUE(Has(kErrorLogFile));
}

TEST_F(LoggerTest, NoChannelShowsASecret) {
  SetLogSecret(kServiceCredentialSecret, "kunde:Geheim99");
  SetLogSecret("proxypass", "pr0xyPass");
  SetLogSecret("SearchSessionId", "sess-4242");
  SetLogSecret("mail_Password", "an");  // too short to be told from a word: masked in its places only
  const std::string plainLine = "Anfrage an den Server, Marke Hanomag, Preis 1234";
  const std::string secretText =
      "url=https://kunde:Geheim99@host pw pr0xyPass sid sess-4242\r\nAuthorization: Basic dXNlcjpwdw==\r\n"
      "ClientToken: 0a1b2c3d\r\n" + plainLine + "\r\nProxy: http://haendler:an@proxy.example:3128/ "
      "<mail_Password>an</mail_Password> ClientKey: K-99\r\n";
  const std::vector<std::string> secrets = {"Geheim99", "pr0xyPass", "sess-4242", "dXNlcjpwdw==", "0a1b2c3d",
                                            "haendler:an@", ">an<", "K-99"};
  Logger log;
  log.SetWriteErrorLog(1);
  log.SetWriteWebErrorLog(1);
  log.SetWriteSoapLog(1);
  log.SetWriteExtendedRunLog(1);
  std::vector<std::string> shown;
  log.SetMessageSink([&](const std::string& t) { shown.push_back(t); });
  struct Channel {
    const char* label;
    std::function<void()> write;
    std::function<std::string()> file;
  } channels[] = {
      {"Log", [&] { log.Log(secretText); }, [&] { return log.RunLogName(); }},
      {"LogExtended", [&] { log.LogExtended(secretText); }, [&] { return log.RunLogName(); }},
      {"LogSocket", [&] { log.LogSocket(secretText); }, [&] { return log.SocketLogName(); }},
      {"LogPricing", [&] { log.LogPricing(secretText); }, [&] { return log.PricingLogName(); }},
      {"LogLookupHistory", [&] { log.LogLookupHistory(secretText); }, [] { return std::string(kLookupHistoryFile); }},
      {"WriteLine", [&] { log.WriteLine(secretText, "x.txt"); }, [] { return std::string("x.txt"); }},
      {"LogError what", [&] { log.LogError("A::B", secretText, "d"); }, [] { return std::string(kErrorLogFile); }},
      {"LogError detail", [&] { log.LogError("A::B", "k", secretText); }, [] { return std::string(kErrorLogFile); }},
      {"WriteError where", [&] { log.WriteError(secretText, "k", "d"); }, [] { return std::string(kErrorLogFile); }},
      {"LogWebError", [&] { log.LogWebError("A::B", secretText, secretText); },
       [] { return std::string(kWebErrorLogFile); }},
      {"LogSoap", [&] { log.LogSoap(secretText, secretText, secretText); }, [&] { return log.SoapLogName(); }},
      {"DumpXml", [&] { log.DumpXml(secretText, "mobile"); }, [] { return std::string("mobile2024-03-05 14-07-09.xml"); }},
      {"WriteLastMobileVehicle", [&] { log.WriteLastMobileVehicle(secretText); },
       [] { return std::string(kLastMobileVehicleFile); }},
  };
  for (const Channel& c : channels) {
    c.write();
    const std::string text = Read(c.file());
    ASSERT_FALSE(text.empty()) << c.label;
    for (const auto& s : secrets) EXPECT_EQ(text.find(s), std::string::npos) << c.label << " shows " << s;
    EXPECT_NE(text.find("<iyik>"), std::string::npos) << c.label;
    EXPECT_NE(text.find(plainLine), std::string::npos) << c.label;
  }
  // The message box sees the same masked texts.
  log.SetShowMessages(true);
  log.Log(secretText);
  log.LogError("A::B", secretText, "");
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& t : shown)
    for (const auto& s : secrets) EXPECT_EQ(t.find(s), std::string::npos) << s;
}

TEST_F(LoggerTest, ShowMessagesShowsLinesAndErrorKinds) {
  Logger log;
  std::vector<std::string> shown;
  log.SetMessageSink([&](const std::string& t) { shown.push_back(t); });
  log.Log("still");
  EXPECT_TRUE(shown.empty());
  log.SetShowMessages(true);
  log.Log("a\nb");
  log.LogError("A::B", "Art", "Text");  // shown although the error log is off
  EXPECT_EQ(shown, (std::vector<std::string>{"ab", "Art"}));
  EXPECT_FALSE(Has(kErrorLogFile));
}

TEST_F(LoggerTest, CleanUpGoesByModificationTimeAndLeavesOtherFiles) {
  CreateDataFolders();
  const std::time_t now = NowTime();
  struct File {
    const char* name;
    long long age;
    bool kept;
  } files[] = {
      {"run 2024-02-01 10-00-00.txt", 604801, false},
      {"run 2024-02-27 14-07-09.txt", 604800, true},
      {"OLD.TXT", 700000, false},
      {"FilterReasons 2024-03-01.txt", 259201, false},
      {"FilterReasons 2024-03-02.txt", 259200, true},
      {"FilterReasons.csv", 259201, false},
      {"autoscout2024-01-01 00-00-00.xml", 90 * 86400, true},
      {"lookuphistory.log", 90 * 86400, true},
  };
  for (const File& f : files) {
    WriteFileBytes(Logs() / f.name, "x");
    SetMtime(Logs() / f.name, now - f.age);
  }
  fs::create_directory(Logs() / "ordner.txt");
  SetMtime(Logs() / "ordner.txt", now - 700000);

  Logger log;  // building the logger deletes nothing
  for (const File& f : files) EXPECT_TRUE(Has(f.name)) << f.name;
  log.CleanUpLogs();
  for (const File& f : files) EXPECT_EQ(Has(f.name), f.kept) << f.name;
  EXPECT_TRUE(fs::is_directory(Logs() / "ordner.txt"));
}

TEST_F(LoggerTest, OversizedLogsGoAtCleanUpAndBeforeEveryErrorEntry) {
  CreateDataFolders();
  MakeSparse(Logs() / "run alt.txt", 53477376);  // 51 MiB
  MakeSparse(Logs() / "run knapp.txt", 53477375);
  MakeSparse(Logs() / "riesig.xml", 60 * 1024 * 1024);
  Logger log;
  log.CleanUpLogs();
  EXPECT_FALSE(Has("run alt.txt"));
  EXPECT_TRUE(Has("run knapp.txt"));
  EXPECT_TRUE(Has("riesig.xml"));

  MakeSparse(Logs() / kErrorLogFile, 53477376);
  log.WriteError("A::B", "k", "neu");
  const std::string text = Read(kErrorLogFile);
  EXPECT_EQ(text.rfind("Programm ID ", 0), 0u);
  EXPECT_LT(text.size(), 4096u);
}

TEST_F(LoggerTest, AFolderThatCannotBeMadeCostsOneRetryAndNoCrash) {
  WriteFileBytes(data_.path() / "datei", "kein Ordner");
  ScopedEnv broken("TAMARO_DATA_DIR", (data_.path() / "datei" / "root").string());
  Logger log;
  log.SetWriteWebErrorLog(1);
  log.SetWriteSoapLog(1);
  log.Log("verloren");
  log.LogSoap("A", "B", "C");
  log.DumpXml("x", "mobile");
  EXPECT_EQ(sleeper_.calls.load(), 0);
  log.LogWebError("A", "B", "C");  // no retry
  EXPECT_EQ(sleeper_.calls.load(), 0);
  log.WriteError("A", "B", "C");
  EXPECT_EQ(sleeper_.totalMs.load(), 1000);
  log.WriteLastMobileVehicle("x");
  EXPECT_EQ(sleeper_.totalMs.load(), 2000);
  EXPECT_EQ(sleeper_.calls.load(), 2);
}

TEST_F(LoggerTest, DumpsAreWrittenUnchangedAndAppendWithinOneSecond) {
  Logger log;
  log.DumpXml("<a>\n</a>", "mobile");
  log.DumpXml("<b/>", "mobile");
  clock_.Advance(std::chrono::seconds(1));
  log.DumpXml("<c/>", "partner");
  EXPECT_EQ(Read("mobile2024-03-05 14-07-09.xml"), "<a>\n</a><b/>");
  EXPECT_EQ(Read("partner2024-03-05 14-07-10.xml"), "<c/>");
}

// A dump of a record keeps every byte but the credential values, also with a
// short registered secret that occurs inside the record's words and numbers.
TEST_F(LoggerTest, DumpsLoseOnlyTheCredentialValues) {
  SetLogSecret("proxypass", "an");
  Logger log;
  const std::string record =
      "<fahrzeug>\r\n\t<titel>Hanomag an Bord, 1234 km</titel>\n<url>http://a:an@b.example/x?an=1</url>"
      "<proxypass>an</proxypass></fahrzeug>";
  log.DumpXml(record, "partner");
  EXPECT_EQ(Read("partner2024-03-05 14-07-09.xml"),
            "<fahrzeug>\r\n\t<titel>Hanomag an Bord, 1234 km</titel>\n<url>http://a:*****@b.example/x?an=1</url>"
            "<proxypass>*****</proxypass></fahrzeug>");
}

TEST_F(LoggerTest, LastMobileVehicleIsReplaced) {
  Logger log;
  log.WriteLastMobileVehicle("erstes Fahrzeug\nmit Zeilen");
  log.WriteLastMobileVehicle("zweites");
  EXPECT_EQ(Read(kLastMobileVehicleFile), "zweites");
}

TEST_F(LoggerTest, Counters) {
  Logger log;
  log.CountAS24ServerRecord(false);
  log.CountAS24ServerRecord(true);
  log.CountAS24ServerRecord(false);
  log.CountMobileServerRecord(true);
  log.CountSocketRecord(false);
  EXPECT_EQ(log.AS24RecordsRead(), 2);
  EXPECT_EQ(log.AS24Hits(), 1);
  EXPECT_EQ(log.MobileRecordsRead(), 0);
  EXPECT_EQ(log.MobileHits(), 1);
  EXPECT_EQ(log.SocketRecordsRead(), 1);
  EXPECT_EQ(log.SocketHits(), 0);
}

TEST_F(LoggerTest, ConcurrentWritersNeverMixOrLoseLines) {
  Logger log;
  log.SetWriteSoapLog(1);
  log.SetWriteWebErrorLog(1);
  constexpr int kThreads = 4, kLines = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) log.Log("t" + std::to_string(t) + " n" + std::to_string(i));
    });
  threads.emplace_back([&] {
    for (int i = 0; i < 40; ++i) {
      log.WriteError("A::B", "k", "e" + std::to_string(i));
      log.LogWebError("A::B", "k", "w" + std::to_string(i));
      log.LogSoap("A::B", "k", "s");
      log.CleanUpLogs();
    }
  });
  for (auto& th : threads) th.join();
  const std::vector<std::string> lines = SplitCrLf(Read(log.RunLogName()));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  for (const auto& l : lines) ASSERT_THAT(l, ::testing::MatchesRegex("2024-03-05 14:07:09 : t[0-3] n[0-9]+"));
  const std::string errors = Read(kErrorLogFile);
  EXPECT_EQ(errors.find("Programm ID", 1), std::string::npos);
  EXPECT_NE(errors.find("\r\ne39\r\n\r\n"), std::string::npos);
}

TEST(TheLoggerTest, IsOneObjectForTheProcess) { EXPECT_EQ(&TheLogger(), &TheLogger()); }
