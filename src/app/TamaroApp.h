#pragma once
#include <string>

// Sets the product strings; the first step of start-up.
void InitProductStrings();
// The main window title: product name, " Version " and the version.
std::string MainWindowTitle();
