// The end of the thumbnails' pool: its stop drops the queued downloads and
// ends the running ones, whatever the picture host does.
#include "resultlist/WebPicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/CarContainer.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"

namespace {

using namespace std::chrono_literals;

TEST(WebPictureThreads, TheStopDropsTheQueueAndEndsTheRunningDownloads) {
  TestHttpServer host;
  // The head at once, then a byte every two seconds: a download would take 40 s.
  host.OnRequest([](const RecordedRequest&) { return TestHttpResponse::Dripping(std::string(20, 'x'), 2s); });
  ScopedHttpRedirects redirect("https://img.other.example=" + host.Origin());
  WebPictureLoader& loader = WebPictureLoader::Instance();
  loader.ForgetListForTests();
  loader.ClearStopForTests();
  // Four threads: four downloads run, eight wait in the queue.
  std::vector<WebPicturePtr> pictures;
  for (int i = 0; i < 12; ++i) {
    pictures.push_back(std::make_shared<WebPictureState>(
        "https://img.other.example/p" + std::to_string(i) + ".png", Guid::Create(), nullptr));
    loader.StartDownload(pictures.back());
  }
  ASSERT_TRUE(host.WaitForRequests(4, 30s));

  const auto start = std::chrono::steady_clock::now();
  loader.RequestStop();
  EXPECT_TRUE(loader.JoinWithin(5s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // The running ones ended as failed; the queued ones never began (no
  // request, no failure: their rows keep the placeholder).
  int ended = 0, dropped = 0;
  for (const WebPicturePtr& p : pictures) {
    EXPECT_EQ(p->Picture(), nullptr);
    (p->Failed() ? ended : dropped) += 1;
  }
  EXPECT_EQ(ended, 4);
  EXPECT_EQ(dropped, 8);
  EXPECT_EQ(host.RequestCount(), 4u);
  // After the stop nothing starts any more.
  auto late = std::make_shared<WebPictureState>("https://img.other.example/late.png", Guid::Create(), nullptr);
  loader.StartDownload(late);
  EXPECT_TRUE(loader.JoinWithin(1s));
  EXPECT_FALSE(late->IsLoading());
  EXPECT_EQ(host.RequestCount(), 4u);

  loader.ClearStopForTests();
  loader.ForgetListForTests();
}

}  // namespace
