#pragma once
// The loaders of the CaraWorld make and model lists (caravans "Wohnwagen",
// motorhomes "Wohnmobil"). The main window owns the four lists; start-up
// fills each once on the UI thread, afterwards they are only read.
#include "lookup/LookupItems.h"

class CaraworldLookUp {
 public:
  // Each appends to the list (nothing is cleared): a make list gets
  // "(beliebig)" with the code "all" and then one make per entry of the text
  // (a make named "Other" is shown as "Andere"); a model list gets one model
  // per entry. A missing resource shows one message and leaves the list as it
  // was; a broken text shows one message and appends no entry of the text.
  void LoadWohnwagenMarken(MakeList& list) const;    // resource 378
  void LoadWohnwagenModelle(ModelList& list) const;  // resource 379
  void LoadWohnmobilMarken(MakeList& list) const;    // resource 376
  void LoadWohnmobilModelle(ModelList& list) const;  // resource 377
};

// The one instance of the program.
extern CaraworldLookUp theCaraworldLookUp;
