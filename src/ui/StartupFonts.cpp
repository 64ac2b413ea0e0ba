#include "ui/StartupFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>

#include "ui/DialogStyle.h"

namespace {

// Fills Qt's font database (fontconfig's set-up included, done under the
// database's lock) and resolves the program font as the first text will, so
// that the family found for it and its fallback list are in Qt's caches.
void SetUpFonts() {
  (void)QFontDatabase::families();
  QFont font(QString::fromLatin1(kProgramFontFamily));
  font.setPointSizeF(kProgramFontPoints);
  (void)QFontMetricsF(font).horizontalAdvance(QStringLiteral("Agenten"));
}

}  // namespace

StartupFonts::~StartupFonts() { Finish(); }

void StartupFonts::Start() {
  if (!thread_.joinable()) thread_ = std::thread(SetUpFonts);
}

void StartupFonts::Finish() {
  if (thread_.joinable()) thread_.join();
}
