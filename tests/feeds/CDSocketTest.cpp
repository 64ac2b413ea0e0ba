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
  if (text.rfind("Failed", 0) == 0 && (error == EACCES || error == EPERM || error == EPROTONOSUPPORT))
    GTEST_SKIP() << "no ICMP socket on this system";
  // "<name> replied in RTT: <digits>ms\n"
  const std::string middle = " replied in RTT: ";
  const auto at = text.find(middle);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_GT(at, 0u);
  EXPECT_EQ(text.find(' '), at);
  const std::string rest = text.substr(at + middle.size());
  ASSERT_GE(rest.size(), 4u) << text;
  EXPECT_EQ(rest.substr(rest.size() - 3), "ms\n");
  EXPECT_EQ(rest.find_first_not_of("0123456789"), rest.size() - 3) << text;
}

}  // namespace
