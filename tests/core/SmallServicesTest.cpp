/*
 * Checks a set of small helpers: Base64 coding, random numbers, file clean-up, an uptime counter,
 * plain records and exception texts. The Base64 results are compared with OpenSSL and with a
 * decoder written here. Tests that depend on time put a FakeClock in place through ScopedClock, so
 * days pass without waiting. File tests work in a temporary directory of their own.
 */
#include "core/SmallServices.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <openssl/evp.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Collects 6 bits per character and gives out a byte whenever 8 or more are there. For "YWI=": Y
// is 24 and W is 22, so bits is 1558 with 12 bits; shifted right by 4 that is 97, 'a'. With I, 8,
// ten bits are pending, and a shift by 2 leaves 98 in the low byte, 'b'. The last two bits are
// padding and are dropped.
std::string Base64Decode(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t v = alphabet.find(c);
    // No expected text in these tests equals this one, so a wrong character shows up as a failed
    // comparison.
    if (v == std::string::npos) return "<bad>";
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

std::string OpenSslBase64(const std::string& bytes) {
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock writes after them. Its return value leaves the NUL out, so the resize cuts it
  // off.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

// ---------------------------------------------------------------- BaseCoder

TEST(BaseCoder, KnownTexts) {
  struct Case { std::string in, out; };
  // The expected values are the Base64 of the Windows-1252 bytes: the euro sign counts as the
  // single byte 0x80.
  const Case cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {"\xFC", "/A=="},                  // ü in Windows-1252
      {"ü", "/A=="},
      {"händler:Passwört€", OpenSslBase64("h\xE4ndler:Passw\xF6rt\x80")},
      {std::string("\0\0\0", 3), "AAAA"},
      {"\xFF\xFF\xFF", "////"},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseCoder::Encode(c.in), c.out) << c.in;
  BaseCoder coder;
  EXPECT_EQ(coder.Encode("ab"), "YWI=");
}

TEST(BaseCoder, EveryByteValueRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(BaseCoder::Encode(one), OpenSslBase64(one)) << b;
    EXPECT_EQ(Base64Decode(BaseCoder::Encode(one)), one) << b;
    all += one;
  }
  // Every length and so every padding position, over all byte values.
  for (std::size_t len = 0; len <= all.size(); ++len) {
    // Takes the last len bytes. At len 0 the start equals the size, which substr allows and
    // answers with an empty text.
    const std::string part = all.substr(256 - len);
    const std::string encoded = BaseCoder::Encode(part);
    ASSERT_EQ(encoded, OpenSslBase64(part)) << len;
    ASSERT_EQ(Base64Decode(encoded), part) << len;
  }
}

// -------------------------------------------------------------- RandomRange

class RandomRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RandomRange::SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
  // The handler holds a pointer to this fixture, so it has to be removed before the fixture is
  // destroyed.
  void TearDown() override { RandomRange::SetMessageHandler(nullptr); }
  std::vector<std::string> messages;
};

TEST_F(RandomRangeTest, DrawsEveryValueOfTheClosedRange) {
  RandomRange r(1, 10);
  r.Seed();
  std::set<int> seen;
  // With ten values and 2000 draws, the chance that an even spread misses one is negligible, so
  // the check for all ten is not a matter of luck.
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Next();
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_TRUE(messages.empty());

  RandomRange one(7, 7);
  one.Seed();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(one.Next(), 7);

  // The widest range has no overflow in the span.
  RandomRange wide(INT32_MIN, INT32_MAX);
  // This range has 2 to the 32nd values, one more than a 32-bit count can hold. The drawn values
  // are not checked, since any int is in range.
  wide.Seed();
  for (int i = 0; i < 100; ++i) (void)wide.Next();
}

// Consecutive draws spread over the whole range (the start delays of agents
// loaded at once differ).
TEST_F(RandomRangeTest, SingleDrawsSpreadOverTheRange) {
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int v = DrawRandomRange(4, 12);
    ASSERT_GE(v, 4);
    ASSERT_LE(v, 12);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RandomRangeTest, ReversedRangeTellsTheDealerAndUsesZeroToOne) {
  // The message comes from the constructor, before any seeding, and the object stays usable with
  // the replaced limits.
  RandomRange r(5, 3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error: HIGH value cannot be less than LOW value!\nUsing defaults: High = 1, Low = 0");
  EXPECT_EQ(r.Low(), 0);
  EXPECT_EQ(r.High(), 1);
  r.Seed();
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(r.Next());
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

namespace {
std::string NewAgentId() {
  // 65 to 90 are the codes of 'A' to 'Z'. Ten letters give 26 to the 10th ids, so equal ids among
  // a few hundred point to equal seeds, not to chance.
  RandomRange r(65, 90);
  r.Seed();
  std::string id;
  for (int i = 0; i < 10; ++i) id += static_cast<char>(r.Next());
  return id;
}
}  // namespace

TEST_F(RandomRangeTest, SeedingsInTheSameSecondGiveDifferentIds) {
  // The clock stands still for all 200 generators. A seed taken from the time alone would give the
  // same id each time.
  FakeClock fake(1700000000);
  ScopedClock scope(&fake);
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    const std::string id = NewAgentId();
    ASSERT_EQ(id.size(), 10u);
    for (char c : id) ASSERT_TRUE(c >= 'A' && c <= 'Z') << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(RandomRangeTest, ThreadsDrawIndependentIds) {
  std::mutex mu;
  std::set<std::string> ids;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        const std::string id = NewAgentId();
        // Only the shared set is locked. Seeding and drawing run at the same time on all eight
        // threads, which is what the test is about.
        std::lock_guard<std::mutex> l(mu);
        ids.insert(id);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ids.size(), 400u);
}

// --------------------------------------------------------------- FileHelper

namespace {
void Touch(const fs::path& p) { WriteFileBytes(p, "x"); }
}  // namespace

TEST(FileHelper, CountFilesMatchesLikeWindows) {
  TempDir dir;
  for (const char* name : {"Backup_2024-01-01.xml", "backup_2024-01-02.XML", "Backup3", "Other.xml", "xBackup.xml"})
    Touch(dir.path() / name);
  fs::create_directory(dir.path() / "BackupFolder");
  Touch(dir.path() / u8"Ärger.txt");

  const std::string base = dir.str() + "/";
  // The four are both dated files, Backup3 and BackupFolder. The name must match from its start,
  // so xBackup.xml does not count.
  EXPECT_EQ(FileHelper::CountFiles(base + "Backup*.*"), 4);  // with the folder and the name without extension
  EXPECT_EQ(FileHelper::CountFiles(base + "Backup*.xml"), 2);
  EXPECT_EQ(FileHelper::CountFiles(base + "Backup?"), 1);
  // Five files, the folder and the file with the umlaut make 7; "*.*" also takes names without a
  // dot.
  EXPECT_EQ(FileHelper::CountFiles(base + "*.*"), 7);
  EXPECT_EQ(FileHelper::CountFiles(base + "ärger*"), 1);  // Windows-1252 pattern, UTF-8 name on disk
  EXPECT_EQ(FileHelper::CountFiles(base + "Nothing*"), 0);
  EXPECT_EQ(FileHelper::CountFiles(base + "missing/Backup*.*"), 0);
  // A path ending in the slash has an empty pattern, which matches nothing.
  EXPECT_EQ(FileHelper::CountFiles(base), 0);
}

TEST(FileHelper, DeleteOlderThanKeeps89DaysAndDeletes91) {
  TempDir dir;
  Touch(dir.path() / "Backup1.xml");
  Touch(dir.path() / "Backup2.xml");
  Touch(dir.path() / "Other.xml");
  fs::create_directory(dir.path() / "Backup_folder");
  const std::string pattern = dir.str() + "/Backup*.*";
  const std::int64_t ninetyDays = 7776000;
  const std::time_t created = std::time(nullptr);

  // The files carry the real time of their creation while the fake clock supplies the present. The
  // files therefore look 89 days old, one day under the limit of 90 * 86400 = 7776000 seconds, and
  // a slow run does not matter.
  FakeClock fake(created + 89 * 86400);
  ScopedClock scope(&fake);
  FileHelper::DeleteOlderThan(pattern, ninetyDays);
  // Both files and the folder, which the count includes but the deletion leaves alone.
  EXPECT_EQ(FileHelper::CountFiles(pattern), 3);

  fake.Set(created + 91 * 86400);
  FileHelper::DeleteOlderThan(pattern, ninetyDays);
  EXPECT_FALSE(fs::exists(dir.path() / "Backup1.xml"));
  EXPECT_FALSE(fs::exists(dir.path() / "Backup2.xml"));
  EXPECT_TRUE(fs::exists(dir.path() / "Other.xml"));       // not in the pattern
  EXPECT_TRUE(fs::exists(dir.path() / "Backup_folder"));   // folders are never deleted

  FileHelper::DeleteOlderThan(dir.str() + "/missing/*.*", 0);  // no error
}

TEST(FileHelper, AgeCountsFromTheLastChange) {
  TempDir dir;
  Touch(dir.path() / "old.log");
  Touch(dir.path() / "fresh.log");
  const std::time_t now = std::time(nullptr);
  struct timespec times[2];
  // Access and modification time are both set back 100 days. The other file keeps its present
  // time, so the 90 day limit falls between the two.
  times[0].tv_sec = times[1].tv_sec = now - 100 * 86400;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(utimensat(AT_FDCWD, (dir.path() / "old.log").c_str(), times, 0), 0);
  FileHelper::DeleteOlderThan(dir.str() + "/*.log", 90 * 86400);
  EXPECT_FALSE(fs::exists(dir.path() / "old.log"));
  EXPECT_TRUE(fs::exists(dir.path() / "fresh.log"));
}

TEST(FileHelper, DeleteIfExists) {
  TempDir dir;
  Touch(dir.path() / "a.txt");
  fs::create_directory(dir.path() / "folder");
  FileHelper::DeleteIfExists(dir.str() + "/a.txt");
  EXPECT_FALSE(fs::exists(dir.path() / "a.txt"));
  FileHelper::DeleteIfExists(dir.str() + "/a.txt");  // already gone: nothing happens
  FileHelper::DeleteIfExists(dir.str() + "/folder");
  EXPECT_TRUE(fs::exists(dir.path() / "folder"));
  // Paths are the file system's bytes.
  Touch(dir.path() / u8"Übersicht.txt");
  // Where u8 literals have their own character type they do not convert to a std::string, so the
  // cast passes the UTF-8 bytes on as they are.
  FileHelper::DeleteIfExists(dir.str() + "/" + reinterpret_cast<const char*>(u8"Übersicht.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / u8"Übersicht.txt"));
}

// ----------------------------------------------------------------- Laufzeit

TEST(Laufzeit, CountsWholeSecondsOfTheTickClock) {
  FakeClock fake(1700000000);
  ScopedClock scope(&fake);
  Laufzeit uptime;
  EXPECT_EQ(uptime.GetElapsed(), 0);
  // One millisecond short of 93785 seconds: part seconds are cut off, not rounded.
  fake.Advance(std::chrono::milliseconds(93784999));
  EXPECT_EQ(uptime.GetElapsed(), 93784);
  fake.Set(1600000000);  // the time of day going back does not matter
  EXPECT_EQ(uptime.GetElapsed(), 93784);
  // The restart falls 999 ms into a second. If it kept only whole seconds, the next 999 ms would
  // add up to 1998 and read as 1 instead of 0.
  uptime.Restart();
  fake.Advance(std::chrono::milliseconds(999));
  EXPECT_EQ(uptime.GetElapsed(), 0);
  fake.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(uptime.GetElapsed(), 1);
}

// ------------------------------------------------------------ Small records

TEST(SmallRecords, StartValues) {
  FilteredOutContainer f;
  // The reason is the one text that does not start empty.
  EXPECT_EQ(f.reason, "UNBEKANNT");
  EXPECT_TRUE(f.agentName.empty() && f.timeStamp.empty() && f.vehicleText.empty() && f.adId.empty());
  BCALookupEntry e;
  EXPECT_TRUE(e.id.empty() && e.text.empty() && e.name.empty());
}

// ------------------------------------------------------------- SE_Exception

TEST(SE_Exception, DescriptionNamesTheCodeAndTheFile) {
  const SE_Exception av(0xC0000005u);
  // The parts are joined by blank lines: the code's name, the file without its directories and, if
  // given, the place.
  EXPECT_EQ(av.GetDescription("src\\VehicleMailer.cpp", "SendMailSmtp"),
            "EXCEPTION_ACCESS_VIOLATION\n\nVehicleMailer.cpp\n\nSendMailSmtp");
  EXPECT_EQ(av.GetDescription("src\\VehicleMailer.cpp", ""), "EXCEPTION_ACCESS_VIOLATION\n\nVehicleMailer.cpp");
  EXPECT_EQ(av.GetDescription("/home/build/src/mail/VehicleMailer.cpp", ""),
            "EXCEPTION_ACCESS_VIOLATION\n\nVehicleMailer.cpp");
  EXPECT_EQ(av.GetDescription("Mailer.cpp", "x"), "EXCEPTION_ACCESS_VIOLATION\n\nMailer.cpp\n\nx");
  // A backslash at the very start is not taken as the end of a directory, so the name keeps it.
  EXPECT_EQ(av.GetDescription("\\Mailer.cpp", ""), "EXCEPTION_ACCESS_VIOLATION\n\n\\Mailer.cpp");

  struct Case { std::uint32_t code; const char* name; };
  const Case cases[] = {
      {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"}, {0x80000003u, "EXCEPTION_BREAKPOINT"},
      {0x80000004u, "EXCEPTION_SINGLE_STEP"},          {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
      {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},      {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
      {0xC00000FDu, "Unbekannte Exception"},            {0xC000001Du, "Unbekannte Exception"},
      {0u, "Unbekannte Exception"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SE_Exception(c.code).GetDescription("a\\b.cpp", ""), std::string(c.name) + "\n\nb.cpp") << c.code;
  }
}

TEST(SE_Exception, TranslatorThrowsTheCode) {
  try {
    TranslateStructuredException(0xC0000005u);
    // Reached only if the call returns. FAIL records the failure and leaves the test by a return,
    // so the handler below does not see it.
    FAIL() << "no exception";
  } catch (const SE_Exception& e) {
    EXPECT_EQ(e.GetCode(), 0xC0000005u);
  }
}
