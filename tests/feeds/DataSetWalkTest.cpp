// The walk over a feed page's records against the old way (the whole data
// set repaired by CutDataSet, then walked by NextTableRecord): the same
// records, empty ones included, and the same vehicles from the Mobile record
// reader, for hand-written pages of every kind the repair and the walk react
// to, for pages drawn from such pieces, and for the benchmark's full page.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../../bench/MobileFeedPage.h"
#include "feeds/DataSetWalk.h"
#include "feeds/MobileZRServerParser.h"
#include "feeds/ZRServerReader.h"
#include "platform/Cp1252.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> OldRecords(std::string_view answer) {
  const std::string set = CutDataSet(answer);
  std::vector<std::string> records;
  std::size_t offset = 0;
  std::string_view record;
  while (NextTableRecord(set, offset, record)) records.emplace_back(record);
  return records;
}

std::vector<std::string> WalkedRecords(std::string_view answer) {
  std::vector<std::string> records;
  DataSetWalk walk(answer);
  std::string_view record;
  while (walk.Next(record)) records.emplace_back(record);
  return records;
}

std::vector<VehicleDetails> OldVehicles(std::string_view answer) {
  std::vector<VehicleDetails> vehicles;
  for (const std::string& record : OldRecords(answer))
    if (!record.empty()) vehicles.push_back(MobileZRServerParser::Parse(record));
  return vehicles;
}

// The reader's way: each record read straight from the answer where it can.
std::vector<VehicleDetails> WalkedVehicles(std::string_view answer) {
  std::vector<VehicleDetails> vehicles;
  DataSetWalk walk(answer);
  for (bool read = true;;) {
    VehicleDetails vehicle = MobileZRServerParser::ParseNext(walk, read);
    if (!read) return vehicles;
    vehicles.push_back(std::move(vehicle));
  }
}

class DataSetWalkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mobile_page::Setup(); }
  ScopedDataDir data_;
};

// A full record as the feed sends it, with `field` in the description and in
// the seller's name.
std::string FullRecord(int id, const std::string& field) {
  return "<Table><db_id>" + std::to_string(id) +
         "</db_id><md>2024-03-15T08:10:00+01:00</md><cs>Car</cs><hc>false</hc><acc>false</acc><k>38" +
         std::to_string(id) + "</k><mk>AUDI</mk><mod>A4</mod><mv>A4 Avant 2.0 TDI</mv><c>EstateCar</c><fr>03/2019</fr>"
         "<m>45.300</m><g>MANUAL_GEAR</g><fu>DIESEL</fu><p>110</p><ci>M\xC3\xBCnchen</ci><gi>HU: 05/2026</gi>"
         "<tel>(089) 1234 &amp; 0171 5555</tel><cp>18900.00</cp><sn>" +
         field + "</sn><vr>0.19</vr><v>true</v><d>Gepflegt. " + field +
         "</d><f>ABS,ESP,NAVIGATION_SYSTEM,METALLIC</f><ec>BLACK</ec></Table>";
}

std::string Page(const std::vector<std::string>& records, const std::string& between = "\n") {
  std::string answer = "<html><span id=\"lbl_carData\">MobileInterface\n<NewDataSet>\n";
  for (const std::string& record : records) answer += record + between;
  return answer + "</NewDataSet></span></html>";
}

// Fields the repair or the walk reacts to, each in a full record between
// two plain ones.
TEST_F(DataSetWalkTest, EveryKindOfFieldGivesTheVehiclesOfTheWholeSet) {
  const char* const fields[] = {
      "Autohaus M\xC3\xBCller &amp; S\xC3\xB6hne",       // the usual marks
      "A &lt; B &gt; C",                                  // entities the record's reader resolves
      "&lt;/Table&gt;",                                   // a record's end as text
      "&lt;cs&gt;Motorbike&lt;/cs&gt;",                   // a field as text
      "&amp;lt;/Table&amp;gt;",                           // doubled
      "x =&gt; y",                                        // the repair makes a ">"
      "&#8264; &#235;; &#233; &#39; &#x41; &#65; &#99999999;",  // numeric ones, known and not
      "&unknown; &auml &; &",                             // unknown and broken ones
      "%28x%29%2A %41 100%",                              // percent escapes
      "Caf\xC3\xA9 No\xC3\xABl \xC5\xA0koda",             // two-byte letters the repair maps
      "5 \xE2\x82\xAC \xE2\x80\x93 x",                    // three bytes
      "\xF0\x9F\x98\x80 smile",                           // four bytes
      "\x81\x8D\x90\x9D bytes Windows-1252 lacks",
      "\xC3 \xC3\xC3\xA4 \xE2\x82 \xFF\xFE invalid UTF-8",
      "<![CDATA[a < b & c]]>",
      "",
      "    blanks   between   ",
      "line\nfeed",
      "M\xC3\n\xBCnchen &am\np; x",                       // line feeds inside a letter or entity
      "</sn><sn>twice",                                   // a field twice
      "<cs>Motorbike</cs>",                               // a nested element
      "</Ta\nble>",                                       // a record's end made by the repair
      "<Table>inner</Table>",
      "</Table=&gt;",                                     // another one made by the repair
  };
  for (const char* field : fields) {
    const std::string answer = Page({FullRecord(1, "plain"), FullRecord(2, field), FullRecord(3, "plain")});
    EXPECT_EQ(WalkedRecords(answer), OldRecords(answer)) << field;
    EXPECT_EQ(WalkedVehicles(answer), OldVehicles(answer)) << field;
  }
}

// Pages of odd shapes: no set, no end, ends inside a record, records without
// their start, text between records, a second set, a truncated answer.
TEST_F(DataSetWalkTest, OddPagesGiveTheRecordsOfTheWholeSet) {
  const std::string r1 = FullRecord(1, "eins"), r2 = FullRecord(2, "zwei");
  const std::string pages[] = {
      "",
      "keine Daten",
      "<NewDataSet>",
      "</NewDataSet><NewDataSet>" + r1,
      "<NewDataSet>" + r1,  // truncated: no end of the set
      "<NewDataSet>" + r1 + r2.substr(0, r2.size() / 2),
      "<NewDataSet>" + r1 + "</NewDataSet>",
      "<NewDataSet>" + r1 + r2 + "</NewDataSet>" + FullRecord(3, "drei") + "</NewDataSet>",
      "<NewDataSet>" + r1 + "</NewDataSet><NewDataSet>" + r2 + "</NewDataSet>",
      "<NewDataSet><Table></Table><x/></Table>" + r1 + "</NewDataSet>",
      "<NewDataSet>" + r1 + "Text &amp; mehr\n\n" + r2 + "\n \n</NewDataSet>",
      "<NewDataSet>" + r1 + "\n</Ta\nble>\n" + r2 + "</NewDataSet>",
      "<NewDataSet>" + r1 + "<Ta\nble><db_id>7</db_id></Table>" + r2 + "</NewDataSet>",
      "<NewDataSet>" + r1 + "</Table=&gt;" + r2 + "</NewDataSet>",
      "<NewDataSet>" + r1 + r2 + "</Ta\nble></NewDataSet>",
      "<NewDataSet>" + r1 + r2 + "</Table=&gt;</NewDataSet>",
      "<NewDataSet>" + r1 + "<Table><d>offen</d></NewDataSet>",
      "<NewDataSet>" + r1.substr(0, r1.size() - 8) + "</NewDataSet>",
      "<NewDataSet><Table><NewDataSet>x</NewDataSet></Table></NewDataSet>",
      "<NewDataSet><Table><d>" + std::string(300, 'x') + "</d></Table>\r\n\t</NewDataSet>",
      "<NewDataSet>\n\n\n" + r1 + "\n\n" + r2 + "\n</NewDataSet>\n",
      "<NewDataSet>" + r1 + "</NewDataSet",
  };
  for (const std::string& answer : pages) {
    EXPECT_EQ(WalkedRecords(answer), OldRecords(answer)) << answer;
    EXPECT_EQ(WalkedVehicles(answer), OldVehicles(answer)) << answer;
  }
}

// Pages drawn from the pieces the repair and the walk react to (fixed seed):
// the same records as the whole set gives.
TEST_F(DataSetWalkTest, DrawnPagesGiveTheRecordsOfTheWholeSet) {
  const char* const pieces[] = {"<Table>", "</Table>", "<Table>", "</Table>", "<NewDataSet>", "</NewDataSet>",
                                "<d>", "</d>", "<x/>", "a", "\n", "\n\n", "&", "&amp;", "&lt;", "&gt;", "=&gt;",
                                "&lt;/Table&gt;", "&amp;lt;", "%28", "%", "\xC3\xBC", "\xC3", "\xC3\xA9;", "\xE9",
                                "</Ta", "ble>", "<Ta", "Table", "<", ">", "/", " "};
  std::mt19937 draw(7102);
  for (int round = 0; round < 4000; ++round) {
    std::string answer = draw() % 4 ? "kopf<NewDataSet>" : "";
    const int count = static_cast<int>(draw() % 30);
    for (int k = 0; k < count; ++k) answer += pieces[draw() % std::size(pieces)];
    if (draw() % 4) answer += "</NewDataSet>fuss";
    ASSERT_EQ(WalkedRecords(answer), OldRecords(answer)) << answer;
    ASSERT_EQ(WalkedVehicles(answer), OldVehicles(answer)) << answer;
  }
}

// The benchmark's page of 1,000 full records (UTF-8 as the server sends
// it), as it is and with one record broken in the middle, so that the rest
// of the page is read the old way: every field of every vehicle the same.
TEST_F(DataSetWalkTest, AFullPageGivesTheVehiclesOfTheWholeSet) {
  const std::vector<std::string> records = mobile_page::Page(mobile_page::CarMakes());
  const std::string answer = cp1252::Cp1252ToUtf8(mobile_page::Answer(records));
  const std::vector<VehicleDetails> vehicles = WalkedVehicles(answer);
  ASSERT_EQ(vehicles.size(), records.size());
  EXPECT_EQ(vehicles, OldVehicles(answer));
  EXPECT_EQ(vehicles.front().sellerName, "Autohaus Beispiel GmbH & Co. KG");
  EXPECT_EQ(vehicles.front().sellerCity, "München");

  std::string broken = answer;
  const std::size_t middle = broken.find("</Table>", broken.size() / 2);
  broken.insert(middle + 3, "\n");  // "</Ta\nble>": the repair makes the record's end
  const std::vector<VehicleDetails> rest = WalkedVehicles(broken);
  EXPECT_EQ(rest.size(), records.size());
  EXPECT_EQ(rest, OldVehicles(broken));
}

}  // namespace
