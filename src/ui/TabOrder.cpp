#include "ui/TabOrder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QRect>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

struct Placed {
  QWidget* widget;
  QRect rect;  // in the window's coordinates
};
using Group = std::vector<Placed>;

// Controls whose middles are at most this many pixels apart stand in one row.
constexpr int kSameRow = 2;

// A widget inside a drop-down list, a spin box or a list view belongs to it.
bool InsideAControl(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p))
      return true;
  return false;
}

bool TakesTab(const QWidget* w, const QWidget* window) {
  if (w->isWindow() || w->window() != window) return false;
  if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) return false;
  // A scroll area passes the focus on to the controls it holds.
  if (qobject_cast<const QScrollArea*>(w)) return false;
  return !InsideAControl(w, window);
}

// A visible horizontal rule line of the form: it keeps apart what stands
// above and below it.
bool IsRuleLine(const QWidget* w, const QWidget* window) {
  if (w->isWindow() || w->window() != window || !w->isVisibleTo(window) || InsideAControl(w, window)) return false;
  const auto* frame = qobject_cast<const QFrame*>(w);
  return frame && frame->frameShape() == QFrame::HLine;
}

// The x positions (left edges of a right-hand part) at which a vertical line
// crosses none of the controls; ascending.
std::vector<int> VerticalCuts(const Group& g) {
  std::vector<std::pair<int, int>> spans;
  for (const Placed& p : g) spans.emplace_back(p.rect.left(), p.rect.left() + p.rect.width());
  std::sort(spans.begin(), spans.end());
  std::vector<int> cuts;
  int reach = spans.empty() ? 0 : spans.front().second;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first >= reach) cuts.push_back(spans[i].first);
    reach = std::max(reach, spans[i].second);
  }
  return cuts;
}

// The bands of controls between horizontal lines that cross none, top down.
std::vector<Group> Bands(Group g) {
  std::stable_sort(g.begin(), g.end(), [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
  std::vector<Group> bands;
  int reach = 0;
  // Rows of check boxes may overlap by a few pixels: a control reaches down
  // to three quarters of its height only.
  for (const Placed& p : g) {
    if (bands.empty() || p.rect.top() >= reach) bands.emplace_back();
    bands.back().push_back(p);
    reach = std::max(reach, p.rect.top() + p.rect.height() * 3 / 4);
  }
  return bands;
}

// The parts of `g` between the cuts, left to right.
std::vector<Group> Columns(const Group& g, const std::vector<int>& cuts) {
  std::vector<Group> columns(cuts.size() + 1);
  for (const Placed& p : g) {
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), p.rect.left());
    columns[static_cast<std::size_t>(after - cuts.begin())].push_back(p);
  }
  return columns;
}

// The rows (middles of the controls Tab stops at, in half pixels) of a
// part, top down; middles a few pixels apart make one row.
std::vector<int> Rows(const Group& g) {
  std::vector<int> middles;
  for (const Placed& p : g)
    middles.push_back(2 * p.rect.top() + p.rect.height());
  std::sort(middles.begin(), middles.end());
  std::vector<int> rows;
  for (int middle : middles)
    if (rows.empty() || middle - rows.back() > 2 * kSameRow) rows.push_back(middle);
  return rows;
}

// Whether two neighbouring parts stand in common rows (pairs "von"/"bis",
// a check box beside its field, a grid of boxes): at least two rows, and
// two thirds of the rows of the shorter part have a partner.
bool InCommonRows(const Group& a, const Group& b) {
  const std::vector<int> ra = Rows(a), rb = Rows(b);
  const std::vector<int>& shorter = ra.size() <= rb.size() ? ra : rb;
  const std::vector<int>& longer = ra.size() <= rb.size() ? rb : ra;
  std::size_t shared = 0;
  for (int row : shorter)
    if (std::any_of(longer.begin(), longer.end(), [row](int other) { return std::abs(other - row) <= 2 * kSameRow; }))
      ++shared;
  return shared >= 2 && 3 * shared >= 2 * shorter.size();
}

// The cuts between column groups: free vertical lines whose two sides do
// not stand in common rows.
std::vector<int> ColumnCuts(const Group& g) {
  const std::vector<int> cuts = VerticalCuts(g);
  const std::vector<Group> parts = Columns(g, cuts);
  std::vector<int> kept;
  Group left = parts.front();
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const Group& right = parts[i + 1];
    if (InCommonRows(left, right)) {
      left.insert(left.end(), right.begin(), right.end());
    } else {
      kept.push_back(cuts[i]);
      left = right;
    }
  }
  return kept;
}

// Orders `g`: its column groups left to right; without them its bands top
// down; a single band left to right.
void AppendInOrder(Group g, std::vector<QWidget*>& out) {
  if (g.size() <= 1) {
    for (const Placed& p : g) out.push_back(p.widget);
    return;
  }
  if (const std::vector<int> cuts = ColumnCuts(g); !cuts.empty()) {
    for (Group& column : Columns(g, cuts)) AppendInOrder(std::move(column), out);
    return;
  }
  std::vector<Group> bands = Bands(std::move(g));
  if (bands.size() == 1) {
    // One row: its parts left to right, each top down.
    Group& row = bands.front();
    const std::vector<int> cuts = VerticalCuts(row);
    if (cuts.empty()) {
      std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) {
        return a.rect.left() != b.rect.left() ? a.rect.left() < b.rect.left() : a.rect.top() < b.rect.top();
      });
      for (const Placed& p : row) out.push_back(p.widget);
      return;
    }
    for (Group& part : Columns(row, cuts)) AppendInOrder(std::move(part), out);
    return;
  }
  for (Group& band : bands) AppendInOrder(std::move(band), out);
}

}  // namespace

std::vector<QWidget*> TabOrderByLayout(const QWidget* window) {
  std::vector<QWidget*> order;
  if (!window) return order;
  Group all;
  std::vector<int> rules;  // the tops of the rule lines
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (TakesTab(w, window)) all.push_back({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    if (IsRuleLine(w, window)) rules.push_back(w->mapTo(window, QPoint(0, 0)).y());
  }
  // The rule lines part the form into what is above and below them.
  std::sort(rules.begin(), rules.end());
  std::vector<Group> parts(rules.size() + 1);
  for (Placed& p : all) {
    const auto below = std::upper_bound(rules.begin(), rules.end(), p.rect.top());
    parts[static_cast<std::size_t>(below - rules.begin())].push_back(p);
  }
  for (Group& part : parts) AppendInOrder(std::move(part), order);
  return order;
}

void OrderTabsByLayout(QWidget* window) {
  const std::vector<QWidget*> order = TabOrderByLayout(window);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
