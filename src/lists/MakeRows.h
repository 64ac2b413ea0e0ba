#pragma once
// The rows of the built-in make and model lists and the one loop that appends
// them. Each filler of this folder keeps its rows in a constant table in its
// own source file and hands the table to AppendMakes / AppendModels, which add
// one new item per row behind what the caller's list already holds, in table
// order: nothing is looked up, compared, sorted, trimmed or skipped, so a
// second call appends the whole list again. Runs on the caller's thread and
// touches only the list it is given; the list's owner owns the new items.
#include <span>

#include "lookup/LookupItems.h"

namespace make_rows {

// Display name and code, stored exactly as written (Windows-1252 bytes).
struct MakeRow {
  const char* displayName;
  const char* code;
};

// Make code (the code of the make's row), model name and model code.
struct ModelRow {
  const char* makeCode;
  const char* modelName;
  const char* modelCode;
};

void AppendMakes(std::span<const MakeRow> rows, MakeList* target);
void AppendModels(std::span<const ModelRow> rows, ModelList* target);

}  // namespace make_rows
