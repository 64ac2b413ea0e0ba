#include "app/TamaroApp.h"

#include "core/Product.h"

void InitProductStrings() {
  SetProductName("Kolibra Tamaro");
  SetClientName(GetProductName() + " Client");
}

std::string MainWindowTitle() { return GetProductName() + " Version " + GetVersionText(); }
