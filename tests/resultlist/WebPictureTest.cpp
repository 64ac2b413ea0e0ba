// Thumbnail downloads against a local server reached through the redirect table.
#include "resultlist/WebPicture.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "RowFixture.h"
#include "platform/Clock.h"
#include "platform/HttpRedirect.h"
#include "support/TestHttpServer.h"

namespace {

// Encodes a plain one-colour image in memory, so the server answers with a body that really
// decodes and whose w by h can be read back from the finished picture.
std::string PngBytes(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(30, 120, 200));
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes.toStdString();
}

// The loader is one shared instance, so its list and timeout outlive a test. Setting both before
// and after each test keeps the tests independent of their order.
class WebPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    theConfig.reloadVehicleImages2 = true;
    WebPictureLoader::Instance().ForgetListForTests();
    // Short enough that a stalled answer fails well inside the 5 s a test waits for the redraw.
    WebPictureLoader::Instance().SetTimeoutMs(500);
  }
  void TearDown() override {
    // Waiting comes first: a download still running would otherwise meet the changed timeout and
    // the emptied list, and the server member is destroyed right after this method.
    WebPictureLoader::Instance().WaitForDone();
    WebPictureLoader::Instance().SetTimeoutMs(WebPictureLoader::kTimeoutMs);
    WebPictureLoader::Instance().ForgetListForTests();
    theConfig.reloadVehicleImages2 = false;
  }
  // Must stay declared before the redirects, whose initializer reads its origin; members are also
  // destroyed in reverse, so the server goes last.
  TestHttpServer server;
  ScopedHttpRedirects redirects{"https://pics.autoscout24.example=" + server.Origin() +
                                ";https://img.other.example=" + server.Origin()};
};

// Of the two addresses parted by "|" just the first is requested, with its "_23" turned into "_18"
// and the size appended. The redraw must name row 1, where the car stands by then, not row 0,
// where it was built.
TEST_F(WebPictureTest, AutoScoutPictureIsRequestedInItsSizeAndItsRowRedrawn) {
  server.On("/car/1_18.JPG/210x157.jpg", TestHttpResponse::Text(PngBytes(210, 157), "image/png"));
  ShownList s;
  auto car = MakeCar("Audi");
  car->Bild = "https://pics.autoscout24.example/car/1_23.JPG|https://pics.autoscout24.example/car/2_23.JPG";
  s.model.BuildVehicleRow(car, true, 0);
  s.model.BuildVehicleRow(MakeCar("Opel"), true, 0);  // moves the car to row 1
  // The spy is connected before show(), since the first paint can already start the download.
  QSignalSpy redrawn(&s.list, &CZRListCtrl::rowRedrawn);
  s.list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
  s.list.viewport()->repaint();
  ASSERT_TRUE(redrawn.wait(5000));
  EXPECT_EQ(redrawn.last()[0].toInt(), 1);
  const auto pic = s.model.RowPicture(1)->Picture();
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->GetImageSize(), QSize(210, 157));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/car/1_18.JPG/210x157.jpg");
}

// Four ways to fail: a body that is no image, a 404, a body ten bytes over the limit and an answer
// that never finishes. Each must still signal a redraw and leave the state failed with no picture.
TEST_F(WebPictureTest, FailedDownloadsLeaveTheLogo) {
  TestHttpResponse tooBig = TestHttpResponse::Text(std::string(WebPictureLoader::kMaxBodyBytes + 10, 'x'), "image/png");
  server.On("/notimage.jpg", TestHttpResponse::Text("<html>kein Bild</html>", "text/html"));
  server.On("/missing.jpg", TestHttpResponse::Status(404, "not found"));
  server.On("/huge.jpg", tooBig);
  server.On("/stalled.jpg", TestHttpResponse::Stalled());
  for (const char* path : {"/notimage.jpg", "/missing.jpg", "/huge.jpg", "/stalled.jpg"}) {
    ShownList s;
    auto car = MakeCar("Audi");
    car->Bild = std::string("https://img.other.example") + path;
    s.model.BuildVehicleRow(car, true, 0);
    QSignalSpy redrawn(&s.list, &CZRListCtrl::rowRedrawn);
    s.list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.list));
    s.list.viewport()->repaint();
    ASSERT_TRUE(redrawn.wait(5000)) << path;
    const WebPicturePtr state = s.model.RowPicture(0);
    EXPECT_EQ(state->Picture(), nullptr) << path;
    EXPECT_TRUE(state->Failed()) << path;
    // Painting again does not hammer the server.
    const auto before = server.Requests().size();
    s.list.viewport()->repaint();
    // A second download started by the repaint would have reached the server by the end of this
    // wait, so the count below would show it.
    WebPictureLoader::Instance().WaitForDone();
    EXPECT_EQ(server.Requests().size(), before) << path;
  }
}

// With 500 entries nothing is freed. The 501st makes the list too long, the oldest 251 (indices 0
// to 250) lose their pictures and 501 - 251 = 250 stay.
TEST_F(WebPictureTest, The501stDownloadFreesThe251Oldest) {
  server.On("/p.png", TestHttpResponse::Text(PngBytes(4, 3), "image/png"));
  // The fixture's 500 ms could fail some of these many downloads on a slow machine, and a failed
  // one has no picture to check.
  WebPictureLoader::Instance().SetTimeoutMs(WebPictureLoader::kTimeoutMs);
  std::vector<WebPicturePtr> states;
  auto start = [&](int n) {
    for (int i = 0; i < n; ++i) {
      states.push_back(std::make_shared<WebPictureState>("https://img.other.example/p.png", Guid::Create(), nullptr));
      WebPictureLoader::Instance().StartDownload(states.back());
    }
    WebPictureLoader::Instance().WaitForDone();
  };
  start(500);
  EXPECT_EQ(WebPictureLoader::Instance().ListSize(), 500u);
  for (const auto& st : states) ASSERT_NE(st->Picture(), nullptr);
  start(1);
  EXPECT_EQ(WebPictureLoader::Instance().ListSize(), 250u);
  for (int i = 0; i < 251; ++i) EXPECT_EQ(states[i]->Picture(), nullptr) << i;
  for (int i = 251; i < 501; ++i) EXPECT_NE(states[i]->Picture(), nullptr) << i;
  // A freed picture downloads again.
  WebPictureLoader::Instance().StartDownload(states[0]);
  WebPictureLoader::Instance().WaitForDone();
  EXPECT_NE(states[0]->Picture(), nullptr);
}

// The 200 ms delay leaves time to free the state while it loads, yet stays under the 500 ms
// timeout, so the missing picture comes from the freeing and not from a failure.
TEST_F(WebPictureTest, FreeingWhileTheDownloadRunsDropsTheLateResult) {
  TestHttpResponse slow = TestHttpResponse::Text(PngBytes(4, 3), "image/png");
  slow.delay = std::chrono::milliseconds(200);
  server.On("/slow.png", slow);
  auto st = std::make_shared<WebPictureState>("https://img.other.example/slow.png", Guid::Create(), nullptr);
  WebPictureLoader::Instance().StartDownload(st);
  EXPECT_TRUE(st->IsLoading());
  st->FreePicture();
  WebPictureLoader::Instance().WaitForDone();
  EXPECT_EQ(st->Picture(), nullptr);
  EXPECT_FALSE(st->IsLoading());
}

// A picture is freed 30 minutes after its download by the clock's tick; the
// time of day set back a day or forward an hour meanwhile changes nothing.
TEST_F(WebPictureTest, PicturesAgeOnTheTickNotOnTheTimeOfDay) {
  using namespace std::chrono_literals;
  struct Step {
    std::chrono::seconds wallShift;    // the time of day is set by this much, the tick stays
    std::chrono::milliseconds passes;  // then this much passes on both
    bool kept;
  };
  struct Run {
    const char* name;
    std::vector<Step> steps;
  };
  // The limit itself still keeps the picture: 30 min is kept, 1 ms more frees it. In the second
  // run 29 min + 1 min reach the same limit despite two jumps of an hour.
  const Run runs[] = {
      {"set back a day", {{-24h, 0ms, true}, {0s, 30min, true}, {0s, 1ms, false}}},
      {"set forward an hour", {{1h, 0ms, true}, {0s, 29min, true}, {1h, 1min, true}, {0s, 1ms, false}}},
  };
  server.On("/p.png", TestHttpResponse::Text(PngBytes(4, 3), "image/png"));
  FakeClock clock;
  clock.SetLocal(2024, 10, 27, 1, 40, 0);
  ScopedClock scopedClock(&clock);
  for (const Run& run : runs) {
    auto st = std::make_shared<WebPictureState>("https://img.other.example/p.png", Guid::Create(), nullptr);
    WebPictureLoader::Instance().StartDownload(st);
    WebPictureLoader::Instance().WaitForDone();
    ASSERT_NE(st->Picture(), nullptr) << run.name;
    for (const Step& step : run.steps) {
      // Set moves the time of day alone; Advance then moves both it and the tick.
      clock.Set(NowTime() + step.wallShift.count());
      clock.Advance(step.passes);
      st->FreeIfOld();
      EXPECT_EQ(st->Picture() != nullptr, step.kept) << run.name << " after " << step.passes.count() << " ms";
    }
  }
}

TEST(WebPictureUrl, OnlyAutoScoutGetsTheSize) {
  EXPECT_EQ(WebPictureLoader::RequestUrl("https://x.autoscout24.de/a.jpg"), "https://x.autoscout24.de/a.jpg/210x157.jpg");
  EXPECT_EQ(WebPictureLoader::RequestUrl("https://img.mobile.de/a.jpg"), "https://img.mobile.de/a.jpg");
}

}  // namespace
