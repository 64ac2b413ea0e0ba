#pragma once
// Texts cut off by their control: a walk over a window's shown labels, check
// boxes, radio buttons, push buttons and combo boxes that names every text
// wider than the room its control gives it. Widget tests only (UI thread).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace textfit {

// The widest line of a text (a label may hold several).
inline int WidestLine(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// A button's text without its "&" mnemonic marks ("&&" stays one "&").
inline QString ShownText(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

inline std::string Describe(const QWidget* w, const QString& text, int need, int room) {
  const QWidget* window = w->window();
  return FromQString(window ? window->windowTitle() : QString()) + " / " + w->metaObject()->className() + " " +
         FromQString(w->objectName()) + ": \"" + FromQString(text) + "\" needs " + std::to_string(need) + " px, has " +
         std::to_string(room);
}

// The room a check box or radio button leaves its text.
inline int IndicatorRoom(const QAbstractButton* b, bool radio) {
  const QStyle* s = b->style();
  const int indicator = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, b);
  const int spacing = s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                     nullptr, b);
  const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
  return b->width() - indicator - spacing - icon;
}

// Every shown control of `root` (root included) whose text does not fit.
inline std::vector<std::string> CutTexts(QWidget* root) {
  std::vector<std::string> cut;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(root) || w->width() <= 0) continue;
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) continue;
      const int room = label->contentsRect().width() - 2 * std::max(0, label->margin()) -
                       std::max(0, label->indent());
      if (label->wordWrap()) {
        const QRect needed = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap | label->alignment(), text);
        if (needed.height() > label->contentsRect().height() || needed.width() > room)
          cut.push_back(Describe(w, text, needed.height(), label->contentsRect().height()) + " (lines)");
        continue;
      }
      const int need = WidestLine(fm, text);
      if (need > room) cut.push_back(Describe(w, text, need, room));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      const QString text = ShownText(check->text());
      const int need = fm.horizontalAdvance(text);
      const int room = IndicatorRoom(check, false);
      if (!text.isEmpty() && need > room) cut.push_back(Describe(w, text, need, room));
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      const QString text = ShownText(radio->text());
      const int need = fm.horizontalAdvance(text);
      const int room = IndicatorRoom(radio, true);
      if (!text.isEmpty() && need > room) cut.push_back(Describe(w, text, need, room));
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      const QString text = ShownText(button->text());
      if (text.isEmpty()) continue;
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
      const int need = fm.horizontalAdvance(text) + icon;
      const int room = button->contentsRect().width() - 4;
      if (need > room) cut.push_back(Describe(w, text, need, room));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // The closed box shows an entry in its edit field: the room left of
      // the arrow, as the style lays it out.
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      option.frame = combo->hasFrame();
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo);
      const int room = field.width() - 2;
      for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int need = fm.horizontalAdvance(text);
        if (need > room) cut.push_back(Describe(w, text, need, room) + " (entry " + std::to_string(i) + ")");
      }
    }
  }
  return cut;
}

// Every caption and every cell text of the shown rows of a list that is wider
// than its column (the cell's margins and a decoration icon counted).
inline std::vector<std::string> CutCells(QAbstractItemView* view) {
  std::vector<std::string> cut;
  QAbstractItemModel* model = view->model();
  if (!model) return cut;
  QHeaderView* header = nullptr;
  if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
  if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
  if (!header) return cut;
  const QFontMetrics fm(view->font());
  const QFontMetrics headerFm(header->font());
  const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  const int rows = std::min(model->rowCount(), 200);
  for (int c = 0; c < model->columnCount(); ++c) {
    if (header->isSectionHidden(c) || header->sectionSize(c) <= 0) continue;
    const int room = header->sectionSize(c);
    const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    // The caption with the header's own margins and the room of a sort arrow.
    const int captionNeed = headerFm.horizontalAdvance(caption) +
                            2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    if (!caption.isEmpty() && captionNeed > room)
      cut.push_back(Describe(view, caption, captionNeed, room) + " (caption " + std::to_string(c) + ")");
    for (int r = 0; r < rows; ++r) {
      const QModelIndex index = model->index(r, c);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const QVariant font = index.data(Qt::FontRole);
      const QFontMetrics cellFm = font.isValid() ? QFontMetrics(font.value<QFont>()) : fm;
      const bool icon = index.data(Qt::DecorationRole).isValid();
      const int need = cellFm.horizontalAdvance(text) + margin + (icon ? view->iconSize().width() + 4 : 0);
      if (need > room)
        cut.push_back(Describe(view, text, need, room) + " (row " + std::to_string(r) + ", column " +
                      std::to_string(c) + ")");
    }
  }
  return cut;
}

}  // namespace textfit
