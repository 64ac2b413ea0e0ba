#pragma once
// Pictures of the main window, painted at run time: the program icon and
// the skins of the toggle, auctions and filter buttons, named by the ids the
// buttons' skins had.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

class QPainter;

enum MainSkin {
  SKIN_BALLOON_ON = 188,    // green speech bubble, 36 x 36
  SKIN_BALLOON_OFF = 189,   // grey speech bubble
  SKIN_SOUND_ON = 388,      // green speaker
  SKIN_SOUND_OFF = 386,     // grey speaker, crossed out
  SKIN_MULTILINE = 540,     // framed rows: the multi-line display is shown
  SKIN_SINGLELINE = 541,    // plain rows: the single-line display is shown
  SKIN_AUCTIONS = 582,      // auction logo, 97 x 33
  SKIN_CLEARFILTER = 598,   // grey circle with a white cross, 18 x 18
};

QPixmap MainSkinPixmap(int skin);
// The auction logo (SKIN_AUCTIONS): drawn once for the process, on whichever
// thread asks first; a thread that asks meanwhile waits for that drawing.
// The start-up's font thread asks ahead of the window (main).
const QImage& AuctionLogoImage();
// The auction logo's size in pixels.
inline constexpr QSize kAuctionLogoSize(97, 33);
// The auction logo drawn anew into an image, on any thread.
QImage DrawAuctionLogo();
// Paints the auction logo with its top left at (0, 0) on a transparent device
// of kAuctionLogoSize.
void PaintAuctionLogo(QPainter& p);
// The program icon at the given edge length.
QPixmap ProgramIconPixmap(int size);
// The program icon in its four sizes; painted on the first call (UI thread).
QIcon ProgramIcon();
// The pictures of the agent list's first column, 16 x 16: 0 an agent, 1 one
// that mails its hits, 2 a switched-off one, 3 the home agent.
QIcon AgentRowIcon(int image);
