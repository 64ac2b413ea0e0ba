#pragma once
// Hits as a marketplace agent delivers them, for the benchmarks of bench/:
// the fields a hit text of a car marketplace fills, with values that vary
// from hit to hit (names, prices, dates, texts of odd forms).
#include <memory>
#include <string>

#include "core/CarContainer.h"

namespace realistic {

inline const char* Pick(const char* const* list, std::size_t count, unsigned i) { return list[i % count]; }
#define TAMARO_PICK(list, i) Pick(list, sizeof(list) / sizeof(list[0]), i)

// Fills `h` as the i-th hit of agent `agentId`.
inline void Fill(CarContainer& h, unsigned i, const std::string& agentId) {
  static const char* const kMakes[] = {"VW", "BMW", "Audi", "Mercedes-Benz", "Opel", "Ford", "Škoda", "Renault"};
  static const char* const kModels[] = {"Golf", "3er", "A4", "C-Klasse", "Astra", "Focus", "Octavia", "Clio"};
  static const char* const kDescs[] = {"1.4 TSI Highline", "320d Touring Sport Line", "Avant 2.0 TDI S tronic",
                                       "C 200 T-Modell Avantgarde", "1.6 CDTI Innovation", "", "Combi RS"};
  static const char* const kBodies[] = {"Limousine", "Kombi", "Kleinwagen", "SUV/Geländewagen", "Cabrio/Roadster"};
  static const char* const kColours[] = {"Schwarz", "Weiß", "Silber", "Grau", "Blau", "rot", ""};
  static const char* const kFuels[] = {"Benzin", "Diesel", "Elektro", "Hybrid (Benzin/Elektro)"};
  static const char* const kGears[] = {"Schaltgetriebe", "Automatik", "Halbautomatik"};
  static const char* const kPlaces[] = {"D-80331 München", "D-50667 Köln", "D-10115 Berlin", "A-1010 Wien"};
  static const char* const kMarkets[] = {"Mobile (PKW)", "AutoScout24", "Mobile (Nutzfahrzeuge)", "eBay"};
  static const char* const kOddDates[] = {"neu", "", "2005", "NEU"};
  const unsigned r = i * 2654435761u;  // spreads neighbouring numbers
  h.Make = TAMARO_PICK(kMakes, r >> 3);
  h.Model = TAMARO_PICK(kModels, r >> 3);
  h.modelDes = TAMARO_PICK(kDescs, r >> 7);
  h.Autoname = h.Make + " " + h.Model + " " + h.modelDes.str();
  h.Preis = std::to_string(1 + (r >> 9) % 80) + "." + std::to_string(100 + (r >> 5) % 900) + " €";
  if (r % 97 == 0) h.Preis = "Auf Anfrage";
  if (r % 13 == 0) h.Preis = "(MwSt.) " + h.Preis;
  std::string registration = r % 41 == 0 ? TAMARO_PICK(kOddDates, r >> 11)
                                          : (std::to_string(10 + (r >> 4) % 3) + "/" +
                                             std::to_string(10 + (r >> 6) % 16)).substr(0, 5);
  if (!registration.empty()) registration[0] = static_cast<char>('0' + (r >> 4) % 2);
  if (registration == "00/10") registration = "01/10";
  h.EZ = registration;
  h.huDate = r % 7 == 0 ? std::string() : "0" + std::to_string(1 + (r >> 8) % 9) + "/2" + std::to_string((r >> 2) % 8);
  h.KW = std::to_string(40 + (r >> 10) % 300) + " kW";
  h.KM = std::to_string((r >> 12) % 300) + "." + std::to_string(100 + (r >> 3) % 900) + " km";
  h.Aufbau = TAMARO_PICK(kBodies, r >> 13);
  h.Boerse = TAMARO_PICK(kMarkets, r >> 14);
  h.Farbe = TAMARO_PICK(kColours, r >> 15);
  h.Ort = TAMARO_PICK(kPlaces, r >> 16);
  h.ID = std::to_string(300000000u + i);
  h.URLID = h.ID;
  h.AgentID = agentId;
  h.Telefon = "+49 (0)89 " + std::to_string(1000000 + (r >> 5) % 9000000);
  h.Entfernung = std::to_string((r >> 17) % 500) + " km";
  h.ModificationTime = "2026-12-" + std::to_string(10 + (r >> 4) % 6) + "T08:13:" + std::to_string(10 + (r >> 3) % 50);
  h.Getriebeart = TAMARO_PICK(kGears, r >> 18);
  h.Kraftstoff = TAMARO_PICK(kFuels, r >> 19);
  h.Bild = "https://img.classistatic.de/api/v1/mo-prod/images/" + std::to_string(r % 100) + "/" +
           std::to_string(r) + "-" + std::to_string(i) + "?rule=mo-240.jpg";
  h.detailurl = "https://suchen.mobile.de/fahrzeuge/details.html?id=" + h.ID;
  h.EmissionClass = "Euro 6";
  h.EmissionSticker = "4 (Grün)";
  h.standtage = std::to_string((r >> 20) % 200);
  h.Features = "ABS, ESP, Klimaanlage, Navigationssystem, Sitzheizung";
  h.Uhrzeit = "16.12.26 - 08:" + std::to_string(10 + (i / 60) % 50) + ":" + std::to_string(10 + i % 50);
  h.FoundType = i % 5 ? CarContainerFoundNew : CarContainerFoundStock;
}

#undef TAMARO_PICK

}  // namespace realistic
