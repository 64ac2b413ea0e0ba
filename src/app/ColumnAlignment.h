#pragma once
// Text alignment of a list column from its stored orientation
// (0 left, 1 right, 2 centred), vertically centred in the row.

#include <Qt>

inline Qt::Alignment ColumnAlignment(int orientation) {
  return (orientation == 1 ? Qt::AlignRight : orientation == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}
