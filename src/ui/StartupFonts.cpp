#include "ui/StartupFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

namespace {

// Fills Qt's font database (fontconfig's set-up included, done under the
// database's lock) and resolves the program font, the application's (read
// under its lock), as the first text will, so that the family found for it
// and its fallback list are in Qt's caches.
void SetUpFonts() {
  (void)QFontDatabase::families();
  (void)QFontMetricsF(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Agenten"));
}

}  // namespace

StartupFonts::~StartupFonts() { Finish(); }

void StartupFonts::Start(std::function<void()> then) {
  if (thread_.joinable()) return;
  thread_ = std::thread([then = std::move(then)] {
    SetUpFonts();
    if (then) then();
  });
}

void StartupFonts::Finish() {
  if (thread_.joinable()) thread_.join();
}
