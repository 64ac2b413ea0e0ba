#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "ui/BandedScrollBar.h"

namespace {

struct BarCase {
  const char* name;
  Qt::Orientation orientation;
  QSize size;
  int maximum;
  int pageStep;
  int value;
  const char* styleSheet;  // set on the parent, as the lists do
};

// Paints a bar of the given kind in a parent of its own and returns its pixels.
template <class Bar>
QImage Paint(const BarCase& c) {
  QWidget parent;
  if (c.styleSheet) parent.setStyleSheet(QString::fromLatin1(c.styleSheet));
  auto* bar = new Bar(c.orientation, &parent);
  bar->setGeometry(QRect(QPoint(0, 0), c.size));
  bar->setRange(0, c.maximum);
  bar->setPageStep(c.pageStep);
  bar->setValue(c.value);
  parent.resize(c.size);
  return bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(BandedScrollBar, PaintsTheSamePixelsAsQtsOwnScrollBar) {
  static const char* const kTree =
      "QTreeView { border: 1px solid #b4b4b4; background: white; alternate-background-color: #f7f9fc; }";
  const BarCase cases[] = {
      {"tall, slider at the top", Qt::Vertical, {17, 600}, 20000, 600, 0, nullptr},
      {"tall, slider in the middle", Qt::Vertical, {17, 613}, 5000, 300, 2400, nullptr},
      {"tall, slider at the end", Qt::Vertical, {17, 401}, 900, 400, 900, nullptr},
      {"tall, no range", Qt::Vertical, {17, 500}, 0, 500, 0, nullptr},
      {"exactly one band", Qt::Vertical, {17, BandedScrollBar::kBandLines}, 100, 10, 50, nullptr},
      {"one line over a band", Qt::Vertical, {17, BandedScrollBar::kBandLines + 1}, 100, 10, 50, nullptr},
      {"wide horizontal bar", Qt::Horizontal, {900, 17}, 3000, 900, 1200, nullptr},
      {"tall, parent with a style sheet", Qt::Vertical, {17, 555}, 12000, 555, 7000, kTree},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage plain = Paint<QScrollBar>(c);
    const QImage banded = Paint<BandedScrollBar>(c);
    ASSERT_EQ(plain.size(), banded.size());
    EXPECT_TRUE(plain == banded);
  }
}

}  // namespace
