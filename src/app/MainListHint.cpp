/*
 * Writes a hint into the viewport of a list without rows; a view that has no model yet counts as
 * empty too.
 */
#include "app/MainListHint.h"

#include <QAbstractItemView>
#include <QColor>
#include <QFont>
#include <QPainter>

void PaintEmptyListHint(QAbstractItemView& view, const QString& hint, const QFont* font) {
  if ((view.model() && view.model()->rowCount() > 0) || hint.isEmpty()) return;
  QPainter p(view.viewport());
  if (font) p.setFont(*font);
  p.setPen(QColor(110, 110, 110));
  p.drawText(view.viewport()->rect().adjusted(10, 8, -10, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             hint);
}
