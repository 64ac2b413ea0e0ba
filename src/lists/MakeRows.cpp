/*
 * Turns constant table rows into heap-allocated list items, one per row, handing each item the
 * row's texts.
 */
#include "lists/MakeRows.h"

#include <memory>

namespace make_rows {

void AppendMakes(std::span<const MakeRow> rows, MakeList* target) {
  // Old size plus new rows, say 2 + 38 = 40, is reserved up front, so the loop never reallocates.
  target->reserve(target->size() + rows.size());
  for (const MakeRow& row : rows) {
    target->push_back(std::make_unique<OD_Marken>());
    OD_Marken& item = *target->back();
    item.displayName = row.displayName;
    item.code = row.code;
  }
}

void AppendModels(std::span<const ModelRow> rows, ModelList* target) {
  target->reserve(target->size() + rows.size());
  for (const ModelRow& row : rows) {
    target->push_back(std::make_unique<OD_Modelle>());
    OD_Modelle& item = *target->back();
    item.makeCode = row.makeCode;
    item.modelName = row.modelName;
    item.modelCode = row.modelCode;
  }
}

}  // namespace make_rows
