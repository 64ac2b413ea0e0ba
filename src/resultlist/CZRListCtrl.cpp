#include "resultlist/CZRListCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

#include "platform/TextCodec.h"
#include "ui/QtColour.h"

void CZRListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  auto* model = qobject_cast<const CZRListModel*>(index.model());
  if (!model) return;
  paintedRows.insert(index.row());
  const bool selected = option.state & QStyle::State_Selected;
  const auto info = const_cast<CZRListModel*>(model)->RowElements(index.row());
  CZRDesignElement* element = info ? info->GetElement(index.column()) : nullptr;
  painter->save();
  painter->setClipRect(option.rect);
  const COLORREF bg = selected ? HighlightColour() : FromQColor(option.palette.color(QPalette::Base));
  if (element) {
    element->Draw(*painter, FromQRect(option.rect), bg, selected);
  } else {
    painter->fillRect(option.rect, ToQColor(bg));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.adjusted(3, 1, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
  }
  painter->restore();
}

bool CZRListDelegate::editorEvent(QEvent* event, QAbstractItemModel* m, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* me = static_cast<QMouseEvent*>(event);
  auto* model = qobject_cast<CZRListModel*>(m);
  if (!model || me->button() != Qt::LeftButton) return false;
  const int row = index.row();
  if (const auto info = model->RowElements(row))
    if (CZRDesignElement* e = info->GetElement(index.column()))
      e->OnClick(me->position().toPoint(), FromQRect(option.rect), row);
  if (auto* list = qobject_cast<CZRListCtrl*>(parent())) list->RedrawRow(row);
  return false;
}

CZRListCtrl::CZRListCtrl(QWidget* parent) : QTableView(parent), delegate_(new CZRListDelegate(this)) {
  setItemDelegate(delegate_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  horizontalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFrameShape(QFrame::StyledPanel);
  SetRowHeight(CZRListModel::kRowHeight);
}

void CZRListCtrl::SetListModel(CZRListModel* model) {
  model_ = model;
  setModel(model);
  model->SetList(this);
  connect(model, &CZRListModel::action, this, &CZRListCtrl::action);
  SetupColumns();
}

void CZRListCtrl::SetupColumns() {
  for (int c = 0; c < 5; ++c) setColumnWidth(c, CZRListModel::kColumnWidths[c]);
  SetRowHeight(CZRListModel::kRowHeight);
}

void CZRListCtrl::SetRowHeight(int height) {
  // Fixed sections: the view never asks the rows for their size.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(height);
}

int CZRListCtrl::GetColumnCount() const { return model() ? model()->columnCount() : 0; }

CZRDesignElement* CZRListCtrl::GetItemElement(int row, int column) {
  if (!model_ || row < 0 || row >= model_->GetCount() || column < 0 || column >= GetColumnCount()) return nullptr;
  const auto info = model_->RowElements(row);
  return info ? info->GetElement(column) : nullptr;
}

void CZRListCtrl::RedrawRow(int row) {
  if (!model_ || row < 0 || row >= model_->GetCount()) return;
  const QRect r = visualRect(model_->index(row, 0));
  viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
  emit rowRedrawn(row);
}

void CZRListCtrl::OnPictureLoaded(QByteArray id) {
  if (!model_ || id.size() != 16) return;
  Guid g;
  std::memcpy(g.bytes.data(), id.constData(), 16);
  RedrawRow(model_->RowOf(g));
}
