// The feed host's ping as the socket log shows it.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "feeds/CDSocket.h"
#include "platform/RawPing.h"

namespace {

TEST(CDSocketPing, FailureTextCarriesTheErrorNumber) {
  EXPECT_EQ(CDSocket::PingServer(""), "Failed in call to ping. GetLastError returns: 11001");
}

TEST(CDSocketPing, LoopbackRepliesWithNameAndRoundTrip) {
  const std::string text = CDSocket::PingServer("127.0.0.1");
  const int error = RawPing::LastError();
  // Only a missing right or protocol for the ICMP socket skips the test. Any other failure text
  // runs on and stops at the first ASSERT, since it has no reply part.
  if (text.rfind("Failed", 0) == 0 && (error == EACCES || error == EPERM || error == EPROTONOSUPPORT))
    GTEST_SKIP() << "no ICMP socket on this system";
  // "<name> replied in RTT: <digits>ms\n"
  const std::string middle = " replied in RTT: ";
  const auto at = text.find(middle);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_GT(at, 0u);
  EXPECT_EQ(text.find(' '), at);
  const std::string rest = text.substr(at + middle.size());
  // One digit plus the three characters of the suffix make four; with fewer than three, the
  // subtraction below would wrap round.
  ASSERT_GE(rest.size(), 4u) << text;
  EXPECT_EQ(rest.substr(rest.size() - 3), "ms\n");
  // With a reply of 12 ms the rest has size 5 and its first non-digit at 2, which is 5 - 3, so
  // digits fill all of it up to the suffix.
  EXPECT_EQ(rest.find_first_not_of("0123456789"), rest.size() - 3) << text;
}

}  // namespace

// ---- the pieces of the stream and the handshake ----------------------------------------------

#include <climits>

#include "feeds/CDSocketStatus.h"

namespace {

TEST(CDSocketChunkLength, Lines) {
  struct Case {
    const char* line;
    int length;
  };
  // Lengths are hexadecimal with blanks trimmed: 1a3 is 256 + 160 + 3 = 419. A single 0 is a valid
  // length, but 00 is refused like any text that is not a number. Too large a value stops at
  // INT_MAX instead of overflowing.
  const Case cases[] = {
      {"1a3", 0x1a3}, {"1A3", 0x1a3}, {"FfFf", 0xffff}, {" 5 ", 5}, {"\t10\r", 16}, {"0", 0},
      {" 0 ", 0},     {"00", -1},     {"000", -1},      {"", -1},   {"   ", -1},    {"12g", -1},
      {"-5", -1},     {"0x10", -1},   {"{\"ad\":1}", -1}, {"PING", -1}, {"ffffffffffff", INT_MAX},
      {"1 2", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CDSocket::ParseChunkLength(c.line), c.length) << '"' << c.line << '"';
}

TEST(CDSocketAnswer, StatusAndBody) {
  struct Case {
    const char* answer;
    const char* status;
    const char* body;
  };
  // The body is the trimmed line after the chunk length, not a cut by that length: the second row
  // announces 2 but its line has six characters. Status and body are found independently, so one
  // can be empty while the other is not.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nA: b\r\n\r\n2\r\nok\r\n", "200", "ok"},
      {"HTTP/1.1 200 OK\r\n\r\n2\r\n  ok \t\r\nnext", "200", "ok"},
      {"HTTP/1.1 403 Forbidden\r\n\r\n9\r\nForbidden\r\n", "403", "Forbidden"},
      {"junk HTTP/1.0 500 x\r\n\r\n", "500", ""},
      {"HTTP/1.1 200\r\n\r\n2\r\nok\r\n", "", "ok"},   // no blank after the code
      {"HTTP/1.1", "", ""},
      {"no status at all", "", ""},
      {"HTTP/1.1 200 OK\r\n\r\n2\r\nok", "200", ""},   // body line not ended
      {"HTTP/1.1 200 OK\r\n\r\n2", "200", ""},         // no chunk length line end
      {"HTTP/1.1 200 OK\r\n2\r\nok\r\n", "200", ""},   // no header end
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CDSocket::GetHttpStatus(c.answer), c.status) << c.answer;
    EXPECT_EQ(CDSocket::GetAnswerBody(c.answer), c.body) << c.answer;
  }
}

TEST(CDSocketHandshake, ExactBytesWithAndWithoutAllVehicles) {
  EXPECT_EQ(CDSocket::BuildHandshake("push.example", "K123", "5.77.5", false),
            "GET / HTTP/1.1\r\nHost: push.example\r\nklid: K123\r\ncversion: 5.77.5\r\nsrvtype: 1\r\n"
            "Connection: keep-alive\r\n\r\n");
  // The flag adds one header line before Connection and changes nothing else.
  EXPECT_EQ(CDSocket::BuildHandshake("push.example", "K123", "5.77.5", true),
            "GET / HTTP/1.1\r\nHost: push.example\r\nklid: K123\r\ncversion: 5.77.5\r\nsrvtype: 1\r\n"
            "alle_Fahrzeuge: 1\r\nConnection: keep-alive\r\n\r\n");
}

TEST(CDSocketTakeVehicle, FirstHundredAreNeverNewThenTheIdDecides) {
  CDSocket socket;
  VehicleDetails v;
  for (int i = 1; i <= 100; ++i) {
    v.adId = std::to_string(5000 + i);
    EXPECT_FALSE(socket.TakeVehicle(v).newListing) << i;
  }
  EXPECT_EQ(socket.HighestVehicleId(), 5100);
  struct Case {
    const char* id;
    bool isNew;
  };
  // Row order matters. An id is new from the highest one minus 1000 upwards: with 5100 the limit
  // is 4100, and after 6000 it is 5000, so 4999 fails. Repeating 5100 is still new.
  const Case cases[] = {{"5100", true}, {"4100", true}, {"4099", false}, {" 6000 ", true},
                        {"5000", true}, {"", false},    {"4999", false}, {"abc", false}};
  for (const Case& c : cases) {
    v.adId = c.id;
    EXPECT_EQ(socket.TakeVehicle(v).newListing, c.isNew) << '"' << c.id << '"';
  }
  // 100 + 8: ids that are empty or not numeric count as well, but leave the highest id alone.
  EXPECT_EQ(socket.VehicleCount(), 108);
  EXPECT_EQ(socket.HighestVehicleId(), 6000);
}

TEST(CDSocketExtractJson, FirstBalancedObject) {
  struct Case {
    const char* text;
    const char* json;
  };
  // Braces inside strings do not count, and an escaped quote does not end a string, while a quote
  // after an escaped backslash does. Text before the first brace or a missing closing brace gives
  // an empty result.
  const Case cases[] = {
      {R"({"a":1}rest)", R"({"a":1})"},
      {R"({"a":"}"} x)", R"({"a":"}"})"},
      {R"({"a":"\"}"}z)", R"({"a":"\"}"})"},
      {R"({"a":"\\"}z)", R"({"a":"\\"})"},
      {R"({"a":{"b":2}})", R"({"a":{"b":2}})"},
      {R"(x{"a":1})", ""},
      {R"({"a":1)", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CDSocket::ExtractJson(c.text), c.json) << c.text;
  EXPECT_TRUE(CDSocket::IsOdd(3));
  // In C++ -1 % 2 is -1, so a test for a remainder of 1 would miss negative odd numbers.
  EXPECT_TRUE(CDSocket::IsOdd(-1));
  EXPECT_FALSE(CDSocket::IsOdd(0));
}

TEST(CDSocketStatusNames, TableAndOutside) {
  EXPECT_EQ(CDSocketStatusText(0), "CDSocketStatusUnkown");
  EXPECT_EQ(CDSocketStatusText(6), "CDSocketStatusRecieveAuthentificationFail");
  EXPECT_EQ(CDSocketStatusText(11), "CDSocketJsonLengthOverflow");
  EXPECT_EQ(CDSocketStatusText(13), "CDSocketStatusVehiclesMissing");
  // Numbers on either side of the named ones get the same fallback text.
  EXPECT_EQ(CDSocketStatusText(14), "CDSocketStatusUndefined");
  EXPECT_EQ(CDSocketStatusText(-1), "CDSocketStatusUndefined");
}

}  // namespace
