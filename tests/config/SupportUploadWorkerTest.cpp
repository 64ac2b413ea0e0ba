#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <thread>

#include "SupportUploadFixture.h"
#include "config/SupportUploadWorker.h"

using ::testing::HasSubstr;

namespace support_upload_test {
namespace {

using namespace std::chrono_literals;

class SupportUploadWorkerTest : public SupportUploadFixture {
 protected:
  // A done callback that hands the result and the thread it ran on to a future.
  SupportUploadWorker::Done Done() {
    return [this](bool ok) { promise_.set_value({ok, std::this_thread::get_id()}); };
  }
  std::pair<bool, std::thread::id> Result() {
    auto future = promise_.get_future();
    if (future.wait_for(30s) != std::future_status::ready) {
      ADD_FAILURE() << "upload did not finish";
      return {false, {}};
    }
    return future.get();
  }
  std::promise<std::pair<bool, std::thread::id>> promise_;
};

TEST_F(SupportUploadWorkerTest, TheCallerIsNotBlockedWhileFilesTravel) {
  WriteFileBytes(ErrorLog(), "log");
  server_.HoldStores();
  SupportUploadWorker worker(Sink());

  ASSERT_TRUE(worker.StartErrorLogs(Done()));
  // The store is held on the server, yet the caller goes on.
  ASSERT_TRUE(server_.WaitForHeldStore(10s));
  EXPECT_TRUE(worker.IsRunning());
  EXPECT_FALSE(worker.StartErrorLogs());  // one upload at a time
  server_.Release();

  const auto [ok, thread] = Result();
  EXPECT_TRUE(ok);
  EXPECT_NE(thread, std::this_thread::get_id());
  worker.Wait();
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_THAT(RunLog(), HasSubstr(" : Einsenden der Fehlerprotokollen erfolgreich\r\n"));
  EXPECT_EQ(server_.Files().size(), 1u);
}

// The program's end: the stop ends a transfer the server holds at once, the
// upload counts as failed, and the worker is joined within a bound.
TEST_F(SupportUploadWorkerTest, TheStopEndsAHeldUploadAndTheWorkerIsJoinedWithinTheBound) {
  WriteFileBytes(ErrorLog(), "log");
  server_.HoldStores(60s);
  SupportUploadWorker worker(Sink());
  ASSERT_TRUE(worker.StartErrorLogs(Done()));
  ASSERT_TRUE(server_.WaitForHeldStore(10s));
  EXPECT_FALSE(worker.WaitWithin(20ms));  // still held
  const auto start = std::chrono::steady_clock::now();
  worker.RequestStop();
  EXPECT_TRUE(worker.WaitWithin(5s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_FALSE(Result().first);
  EXPECT_THAT(RunLog(), HasSubstr(" : Einsenden der Fehlerprotokolle fehlgeschlagen\r\n"));
  EXPECT_TRUE(server_.Files().empty());
}

TEST_F(SupportUploadWorkerTest, FailuresAreLoggedAndReported) {
  SupportUploadWorker worker(Sink());
  ASSERT_TRUE(worker.StartErrorLogs(Done()));
  EXPECT_FALSE(Result().first);
  worker.Wait();
  EXPECT_THAT(RunLog(), HasSubstr(" : Einsenden der Fehlerprotokolle fehlgeschlagen\r\n"));
  EXPECT_EQ(Messages(), std::vector<Message>({{"Keine Fehlerprotokolle gefunden", "Fehler"}}));

  // The worker takes the next command once the last one has ended.
  promise_ = {};
  ASSERT_TRUE(worker.StartSuchparameter(GetSuchparameterFolder() + "/fehlt.suchparameter", Done()));
  EXPECT_FALSE(Result().first);
  worker.Wait();
  EXPECT_THAT(RunLog(), HasSubstr(" : Einsenden der Suchparameter und Config fehlgeschlagen\r\n"));
}

TEST_F(SupportUploadWorkerTest, AgentFileAndSettings) {
  const fs::path agent = fs::path(GetSuchparameterFolder()) / "a.suchparameter";
  WriteFileBytes(agent, "agent");
  WriteFileBytes(SettingsFile(),
                 "<TamaroConfig><Parameterlist><proxypass>x</proxypass></Parameterlist></TamaroConfig>");
  {
    SupportUploadWorker worker(Sink());
    ASSERT_TRUE(worker.StartSuchparameter(agent.string(), Done()));
    EXPECT_TRUE(Result().first);
  }  // the destructor waits for the thread
  EXPECT_THAT(RunLog(), HasSubstr(" : Einsenden der Suchparameter und Config erfolgreich\r\n"));
  EXPECT_EQ(server_.Files().size(), 2u);
}

TEST_F(SupportUploadWorkerTest, DoneCannotStartAnotherUploadOnTheWorkerThread) {
  SupportUploadWorker worker(Sink());
  std::promise<bool> restarted;
  ASSERT_TRUE(worker.StartErrorLogs([&](bool) { restarted.set_value(worker.StartErrorLogs()); }));
  auto future = restarted.get_future();
  ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
  EXPECT_FALSE(future.get());
  worker.Wait();
  // From the caller's thread it works again.
  EXPECT_TRUE(worker.StartErrorLogs());
  worker.Wait();
}

}  // namespace
}  // namespace support_upload_test
