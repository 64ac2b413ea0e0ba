#pragma once
// The style sheet of the main window's two lists (the agents and the
// single-line hits): the list's frame and row colours and its header's
// sections in one sheet, so that it is read and the widgets are polished
// once. `viewClass` names the list's view class ("QTableView", "QTreeView").
// The rows and the sections have light backgrounds of their own; under a
// dark desktop their texts turn dark with them.
#include <QColor>
#include <QPalette>
#include <QString>

#include "ui/QtColour.h"

inline QString MainListSheet(const char* viewClass) {
  return QString::fromLatin1(viewClass) +
         QStringLiteral(" { border: 1px solid #b4b4b4; background: white; alternate-background-color: #f7f9fc;%1 }"
                        " QHeaderView::section { background: #ebebeb; border: none;"
                        " border-right: 1px solid #c8c8c8; border-bottom: 1px solid #c8c8c8; padding: 3px 5px;%2 }")
             .arg(SheetTextColour(QColor(0xF7, 0xF9, 0xFC), QPalette::Text),
                  SheetTextColour(QColor(0xEB, 0xEB, 0xEB), QPalette::ButtonText));
}
