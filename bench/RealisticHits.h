/*
 * Builds made-up car hits for the benchmarks, either as a filled CarContainer or as finished hit
 * text. Each value is a constant or is worked out from the hit number and the agent id, with no
 * random source and no state kept between calls, so the same number gives the same hit on every
 * run. Fill sets the common fields, and FillAutoScout24 calls it first, then overwrites or adds
 * what that market has in its own form. AutoScout24HitText fills a container this way and writes
 * it out, mixing its fields with fixed texts and values taken straight from the hit number.
 */
#pragma once
// Hits as a marketplace agent delivers them, for the benchmarks of bench/:
// the fields a hit text of a car marketplace fills, with values that vary
// from hit to hit (names, prices, dates, texts of odd forms).
#include <memory>
#include <string>

#include "core/CarContainer.h"
#include "core/HitText.h"

namespace realistic {

// The remainder wraps a number of any size into the list, so callers can pass raw bits of r. The
// list must not be empty, since a count of 0 would divide by zero.
inline const char* Pick(const char* const* list, std::size_t count, unsigned i) { return list[i % count]; }
// Works only on a true array: for a pointer, sizeof would give the pointer's size and a wrong
// count.
#define TAMARO_PICK(list, i) Pick(list, sizeof(list) / sizeof(list[0]), i)

// Fills `h` as the i-th hit of agent `agentId`.
inline void Fill(CarContainer& h, unsigned i, const std::string& agentId) {
  // kMakes and kModels belong together entry by entry. Both are picked with r >> 3, so they must
  // keep the same length and order, or a make gets another make's model.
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
  // The product wraps modulo 2^32. Because the factor is odd, no two hit numbers share an r. Hit 0
  // gives r = 0, so it meets each "r % n == 0" case below at once. The fields shift r by different
  // amounts so that they don't all change in step.
  const unsigned r = i * 2654435761u;  // spreads neighbouring numbers
  h.Make = TAMARO_PICK(kMakes, r >> 3);
  h.Model = TAMARO_PICK(kModels, r >> 3);
  h.modelDes = TAMARO_PICK(kDescs, r >> 7);
  // Needs the three fields above to be set already. An empty description leaves a blank at the end
  // of the name.
  h.Autoname = h.Make + " " + h.Model + " " + h.modelDes.str();
  // Adding 100 keeps three digits after the thousands dot without padding. Hit 1 has r =
  // 2654435761, which gives 1 + 44 and 100 + 817, so "45.917 €". The range is 1.100 € to 80.999 €.
  h.Preis = std::to_string(1 + (r >> 9) % 80) + "." + std::to_string(100 + (r >> 5) % 900) + " €";
  if (r % 97 == 0) h.Preis = "Auf Anfrage";
  // Comes after the price on request, so both can apply: hit 0 reads "(MwSt.) Auf Anfrage".
  if (r % 13 == 0) h.Preis = "(MwSt.) " + h.Preis;
  // The ordinary form is month/year with five characters, the year running from 10 to 25. For hit
  // 1 this step and the next one give "10/16".
  std::string registration = r % 41 == 0 ? TAMARO_PICK(kOddDates, r >> 11)
                                          : (std::to_string(10 + (r >> 4) % 3) + "/" +
                                             std::to_string(10 + (r >> 6) % 16)).substr(0, 5);
  // One of the odd texts is empty and has no first character to replace, hence the check.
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
  // Counting up from a fixed base gives each hit its own id. The detail address further down is
  // built from it, so the id has to be set first.
  h.ID = std::to_string(300000000u + i);
  h.URLID = h.ID;
  h.AgentID = agentId;
  h.Telefon = "+49 (0)89 " + std::to_string(1000000 + (r >> 5) % 9000000);
  h.Entfernung = std::to_string((r >> 17) % 500) + " km";
  // Days run from 10 to 15 and seconds from 10 to 59; starting at 10 gives two digits without
  // padding.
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
  // Uses i itself, not r, so neighbouring hits get neighbouring times. Seconds wrap after 50 hits
  // but the minute moves on after 60, so times repeat: hits 0 and 50 both get 08:10:10.
  h.Uhrzeit = "16.12.26 - 08:" + std::to_string(10 + (i / 60) % 50) + ":" + std::to_string(10 + i % 50);
  // Every fifth hit, starting with hit 0, counts as stock; the other four are new.
  h.FoundType = i % 5 ? CarContainerFoundNew : CarContainerFoundStock;
}

// A text of `length` hexadecimal digits that differs from hit to hit.
inline std::string HexOf(unsigned long long value, std::size_t length) {
  static const char kHex[] = "0123456789abcdef";
  std::string out(length, '0');
  // Fills from the last digit to the first, stepping value on after each one. Testing k before
  // lowering it ends the loop at 0 without the unsigned index wrapping into an access, and a
  // length of 0 gives an empty text.
  for (std::size_t k = length; k-- > 0; value = value * 6364136223846793005ull + 1442695040888963407ull)
    out[k] = kHex[(value >> 59) & 15];
  return out;
}

// A listing id as AutoScout24 gives it (a GUID, 36 characters).
inline std::string ListingGuid(unsigned i, unsigned salt) {
  // The product is taken in 64 bits, so it can't wrap. The salt keeps several ids of one hit
  // apart; as long as salts stay below 7919, no two pairs of hit and salt share a starting value.
  const std::string h = HexOf(i * 7919ull + salt, 32);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

// Fills `h` as the i-th hit of agent `agentId` with every field a hit text
// of AutoScout24 fills (about 1,950 bytes of hit text): the fields of Fill,
// listing ids as GUIDs, the listing's and the gallery picture's addresses in
// the marketplace's form, creation and change times to the millisecond, the
// permitted weight, the source, the seller flags and the equipment list of
// some sixty items (about 600 bytes) drawn from the marketplace's names.
inline void FillAutoScout24(CarContainer& h, unsigned i, const std::string& agentId) {
  // Must run first: the slug below reads make, model, description and fuel from it, and the
  // assignments that follow replace its id, market, addresses and times.
  Fill(h, i, agentId);
  static const char* const kEquipment[] = {
      "ABS", "Abstandstempomat", "Alarmanlage", "Allradantrieb", "Ambientebeleuchtung", "Anhängerkupplung",
      "Apple CarPlay", "Android Auto", "Armlehne", "Beheizbares Lenkrad", "Berganfahrassistent", "Bluetooth",
      "Bordcomputer", "CD", "Dachreling", "DAB-Radio", "Elektr. Fensterheber", "Elektr. Heckklappe",
      "Elektr. Seitenspiegel", "Elektr. Sitzeinstellung", "Elektr. Wegfahrsperre", "ESP", "Fernlichtassistent",
      "Freisprecheinrichtung", "Garantie", "Gepäckraumabtrennung", "Geschwindigkeitsbegrenzungsanlage",
      "Innenspiegel autom. abblendend", "Isofix", "Kurvenlicht", "LED-Hauptscheinwerfer", "LED-Tagfahrlicht",
      "Leichtmetallfelgen", "Lichtsensor", "Lederlenkrad", "Lordosenstütze", "Luftfederung", "Massagesitze",
      "Mittelarmlehne", "MP3", "Multifunktionslenkrad", "Musikstreaming integriert", "Navigationssystem",
      "Nebelscheinwerfer", "Notbremsassistent", "Notrufsystem", "Nichtraucherfahrzeug", "Panoramadach",
      "Parkassistent", "Einparkhilfe Kamera", "Einparkhilfe Sensoren hinten", "Einparkhilfe Sensoren vorne",
      "Radio", "Regensensor", "Reifendruckkontrolle", "Scheckheftgepflegt", "Schiebedach", "Schaltwippen",
      "Servolenkung", "Sitzheizung", "Sommerreifen", "Sportfahrwerk", "Sportpaket", "Sportsitze",
      "Sprachsteuerung", "Spurhalteassistent", "Start-Stopp-Automatik", "Tempomat", "Totwinkel-Assistent",
      "Touchscreen", "Traktionskontrolle", "Tuner/Radio", "USB", "Verkehrszeichenerkennung", "Winterpaket",
      "WLAN / WiFi Hotspot", "Xenonscheinwerfer", "Zentralverriegelung", "Zentralverriegelung mit Funk",
      "2-Zonen-Klimaautomatik", "Klimaautomatik", "Head-Up Display", "Induktionsladen für Smartphones",
  };
  constexpr unsigned kEquipmentCount = sizeof(kEquipment) / sizeof(kEquipment[0]);
  // The same scrambling as in Fill, so the fields set here go with the same r.
  const unsigned r = i * 2654435761u;
  const std::string id = ListingGuid(i, 1);
  h.ID = id;
  h.URLID = id;
  h.Boerse = "AutoScout24";
  h.Source = "AutoScout24";
  std::string slug = h.Make.str() + "-" + h.Model.str() + "-" + h.modelDes.str() + "-" + h.Kraftstoff.str();
  // Turns "BMW-3er-320d Touring Sport Line-Diesel" into "bmw-3er-320d-touring-sport-line-diesel".
  // Only A to Z are lowered, so the Š of Škoda stays as it is, and neighbouring separators leave
  // several dashes in a row.
  for (char& c : slug) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else if (c == ' ' || c == '/' || c == '(' || c == ')' || c == '.') c = '-';
  }
  h.detailurl = "https://www.autoscout24.de/angebote/" + slug + "-" + id;
  // Salt 2 gives the picture an id different from the listing's, which uses salt 1.
  h.Bild = "https://prod.pictures.autoscout24.net/listing-images/" + id + "_" + ListingGuid(i, 2) +
           ".jpg/250x188.webp";
  h.ModificationTime = "2026-12-" + std::to_string(10 + (r >> 4) % 6) + "T08:13:" +
                       std::to_string(10 + (r >> 3) % 50) + "." + std::to_string(100 + r % 900) + "Z";
  // Always a day in November, from 10 to 27, so that creation comes before the change time in
  // December.
  h.ErstelltAm = "2026-11-" + std::to_string(10 + (r >> 6) % 18) + "T1" + std::to_string((r >> 2) % 10) + ":0" +
                 std::to_string((r >> 5) % 10) + ":2" + std::to_string((r >> 7) % 10) + "." +
                 std::to_string(100 + (r >> 9) % 900) + "Z";
  h.licensedWeight = std::to_string(1500 + (r >> 11) % 1500) + " kg";
  h.EmissionClass = "Euro 6d";
  std::string equipment;
  // Takes 58 to 65 items in a row from a random-looking start, wrapping at the end of the table:
  // from start 80, the sixth item is entry 85 % 83 = 2, "Alarmanlage". The table has 83 entries,
  // more than the longest run, so no entry is used twice; cutting it below 65 would bring repeats.
  for (unsigned k = 0, start = (r >> 8) % kEquipmentCount; k < 58 + (r >> 12) % 8; ++k) {
    if (!equipment.empty()) equipment += ", ";
    equipment += kEquipment[(start + k) % kEquipmentCount];
  }
  h.Features = equipment;
  h.privat = r % 9 == 0 ? 1 : 0;
  h.mwst = r % 3 == 0 ? 1 : 0;
}

#undef TAMARO_PICK

// The i-th hit text an AutoScout24 agent sends.
inline std::string AutoScout24HitText(unsigned i, const std::string& agentId) {
  CarContainer h;
  FillAutoScout24(h, i, agentId);
  std::string t;
  // Every element goes through this one helper into t, so the order of the calls below sets the
  // layout of the text.
  const auto add = [&t](const std::string& tag, const std::string& value) { AppendHitElement(t, tag, value); };
  add("treffer", h.FoundType == CarContainerFoundNew ? "neu" : "bestand");
  add("modificationTime", h.ModificationTime.str());
  // Taken from i, not from the container's ErstelltAm. The same holds for mwst and privat below,
  // so a text and a container for one hit number don't agree in every field.
  add("creationTime", "2026-11-" + std::to_string(10 + i % 18) + "T07:45:12");
  add("autoname", h.Autoname.str());
  add("make", h.Make.str());
  add("model", h.Model.str());
  add("modelDes", h.modelDes.str());
  add("autoez", h.EZ.str());
  // Puts "20" before the last two characters of the registration: "10/16" gives "2016". The length
  // check keeps size() - 2 from wrapping on a short text, which would make substr throw.
  add("baujahr", "20" + h.EZ.str().substr(h.EZ.size() > 2 ? h.EZ.size() - 2 : 0));
  add("autokilometer", h.KM.str());
  // The PS figure runs with i and is not converted from the kW value: hit 0 reads "40 kW (40 PS)".
  add("autoleistung", h.KW.str() + " (" + std::to_string(40 + i % 300) + " PS)");
  add("autofarbe", h.Farbe.str());
  add("autoort", h.Ort.str());
  add("autoboerse", "AutoScout24");
  add("telefon", h.Telefon.str() + "&+49 (0)171 " + std::to_string(7000000 + i % 999999));
  add("autoid", h.ID.str());
  add("autourlid", "a1b2c3d4-" + std::to_string(1000 + i % 9000) + "-4e5f-9a8b-" + h.ID.str());
  add("entfernung", h.Entfernung.str());
  add("getriebeart", h.Getriebeart.str());
  add("kraftstoff", h.Kraftstoff.str());
  add("galleryImage", "https://prod.pictures.autoscout24.net/listing-images/a1b2c3d4-" + h.ID.str() +
                          "_0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.jpg/250x188.webp");
  add("emissionc", "Euro 6d-TEMP");
  add("emissions", "4 (Grün)");
  add("huDate", h.huDate.str());
  add("auDate", h.huDate.str());
  add("autobau", h.Aufbau.str());
  add("urlFullPath", "https://www.autoscout24.de/angebote/" + h.ID.str());
  add("detailurl", "https://www.autoscout24.de/angebote/" + h.ID.str());
  add("agentid", agentId);
  add("autopreis", h.Preis.str());
  add("mwst", i % 3 ? "ja" : "nein");
  add("privat", i % 9 ? "Nein" : "Ja");
  add("damaged", "nein");
  add("roadworthy", "ja");
  add("damagedByAccident", "nein");
  add("isAuction", "nein");
  add("doors", "4/5");
  add("seats", "5");
  add("clima", "Klimaautomatik");
  add("dealername", "Autohaus Beispiel GmbH & Co. KG Filiale " + std::to_string(i % 40));
  add("dealerstreet", "Industriestraße " + std::to_string(1 + i % 200));
  add("interior", "Vollleder, Schwarz");
  // A fixed short list in place of the long one FillAutoScout24 put into the container.
  add("features", "ABS, Alarmanlage, Ambientebeleuchtung, Apple CarPlay, Bluetooth, Bordcomputer, ESP, "
                  "Elektr. Fensterheber, Freisprecheinrichtung, Isofix, Klimaautomatik, LED-Scheinwerfer, "
                  "Multifunktionslenkrad, Navigationssystem, Regensensor, Sitzheizung, Tempomat, USB");
  add("freetext", "Sehr gepflegtes Fahrzeug aus erster Hand, scheckheftgepflegt, Nichtraucherfahrzeug. "
                  "Unfallfrei, Inspektion und HU neu bei Auslieferung. Navigation, Rückfahrkamera, "
                  "Sitzheizung, Anhängerkupplung. Finanzierung und Inzahlungnahme möglich. Angebot Nr. " +
                      h.ID.str());
  add("fax", "+49 (0)89 " + std::to_string(2000000 + i % 999999));
  add("eMailsenden", "Nein");
  // Ids repeat after 5000 hits. As 5000 is a multiple of both 40 and 200, a dealer id always comes
  // with the same dealer name and street.
  add("dealerID", std::to_string(18000000 + i % 5000));
  return t;
}

}  // namespace realistic
