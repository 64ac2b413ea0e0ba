#pragma once
// A page of the Mobile feed of the maker's vehicle server and a dealer's
// Mobile agents, for the benchmarks of bench/: 1,000 "<Table>" records with
// every element the feed fills (ids, dates, class, make and model, the
// vehicle's figures, the seller, a description of real length, equipment
// codes, images), spread over the vehicle classes as the feed delivers them;
// agents spread over the Mobile market keys as a dealer keeps them, with
// make, price, mileage, registration, equipment, free-text and radius
// wishes. Setup loads the Mobile reference data and the post-code places.
#include <memory>
#include <string>
#include <vector>

#include "core/Suchparameter.h"
#include "feeds/AgentSnapshot.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/XmlResources.h"
#include "lookup/ZipLocationManager.h"

namespace mobile_page {

constexpr int kRecords = 1000;

inline const char* const kZips[] = {"80331", "10115", "20095", "50667", "60311", "70173", "01067", "90402"};

struct ClassShare {
  const char* classKey;
  const char* market;
  int recordsPerThousand;
  int agentsPerFiveHundred;
};

// Records roughly as the feed delivers them; agents as a dealer keeps them.
constexpr ClassShare kShares[] = {
    {"Car", "Mobile (PKW)", 640, 250},
    {"VanUpTo7500", "Mobile (LKW bis 7,5t)", 90, 50},
    {"Motorbike", "Mobile (Motorrad)", 70, 30},
    {"Motorhome", "Mobile (Wohn)", 60, 30},
    {"TruckOver7500", "Mobile (LKW über 7,5t)", 30, 30},
    {"SemiTrailerTruck", "Mobile (SZM)", 20, 20},
    {"SemiTrailer", "Mobile (Auflieger)", 20, 15},
    {"Trailer", "Mobile (Anhänger)", 20, 15},
    {"Bus", "Mobile (Busse)", 10, 10},
    {"ConstructionMachine", "Mobile (Baumaschinen)", 20, 20},
    {"ForkliftTruck", "Mobile (Alle LKW)", 20, 30},
};

struct Make {
  std::string key, name;
};

inline std::vector<Make> CarMakes() {
  std::vector<Make> makes;
  for (const auto& m : theMesaLookup.CarMakes()) {
    makes.push_back({m->key, m->DisplayName()});
    if (makes.size() == 12) break;
  }
  return makes;
}

inline std::string Element(const char* code, const std::string& value) {
  return std::string("<") + code + ">" + value + "</" + code + ">";
}

inline std::string Record(int i, const char* classKey, const std::vector<Make>& makes) {
  const Make& make = makes[static_cast<std::size_t>(i * 7) % makes.size()];
  const int price = 3000 + (i * 7919) % 60000;
  const int km = (i * 104729) % 250000;
  const int year = 2008 + i % 16;
  std::string r = "<Table>";
  r += Element("db_id", std::to_string(900000 + i));
  r += Element("md", "2024-03-15T08:" + std::to_string(10 + i % 50) + ":00+01:00");
  r += Element("cd", "2024-03-0" + std::to_string(1 + i % 9) + "T07:00:00+01:00");
  r += Element("cs", classKey);
  r += Element("hc", i % 3 ? "false" : "true");
  r += Element("acc", "false");
  r += Element("k", std::to_string(380000000 + i));
  r += Element("mk", make.key);
  r += Element("mod", i % 2 ? "A4" : "320");
  r += Element("mv", make.name + " Modell " + std::to_string(i % 40) + " 2.0 TDI Sport &amp; Style");
  r += Element("c", i % 2 ? "EstateCar" : "Limousine");
  r += Element("q", "https://suchen.mobile.de/fahrzeuge/details.html?id=" + std::to_string(380000000 + i));
  r += Element("fr", (i % 12 < 9 ? "0" : "") + std::to_string(1 + i % 12) + "/" + std::to_string(year));
  r += Element("cy", std::to_string(year));
  r += Element("cl", "AUTOMATIC_CLIMATISATION_2_ZONES");
  r += Element("m", std::to_string(km / 1000) + "." + std::to_string(100 + km % 900));
  r += Element("g", i % 2 ? "AUTOMATIC_GEAR" : "MANUAL_GEAR");
  r += Element("fu", i % 3 ? "DIESEL" : "PETROL");
  r += Element("dc", "FOUR_OR_FIVE");
  r += Element("p", std::to_string(60 + i % 200));
  r += Element("it", "PARTIAL_LEATHER");
  r += Element("z", kZips[i % 8]);
  r += Element("coc", "DE");
  r += Element("ci", "München");
  r += Element("ec", i % 2 ? "BLACK" : "GREY");
  r += Element("ems", "EMISSIONSSTICKER_GREEN");
  r += Element("emc", "EURO6");
  r += Element("gi", "HU: 0" + std::to_string(1 + i % 9) + "/2026");
  r += Element("lw", std::to_string(1800 + i % 2000));
  r += Element("ns", "5");
  r += Element("tel", "(089) 12345-" + std::to_string(i) + " &amp; 0171 555" + std::to_string(i));
  r += Element("fax", "089 12345-99");
  r += Element("cp", std::to_string(price) + ".00");
  r += Element("sc", "false");
  r += Element("sd", i % 10 ? "DEALER" : "FOR_SALE_BY_OWNER");
  r += Element("sn", "Autohaus Beispiel GmbH &amp; Co. KG");
  r += Element("ss", "Hauptstraße " + std::to_string(i % 200));
  r += Element("vr", "0.19");
  r += Element("v", i % 4 ? "true" : "false");
  r += Element("d", "Gepflegtes Fahrzeug aus erster Hand, scheckheftgepflegt, Nichtraucher. "
                    "Ausstattung: Navigationssystem, Sitzheizung, Einparkhilfe vorne und hinten, "
                    "LED-Scheinwerfer, Spurhalteassistent, Tempomat, Bluetooth-Freisprecheinrichtung, "
                    "Alufelgen 18 Zoll, Winterreifen auf Stahlfelgen. Finanzierung und Leasing möglich. "
                    "Inzahlungnahme Ihres Gebrauchtwagens. Irrtümer und Zwischenverkauf vorbehalten.");
  r += Element("f", "ABS,ESP,ALLOY_WHEELS,BLUETOOTH,CENTRAL_LOCKING,CRUISE_CONTROL,ELECTRIC_HEATED_SEATS,"
                    "ELECTRIC_WINDOWS,NAVIGATION_SYSTEM,PARKING_SENSORS,POWER_ASSISTED_STEERING,"
                    "START_STOP_SYSTEM,LIGHT_SENSOR,AUTOMATIC_RAIN_SENSOR,MULTIFUNCTIONAL_WHEEL,IMMOBILIZER");
  r += Element("gu", "https://img.example.invalid/" + std::to_string(i) + "/1.jpg|https://img.example.invalid/" +
                         std::to_string(i) + "/2.jpg");
  r += "</Table>";
  return r;
}

inline std::vector<std::string> Page(const std::vector<Make>& makes) {
  std::vector<std::string> page;
  for (const ClassShare& share : kShares)
    for (int n = 0; n < share.recordsPerThousand; ++n)
      page.push_back(Record(static_cast<int>(page.size()), share.classKey, makes));
  while (page.size() < kRecords) page.push_back(Record(static_cast<int>(page.size()), "Car", makes));
  return page;
}

// The agents as the window holds them; Agents below is their snapshot.
inline AgentArray AgentList(const std::vector<Make>& makes, int count = 500) {
  AgentArray agents;
  int n = 0;
  for (const ClassShare& share : kShares) {
    const int inShare = share.agentsPerFiveHundred * count / 500;
    for (int k = 0; k < inShare && n < count; ++k, ++n) {
      auto a = std::make_shared<suchparameter>();
      a->ID = std::to_string(n).insert(0, 1, 'A');
      a->Agentname = "Suchauftrag ";
      a->Agentname += std::to_string(n);
      a->Agentname += ' ';
      a->Agentname += share.market;
      a->Boerse = share.market;
      a->started = 1;
      // Car agents name a make; half of the others take any make.
      const bool cars = std::string(share.market) == "Mobile (PKW)";
      if (cars || k % 2) a->Marke = makes[static_cast<std::size_t>(k) % makes.size()].name;
      a->genauPreisvon = 2000 + (k % 20) * 2500;
      a->genauPreisbis = a->genauPreisvon + 5000;
      if (k % 2) a->genaukmbis = 80000 + (k % 7) * 20000;
      if (k % 3 == 0) {
        a->EZvon = std::to_string(2012 + k % 8);
        a->ezVonMonth = "01";
      }
      if (k % 4 == 0) a->HasUsb = 1;
      if (k % 6 == 0) a->Navigationssystem = 1;
      if (k % 8 == 0) a->HasLEDHeadlights = 1;
      if (k % 9 == 0) a->Freitext = "scheckheft";
      if (k % 3 == 1) {
        a->PLZ = kZips[k % 8];
        a->PLZUmkreis = "200 km";
      }
      if (std::string(share.market) == "Mobile (Alle LKW)")
        a->Kategorie = k % 2 ? "alle Stapler" : "alle LKW über 7,5t";
      agents.push_back(a);
    }
  }
  while (n < count) {
    auto a = std::make_shared<suchparameter>();
    a->ID = std::to_string(n++).insert(0, 1, 'A');
    a->Boerse = "Mobile (PKW)";
    a->started = 1;
    a->Marke = makes[static_cast<std::size_t>(n) % makes.size()].name;
    agents.push_back(a);
  }
  return agents;
}

inline std::shared_ptr<const AgentSnapshot> Agents(const std::vector<Make>& makes, int count = 500) {
  return BuildAgentSnapshot(AgentList(makes, count), IgnoreConfig{});
}

// Loads the reference data, once (the logs are the caller's).
inline void Setup() {
  static const bool done = [] {
    std::string mobile;
    LoadXmlResource(kMobileLookupResource, mobile);
    theMesaLookup.LoadFromXml(mobile);
    std::string locations = "<r>";
    for (int i = 0; i < 8; ++i)
      locations += std::string("<LocationInformation country=\"DE\" zip=\"") + kZips[i] + "\" long=\"" +
                   std::to_string(7.0 + i * 0.8) + "\" lat=\"" + std::to_string(48.0 + i * 0.5) +
                   "\" city=\"Ort\"/>";
    TheZipLocationManager().ParseLocations(locations + "</r>");
    return true;
  }();
  (void)done;
}

// The server's answer around a page: the status spans, then the data set
// with a line end after every record (the reader removes them).
inline std::string Answer(const std::vector<std::string>& page) {
  std::string answer =
      "<html><body><span id=\"lbl_ExecutionTime\">Anzahl Fahrzeuge: 1000 Ausführungszeit: 00:00:01.2</span>"
      "<span id=\"lbl_APIDelay\">0</span><span id=\"lbl_carData\">MobileInterface\n<NewDataSet>\n";
  for (const std::string& record : page) (answer += record) += "\n";
  answer += "</NewDataSet></span></body></html>";
  return answer;
}

}  // namespace mobile_page
