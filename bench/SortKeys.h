/*
 * Turns a hit array into a flat vector of key and pointer pairs for one column, then times a plain
 * std::sort of it as the base side of a RatioTimer. One extraction fills at most one of the two
 * vectors, and the sorting side picks its template instance by which one holds entries. Extraction
 * and copying stay outside the timed lambda.
 */
#pragma once
// The bare baseline of the sorting benchmarks: the keys a sort-list column
// orders by, extracted beforehand (trimmed, lower-cased texts; the record's
// number keys), and std::sort of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "core/CarContainerList.h"

// The pointers are borrowed from the hits' shared pointers and keep no vehicle alive.
struct ExtractedSortKeys {
  std::vector<std::pair<std::string, const CarContainer*>> text;
  std::vector<std::pair<long long, const CarContainer*>> number;
};

// For example, "\t Audi A4 " becomes "audi a4"; a text of blanks alone becomes empty.
inline std::string LowerTrimmedKey(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t from = 0;
  while (from < s.size() && blank(s[from])) ++from;
  s.erase(0, from);
  // Without the unsigned char cast, bytes above 127 could reach tolower as negative values, which
  // is undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The keys of the sort-list column `caption` (SortListOrders) of every hit.
inline ExtractedSortKeys ExtractSortKeys(const std::string& c, const CarContainerArray& hits) {
  ExtractedSortKeys keys;
  for (const CarContainerPtr& h : hits) {
    const HitSortKeys& k = h->sortKeys;
    // Captions must match exactly; an unknown one falls through to the status text keys.
    if (c == "Preis") keys.number.emplace_back(k.price, h.get());
    else if (c == "Erstzulassung") keys.number.emplace_back(k.registration, h.get());
    else if (c == "Hauptuntersuchung") keys.number.emplace_back(k.inspection, h.get());
    else if (c == "Kilometerstand") keys.number.emplace_back(k.mileage, h.get());
    else if (c == "Leistung") keys.number.emplace_back(k.power, h.get());
    else if (c == "Entfernung") keys.number.emplace_back(k.distance, h.get());
    else if (c == "Standtage") keys.number.emplace_back(k.daysOnline, h.get());
    else if (c == "Datum - Uhrzeit") keys.number.emplace_back(k.foundTime, h.get());
    else if (c == "Fahrzeugname") keys.text.emplace_back(LowerTrimmedKey(h->Autoname), h.get());
    else if (c == "Aufbau") keys.text.emplace_back(LowerTrimmedKey(h->Aufbau), h.get());
    else if (c == "Kraftstoffart") keys.text.emplace_back(LowerTrimmedKey(h->Kraftstoff), h.get());
    else if (c == "Getriebeart") keys.text.emplace_back(LowerTrimmedKey(h->Getriebeart), h.get());
    else if (c == "Farbe") keys.text.emplace_back(LowerTrimmedKey(h->Farbe), h.get());
    else if (c == "Ort") keys.text.emplace_back(LowerTrimmedKey(h->Ort), h.get());
    else if (c == "Autobörse") keys.text.emplace_back(LowerTrimmedKey(h->Boerse), h.get());
    else if (c == "Telefon") keys.text.emplace_back(LowerTrimmedKey(h->Telefon), h.get());
    else keys.text.emplace_back(LowerTrimmedKey(h->CurrentStatusText()), h.get());
  }
  return keys;
}

// Taking the keys by value leaves the caller's vector unsorted, so repeated calls start from the
// same order.
template <class Key>
void SortBaseline(RatioTimer& timer, std::vector<std::pair<Key, const CarContainer*>> keys) {
  timer.Base([&] {
    // Comparing only the key leaves ties in unspecified order.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  });
  benchmark::DoNotOptimize(keys.data());
}

inline void SortBaseline(RatioTimer& timer, const ExtractedSortKeys& keys) {
  // Without hits both vectors are empty, and the number branch times an empty sort.
  if (!keys.text.empty()) SortBaseline(timer, keys.text);
  else SortBaseline(timer, keys.number);
}
