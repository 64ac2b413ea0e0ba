// Tab through the Mobile and AutoScout24 car agent dialogs as the dealer
// does, key by key: every control is reached once per round, the column
// groups of the form one after the other, and inside a group top to bottom,
// left to right within a row.
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AgentDialogFixture.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "ui/SettingsDialogKit.h"

namespace {

// A column group of the form in dialog units: [left, right) x [top, bottom).
struct ColumnGroup {
  const char* name;
  int left, top, right, bottom;
};

QRect InDialog(const QWidget* w, const QWidget* dialog) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); }

// The controls Tab visits from the first one on, once round.
std::vector<QWidget*> TabRound(QDialog& d) {
  std::vector<QWidget*> round;
  QWidget* first = QApplication::focusWidget();
  if (!first) return round;
  QWidget* w = first;
  for (int i = 0; i < 400; ++i) {
    round.push_back(w);
    QTest::keyClick(w, Qt::Key_Tab);
    w = QApplication::focusWidget();
    if (!w || w == first) break;
  }
  return round;
}

// The group a control stands in (by its top left corner); -1 for none.
int GroupOf(const QRect& r, const std::vector<ColumnGroup>& groups) {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const ColumnGroup& g = groups[i];
    if (r.left() >= DluX(g.left) && r.left() < DluX(g.right) && r.top() >= DluY(g.top) && r.top() < DluY(g.bottom))
      return static_cast<int>(i);
  }
  return -1;
}

std::string Describe(const QWidget* w, const QRect& r) {
  QString text = w->objectName();
  if (auto* box = qobject_cast<const QAbstractButton*>(w)) text += QLatin1Char(' ') + box->text();
  return QStringLiteral("%1 at %2,%3").arg(text).arg(r.x()).arg(r.y()).toStdString();
}

// Opens the dialog, Tabs once round from its first control and checks the
// round against the column groups, which must be visited in their order.
template <class Dialog>
void ExpectTabFollowsLayout(Dialog& d, const std::vector<ColumnGroup>& groups) {
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  QCoreApplication::processEvents();
  const std::vector<QWidget*> round = TabRound(d);

  // Every control that takes Tab is reached.
  std::size_t reachable = 0;
  for (QWidget* w : d.template findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
        !qobject_cast<QComboBox*>(w->parentWidget()))
      ++reachable;
  EXPECT_EQ(round.size(), reachable);

  int lastGroup = 0;
  for (std::size_t i = 0; i < round.size(); ++i) {
    const QRect r = InDialog(round[i], &d);
    const int group = GroupOf(r, groups);
    ASSERT_GE(group, 0) << Describe(round[i], r) << " stands in no column group";
    EXPECT_GE(group, lastGroup) << Describe(round[i], r) << " after group " << groups[lastGroup].name;
    if (i > 0 && group == lastGroup) {
      const QRect p = InDialog(round[i - 1], &d);
      const bool below = r.center().y() >= p.bottom();
      const bool sameRowRight = r.top() <= p.bottom() && p.top() <= r.bottom() && r.left() > p.left();
      EXPECT_TRUE(below || sameRowRight) << Describe(round[i], r) << " after " << Describe(round[i - 1], p);
    }
    lastGroup = std::max(lastGroup, group);
  }
}

class MobileCarTabOrder : public AgentDialogFixture<dlg_mobile> {};
class AutoscoutCarTabOrder : public AgentDialogFixture<dlg_autoscout> {};

}  // namespace

TEST_F(MobileCarTabOrder, TabFollowsTheColumnGroupsOfTheForm) {
  // The form: the search block at the left (name, vehicle types, make and
  // the ranges down to the post code), the equipment, colours, interior,
  // free text and the ad's age at the right; under the line the recipient,
  // the hit options (two rows of two, the auctions box alone at the right),
  // OK and Abbrechen.
  const std::vector<ColumnGroup> groups = {
      {"left block", 0, 0, 352, 405},        {"right block", 352, 0, 929, 405},
      {"recipient", 0, 410, 215, 494},       {"balloon, mail, sound and new", 215, 410, 478, 494},
      {"auctions", 478, 410, 700, 494},      {"OK", 700, 410, 830, 494},
      {"Abbrechen", 830, 410, 929, 494},
  };
  const auto d = Open();
  ExpectTabFollowsLayout(*d, groups);
  // From the name on to the colour button and the vehicle types, not to
  // "Marke"; the vehicle types long before OK.
  QApplication::focusWidget()->clearFocus();
  FindControl<QWidget>(d.get(), 1121)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), FindControl<QWidget>(d.get(), 1004));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), FindControl<QWidget>(d.get(), 1121));
}

TEST_F(AutoscoutCarTabOrder, TabFollowsTheColumnGroupsOfTheForm) {
  // The form: the search block at the left down to the post code's radius,
  // the equipment, colours, seller and the ad's age at the right; under the
  // line the recipient, the hit options in three rows, OK and Abbrechen.
  const std::vector<ColumnGroup> groups = {
      {"left block", 0, 0, 352, 372},  {"right block", 352, 0, 840, 372}, {"recipient", 0, 372, 120, 418},
      {"hit options", 120, 372, 600, 418}, {"OK", 600, 372, 760, 418},     {"Abbrechen", 760, 372, 840, 418},
  };
  const auto d = Open();
  ExpectTabFollowsLayout(*d, groups);
}

