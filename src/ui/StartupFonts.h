#pragma once
// The fonts set up on a thread of their own while the UI thread goes on with
// the start-up, so that the first text the main window measures finds them
// ready instead of setting them up itself: fontconfig's configuration and
// font caches, Qt's font database, and the program font with its fallback
// families. Qt keeps all of that for every thread; its font database lock
// makes a UI thread that needs a font meanwhile wait for the set-up instead
// of doing it twice. The fonts chosen are the same as without the thread.
// A start-up step of the window's that only draws text into an image (the
// auction logo) may come along and run after the fonts on the same thread.
// Owned by main() and used on the UI thread only.
#include <functional>
#include <thread>

class StartupFonts {
 public:
  StartupFonts() = default;
  ~StartupFonts();  // Finish()
  StartupFonts(const StartupFonts&) = delete;
  StartupFonts& operator=(const StartupFonts&) = delete;

  // Starts the thread. Call once the QApplication exists and has its program
  // font. The environment must not change while the thread runs. `then`, if
  // given, runs on the thread once the fonts are set up; it must be safe on
  // any thread (images and fonts only, no widgets, no pixmaps).
  void Start(std::function<void()> then = {});
  // Waits for the thread; called before the event loop runs, and in any case
  // before the QApplication goes. Harmless when not started or already done.
  void Finish();

 private:
  std::thread thread_;
};
