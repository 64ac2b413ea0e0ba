#pragma once
// Where the notification balloons stand: the anchors of the bottom slot, the
// stacking of open balloons and the click areas, as plain functions of the
// screen's available area (the screen without task bars and docks). No
// widgets: BallonManager places its windows with these.
//
// A balloon is 300 x 100 pixels; slots are 102 pixels apart. The bottom slot's
// bottom edge is 5 pixels above the available area's bottom, its right edge 10
// pixels left of the area's right edge, or, in the lower-left corner, its left
// edge 10 pixels right of the area's left edge. A balloon whose top would rise
// above the area's top + 100 is not moved there: the oldest balloon closes.
#include <vector>

inline constexpr int kBalloonWidth = 300;
inline constexpr int kBalloonHeight = 100;
inline constexpr int kBalloonGap = 2;
inline constexpr int kBalloonSlot = kBalloonHeight + kBalloonGap;
inline constexpr int kBalloonCloseDelayMs = 10000;

// A rectangle with exclusive right and bottom edges.
struct BalloonRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const BalloonRect&) const = default;
};

struct BalloonAnchors {
  int x = 0;           // right edge of the bottom slot
  int y = 0;           // bottom edge of the bottom slot
  int upperLimit = 0;  // no balloon's top above this
  bool operator==(const BalloonAnchors&) const = default;
};

BalloonAnchors ComputeBalloonAnchors(const BalloonRect& available, bool lowerLeft);
// The rectangle of a balloon in the slot (0 at the bottom).
BalloonRect BalloonSlotRect(const BalloonAnchors& anchors, int slot);
// How many balloons fit one above the other (at least 1).
int BalloonSlotCount(const BalloonAnchors& anchors);

// An open balloon: where it stands and the upper limit it was given.
struct BalloonPlace {
  BalloonRect rect;
  int upperLimit = 0;
};
// A new balloon comes: every open one (oldest first) moves up one slot; for
// each that would rise above its upper limit the oldest closes instead.
// Returns how many of the oldest close; `open` keeps the rest, moved.
int PushBalloonStack(std::vector<BalloonPlace>& open);

// The close cross in the balloon's client area.
BalloonRect BalloonCrossBox();
// The twelve corners of the cross (an X with thick arms), client coordinates.
std::vector<std::pair<int, int>> BalloonCrossOutline();
// A click at the client point hides the balloon (on the cross) rather than
// opening its vehicle.
bool BalloonClickHides(int x, int y);
