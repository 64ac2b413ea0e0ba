// Notification balloons: where they stand, how they stack and close, what a
// click does, and how one looks.
#include "app/BallonDlg.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/HitReception.h"
#include "config/ApplicationConfig.h"
#include "resultlist/LogoTable.h"
#include "UiTestHelpers.h"

namespace {

// Checks the balloon geometry as plain functions, then the manager that places the windows, then
// the pixels a window paints. ComputeBalloonAnchors turns the available screen area into a corner
// and an upper limit, and BalloonSlotRect derives the place of each balloon in the stack from
// them. BallonManager pushes the open balloons up by one slot for a new one and lists them oldest
// first. The tests give it a fixed area before showing anything, so positions do not depend on the
// real screen. Clicks and timers are simulated by calling the window's handlers directly.
CarContainerPtr Vehicle(const std::string& name) {
  auto hit = std::make_shared<CarContainer>();
  hit->Autoname = name;
  hit->Make = "Mercedes-Benz";
  hit->Preis = "24.990 €";
  hit->EZ = "04/18";
  hit->KM = "61.000 km";
  hit->KW = "150 kW";
  hit->Aufbau = "Limousine";
  hit->Boerse = "Classic Driver";
  hit->URLID = "abc";
  return hit;
}

TEST(BallonGeometry, AnchorsFollowTheAvailableArea) {
  struct Case {
    const char* name;
    BalloonRect available;
    bool lowerLeft;
    BalloonAnchors anchors;
    BalloonRect bottomSlot;
  };
  // A balloon measures 300 by 100 and stands 10 pixels from the side and 5 above the bottom. At
  // the lower right of 1920 by 1040 its right edge is 1920 - 10 = 1910 and its bottom 1040 - 5 =
  // 1035, so it starts at 1610, 935. At the lower left the right edge is 0 + 10 + 300 = 310. The
  // upper limit lies 100 below the top of the area, so a top of 30 gives 130.
  const Case cases[] = {
      // 1080 high with a 40-pixel task bar at the bottom: y from H-t-105 to H-t-5.
      {"bottom bar", {0, 0, 1920, 1040}, false, {1910, 1035, 100}, {1610, 935, 1910, 1035}},
      {"bottom bar, lower left", {0, 0, 1920, 1040}, true, {310, 1035, 100}, {10, 935, 310, 1035}},
      {"bar at the top", {0, 30, 1280, 1024}, false, {1270, 1019, 130}, {970, 919, 1270, 1019}},
      {"bar on the left", {64, 0, 1366, 768}, true, {374, 763, 100}, {74, 663, 374, 763}},
      {"second screen to the right", {1920, 0, 3840, 1200}, false, {3830, 1195, 100}, {3530, 1095, 3830, 1195}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BalloonAnchors a = ComputeBalloonAnchors(c.available, c.lowerLeft);
    EXPECT_EQ(a, c.anchors);
    const BalloonRect slot = BalloonSlotRect(a, 0);
    EXPECT_EQ(slot, c.bottomSlot);
    // Inside the available area, whichever corner.
    EXPECT_GE(slot.left, c.available.left);
    EXPECT_LE(slot.right, c.available.right);
    EXPECT_LE(slot.bottom, c.available.bottom);
    // The k-th older balloon lies 102 k higher.
    EXPECT_EQ(BalloonSlotRect(a, 3).top, slot.top - 3 * 102);
  }
}

TEST(BallonGeometry, SlotsThatFitBelowTheUpperLimit) {
  // A slot counts while its top stays below the limit of 100. For height 400 the tops are 295 and
  // 193, and the next would be 91, so two fit. For 1040 the ninth top is 935 - 8 * 102 = 119 and a
  // tenth would be 17. For 150 even the first top, 45, is past the limit, yet one slot remains so
  // that a balloon can be shown at all.
  const std::pair<int, int> heights[] = {{1040, 9}, {768, 6}, {400, 2}, {150, 1}};
  for (const auto& [height, slotCount] : heights)
    EXPECT_EQ(BalloonSlotCount(ComputeBalloonAnchors({0, 0, 800, height}, false)), slotCount) << height;
}

TEST(BallonGeometry, TheOldestClosesAtTheUpperLimit) {
  const BalloonAnchors a = ComputeBalloonAnchors({0, 0, 800, 400}, false);  // two slots
  // The list runs from oldest to youngest. The push lifts both by 102: the older goes from 193 to
  // 91, passes the limit of 100 and is removed, while the younger goes from 295 to 193. The result
  // is the number removed, and slot 0 is free afterwards.
  std::vector<BalloonPlace> open = {{BalloonSlotRect(a, 1), a.upperLimit}, {BalloonSlotRect(a, 0), a.upperLimit}};
  EXPECT_EQ(PushBalloonStack(open), 1);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].rect, BalloonSlotRect(a, 1));  // the younger one moved up one slot
  std::vector<BalloonPlace> one = {{BalloonSlotRect(a, 0), a.upperLimit}};
  EXPECT_EQ(PushBalloonStack(one), 0);
  EXPECT_EQ(one[0].rect, BalloonSlotRect(a, 1));
}

TEST(BallonGeometry, ClicksOnTheCrossHide) {
  // The cross answers from x 272 to 287 and from y 7 to 22, both ends included: 287,22 hides,
  // while 288,12 and 271,12 and 280,23 lie just outside.
  const struct {
    int x, y;
    bool hides;
  } clicks[] = {{280, 12, true}, {272, 7, true}, {287, 22, true}, {288, 12, false}, {271, 12, false},
                {150, 50, false}, {5, 5, false}, {280, 23, false}};
  for (const auto& c : clicks) EXPECT_EQ(BalloonClickHides(c.x, c.y), c.hides) << c.x << "," << c.y;
}

// Notes the vehicle's URLID instead of dialling, so a test can tell whether and for which hit a
// click would have called.
struct RecordingCaller : CallingController {
  void CallSeller(const CarContainer& hit) override { calls.push_back(hit.URLID); }
  std::vector<std::string> calls;
};

class BallonManagerTest : public ::testing::Test {
 protected:
  BallonManagerTest() : manager_(config_) {
    manager_.UpdateTaskbarRect(false, {0, 0, 800, 400});  // two slots
    manager_.SetCallingController(&caller_);
    manager_.SetVehicleOpener([this](const CarContainerPtr& hit) { opened_.push_back(hit); });
  }
  // Must stand before manager_, which is constructed from it. The manager's balloons also see
  // later changes: the click test turns on directdial only after a first click.
  ApplicationConfig config_;
  BallonManager manager_;
  RecordingCaller caller_;
  CarContainerArray opened_;
};

TEST_F(BallonManagerTest, StackReusesWindowsAndClosesTheOldest) {
  const BalloonAnchors a = manager_.Anchors();
  manager_.ShowBalloon(Vehicle("A"));
  manager_.ShowBalloon(Vehicle("B"));
  ASSERT_EQ(manager_.OpenBalloons().size(), 2u);
  EXPECT_EQ(manager_.OpenBalloons()[0]->geometry().top(), BalloonSlotRect(a, 1).top);
  EXPECT_EQ(manager_.OpenBalloons()[1]->geometry().top(), BalloonSlotRect(a, 0).top);
  for (const char* name : {"C", "D", "E", "F"}) manager_.ShowBalloon(Vehicle(name));
  ASSERT_EQ(manager_.OpenBalloons().size(), 2u);
  // Each vehicle beyond the second closes the oldest: C closes A, D closes B, E closes C and F
  // closes D.
  EXPECT_EQ(manager_.OpenBalloons()[0]->Hit()->Autoname, "E");
  EXPECT_EQ(manager_.OpenBalloons()[1]->Hit()->Autoname, "F");
  // Six vehicles have passed through, so the windows of closed balloons must have been taken
  // again.
  EXPECT_LE(manager_.WindowCount(), 2u);
  for (const BallonDlg* b : manager_.OpenBalloons()) {
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(b->windowFlags() & Qt::FramelessWindowHint);
    // A balloon may appear while the user is typing elsewhere and must not take the focus.
    EXPECT_TRUE(b->testAttribute(Qt::WA_ShowWithoutActivating));
  }
  // A close delay ends: the oldest goes, whichever balloon's timer it was.
  manager_.OpenBalloons()[1]->OnTimer();
  ASSERT_EQ(manager_.OpenBalloons().size(), 1u);
  EXPECT_EQ(manager_.OpenBalloons()[0]->Hit()->Autoname, "F");
  // Open balloons keep their corner when it changes.
  manager_.UpdateTaskbarRect(true, {0, 0, 800, 400});
  // F stays at the right, at 800 - 10 - 300 = 490, although the corner is now the lower left. Only
  // the new balloon G opens at 10.
  EXPECT_EQ(manager_.OpenBalloons()[0]->geometry().left(), 490);
  manager_.ShowBalloon(Vehicle("G"));
  EXPECT_EQ(manager_.OpenBalloons()[1]->geometry().left(), 10);
}

// Counts what happens to the windows it watches.
struct WindowEvents : QObject {
  // Counts per window and event type. Returning false passes the event on, so watching does not
  // change how the window behaves.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Move || e->type() == QEvent::Show || e->type() == QEvent::Hide) ++count[{o, e->type()}];
    return false;
  }
  std::map<std::pair<QObject*, QEvent::Type>, int> count;
};

// A batch ends as one balloon at a time would, a crossed-out one included,
// and moves, shows or hides each window at most once.
TEST(BallonManagerBatch, ABatchEndsAsOneAtATime) {
  const struct {
    int before;       // open before the batch
    bool crossedOut;  // the youngest of them hidden by its cross
    int batch;
  } kCases[] = {{0, false, 1}, {0, false, 2}, {0, false, 5}, {1, false, 1}, {1, true, 2},
                {2, false, 1}, {2, true, 1},  {2, false, 2}, {2, true, 3},  {2, false, 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.before << (c.crossedOut ? " (crossed out)" : "") << " + " << c.batch);
    ApplicationConfig config;
    // Both managers get the same history. The first then takes the batch one vehicle at a time and
    // serves as the reference for the second.
    BallonManager single(config), batched(config);
    CarContainerArray before, batch;
    for (int i = 0; i < c.before; ++i) before.push_back(Vehicle("old" + std::to_string(i)));
    for (int i = 0; i < c.batch; ++i) batch.push_back(Vehicle("new" + std::to_string(i)));
    for (BallonManager* m : {&single, &batched}) {
      m->UpdateTaskbarRect(false, {0, 0, 800, 400});  // two slots
      for (const auto& hit : before) m->ShowBalloon(hit);
      // The point lies inside the cross. The cases with crossedOut set have at least one balloon
      // open before, so back() is valid here.
      if (c.crossedOut) m->OpenBalloons().back()->OnLButtonDown(280, 12);
    }
    for (const auto& hit : batch) single.ShowBalloon(hit);
    WindowEvents events;
    // Installed only now, so the showing and moving of the earlier balloons is not counted.
    // Windows first created by the batch are not watched.
    for (BallonDlg* b : batched.OpenBalloons()) b->installEventFilter(&events);
    batched.ShowBalloons(batch);

    // The loop indexes both lists with the same i, so a difference in length has to end the test
    // here.
    ASSERT_EQ(batched.OpenBalloons().size(), single.OpenBalloons().size());
    for (std::size_t i = 0; i < single.OpenBalloons().size(); ++i) {
      const BallonDlg* a = single.OpenBalloons()[i];
      const BallonDlg* b = batched.OpenBalloons()[i];
      // Compares pointers: both managers must show the very same vehicle object, not merely an
      // equal one.
      EXPECT_EQ(b->Hit(), a->Hit()) << i;
      EXPECT_EQ(b->geometry(), a->geometry()) << i;
      EXPECT_EQ(b->isVisible(), a->isVisible()) << i;
    }
    EXPECT_LE(batched.WindowCount(), 2u);
    for (const auto& [what, n] : events.count) EXPECT_LE(n, 1) << "event " << what.second;
  }
}

TEST_F(BallonManagerTest, CrossHidesAndKeepsTheSlotElsewhereCallsAndOpens) {
  manager_.ShowBalloon(Vehicle("A"));
  BallonDlg* balloon = manager_.OpenBalloons()[0];
  balloon->OnLButtonDown(280, 12);
  EXPECT_FALSE(balloon->isVisible());
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(manager_.OpenBalloons().size(), 1u);  // still counts its slot
  manager_.ShowBalloon(Vehicle("B"));
  // The hidden balloon A is pushed up by B like a visible one.
  EXPECT_EQ(manager_.OpenBalloons()[0]->geometry().top(), BalloonSlotRect(manager_.Anchors(), 1).top);

  BallonDlg* second = manager_.OpenBalloons()[1];
  second->OnLButtonDown(150, 50);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], second->Hit());
  // Vehicle() sets no detail address, so it has been filled in from the portal and the URLID "abc"
  // by the time the opener gets the hit.
  EXPECT_EQ(opened_[0]->detailurl.str(), "https://www.classicdriver.com/de/car/abc");
  EXPECT_TRUE(caller_.calls.empty());  // direct dialling off
  config_.directdial = true;
  second->OnLButtonDown(5, 95);
  // With direct dialling on, a click calls the seller and opens the vehicle as well. The single
  // entry shows that the earlier click did not call.
  EXPECT_EQ(caller_.calls, std::vector<std::string>{"abc"});
  EXPECT_EQ(opened_.size(), 2u);
  EXPECT_TRUE(second->isVisible());
}

TEST_F(BallonManagerTest, ABalloonKeepsItsVehicleAlive) {
  std::weak_ptr<CarContainer> weak;
  {
    CarContainerPtr hit = Vehicle("A");
    weak = hit;
    manager_.ShowBalloon(hit);
  }
  // The local pointer is gone and the weak one does not own, so the balloon alone holds the
  // vehicle.
  EXPECT_FALSE(weak.expired());
  manager_.RemoveBalloon();
  // The window may be kept for a later balloon, but it must let go of its vehicle, or closed hits
  // would pile up in memory.
  EXPECT_TRUE(weak.expired());
}

TEST(BallonDlgTexts, TitleAndDetails) {
  CarContainerPtr hit = Vehicle("Mercedes-Benz E 220 d T-Modell Avantgarde 9G-Tronic");
  // The title is shortened: the part kept is exactly 30 characters long, and the cut falls at a
  // space.
  EXPECT_EQ(BallonDlg::GetTitleText(*hit), "Mercedes-Benz E 220 d T-Modell");
  EXPECT_EQ(BallonDlg::GetDetailText(*hit), "24.990 €\nEZ: 04/18\n61.000 km\n150 kW\nLimousine");
}

// Paints off screen onto a ground of a known colour. Pixels that DrawBalloon leaves alone keep
// that colour, which the comparison of two grounds below relies on.
QImage Paint(BallonDlg& balloon, const QColor& ground = Qt::black) {
  QImage image(kBalloonWidth, kBalloonHeight, QImage::Format_RGB32);
  image.fill(ground);
  QPainter p(&image);
  balloon.DrawBalloon(p);
  return image;
}

// The limits accept a strong red but not the pale tones of a softened edge on white. The loops
// include right() and bottom(), because QRect counts these as the last pixels inside.
bool HasRed(const QImage& img, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
    }
  return false;
}

TEST(BallonDlgPainting, TitleDetailsNewMarkAndCross) {
  // The logos must be loaded before painting, or the logo check further down would find nothing
  // drawn.
  LogoTable::LoadAll();
  ApplicationConfig config;
  BallonManager manager(config);
  // At this height four slots fit, with tops at 495, 393, 291 and 189, so the second balloon does
  // not close the first.
  manager.UpdateTaskbarRect(false, {0, 0, 800, 600});
  CarContainerPtr hit = Vehicle("Mercedes-Benz E 220 d T-Modell");
  hit->justAd = 1;
  manager.ShowBalloon(hit);
  BallonDlg& balloon = *manager.OpenBalloons()[0];
  const QImage img = Paint(balloon);
  // Saved for looking at only; the checks below read the image in memory.
  img.save(ScreenshotPath(QStringLiteral("balloon.png")));

  EXPECT_EQ(img.pixelColor(1, 1), QColor(180, 180, 180));    // grey frame
  EXPECT_EQ(img.pixelColor(150, 98), QColor(180, 180, 180));
  EXPECT_TRUE(HasRed(img, QRect(277, 9, 9, 9)));              // the cross
  EXPECT_EQ(img.pixelColor(283, 13), QColor(255, 0, 0));      // filled
  EXPECT_TRUE(HasRed(img, QRect(14, 62, 50, 24)));            // "NEU"
  // Dark text leaves at least one nearly black pixel in its strip, so the darkest one tells
  // whether anything was written there, without depending on the font's exact shapes.
  EXPECT_LT(Luminance(DarkestPixel(img, QRect(66, 10, 200, 12))), 0.1);  // the title
  EXPECT_LT(Luminance(DarkestPixel(img, QRect(66, 26, 200, 60))), 0.1);  // the details
  EXPECT_NE(img.pixelColor(33, 50), QColor(Qt::white));       // the logo

  // Without "NEU", logo or title: white there, details from the top.
  CarContainerPtr plain = Vehicle("");
  plain->Make.clear();
  plain->Boerse.clear();
  plain->privat = 1;
  manager.ShowBalloon(plain);
  const QImage p2 = Paint(*manager.OpenBalloons()[1]);
  EXPECT_FALSE(HasRed(p2, QRect(14, 62, 50, 24)));
  EXPECT_EQ(p2.pixelColor(33, 50), QColor(Qt::white));
  // The same strip that held the title before: with no title, the details begin there.
  EXPECT_LT(Luminance(DarkestPixel(p2, QRect(66, 10, 200, 12))), 0.1);
  EXPECT_EQ(p2.pixelColor(1, 1), QColor(255, 180, 180));  // private seller's frame
}

}  // namespace

namespace {

// The window is not cleared before it is painted: whatever lay beneath must
// not show through anywhere, and the window shows what DrawBalloon paints.
TEST(BallonDlgPainting, CoversTheWholeWindow) {
  LogoTable::LoadAll();
  ApplicationConfig config;
  config.markprivatesearch = true;
  BallonManager manager(config);
  manager.UpdateTaskbarRect(false, {0, 0, 800, 600});
  struct Case {
    const char* name;
    // Applied to a fresh vehicle before it is shown, so no case inherits changes from the one
    // before.
    std::function<void(CarContainer&)> change;
  };
  const Case cases[] = {
      {"logo, title, details, NEU", [](CarContainer& h) { h.justAd = 1; }},
      {"private seller's frame", [](CarContainer& h) { h.privat = 1; }},
      {"no logo, no title", [](CarContainer& h) { h.Make.clear(), h.Boerse.clear(), h.Autoname.clear(); }},
      {"title wider than the box", [](CarContainer& h) { h.Autoname = std::string(30, 'W'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarContainerPtr hit = Vehicle("Mercedes-Benz E 220 d T-Modell");
    c.change(*hit);
    manager.ShowBalloon(hit);
    BallonDlg& balloon = *manager.OpenBalloons().back();
    const QImage onBlack = Paint(balloon, Qt::black);
    // A pixel left unpainted, or blended with what lies beneath, would differ between the black
    // and the magenta ground.
    EXPECT_EQ(onBlack, Paint(balloon, QColor(255, 0, 255)));
    // grab() goes through the widget's own painting. The conversion gives both images the same
    // format, which comparing them needs.
    EXPECT_EQ(balloon.grab().toImage().convertToFormat(QImage::Format_RGB32), onBlack);
  }
  // Without a vehicle: the empty framed box.
  BallonDlg empty(manager, config);
  EXPECT_EQ(Paint(empty, Qt::black), Paint(empty, QColor(0, 255, 0)));
}

}  // namespace
