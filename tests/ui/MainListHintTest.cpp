// The hint of the main window's empty lists: painted while the list has no
// rows and a hint, in the font given or the list's own.
#include "app/MainListHint.h"

#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A list that paints the hint over itself, as the main window's lists do.
template <class View>
class HintView : public View {
 public:
  QString hint;
  std::optional<QFont> font;

 protected:
  void paintEvent(QPaintEvent* e) override {
    View::paintEvent(e);
    PaintEmptyListHint(*this, hint, font ? &*font : nullptr);
  }
};

// The first and last pixel rows in which the list with the hint differs from
// the plain list; nullopt when nothing was painted over it.
template <class View>
std::optional<std::pair<int, int>> Paint(int rows, const QString& hint, std::optional<QFont> font = std::nullopt) {
  QStandardItemModel model(rows, 1);
  const auto pixels = [&model](View& view) {
    view.setModel(&model);
    view.resize(400, 300);
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  View plain;
  HintView<View> withHint;
  withHint.hint = hint;
  withHint.font = font;
  const QImage before = pixels(plain), after = pixels(withHint);
  std::optional<std::pair<int, int>> changed;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.pixel(x, y) != before.pixel(x, y)) {
        if (!changed) changed = std::make_pair(y, y);
        changed->second = y;
        break;
      }
  return changed;
}

}  // namespace

TEST(MainListHint, ShownOnlyWhileTheListIsEmptyAndHasAHint) {
  const QString hint = QStringLiteral("\nIn dieser Liste werden alle neuen Inserate angezeigt.");
  struct Case {
    const char* name;
    int rows;
    QString hint;
    bool shown;
  } cases[] = {
      {"empty with a hint", 0, hint, true},
      {"one row", 1, hint, false},
      {"many rows", 40, hint, false},
      {"empty without a hint", 0, QString(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Paint<QTableView>(c.rows, c.hint).has_value(), c.shown) << "table, " << c.name;
    EXPECT_EQ(Paint<QTreeView>(c.rows, c.hint).has_value(), c.shown) << "tree, " << c.name;
  }
}

TEST(MainListHint, AGivenFontIsUsed) {
  const QString hint = QStringLiteral("Agenten");
  QFont large;
  large.setPixelSize(40);
  QFont small;
  small.setPixelSize(10);
  const auto inLarge = Paint<QTableView>(0, hint, large);
  const auto inSmall = Paint<QTableView>(0, hint, small);
  ASSERT_TRUE(inLarge && inSmall);
  EXPECT_GT(inLarge->second - inLarge->first, 2 * (inSmall->second - inSmall->first));
  // Below the top margin either way.
  EXPECT_GE(inSmall->first, 8);
}
