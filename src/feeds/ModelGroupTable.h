#pragma once
// The model groups an agent may name instead of one model ("911er (alle)"
// for every Porsche 911, "3er reihe (alle)" for every BMW of the 3 series),
// with the model keys that belong to each group.
//
// A table written into the program; no state, any thread. No filter asks it
// yet: its tests are what proves it.
#include <string>

// Whether the vehicle's model text belongs to the group of that make: make
// and group are compared whole, the member keys are found anywhere in the
// model text ("911" in "porsche 911 carrera", "c 320" in "c 320 cdi"); all
// three without regard to case. An unknown make or group gives false.
bool ModelGroupTable(const std::string& make, const std::string& model, const std::string& group);
