#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

#include "ui/DialogStyle.h"
#include "ui/StartupFonts.h"

namespace {

// What the window's text depends on: the face found and the widths.
struct Measured {
  QString family;
  int pixelSize = 0;
  std::vector<qreal> widths;
  bool operator==(const Measured&) const = default;
};

std::vector<QFont> FontsOfTheWindow() {
  std::vector<QFont> fonts;
  for (double points : {kProgramFontPoints, 9.5, 14.0}) {
    QFont f(QString::fromLatin1(kProgramFontFamily));
    f.setPointSizeF(points);
    fonts.push_back(f);
  }
  QFont bold(QString::fromLatin1(kProgramFontFamily));
  bold.setPointSizeF(9.5);
  bold.setWeight(QFont::ExtraBold);
  fonts.push_back(bold);
  // Names the database does not hold: found through fontconfig's aliases.
  fonts.emplace_back(QStringLiteral("Arial"), 13);
  fonts.emplace_back(QStringLiteral("Sans Serif"), 9);
  return fonts;
}

std::vector<Measured> Measure() {
  const QStringList texts = {QStringLiteral("Agenten"), QStringLiteral("Übersicht der Fahrzeuge"),
                             QStringLiteral("12.345 € – Erstzulassung 03/2019"), QStringLiteral("ÄÖÜ äöü ß")};
  std::vector<Measured> out;
  for (const QFont& f : FontsOfTheWindow()) {
    Measured m;
    const QFontInfo info(f);
    m.family = info.family();
    m.pixelSize = info.pixelSize();
    const QFontMetricsF metrics(f);
    for (const QString& t : texts) m.widths.push_back(metrics.horizontalAdvance(t));
    out.push_back(m);
  }
  return out;
}

// Makes Qt forget its font database and caches, as on a fresh start: an
// application font added and removed again invalidates them.
void ForgetFonts() {
  const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
  if (id >= 0) QFontDatabase::removeApplicationFont(id);
}

}  // namespace

TEST(StartupFonts, TextMeasuredWhileTheFontsAreSetUpComesOutTheSame) {
  ForgetFonts();
  const std::vector<Measured> reference = Measure();
  ASSERT_FALSE(reference.empty());
  EXPECT_FALSE(reference.front().family.isEmpty());
  // The UI thread measures at once, so it meets the set-up at every stage.
  for (int round = 0; round < 8; ++round) {
    ForgetFonts();
    StartupFonts fonts;
    fonts.Start();
    const std::vector<Measured> measured = Measure();
    fonts.Finish();
    EXPECT_EQ(measured, reference) << "round " << round;
  }
  // And after a set-up that ran alone.
  ForgetFonts();
  {
    StartupFonts fonts;
    fonts.Start();
    fonts.Finish();
    fonts.Finish();
  }
  EXPECT_EQ(Measure(), reference);
}
