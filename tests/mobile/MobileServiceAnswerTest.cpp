// Taking the bridge's answers apart, the fault codes and the client tokens,
// on answer texts (no network).
#include <gtest/gtest.h>

#include <string>

#include "BridgeFixture.h"
#include "mobile/MobileService.h"

namespace {

// Puts the counters in front of the buffer as plain elements. The buffer is inserted as it stands,
// so callers pass it already escaped, as in "&lt;result/&gt;".
std::string SearchAnswer(const std::string& counters, const std::string& buffer) {
  return "<GetSearchResult>" + counters + "<ReturnedBuffer>" + buffer + "</ReturnedBuffer></GetSearchResult>";
}

TEST(BridgeAnswer, PagingCounters) {
  MobileService s;
  // One service object is used for the whole test on purpose: the later calls show which counters
  // are reset by an answer and which keep their value from the answer before.
  EXPECT_EQ(s.ExtractBufferGetSearch(SearchAnswer("<MaxPages>4</MaxPages><CurrentPage>2</CurrentPage>"
                                                  "<PageSize>20</PageSize><Total>77</Total>",
                                                  "&lt;result/&gt;")),
            "<result/>");
  EXPECT_EQ(s.MaxPages, 4);
  EXPECT_EQ(s.CurrentPage, 2);
  EXPECT_EQ(s.Total, 77);
  // Missing counters: MaxPages and CurrentPage -1, Total kept from before.
  EXPECT_EQ(s.ExtractBufferGetSearch(SearchAnswer("", "")), "");
  EXPECT_EQ(s.MaxPages, -1);
  EXPECT_EQ(s.CurrentPage, -1);
  EXPECT_EQ(s.Total, 77);
  // No ReturnedBuffer at all: empty text, counters still read.
  EXPECT_EQ(s.ExtractBufferGetSearch("<MaxPages>x</MaxPages><Total>-3</Total>"), "");
  // A counter that is present but not a number reads as 0, while a missing one reads as -1. Total
  // takes a negative number as it is.
  EXPECT_EQ(s.MaxPages, 0);
  EXPECT_EQ(s.Total, -3);
  // A fault: the message is kept, nothing else read.
  EXPECT_EQ(s.ExtractBufferGetSearch("<ExceptionMessage>kaputt</ExceptionMessage><MaxPages>3</MaxPages>"), "");
  // The answer says 3 and the call before left 0, so -1 means the counters are reset before the
  // fault is noticed and the reading stops.
  EXPECT_EQ(s.MaxPages, -1);
  EXPECT_EQ(s.exceptionText, "kaputt");
}

// The buffer is unescaped once, with every entity, and turned into Windows-1252.
TEST(BridgeAnswer, ReturnedBufferIsUnescapedOnceIntoWindows1252) {
  // One pass only: "&amp;amp;" becomes "&amp;" and must not go on to "&", or the inner document
  // would no longer parse. Character numbers are mapped to Windows-1252 as well, so &#252; gives
  // the byte FC and &#x20AC;, the euro sign, gives 80. An unknown entity and a lone "&" pass
  // through unchanged.
  struct Case {
    const char* buffer;
    const char* text;
  } cases[] = {
      {"&lt;ad id=&quot;1&quot;&gt;", "<ad id=\"1\">"},
      {"&lt;m&gt;Fiat &amp;amp; Co&lt;/m&gt;", "<m>Fiat &amp; Co</m>"},  // the inner document's entity stays
      {"&lt;m&gt;K\xC3\xB6ln&lt;/m&gt;", "<m>K\xF6ln</m>"},            // UTF-8 ö
      {"&#252;&#x20AC;&apos;", "\xFC\x80'"},
      {"&unknown; &", "&unknown; &"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReturnedBufferText(std::string("<ReturnedBuffer>") + c.buffer + "</ReturnedBuffer>"), c.text)
        << c.buffer;
  // Without a closing tag the buffer runs to the end of the text. A cut answer therefore still
  // yields text here, and has to be turned away by the sending code.
  EXPECT_EQ(ReturnedBufferText("<ReturnedBuffer>&lt;cut"), "<cut");
  EXPECT_EQ(ReturnedBufferText("no buffer"), "");
}

TEST(BridgeAnswer, AdAndAdArrayBuffers) {
  MobileService s;
  EXPECT_EQ(s.ExtractBufferGetAd("<ReturnedBuffer>&lt;ad/&gt;</ReturnedBuffer>"), "<ad/>");
  // A fault wins over a buffer in the same answer: the "x" is dropped and only the message is
  // kept.
  EXPECT_EQ(s.ExtractBufferGetAd("<ExceptionMessage>weg</ExceptionMessage><ReturnedBuffer>x</ReturnedBuffer>"), "");
  EXPECT_EQ(s.exceptionText, "weg");
  // Each AdResults block is read by itself and the texts are joined in order. The fault in the
  // second block does not stop the third, and the block left open at the end adds nothing, so the
  // result is "<a/><b/>" with "e2" kept as the message.
  EXPECT_EQ(s.ExtractBufferFromAdArray("<AdResults><ReturnedBuffer>&lt;a/&gt;</ReturnedBuffer></AdResults>"
                                       "<AdResults><ExceptionMessage>e2</ExceptionMessage></AdResults>"
                                       "<AdResults><ReturnedBuffer>&lt;b/&gt;</ReturnedBuffer></AdResults><AdResults>"),
            "<a/><b/>");
  EXPECT_EQ(s.exceptionText, "e2");
  EXPECT_EQ(s.ExtractBufferFromAdArray("<AdResults>nothing</AdResults>"), "");
}

class TokenTest : public ::testing::Test {
 protected:
  void SetUp() override { SetBridgeSettings(); }
  // theConfig outlives the test, so the customer id is emptied again for whatever runs next in the
  // process.
  void TearDown() override { theConfig.SetText(&ApplicationConfig::ClientID, std::string()); }
};

TEST_F(TokenTest, SearchTokenOverIdSearchStringAndTime) {
  const std::string answer =
      "<ExecutionTime>0.25</ExecutionTime><SearchString>a=1&amp;b=K\xC3\xB6ln</SearchString>"
      "<ReturnedBuffer></ReturnedBuffer>";
  // The hashed text is customer id, search string, execution time, with nothing between them. The
  // search string goes in unescaped and as Windows-1252, so "&amp;" counts as "&" and ö as the one
  // byte F6.
  EXPECT_EQ(MobileService::CreateSearchClientToken(answer), FakeBridgeMd5(std::string(kTestClientId) + "a=1&b=K\xF6ln0.25"));
  // The same values give the same token.
  EXPECT_EQ(MobileService::CreateSearchClientToken(answer), MobileService::CreateSearchClientToken(answer));
  // Without ReturnedBuffer: the customer id alone.
  EXPECT_EQ(MobileService::CreateSearchClientToken("<ExecutionTime>1</ExecutionTime>"), FakeBridgeMd5(kTestClientId));
  // A missing value counts as empty.
  EXPECT_EQ(MobileService::CreateSearchClientToken("<SearchString>s</SearchString><ReturnedBuffer></ReturnedBuffer>"),
            FakeBridgeMd5(std::string(kTestClientId) + "s"));
  // The opening tag alone is enough for the values to count; the buffer need not be closed.
  EXPECT_EQ(MobileService::CreateSearchClientToken("<ExecutionTime>9</ExecutionTime><ReturnedBuffer>"),
            FakeBridgeMd5(std::string(kTestClientId) + "9"));
}

TEST_F(TokenTest, AdTokensAndTheTokensOfUnusedRequests) {
  // An ad token has the ad's key where a search token has the search string: "4711" and "0.5" give
  // "47110.5" behind the customer id. The open buffer tag again suffices, and without one the
  // token falls back to the customer id, as for a search.
  EXPECT_EQ(MobileService::CreateAdClientToken("4711", "<ExecutionTime>0.5</ExecutionTime><ReturnedBuffer>x"),
            FakeBridgeMd5(std::string(kTestClientId) + "47110.5"));
  EXPECT_EQ(MobileService::CreateAdClientToken("4711", "<ExecutionTime>0.5</ExecutionTime>"),
            FakeBridgeMd5(kTestClientId));
  EXPECT_EQ(MobileService::CreateClientIdToken(), FakeBridgeMd5(kTestClientId));
  // Each block adds the last path part of its SearchString, cut at the "?", and then its time: 111
  // and 1, then 222 and 2, which makes "11112222".
  EXPECT_EQ(MobileService::CreateAdArrayClientToken(
                "<AdResults><SearchString>https://api/1.0.0/ad/111?x=1</SearchString><ExecutionTime>1</ExecutionTime>"
                "</AdResults><AdResults><SearchString>https://api/1.0.0/ad/222</SearchString>"
                "<ExecutionTime>2</ExecutionTime></AdResults>"),
            FakeBridgeMd5(std::string(kTestClientId) + "11112222"));
}

}  // namespace
