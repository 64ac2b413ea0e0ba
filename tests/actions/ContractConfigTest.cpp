// The company data file "ContractConfig.xml": what is written, what reads
// back, the line ends and element orders it accepts, and that a file that did
// not load is never written over.
#include "actions/ContractConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/DataFolders.h"
#include "core/UserMessage.h"
#include "platform/XmlDocument.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The values are Windows-1252 bytes: FC, F6 and DF are the German letters, 80 is the euro sign.
// The street literal is split because a hex escape runs on as long as hex digits follow, so the
// "e" behind DF would become part of it.
ContractConfigValues Filled() {
  ContractConfigValues v;
  v.companyName = "Autohaus M\xFCller & S\xF6hne <GmbH>";
  v.street = "Hauptstra\xDF" "e 1";
  v.zipCode = "10115";
  v.city = "Berlin";
  v.phone = "030 123";
  v.mobilPhone = "0171 456";
  v.fax = "030 124";
  v.owner = "Hans M\xFCller";
  v.tradeRegister = "HRB 1";
  v.court = "Charlottenburg";
  v.taxNumber = "27/123";
  v.salesTaxId = "DE123";
  v.swiftNumber = "BELADEBEXXX";
  v.iban = "DE89 3704";
  v.financialInstitution = "Sparkasse \x80uro";
  v.signaturPicture = "/home/haendler/Unterschrift.jpg";
  v.companyLogoPicture = "/home/haendler/logo.png";
  return v;
}

// The file as written, with its "Erstellt" time, lines ending in CR LF.
std::string ExpectedFile(const std::string& created) {
  // The values of Filled() are repeated here by hand in their escaped form, so a change there
  // needs the same change here. The euro sign stays the byte 80 although the declaration names
  // ISO-8859-1.
  return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n") +
         "<ContractConfig Version=\"1.0\" Erstellt=\"" + created + "\">\r\n" +
         "<Properties>\r\n"
         "<companyName>Autohaus M\xFCller &amp; S\xF6hne &lt;GmbH&gt;</companyName>\r\n"
         "<street>Hauptstra\xDF" "e 1</street>\r\n"
         "<zipCode>10115</zipCode>\r\n"
         "<city>Berlin</city>\r\n"
         "<phone>030 123</phone>\r\n"
         "<mobilPhone>0171 456</mobilPhone>\r\n"
         "<fax>030 124</fax>\r\n"
         "<owner>Hans M\xFCller</owner>\r\n"
         "<tradeRegister>HRB 1</tradeRegister>\r\n"
         "<court>Charlottenburg</court>\r\n"
         "<taxNumber>27/123</taxNumber>\r\n"
         "<salesTaxId>DE123</salesTaxId>\r\n"
         "<swiftNumber>BELADEBEXXX</swiftNumber>\r\n"
         "<iban>DE89 3704</iban>\r\n"
         "<financialInstitution>Sparkasse \x80uro</financialInstitution>\r\n"
         "<signaturPicture>/home/haendler/Unterschrift.jpg</signaturPicture>\r\n"
         "<companyLogoPicture>/home/haendler/logo.png</companyLogoPicture>\r\n"
         "</Properties>\r\n"
         "</ContractConfig>\r\n";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. In "a&b" the ampersand at 1 becomes five characters and the search
  // resumes at 6, on the "b". An empty search text would keep the loop running without end.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The creation time is passed in as text and written as given, so the whole document can be
// compared without a fixed clock.
TEST(ContractConfigFile, WritesTheFieldsInOrderEscaped) {
  EXPECT_EQ(ContractConfig::DocumentText(Filled(), "Dienstag, März 05, 2024 07:08:09"),
            ExpectedFile("Dienstag, März 05, 2024 07:08:09"));
  // Empty fields are empty-element tags.
  const std::string empty = ContractConfig::DocumentText(ContractConfigValues{}, "x");
  EXPECT_NE(empty.find("<Properties>\r\n<companyName/>\r\n<street/>\r\n"), std::string::npos);
  EXPECT_NE(empty.find("<companyLogoPicture/>\r\n</Properties>"), std::string::npos);
}

// Each variant goes through load, save and load again, and the values must be equal after both
// loads. The elements are found by name under Properties, whatever their order, and the root may
// have any name, as "Anders" shows.
TEST(ContractConfigFile, RoundTripForEveryLineEndAndElementOrder) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  const std::string written = ExpectedFile("Montag, Januar 01, 2024 00:00:00");
  // The elements of "Properties" in reverse order, and another root name.
  std::string reversed = "<?xml version=\"1.0\"?>\n<Anders>\n<Properties>\n";
  const ContractConfigValues filled = Filled();
  // The table has 17 fields, so the walk runs from index 16 down to 0. A new field needs a new
  // start value here, or it would be missing from the reversed file.
  for (int i = 16; i >= 0; --i) {
    const ContractConfigField& f = kContractConfigFields[i];
    // The ampersand is replaced first, innermost. Done later, it would hit the ampersands of the
    // entities just inserted and turn "&lt;" into "&amp;lt;".
    reversed += std::string("<") + f.element + ">" +
                Replace(Replace(Replace(filled.*f.member, "&", "&amp;"), "<", "&lt;"), ">", "&gt;") + "</" +
                f.element + ">\n";
  }
  reversed += "</Properties>\n</Anders>\n";
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"CR LF", written},
      {"LF", Replace(written, "\r\n", "\n")},
      {"CR CR LF", Replace(written, "\r\n", "\r\r\n")},
      {"other order and root", reversed},
  };
  for (const auto& f : files) {
    ASSERT_TRUE(AtomicWriteFile(GetConfigFolder() + "/ContractConfig.xml", f.bytes));
    // A new object for every variant, so values from the previous one cannot hide a field that
    // failed to load.
    ContractConfig config;
    EXPECT_TRUE(config.Load()) << f.name;
    EXPECT_EQ(config.Values(), filled) << f.name;
    // Saved again, the file holds the same values, the logo path included.
    ASSERT_TRUE(config.Save()) << f.name;
    ContractConfig again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Values(), filled) << f.name;
    const std::string saved = ReadFileBytes(GetConfigFolder() + "/ContractConfig.xml");
    EXPECT_NE(saved.find("<companyLogoPicture>/home/haendler/logo.png</companyLogoPicture>"), std::string::npos);
    EXPECT_EQ(saved.find("\r\r\n"), std::string::npos);
  }
}

// Comparing the whole structure also checks that the 15 fields without an element are empty.
TEST(ContractConfigFile, AMissingElementReadsEmptyTheOthersLoad) {
  ContractConfigValues v;
  ASSERT_TRUE(ContractConfig::ReadText("<ContractConfig><Properties><city>Ulm</city><fax>1</fax></Properties>"
                                       "</ContractConfig>",
                                       v));
  ContractConfigValues expected;
  expected.city = "Ulm";
  expected.fax = "1";
  EXPECT_EQ(v, expected);
}

// A missing file is not a failed load. Load returns true and leaves the present values as they
// are, so LoadFailed stays false and nothing has to be set aside at the next save.
TEST(ContractConfigFile, NoFileKeepsTheValues) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  ContractConfig config;
  config.Values() = Filled();
  EXPECT_TRUE(config.Load());
  EXPECT_EQ(config.Values(), Filled());
  EXPECT_FALSE(config.LoadFailed());
}

// A failed load clears the values that were there before, so old data is not taken for the file's
// content. LoadFailed remembers the failure, and Save then moves the broken bytes aside before it
// writes.
TEST(ContractConfigFile, ABrokenFileEmptiesTheValuesAndIsKeptAsideBySave) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  const std::string path = GetConfigFolder() + "/ContractConfig.xml";
  const std::string broken = "<ContractConfig><Properties><city>Ulm</city>";
  ASSERT_TRUE(AtomicWriteFile(path, broken));
  ContractConfig config;
  config.Values() = Filled();
  EXPECT_FALSE(config.Load());
  EXPECT_TRUE(config.LoadFailed());
  EXPECT_EQ(config.Values(), ContractConfigValues{});
  config.Values().city = "Ulm";
  ASSERT_TRUE(config.Save());
  // The broken file lies beside the new one, unchanged.
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(GetConfigFolder())) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. What follows the dash is left open, since the test does not fix it.
    if (name.rfind("ContractConfig.xml.defekt-", 0) == 0) {
      ++aside;
      EXPECT_EQ(ReadFileBytes(entry.path()), broken);
    }
  }
  EXPECT_EQ(aside, 1);
  ContractConfig again;
  // The name is in use again: the file written by Save loads normally with the newly entered city.
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Values().city, "Ulm");
}

// The first save puts a good file in place, and the second fails at the rename. Save must return
// false, fill the error text and leave the first file byte for byte as it was.
TEST(ContractConfigFile, AFailedWriteLeavesTheOldFile) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  const std::string path = GetConfigFolder() + "/ContractConfig.xml";
  ContractConfig config;
  config.Values().city = "Alt";
  ASSERT_TRUE(config.Save());
  const std::string before = ReadFileBytes(path);
  config.Values().city = "Neu";
  {
    // The fault is bound to this inner block, so the file comparison behind it runs without one.
    ScopedAtomicFileFault fault(AtomicFileFault{AtomicFileFault::Step::Rename, 0});
    std::string error;
    EXPECT_FALSE(config.Save(&error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(ReadFileBytes(path), before);
}

// The company data as another program wrote them in UTF-8: read converted,
// with or without the byte-order mark; a character that Windows-1252 lacks
// refuses the file with the reason, and the next save keeps its bytes aside.
TEST(ContractConfigFile, Utf8FilesAreReadConvertedOrRefusedWithTheReason) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  std::vector<std::string> told;
  // The handler collects the messages in a local vector by reference, so it is taken out again at
  // the end of the test, before that vector goes away.
  SetUserMessageHandler([&](const std::string& text, const std::string&, int) { told.push_back(text); });
  const std::string path = GetConfigFolder() + "/ContractConfig.xml";
  const std::string bom = "\xEF\xBB\xBF";
  // The street is valid UTF-8 in every file this builds. Whether a file can be read therefore
  // depends on the company name and the declaration alone.
  const auto file = [](const std::string& declaration, const std::string& company) {
    return declaration + "\r\n<ContractConfig Version=\"1.0\">\r\n<Properties>\r\n<companyName>" + company +
           "</companyName>\r\n<street>Hauptstra\xC3\x9F" "e 1</street>\r\n</Properties>\r\n</ContractConfig>\r\n";
  };
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='yes'?>";
  const std::string plain = "<?xml version=\"1.0\"?>";
  const std::string company = "Autohaus M\xC3\xBCller \xE2\x82\xAC";  // "Autohaus Müller €"
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // null: read
  };
  // The bytes C5 81 are U+0141, which has no place in Windows-1252, so the reason names that code
  // point. In the last case the mark promises UTF-8, but the byte FC cannot occur in it, and the
  // file is refused as invalid instead of being read as Windows-1252 after all.
  const Case cases[] = {
      {"declared", file(utf8, company), nullptr},
      {"mark and declaration", bom + file(utf8, company), nullptr},
      {"mark only", bom + file(plain, company), nullptr},
      {"unmapped", file(utf8, "\xC5\x81" "ada Motors"), "U+0141"},
      {"unmapped with mark", bom + file(plain, "\xC5\x81" "ada Motors"), "U+0141"},
      {"mark over Windows-1252", bom + file(plain, "Autohaus M\xFCller"), "kein gültiges UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files set aside in the previous case have to go, or the count at the end of this one would
    // be too high.
    for (const auto& entry : fs::directory_iterator(GetConfigFolder())) fs::remove(entry.path());
    ASSERT_TRUE(AtomicWriteFile(path, c.bytes));
    told.clear();
    ContractConfigValues fromText;
    // The same bytes are read twice, directly as text and through the file. Both ways have to
    // agree on success, and on the values when they succeed.
    const bool readText = ContractConfig::ReadText(JoinLines(c.bytes), fromText);
    ContractConfig config;
    // None of the files has a city, so this value shows whether Load replaces everything. It must
    // be gone after a good load as well as after a refused one.
    config.Values().city = "Ulm";
    const bool loaded = config.Load();
    if (!c.reason) {
      EXPECT_TRUE(readText);
      EXPECT_TRUE(loaded);
      EXPECT_TRUE(told.empty());
      EXPECT_EQ(config.Values().companyName, "Autohaus M\xFCller \x80");
      EXPECT_EQ(config.Values().street, "Hauptstra\xDF" "e 1");
      EXPECT_EQ(fromText, config.Values());
      // Reading converts only the values in memory. The file keeps its UTF-8 bytes until something
      // is saved.
      EXPECT_EQ(ReadFileBytes(path), c.bytes);
      continue;
    }
    EXPECT_FALSE(readText);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(config.LoadFailed());
    EXPECT_EQ(config.Values(), ContractConfigValues{});
    // One message per failed load, carrying both the reason and the path of the file.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(c.reason), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
    // Load leaves a refused file under its own name. It is moved only when Save needs that name.
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
    // The dealer's next save keeps the refused bytes aside, unchanged.
    config.Values().city = "Ulm";
    ASSERT_TRUE(config.Save());
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(GetConfigFolder()))
      if (entry.path().filename().string().rfind("ContractConfig.xml.defekt-", 0) == 0) {
        ++aside;
        EXPECT_EQ(ReadFileBytes(entry.path()), c.bytes);
      }
    EXPECT_EQ(aside, 1);
  }
  SetUserMessageHandler({});
}

}  // namespace
