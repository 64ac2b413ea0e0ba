/*
 * Answers Qt's request for a section's size from a memory indexed by logical section, and hands
 * the cases it does not remember straight to QHeaderView. sectionSizeFromContents gathers what a
 * measurement depends on, compares it with the remembered entry and lets the base class measure on
 * a mismatch. Events reaching the header or its viewport pass through Forget first, which empties
 * the memory when the look as a whole may have changed.
 */
#include "ui/CaptionSizeHeader.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QTableView>
#include <QTreeView>
#include <QVariant>

CaptionSizeHeader* CaptionSizeHeader::InstallOn(QTableView* view) {
  // As QTableView makes its own horizontal header.
  auto* header = new CaptionSizeHeader(Qt::Horizontal, view);
  header->setSectionsClickable(true);
  header->setHighlightSections(true);
  view->setHorizontalHeader(header);
  return header;
}

CaptionSizeHeader* CaptionSizeHeader::InstallOn(QTreeView* view) {
  // As QTreeView makes its own header.
  auto* header = new CaptionSizeHeader(Qt::Horizontal, view);
  header->setSectionsMovable(true);
  header->setStretchLastSection(true);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  view->setHeader(header);
  return header;
}

QSize CaptionSizeHeader::sectionSizeFromContents(int logicalIndex) const {
  // What Qt's measurement reads, in its order: the polish first, a size the
  // model gives and an icon are taken as Qt takes them, unremembered.
  ensurePolished();
  const QAbstractItemModel* m = model();
  // Also guards the vector access below, where a negative index cast to size_t would become huge.
  if (!m || logicalIndex < 0) return QHeaderView::sectionSizeFromContents(logicalIndex);
  const Qt::Orientation o = orientation();
  if (m->headerData(logicalIndex, o, Qt::SizeHintRole).isValid())
    return QHeaderView::sectionSizeFromContents(logicalIndex);
  const QVariant decoration = m->headerData(logicalIndex, o, Qt::DecorationRole);
  if (decoration.isValid() && !(qvariant_cast<QIcon>(decoration).isNull() && qvariant_cast<QPixmap>(decoration).isNull()))
    return QHeaderView::sectionSizeFromContents(logicalIndex);
  const QVariant fontValue = m->headerData(logicalIndex, o, Qt::FontRole);
  QFont f = fontValue.isValid() && fontValue.canConvert<QFont>() ? qvariant_cast<QFont>(fontValue) : font();
  // Font and caption serve only as the key here; the base class reads the model again when it
  // measures.
  f.setBold(true);
  const QString caption = m->headerData(logicalIndex, o, Qt::DisplayRole).toString();

  // Index 4 on an empty vector makes five entries, four of them still not valid. The reference is
  // taken after the resize, which may move the entries.
  if (measured_.size() <= static_cast<size_t>(logicalIndex)) measured_.resize(static_cast<size_t>(logicalIndex) + 1);
  Measured& known = measured_[static_cast<size_t>(logicalIndex)];
  const bool same = known.valid && known.caption == caption && known.font == f && known.style == style() &&
                    known.enabled == isEnabled() && known.sortIndicator == isSortIndicatorShown();
  if (same) return known.size;
  ++measurements_;
  known = Measured{true, caption, f, style(), isEnabled(), isSortIndicatorShown(),
                   QHeaderView::sectionSizeFromContents(logicalIndex)};
  return known.size;
}

void CaptionSizeHeader::Forget(const QEvent* e) {
  switch (e->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ApplicationLayoutDirectionChange:
      // Everything goes, because the layout direction is no part of the key and a style can change
      // its metrics while its pointer stays the same.
      measured_.clear();
      break;
    default:
      break;
  }
}

bool CaptionSizeHeader::event(QEvent* e) {
  // Forgetting comes first, so that a size asked for during Qt's own handling is measured afresh.
  Forget(e);
  return QHeaderView::event(e);
}

bool CaptionSizeHeader::viewportEvent(QEvent* e) {
  Forget(e);
  return QHeaderView::viewportEvent(e);
}
