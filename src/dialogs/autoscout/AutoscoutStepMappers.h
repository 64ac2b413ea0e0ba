#pragma once
// The AutoScout24 car dialog's number lists, apart from the widgets: the
// steps the marketplace offers for price, power and mileage, the mappers
// that turn a typed number into the step at or below it ("von") or at or
// above it ("bis"), the reader of a typed power or mileage, and the rule that
// makes a list's text and exact number of an agent from the box. Called by
// dlg_autoscout's OK; pure functions on Windows-1252 texts, any thread.
#include <string>
#include <string_view>
#include <vector>

// Price: dots, commas and blanks at both ends removed, read as a number.
// A value equal to a step gives the step in plain digits ("12500"); other
// values the step below ("von", never 1500, 2500 or 25000) or above ("bis";
// a value of 1 to 499 gives the lowest step "500", one above 100000 none).
std::string MapPriceFrom(std::string_view typed);
std::string MapPriceTo(std::string_view typed);
// Mileage: as price, cut before the first blank; the steps 5.000, 25.000 ...
// 200.000 with thousands dots.
std::string MapMileageFrom(std::string_view typed);
std::string MapMileageTo(std::string_view typed);
// Power in kW: the list entries "44 (60 PS)" ... "257 (350 PS)"; "bis" of
// 1 to 43 gives the lowest step.
std::string MapPowerFrom(std::string_view typed);
std::string MapPowerTo(std::string_view typed);
// Every mapper gives "(beliebig)" for a text without a leading number.

// A typed power or mileage: dots and commas removed, blanks at both ends
// removed, cut before the first blank and to 7 characters, the leading
// number read (0 without one). "12.345 km" gives 12345.
int ParseComboNumber(std::string_view typed);

// What a number list stores.
struct AutoscoutNumber {
  std::string text;  // the list entry, the mapped step, or "(beliebig)"
  int exact = -1;    // the typed number; -1 for an entry or "(beliebig)"
};
enum class AutoscoutNumberKind { Price, Power, Mileage };
enum class AutoscoutRangeSide { From, To };
// The box text: empty counts as "(beliebig)"; a text equal to an entry (case
// ignored) is stored as it stands with -1; text that reads as no number
// (ReadTypedNumber) is "(beliebig)" with -1 (the dialog's OK refuses such
// text before it gets here); any other text gives the mapped
// step and the typed number.
AutoscoutNumber SaveAutoscoutNumber(const std::vector<std::string>& entries, std::string_view boxText,
                                    AutoscoutNumberKind kind, AutoscoutRangeSide side);
