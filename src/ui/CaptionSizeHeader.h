#pragma once
// A list header that measures each caption once. Qt measures every section
// again whenever it has dropped its size hint (a column width set, a resize,
// the list shown), shaping each caption in bold through the style each time;
// the main window's lists are set up column by column, so one start measured
// the agent list's captions four times. This header keeps each section's
// measured size together with what it was measured from (caption, font,
// style, state) and measures again only when one of those differs, or after
// a style, font or layout direction change. The sizes are the ones Qt's own
// header gives: a section's size hangs on its caption, font, icon, the style
// and the header's enabled state and sort indicator, nothing else. UI thread;
// owned by its view like any header.
#include <QFont>
#include <QHeaderView>
#include <QSize>
#include <QString>
#include <vector>

class QTableView;
class QTreeView;

class CaptionSizeHeader : public QHeaderView {
 public:
  using QHeaderView::QHeaderView;

  // Gives `view` a caption-size header set up as the view's own default header.
  static CaptionSizeHeader* InstallOn(QTableView* view);
  static CaptionSizeHeader* InstallOn(QTreeView* view);

  // How many sections were measured by the style so far (for the tests).
  int Measurements() const { return measurements_; }

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override;
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  struct Measured {
    bool valid = false;
    QString caption;
    QFont font;
    const QStyle* style = nullptr;
    bool enabled = false;
    bool sortIndicator = false;
    QSize size;
  };
  void Forget(const QEvent* e);

  mutable std::vector<Measured> measured_;
  mutable int measurements_ = 0;
};
