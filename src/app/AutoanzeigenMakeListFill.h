#pragma once
// Fills the program's Autoanzeigen make lists (TheAutoanzeigenMakeLists) at
// start-up, before any agent is loaded: motorbikes and motorhomes from the
// built-in lists, cars - for which the marketplace has no list of its own -
// from "(beliebig)" (code "Alle") and the display names of the AutoScout24
// car makes, each sent as its own code. The agent dialogs show these lists
// and the URL builders send their codes. UI thread; called by
// TamaroDlg::LoadLookups, each call starts the lists afresh.
#include "lookup/LookupData.h"

struct AutoanzeigenMakeLists;

void FillAutoanzeigenMakeLists(AutoanzeigenMakeLists& lists, const LookupTree& autoscoutCarMakes);
