#pragma once
// Product strings that start-up sets before anything else runs.
#include <string>

// "Kolibra Tamaro" once start-up has set it (empty before).
std::string GetProductName();
void SetProductName(const std::string& name);
// The product name followed by " Client" (empty before start-up).
std::string GetClientName();
void SetClientName(const std::string& name);

// The version text of the program ("5.77.5").
std::string GetVersionText();
// The same text under its second name.
std::string GetBuildText();
