// The caption-size header against Qt's own: set up like the view's default
// header, the same sizes through every change that moves them, and each
// caption measured once while nothing it depends on changes.
#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ui/CaptionSizeHeader.h"

namespace {

QHeaderView* HeaderOf(QAbstractItemView* view) {
  if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
  return static_cast<QTreeView*>(view)->header();
}

std::unique_ptr<QAbstractItemView> MakeView(bool tree, bool ours) {
  std::unique_ptr<QAbstractItemView> view;
  if (tree) {
    auto* v = new QTreeView;
    if (ours) CaptionSizeHeader::InstallOn(v);
    view.reset(v);
  } else {
    auto* v = new QTableView;
    if (ours) CaptionSizeHeader::InstallOn(v);
    view.reset(v);
  }
  return view;
}

std::unique_ptr<QStandardItemModel> MakeModel() {
  auto model = std::make_unique<QStandardItemModel>(3, 5);
  const QStringList captions = {QStringLiteral("Name"), QStringLiteral("Treffer"),
                                QStringLiteral("Übersicht der Fahrzeuge"), QString(), QStringLiteral("Preis €")};
  model->setHorizontalHeaderLabels(captions);
  return model;
}

// What the view reads from its header: each section's hint and the whole
// header's.
std::vector<int> Sizes(QAbstractItemView* view) {
  QHeaderView* h = HeaderOf(view);
  std::vector<int> sizes;
  for (int c = 0; c < h->count(); ++c) sizes.push_back(h->sectionSizeHint(c));
  sizes.push_back(h->sizeHint().width());
  sizes.push_back(h->sizeHint().height());
  return sizes;
}

}  // namespace

// The replacement carries the settings the view gives its own header.
TEST(CaptionSizeHeader, SetUpAsTheViewsOwnHeader) {
  for (bool tree : {false, true}) {
    const auto plain = MakeView(tree, false);
    const auto ours = MakeView(tree, true);
    QHeaderView* a = HeaderOf(plain.get());
    QHeaderView* b = HeaderOf(ours.get());
    ASSERT_NE(dynamic_cast<CaptionSizeHeader*>(b), nullptr) << "tree " << tree;
    EXPECT_EQ(b->parent(), ours.get());
    EXPECT_EQ(b->orientation(), a->orientation());
    EXPECT_EQ(b->sectionsClickable(), a->sectionsClickable()) << "tree " << tree;
    EXPECT_EQ(b->highlightSections(), a->highlightSections()) << "tree " << tree;
    EXPECT_EQ(b->sectionsMovable(), a->sectionsMovable()) << "tree " << tree;
    EXPECT_EQ(b->isFirstSectionMovable(), a->isFirstSectionMovable()) << "tree " << tree;
    EXPECT_EQ(b->stretchLastSection(), a->stretchLastSection()) << "tree " << tree;
    EXPECT_EQ(b->defaultAlignment(), a->defaultAlignment()) << "tree " << tree;
    EXPECT_EQ(b->defaultSectionSize(), a->defaultSectionSize()) << "tree " << tree;
    EXPECT_EQ(b->minimumSectionSize(), a->minimumSectionSize()) << "tree " << tree;
    EXPECT_EQ(b->isSortIndicatorShown(), a->isSortIndicatorShown()) << "tree " << tree;
    EXPECT_EQ(b->focusPolicy(), a->focusPolicy()) << "tree " << tree;
  }
}

// Through each change that moves a caption's size, the header gives what
// Qt's own gives for the same list.
TEST(CaptionSizeHeader, SizesAreQtsOwnThroughEveryChange) {
  struct Step {
    const char* what;
    std::function<void(QAbstractItemView*, QStandardItemModel*)> change;
  };
  const std::vector<Step> steps = {
      {"set up", [](QAbstractItemView*, QStandardItemModel*) {}},
      {"widths set and shown",
       [](QAbstractItemView* v, QStandardItemModel*) {
         for (int c = 0; c < 5; ++c) HeaderOf(v)->resizeSection(c, 40 + 10 * c);
         v->show();
         v->resize(500, 300);
       }},
      {"bigger font",
       [](QAbstractItemView* v, QStandardItemModel*) {
         QFont f = v->font();
         f.setPointSizeF(f.pointSizeF() * 1.6);
         v->setFont(f);
       }},
      {"sheet with wide padding",
       [](QAbstractItemView* v, QStandardItemModel*) {
         v->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 3px 5px; }"));
       }},
      {"sheet with wider padding",
       [](QAbstractItemView* v, QStandardItemModel*) {
         v->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 6px 17px; }"));
       }},
      {"caption renamed",
       [](QAbstractItemView*, QStandardItemModel* m) {
         m->setHeaderData(1, Qt::Horizontal, QStringLiteral("Treffer seit dem letzten Start"));
       }},
      {"caption emptied",
       [](QAbstractItemView*, QStandardItemModel* m) { m->setHeaderData(2, Qt::Horizontal, QString()); }},
      {"caption font of its own",
       [](QAbstractItemView*, QStandardItemModel* m) {
         QFont f(QStringLiteral("Liberation Serif"));
         f.setPixelSize(21);
         m->setHeaderData(0, Qt::Horizontal, f, Qt::FontRole);
       }},
      {"sort indicator", [](QAbstractItemView* v, QStandardItemModel*) { HeaderOf(v)->setSortIndicatorShown(true); }},
      {"column put in front",
       [](QAbstractItemView*, QStandardItemModel* m) {
         m->insertColumn(0);
         m->setHeaderData(0, Qt::Horizontal, QStringLiteral("Aktiv und gesucht"));
       }},
      {"disabled", [](QAbstractItemView* v, QStandardItemModel*) { v->setEnabled(false); }},
      {"right to left", [](QAbstractItemView* v, QStandardItemModel*) { v->setLayoutDirection(Qt::RightToLeft); }},
  };
  for (bool tree : {false, true}) {
    const auto plainModel = MakeModel();
    const auto ourModel = MakeModel();
    const auto plain = MakeView(tree, false);
    const auto ours = MakeView(tree, true);
    plain->setModel(plainModel.get());
    ours->setModel(ourModel.get());
    for (const Step& step : steps) {
      step.change(plain.get(), plainModel.get());
      step.change(ours.get(), ourModel.get());
      EXPECT_EQ(Sizes(ours.get()), Sizes(plain.get())) << (tree ? "tree, " : "table, ") << step.what;
    }
  }
}

// Widths set, the list shown, resized and hidden and shown again: Qt asks
// for the captions' sizes each time, the header measures each once.
TEST(CaptionSizeHeader, MeasuresEachCaptionOnceWhileNothingChanges) {
  const auto model = MakeModel();
  QTableView view;
  CaptionSizeHeader* header = CaptionSizeHeader::InstallOn(&view);
  view.setModel(model.get());
  for (int c = 0; c < 5; ++c) view.setColumnWidth(c, 30 + c);
  for (int c = 0; c < 5; ++c) (void)header->sectionSizeHint(c);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.resize(600, 200);
  view.hide();
  view.show();
  QApplication::processEvents();
  (void)header->sizeHint();
  EXPECT_EQ(header->Measurements(), 5);
  // A new font is measured again, once.
  QFont f = view.font();
  f.setBold(true);
  view.setFont(f);
  (void)header->sizeHint();
  (void)header->sizeHint();
  EXPECT_EQ(header->Measurements(), 10);
}
