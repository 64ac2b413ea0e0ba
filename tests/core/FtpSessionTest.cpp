#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/FtpSession.h"
#include "support/ClosedPort.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "platform/TlsTrust.h"
#include "support/TestFtpServer.h"
#include "support/TestHttpServer.h"
#include "support/TestTls.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

int ClosedPort() { return ClosedLoopbackPort(); }

// The result is 784 bytes: three rounds of all 256 byte values and 16 bytes of line ends. A
// transfer that stops at a zero byte or changes one byte value no longer matches.
std::string AllBytes() {
  std::string s;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  // CRLF, a lone LF and a lone CR: a text-mode transfer would rewrite at least one of them.
  s += "line\r\nline\nline\r";
  return s;
}

// The blank in front of the verb is the one after the connection number, as in "1 EPSV". It is a
// substring search, so pass a verb that does not also begin a word in some command's argument.
int CountCommands(const std::vector<std::string>& commands, const std::string& verb) {
  int n = 0;
  for (const auto& c : commands)
    if (c.find(" " + verb) != std::string::npos) ++n;
  return n;
}

class FtpSessionTest : public ::testing::Test {
 protected:
  // Account() repeats this name and password; change both together or every login fails.
  FtpSessionTest() { server_.SetAccount("upload", "s3cret-pw"); }
  FtpAccount Account() const { return FtpAccount{"127.0.0.1", server_.Port(), "upload", "s3cret-pw", {}}; }

  // Members are built in this order, so the proxy variables are dealt with before the server
  // starts.
  ScopedEnv ftpProxy_{"ftp_proxy", std::nullopt};
  ScopedEnv ftpProxyUpper_{"FTP_PROXY", std::nullopt};
  ScopedEnv allProxy_{"all_proxy", std::nullopt};
  ScopedEnv allProxyUpper_{"ALL_PROXY", std::nullopt};
  TestFtpServer server_;
  TempDir dir_;
};

TEST_F(FtpSessionTest, StoresFilesBinaryOverOneConnectionInTheFolder) {
  const std::string bytes = AllBytes();
  WriteFileBytes(dir_.path() / "agent.suchparameter", bytes);
  // \xE4 is "ä" as a single byte; the server is expected to see the two bytes C3 A4 instead.
  const std::string name1 = "K1 Suchparameter Dienstag M\xE4rz 05 2024 14-07-09 .suchparameter";
  // The leading blank and the blank before the dot belong to the name and must arrive unchanged.
  const std::string name2 = " TamaroConfig x .xml";
  {
    // The inner block ends the session before the server's records are read. Close() is not
    // called, so the QUIT expected as the last command depends on the session's destruction.
    FtpSession ftp;
    ASSERT_TRUE(ftp.Connect(Account(), "/private/")) << ftp.ErrorText();
    EXPECT_TRUE(ftp.IsConnected());
    ASSERT_TRUE(ftp.PutFile((dir_.path() / "agent.suchparameter").string(), name1)) << ftp.ErrorText();
    ASSERT_TRUE(ftp.PutBytes("<xml/>\r\n", name2)) << ftp.ErrorText();
    EXPECT_EQ(ftp.ErrorText(), "");
  }
  // The server gets the name in UTF-8.
  EXPECT_EQ(server_.FileBytes("/private/K1 Suchparameter Dienstag M\xC3\xA4rz 05 2024 14-07-09 .suchparameter"), bytes);
  EXPECT_EQ(server_.FileBytes("/private/" + name1), std::nullopt);
  EXPECT_EQ(server_.FileBytes("/private/" + name2), "<xml/>\r\n");
  const auto files = server_.Files();
  ASSERT_EQ(files.size(), 2u);
  // Both uploads share one login; a session that reconnected for each file would show two numbers
  // here.
  EXPECT_EQ(files[0].connection, files[1].connection);
  EXPECT_EQ(server_.ConnectionCount(), 1);
  for (const TestFtpFile& f : files) {
    // Control and data connection are checked apart, because protecting the commands does not by
    // itself protect the file contents.
    EXPECT_TRUE(f.controlTls) << f.name;
    EXPECT_TRUE(f.tls) << f.name;
  }

  const auto commands = server_.Commands();
  // TLS first; the account only inside it.
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0], "1 AUTH TLS");
  EXPECT_THAT(commands, ::testing::Contains("1 PROT P"));
  EXPECT_THAT(commands, ::testing::Contains("1 USER upload"));
  EXPECT_THAT(commands, ::testing::Contains("1 PASS s3cret-pw"));
  // The folder was passed as "/private/" and reaches the server without its closing slash.
  EXPECT_THAT(commands, ::testing::Contains("1 CWD /private"));
  EXPECT_THAT(commands, ::testing::Contains("1 TYPE I"));
  // One passive data connection per upload, so two files give two.
  EXPECT_EQ(CountCommands(commands, "EPSV"), 2);
  EXPECT_EQ(commands.back(), "1 QUIT");
}

TEST_F(FtpSessionTest, ConnectFailuresNameTheReasonWithoutThePassword) {
  struct Case {
    const char* label;
    FtpAccount account;
    const char* folder;
    // A part of the message only, so the rest of the wording may change.
    const char* expected;
  };
  const int port = server_.Port();
  // 530 and 550 are the server's own reply codes for a refused login and a missing folder.
  // "onnect" lacks its first letter so that it matches "Connect" and "connect" alike.
  const Case cases[] = {
      {"wrong password", {"127.0.0.1", port, "upload", "wrong-pw", {}}, "/private/", "530"},
      {"unknown user", {"127.0.0.1", port, "nobody", "s3cret-pw", {}}, "/private/", "530"},
      {"missing folder", {"127.0.0.1", port, "upload", "s3cret-pw", {}}, "/nowhere/", "550"},
      {"nothing listens", {"127.0.0.1", ClosedPort(), "upload", "s3cret-pw", {}}, "/private/", "onnect"},
      {"bad host", {"host/evil", port, "upload", "s3cret-pw", {}}, "/private/", "Invalid FTP server name"},
      {"bad port", {"127.0.0.1", 0, "upload", "s3cret-pw", {}}, "/private/", "Invalid FTP port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FtpSession ftp;
    EXPECT_FALSE(ftp.Connect(c.account, c.folder));
    EXPECT_FALSE(ftp.IsConnected());
    EXPECT_THAT(ftp.ErrorText(), HasSubstr(c.expected));
    EXPECT_THAT(ftp.ErrorText(), Not(HasSubstr("s3cret-pw")));
    EXPECT_THAT(ftp.ErrorText(), Not(HasSubstr("wrong-pw")));
    // The message has to stay on one line, even when it quotes a server reply.
    EXPECT_EQ(ftp.ErrorText().find('\n'), std::string::npos);
    // An upload after a failed Connect must return false rather than reach the server.
    EXPECT_FALSE(ftp.PutBytes("x", "name.txt"));
  }
  EXPECT_TRUE(server_.Files().empty());
}

// Without TLS, or with a certificate nobody vouches for, the user name and
// the password are never sent.
TEST_F(FtpSessionTest, NoTrustedTlsNoLogin) {
  struct Case {
    const char* label;
    bool offerTls;
    bool trustTestCa;
    const char* expected;
  };
  const Case cases[] = {
      {"server without TLS", false, true, "Der Support-Server bietet keine verschlüsselte Verbindung an."},
      {"certificate of an unknown CA", true, false, "certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A server per case keeps the commands of one case out of the checks of the next.
    TestFtpServer server;
    server.SetAccount("upload", "s3cret-pw");
    server.OfferTls(c.offerTls);
    if (!c.trustTestCa) SetTlsCaFile("");
    // Keeps a CA file named in the machine's environment from taking part in the case.
    ScopedEnv caFile("TAMARO_CA_FILE", std::nullopt);
    FtpSession ftp;
    EXPECT_FALSE(ftp.Connect(FtpAccount{"127.0.0.1", server.Port(), "upload", "s3cret-pw", {}}, "/private/"));
    EXPECT_THAT(ftp.ErrorText(), HasSubstr(c.expected));
    EXPECT_THAT(server.Commands(), Not(::testing::Contains(HasSubstr("USER"))));
    EXPECT_THAT(server.Commands(), Not(::testing::Contains(HasSubstr("PASS"))));
  }
}

TEST_F(FtpSessionTest, CaFileThatCannotBeReadIsNamed) {
  TempDir dir;
  // This file exists but holds no certificate, while missing.pem is never written; both must give
  // the same kind of message.
  WriteFileBytes(dir.path() / "empty.pem", "no certificate here\n");
  for (const std::string& path : {dir.str() + "/missing.pem", dir.str() + "/empty.pem"}) {
    SCOPED_TRACE(path);
    SetTlsCaFile(path);
    FtpSession ftp;
    EXPECT_FALSE(ftp.Connect(Account(), "/private/"));
    EXPECT_THAT(ftp.ErrorText(), HasSubstr("TAMARO_CA_FILE \"" + path + "\""));
    EXPECT_THAT(server_.Commands(), Not(::testing::Contains(HasSubstr("PASS"))));
  }
  // The CA file is set outside the session object, so without this line later sessions would still
  // be pointed at empty.pem.
  SetTlsCaFile(TestTls().caFile);
}

// The proxy rule of every client: a named proxy carries the session as a
// tunnel and alone gets the proxy account; without one the session goes
// direct, whatever the environment names.
TEST_F(FtpSessionTest, ProxyOfTheSettingsOnly) {
  TestHttpServer proxy;
  const std::string target = "127.0.0.1:" + std::to_string(server_.Port());
  // The proxy refuses the tunnel with 403, so Connect must fail, yet the request is recorded and
  // can be examined.
  proxy.On(target, TestHttpResponse::Status(403, "nicht hier"));
  {
    // These replace the cleared variables of the fixture for this block only and point at a live
    // proxy, so a session that obeyed them would show up in RequestCount().
    ScopedEnv envProxy("all_proxy", proxy.Origin());
    ScopedEnv envFtpProxy("ftp_proxy", proxy.Origin());
    FtpSession ftp;
    ASSERT_TRUE(ftp.Connect(Account(), "/private/")) << ftp.ErrorText();
    ASSERT_TRUE(ftp.PutBytes("direkt", "direkt.txt")) << ftp.ErrorText();
    EXPECT_EQ(proxy.RequestCount(), 0u);
  }
  FtpAccount account = Account();
  account.proxy.mode = HttpProxy::Mode::Named;
  account.proxy.host = "127.0.0.1";
  account.proxy.port = std::to_string(proxy.Port());
  account.proxy.auth = HttpBasicCredentials{"haendler", "pr0xyPw"};
  FtpSession ftp;
  EXPECT_FALSE(ftp.Connect(account, "/private/"));
  // ASSERT rather than EXPECT, because LastRequest() below needs a recorded request.
  ASSERT_GE(proxy.RequestCount(), 1u);
  EXPECT_EQ(proxy.LastRequest().requestLine, "CONNECT " + target + " HTTP/1.1");
  EXPECT_EQ(proxy.LastRequest().Header("Proxy-Authorization"), "Basic " + TestBase64("haendler:pr0xyPw"));
  EXPECT_THAT(ftp.ErrorText(), Not(HasSubstr("pr0xyPw")));

  // The same session object is used again after its failed Connect; this time the port is not a
  // number and the message must point to the proxy.
  account.proxy.port = "kein Port";
  EXPECT_FALSE(ftp.Connect(account, "/private/"));
  EXPECT_THAT(ftp.ErrorText(), HasSubstr("Proxy"));
}

TEST_F(FtpSessionTest, RefusedStoreFailsAndTheSessionGoesOn) {
  server_.RefuseStore("refused.txt");
  FtpSession ftp;
  ASSERT_TRUE(ftp.Connect(Account(), "/private/"));
  EXPECT_FALSE(ftp.PutBytes("data", "refused.txt"));
  EXPECT_THAT(ftp.ErrorText(), HasSubstr("550"));
  EXPECT_THAT(ftp.ErrorText(), HasSubstr("Permission denied"));
  // The refusal concerns one file only: the next upload works without a second Connect.
  EXPECT_TRUE(ftp.PutBytes("more", "taken.txt")) << ftp.ErrorText();
  EXPECT_EQ(server_.FileBytes("/private/refused.txt"), std::nullopt);
  EXPECT_EQ(server_.FileBytes("/private/taken.txt"), "more");
}

TEST_F(FtpSessionTest, BadLocalFilesAndRemoteNamesSendNothing) {
  FtpSession ftp;
  ASSERT_TRUE(ftp.Connect(Account(), "/private/"));
  EXPECT_FALSE(ftp.PutFile((dir_.path() / "missing.txt").string(), "a.txt"));
  EXPECT_THAT(ftp.ErrorText(), HasSubstr("missing.txt"));
  // A directory opens differently from a missing file, but must be refused as well.
  EXPECT_FALSE(ftp.PutFile(dir_.str(), "a.txt"));
  // Separators and ".." would leave the folder, and a line break would end the command and begin a
  // second one, here "DELE x".
  for (const char* name : {"", "..", "a/b.txt", "a\\b.txt", "a\r\nDELE x", "tab\there"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ftp.PutBytes("x", name));
    EXPECT_THAT(ftp.ErrorText(), HasSubstr("Invalid remote file name"));
  }
  // Covers the local failures and the bad names together: none of them got as far as a STOR.
  EXPECT_EQ(CountCommands(server_.Commands(), "STOR"), 0);
  // An empty file is a file.
  WriteFileBytes(dir_.path() / "empty.txt", "");
  EXPECT_TRUE(ftp.PutFile((dir_.path() / "empty.txt").string(), "empty.txt")) << ftp.ErrorText();
  EXPECT_EQ(server_.FileBytes("/private/empty.txt"), "");
}

// The program's end raises the stop while the server keeps silent after the
// STOR: the upload ends within moments and says why; a stop raised before
// the connection sends nothing at all.
TEST_F(FtpSessionTest, TheStopEndsATransferTheServerHoldsAndAConnectBeforeIt) {
  using namespace std::chrono_literals;
  // Far longer than the 5 s allowed below, so an upload that merely waited for the server would
  // fail the test.
  server_.HoldStores(30s);
  // Declared before the session that keeps its address, so the flag outlives it.
  std::atomic<bool> stop{false};
  FtpSession ftp;
  ftp.SetCancelFlag(&stop);
  ASSERT_TRUE(ftp.Connect(Account(), "/private/")) << ftp.ErrorText();
  // Waits until the server really holds the STOR, so that the stop falls into a running transfer
  // and not before it.
  std::thread raiser([&] {
    if (server_.WaitForHeldStore(10s)) stop.store(true);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ftp.PutBytes("x", "held.txt"));
  const auto took = std::chrono::steady_clock::now() - start;
  raiser.join();
  EXPECT_LT(took, 5s);
  EXPECT_TRUE(ftp.Cancelled());
  EXPECT_EQ(ftp.ErrorText(), "Transfer cancelled: the program is ending");
  ftp.Close();
  server_.Release();

  // The flag is still set from the first half, so this second session starts out cancelled and the
  // count must not move.
  const int connections = server_.ConnectionCount();
  FtpSession stopped;
  stopped.SetCancelFlag(&stop);
  EXPECT_FALSE(stopped.Connect(Account(), "/private/"));
  EXPECT_TRUE(stopped.Cancelled());
  EXPECT_TRUE(server_.Files().empty());
  EXPECT_EQ(server_.ConnectionCount(), connections);
  // The one USER comes from the first session.
  EXPECT_EQ(CountCommands(server_.Commands(), "USER"), 1);
}

TEST(FtpUrlEscapeTest, KeepsOnlyUnreservedBytes) {
  EXPECT_EQ(FtpUrlEscape("a-b_c.d~9"), "a-b_c.d~9");
  // Bytes are escaped one by one without conversion: 0xE4 becomes %E4, and a blank becomes %20,
  // not "+".
  EXPECT_EQ(FtpUrlEscape(" K1 M\xE4rz .txt"), "%20K1%20M%E4rz%20.txt");
  EXPECT_EQ(FtpUrlEscape("a/b?c#d%e"), "a%2Fb%3Fc%23d%25e");
}

}  // namespace
