#include "dialogs/mobile/MobilePassengerLists.h"

#include "dialogs/common/AgentDialogHost.h"

namespace mobile_passenger {

namespace {

constexpr const char* kCountries[] = {
    "(alle Länder)", "Ägypten", "Albanien", "Andorra", "Belgien", "Bosnien-Herzegowina", "Brasilien", "Bulgarien",
    "Dänemark", "Deutschland", "Estland", "Finnland", "Frankreich", "Griechenland", "Großbritannien", "Irland",
    "Island", "Israel", "Italien", "Jordanien", "Jugoslawien", "Kanada", "Kroatien", "Lettland", "Litauen",
    "Luxemburg", "Mazedonien", "Moldavien", "Niederlande", "Norwegen", "Oman", "Österreich", "Polen", "Portugal",
    "Rumänien", "Rußland", "San Marino", "Saudi Arabien", "Schweden", "Schweiz", "Slowakei", "Slowenien", "Spanien",
    "Südkorea", "Taiwan", "Tschechische Republik", "Tunesien", "Türkei", "USA", "Ukraine", "Ungarn",
    "Vereinigte Arabische Emirate", "Weißrußland", "Zypern"};
constexpr const char* kPrices[] = {
    "(beliebig)", "100",    "500",    "750",    "1.000",  "1.500",   "2.000",  "2.500",  "3.000",  "3.500",
    "4.000",      "4.500",  "5.000",  "5.500",  "6.000",  "6.500",   "7.000",  "7.500",  "8.000",  "8.500",
    "9.000",      "9.500",  "10.000", "11.000", "12.000", "13.000",  "14.000", "15.000", "16.000", "17.500",
    "18.000",     "19.000", "20.000", "22.500", "25.000", "27.500",  "30.000", "35.000", "40.000", "45.000",
    "50.000",     "55.000", "60.000", "65.000", "70.000", "80.000",  "90.000", "100.000"};
constexpr const char* kDamage[] = {"Auch anzeigen", "Nicht anzeigen", "Nur anzeigen"};
constexpr const char* kSellers[] = {"(beliebig)", "Händler", "Privatanbieter", "Firmenfahrzeuge"};
constexpr const char* kAdAges[] = {"(beliebig)", "1 Tag", "3 Tage", "1 Woche", "2 Wochen"};
constexpr const char* kConditions[] = {"(beliebig)", "neu", "gebraucht"};
constexpr const char* kFuels[] = {"(beliebig)",   "Benzin",      "Diesel",
                                  "Autogas (LPG)", "Erdgas (CNG)", "Hybrid (Benzin/Elektro)",
                                  "Wasserstoff",  "Ethanol (FFV, E85, etc.)", "Elektro", "Andere"};
constexpr const char* kRadii[] = {"kein",   "10 km",  "20 km",  "50 km",  "75 km", "100 km",
                                  "150 km", "200 km", "250 km", "300 km", "alle"};
constexpr const char* kGearboxes[] = {"(beliebig)", "Schaltgetriebe", "Automatik", "Halbautomatik"};

constexpr const char* kMonths[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
constexpr const char* kCarMileages[] = {
    "(beliebig)", "5000",   "7500",   "10.000",  "15.000",  "20.000",  "25.000",  "30.000",
    "35.000",     "40.000", "45.000", "50.000",  "60.000",  "70.000",  "80.000",  "90.000",
    "100.000",    "125.000", "150.000", "175.000", "200.000", "250.000", "300.000"};
constexpr const char* kCarPowers[] = {
    "(beliebig)",      "25 kW (34 PS)",   "37 kW (50 PS)",   "44 kW (60 PS)",   "55 kW (75 PS)",  "66 kW (90 PS)",
    "74 kW (100 PS)",  "85 kW (116 PS)",  "96 kW (130 PS)",  "110 kW (150 PS)", "147 kW (200 PS)",
    "184 kW (250 PS)", "222 kW (302 PS)", "262 kW (356 PS)", "296 kW (402 PS)", "333 kW (453 PS)"};
constexpr const char* kStockDays[] = {"(beliebig)", "1",  "2",  "3",  "4",   "5",   "10",  "20",  "30",  "40",  "50",
                                      "60",         "70", "80", "90", "100", "110", "120", "130", "140", "150", "200"};
constexpr const char* kCarGearboxes[] = {"(beliebig)", "Automatik", "Halbautomatik", "Schaltgetriebe"};
constexpr const char* kInspections[] = {"(beliebig)", "Neu", "18", "12", "9", "6", "3"};
constexpr const char* kCarDoors[] = {"(beliebig)", "2/3", "4/5", "6/7"};
constexpr const char* kSeats[] = {"(beliebig)", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
constexpr const char* kCarStickers[] = {"(beliebig)", "Grün", "Gelb", "Rot", "keine"};
constexpr const char* kCarEuroClasses[] = {"(beliebig)", "EURO 1", "EURO 2",  "EURO 3",       "EURO 4",
                                           "EURO 5",     "EURO 6", "EURO 6c", "EURO 6d-TEMP", "EURO 6d"};
constexpr const char* kCarClimates[] = {"(beliebig)", "ohne", "Klimaautomatik", "Klimaanlage",
                                        "Klimaanlage oder -automatik"};
constexpr const char* kCarRadii[] = {"10 km",  "20 km",  "50 km",  "75 km",  "100 km", "150 km",
                                     "200 km", "250 km", "300 km", "500 km", "alle"};
constexpr WordBox kCarBodyTypes[] = {
    {1328, "Van/Kleinbus", "Van/Kleinbus"},       {1331, "Sportwagen/Coupe", "Sportwagen/Coupe"},
    {1325, "Limousine", "Limousine"},             {1327, "Kombi", "Kombi"},
    {1326, "Kleinwagen", "Kleinwagen"},           {1329, "Geländewagen/Pickup", "Geländewagen/Pickup"},
    {1330, "Cabrio/Roadster", "Cabrio/Roadster"}, {1332, "Andere", "andere"}};
constexpr WordBox kCarColours[] = {
    {1334, "Beige", "beige"},  {1347, "Blau", "blau"},     {1336, "Braun", "braun"},     {1337, "Gelb", "gelb"},
    {1339, "Grau", "grau"},    {1338, "Gold", "gold"},     {1340, "Grün", "grün"},       {1341, "Orange", "orange"},
    {1342, "Rot", "rot"},      {1343, "Schwarz", "schwarz"}, {1344, "Silber", "silber"}, {1345, "Violett", "violett"},
    {1346, "Weiß", "weiß"}};
// The labels are the form's own, misspellings included.
constexpr FeatureBox kCarFeatures[] = {
    {1603, "Abstandstempomat", "HasAdaptiveCruiseControl"},  // 1, 1
    {1045, "ABS", "ABS"},  // 1, 2
    {1796, "Abstandswarner", "HasDistanceWarningSystem"},  // 1, 3
    {1797, "Alarmanlage", "HasAlarmSystem"},  // 1, 4
    {1067, "Allrad", "Allrad"},  // 1, 5
    {1798, "Allwetterreifen", "HasAllSeasonTires"},  // 1, 6
    {1799, "Ambiente-Beleuchtung", "HasAmbientLighting"},  // 1, 7
    {1800, "Android Auto", "HasAndroidAuto"},  // 1, 8
    {1076, "Anhängerkupplung", "Anhaengerkupplung"},  // 1, 9
    {1801, "Apple Carplay", "HasCarplay"},  // 1, 10
    {1802, "Armlehne", "HasArmlehne"},  // 1, 11
    {1803, "Beheiz. Frontscheibe", "HasHeatedWindshield"},  // 1, 12
    {1804, "Beheiz. Lenkrad", "HasHeatedSteeringWheel"},  // 1, 13
    {1835, "Beifahrersitz, umklappbar", "HasFoldFlatPassengerSeat"},  // 1, 14
    {1057, "Behindertengerecht", "Behindertengerecht"},  // 1, 15
    {1806, "Berganfahrassistent", "HasBerganfahrassistent"},  // 1, 16
    {1805, "Blendfreies Fernlicht", "HasGlareFreeHighBeams"},  // 1, 17
    {1504, "Bluetooth", "Bluetooth"},  // 1, 18
    {1505, "Bordcomputer", "Bordcomputer"},  // 1, 19
    {1506, "CD-Spieler", "CD"},  // 1, 20
    {1493, "Dachreling", "RoofRails"},  // 1, 21
    {1202, "Einparkhilfe", "Einparkhilfe"},  // 1, 22
    {1841, "Einparkhile, vorne", "hasEinparkhilfeSensorVorne"},  // 1, 23
    {1842, "EInparkhilfe, hinten", "HasEinparkhilfeSensorHinten"},  // 1, 24
    {1843, "Einparkhile, Kamera", "HasEinparkhilfeKamera"},  // 1, 25
    {1700, "Einparkhile, selbstlenkend", "HasEinparkhilfeSelbstlenkend"},  // 1, 26
    {1844, "Einparkhile, 360° Kamera", "HasEinparkhilfe360"},  // 2, 1
    {1037, "elektr. Fensterheber", "Elek.Fenster"},  // 2, 2
    {1807, "elektr. Heckklappe", "HasElektHeckklappe"},  // 2, 3
    {1508, "elektr. Sitze", "Elek.Sitze"},  // 2, 4
    {1808, "elektr. Sitze, hinten", "HasElectricBackseatAdjustment"},  // 2, 5
    {1507, "elektr. Spiegel", "ElekSpiegel"},  // 2, 6
    {1052, "elektr. Wegfahrsperre", "Wegfahrsperre"},  // 2, 7
    {1054, "ESP", "ESP"},  // 2, 8
    {1809, "Fernlichtassistent", "HasHighBeamAssist"},  // 2, 9
    {1509, "Freisprecheinrichtung", "HandsFree"},  // 2, 10
    {1059, "Garantie", "Gebrauchtwagengarantie"},  // 2, 11
    {1810, "Gepäckraumabtrennung", "HasCargoBarrier"},  // 2, 12
    {1811, "Head-Up Display", "isHeadUpDisplay"},  // 2, 13
    {1812, "Induktionsladen (Telefon)", "HasWirelessCharging"},  // 2, 14
    {1813, "Innenspiegel abblendend", "HasDimmingInteriorMirror"},  // 2, 15
    {1510, "Isofix", "Isofix"},  // 2, 16
    {1814, "Isofix Beifahrersitz", "HasPassengerSeatIsofixPoint"},  // 2, 17
    {1837, "Kombiinstrument, digital", "HasDigitalCockpit"},  // 2, 18
    {1815, "Lederlenkrad", "HasLederlenkrad"},  // 2, 19
    {1069, "Leichtmetallfelgen", "Alufelgen"},  // 2, 20
    {1497, "Lichtsensor", "LightSensor"},  // 2, 21
    {1816, "Lordosenstütze", "HasLordosenstuetze"},  // 2, 22
    {1817, "Luftfederung", "Luftfederung"},  // 2, 23
    {1818, "Massagesitze", "HasMassagesitze"},  // 2, 24
    {1604, "LED Scheinwerfer", "HasLEDHeadlights"},  // 2, 25
    {1496, "Kurvenlicht", "BendingLights"},  // 2, 26
    {1512, "Multifunktionslenkrad", "MultifunctionWheel"},  // 3, 1
    {1819, "Musikstreaming", "HasIntegratedMusicStreaming"},  // 3, 2
    {1820, "Müdigkeitswarner", "HasFatigueWarningSystem"},  // 3, 3
    {1056, "MwSt. ausweisbar", "Mwst.ausweisbar"},  // 3, 4
    {1821, "Nachtsicht-Assistent", "HasNachtsichtsassistent"},  // 3, 5
    {1038, "Navigationssystem", "Navigationssystem"},  // 3, 6
    {1471, "Nebelscheinwerfer", "Nebelscheinwerfer"},  // 3, 7
    {1503, "Nichtraucher", "NonSmokerVehicle"},  // 3, 8
    {1605, "Notbremsassistent", "HasCollisionAvoidance"},  // 3, 9
    {1822, "Notrufsystem", "HasNotrufsystem"},  // 3, 10
    {1494, "Panorama-Dach", "PanoramicGlassRoof"},  // 3, 11
    {1823, "Raucherpaket", "HasSmokersPackage"},  // 3, 12
    {1051, "Partikelfilter", "Partikelfilter"},  // 3, 13
    {1513, "Regen Sensor", "Rainsensor"},  // 3, 14
    {1824, "Reifendruckkontrolle", "HasReifendruckkontrollsystem"},  // 3, 15
    {1825, "Schaltwippen", "HasSchaltwippen"},  // 3, 16
    {1044, "Scheckheft gepflegt", "Scheckheftgepflegt"},  // 3, 17
    {1040, "Schiebedach", "Schiebedach"},  // 3, 18
    {1826, "Scheinwerferreinigung", "HasHeadlightWasherSystem"},  // 3, 19
    {1060, "Servolenkung", "Servolenkung"},  // 3, 20
    {1608, "Sitzbelüftung", "HasVentilatedSeats"},  // 3, 21
    {1084, "Sitzheizung", "Sitzheizung"},  // 3, 22
    {1827, "Sitzheizung hinten", "HasElectricHeatedRearSeats"},  // 3, 23
    {1514, "Skisack", "SkiBag"},  // 3, 24
    {1828, "Sommerreifen", "HasSummerTires"},  // 3, 25
    {1829, "Soundsystem", "HasSoundsystem"},  // 3, 26
    {1500, "Sportfahrwerk", "PerformaceHandlingSystem"},  // 4, 1
    {1501, "Sportpaket", "SportPackage"},  // 4, 2
    {1609, "Spurhalteassistent", "HasLaneDepatureWarning"},  // 4, 3
    {1502, "Sportsitze", "Sportsitze"},  // 4, 4
    {1830, "Sprachsteuerung", "HasVoiceControl"},  // 4, 5
    {1831, "Stahlfelgen", "HasSteelWheels"},  // 4, 6
    {1152, "Standheizung", "Standheizung"},  // 4, 7
    {1515, "Start/Stopp-Automatik", "StartStop"},  // 4, 8
    {1498, "Tagfahrlicht", "DaytimeRunningLights"},  // 4, 9
    {1055, "Taxi", "Taxi"},  // 4, 10
    {1075, "Tempomat", "Tempomat"},  // 4, 11
    {1607, "Totwinkel-Assistent", "HasBlindSpotMonitor"},  // 4, 12
    {1832, "Touchscreen", "HasTouchscreen"},  // 4, 13
    {1499, "Traktionskontrolle", "Traktionskontrolle"},  // 4, 14
    {1833, "TV", "TV"},  // 4, 15
    {1834, "USB", "HasUsb"},  // 4, 16
    {1836, "Verkehrszeichenerkennung", "HasVerkehrszeichenerkennung"},  // 4, 17
    {1838, "Winterpaket", "HasWinterPackage"},  // 4, 18
    {1839, "Winterreifen", "HasWinterTires"},  // 4, 19
    {1840, "WLAN / Wifi Hotspot", "HasWifiHotspot"},  // 4, 20
    {1049, "Xenonscheinwerfer", "Xenonscheinwerfer"},  // 4, 21
    {1050, "Zentralverriegelung", "Zentralverriegelung"},  // 4, 22
    {1606, "Zentralverriegelung (Keyless)", "HasKeylessEntry"},  // 4, 23
};

constexpr const char* kMotorbikeCategories[] = {
    "(beliebig)",   "Chopper/Cruiser", "Enduro/Reiseenduro", "Gespann/Seitenwagen", "Klein/Leichtkraftrad",
    "Mofa/Mokick/Moped", "Motorrad",  "Quad",               "Rallye/Cross",        "Rennsport",
    "Roller/Scooter", "Sportler/Supersportler", "Streetfighter", "Tourer", "Trike", "andere"};
constexpr const char* kMotorbikeMileagesTo[] = {"(beliebig)", "5000",    "10.000",  "20.000",  "30.000", "40.000",
                                                "50.000",     "60.000",  "70.000",  "80.000",  "90.000", "100.000",
                                                "125.000",    "150.000", "200.000"};
constexpr const char* kMotorbikePowersFrom[] = {"(beliebig)",    "20 kW (27 PS)", "25 kW (34 PS)",
                                                "35 kW (48 PS)", "44 kW (60 PS)", "55 kW (75 PS)",
                                                "66 kW (90 PS)", "85 kW (116 PS)", "96 kW (131 PS)"};
constexpr const char* kMotorbikePowersTo[] = {"(beliebig)",    "20 kW (27 PS)", "25 kW (34 PS)",
                                              "35 kW (48 PS)", "44 kW (60 PS)", "55 kW (75 PS)",
                                              "66 kW (90 PS)", "85 kW (116 PS)", "97 kW (132 PS)"};
constexpr const char* kDisplacements[] = {"(beliebig)",      "bis 50",           "von 51 bis 80",
                                          "von 81 bis 125",  "von 126 bis 250",  "von 251 bis 500",
                                          "von 501 bis 750", "von 751 bis 1000", "von 1001 bis 1500",
                                          "über 1501"};
constexpr const char* kDrives[] = {"(beliebig)", "Kardan", "Kette", "Riemen"};
constexpr const char* kMotorbikeFuels[] = {"(beliebig)", "Benzin", "Diesel", "Elektro", "andere"};

constexpr const char* kMotorhomeCategories[] = {"(beliebig)",       "Alkoven",          "Integrierter",
                                                "Kastenwagen",      "Teilintegrierter", "Wohnkabine",
                                                "Wohnmobil Pickup", "Wohnmobil andere", "Wohnwagen",
                                                "andere"};
constexpr const char* kMotorhomeMileagesTo[] = {"(beliebig)", "10000", "20000",  "30000",  "40000",
                                                "50000",      "60000", "70000",  "80000",  "90000",
                                                "100000",     "125000", "150000", "200000"};
constexpr const char* kMotorhomePowers[] = {"(beliebig)",     "44 kW (60 PS)",   "55 kW (75 PS)",  "66 kW (90 PS)",
                                            "74 kW (100 PS)", "85 kW (116 PS)",  "96 kW (130 PS)", "110 kW (150 PS)",
                                            "147 kW (200 PS)", "184 kW (250 PS)"};
constexpr const char* kMotorhomePricesTo[] = {
    "(beliebig)", "1.000",  "2.000",  "3.000",  "4.000",  "5.000",  "6.000",  "7.000",  "8.000",
    "9.000",      "10.000", "11.000", "12.000", "13.000", "14.000", "15.000", "17.500", "20.000",
    "22.500",     "25.000", "27.500", "30.000", "35.000", "40.000", "45.000", "50.000", "55.000", "60.000"};
constexpr const char* kMotorhomeClimates[] = {"(beliebig)", "ohne", "Klimaautomatik", "Klimaanlage oder -automatik"};
constexpr const char* kMotorhomeDoors[] = {"(beliebig)", "2/3", "4/5"};
constexpr const char* kMotorhomeEuroClasses[] = {"(beliebig)", "Euro 1", "Euro 2", "Euro 3",
                                                 "Euro 4",     "Euro 5", "Euro 6", "keine"};
constexpr const char* kMotorhomeStickers[] = {"(beliebig)", "grün", "gelb", "rot", "keine"};

// The motorbike dialog reads Grau before Gold; the motorhome dialog reads
// Braun and Gelb before Blau.
constexpr WordBox kMotorbikeColourOrder[] = {
    {1334, "Beige", "beige"},  {1347, "Blau", "blau"},     {1336, "Braun", "braun"},     {1337, "Gelb", "gelb"},
    {1339, "Grau", "grau"},    {1338, "Gold", "gold"},     {1340, "Grün", "grün"},       {1341, "Orange", "orange"},
    {1342, "Rot", "rot"},      {1343, "Schwarz", "schwarz"}, {1344, "Silber", "silber"}, {1345, "Violett", "violett"},
    {1346, "Weiß", "weiß"}};
constexpr WordBox kMotorhomeColourOrder[] = {
    {1334, "Beige", "beige"},  {1336, "Braun", "braun"},   {1337, "Gelb", "gelb"},       {1347, "Blau", "blau"},
    {1338, "Gold", "gold"},    {1339, "Grau", "grau"},     {1340, "Grün", "grün"},       {1341, "Orange", "orange"},
    {1342, "Rot", "rot"},      {1343, "Schwarz", "schwarz"}, {1344, "Silber", "silber"}, {1345, "Violett", "violett"},
    {1346, "Weiß", "weiß"}};

constexpr int kFirstYear = 1900;

template <std::size_t N>
std::span<const char* const> AllBut(const char* const (&list)[N]) {
  return std::span<const char* const>(list, N - 1);
}

}  // namespace

std::span<const char* const> CountryList() { return kCountries; }
std::span<const char* const> PriceList() { return kPrices; }
std::span<const char* const> DamageList() { return kDamage; }
std::span<const char* const> SellerList() { return kSellers; }
std::span<const char* const> AdAgeList() { return kAdAges; }
std::span<const char* const> ConditionList() { return kConditions; }
std::span<const char* const> FuelList() { return kFuels; }
std::span<const char* const> RadiusList() { return kRadii; }
std::span<const char* const> GearboxList() { return kGearboxes; }

std::vector<std::string> RegistrationYears(const AgentDialogHost& host) {
  std::vector<std::string> years{"(beliebig)"};
  for (int y = host.CurrentYear(); y >= kFirstYear; --y) years.push_back(std::to_string(y));
  return years;
}

std::span<const char* const> CarMonthList() { return kMonths; }
std::span<const char* const> CarMileageList() { return kCarMileages; }
std::span<const char* const> CarPowerList() { return kCarPowers; }
std::span<const char* const> StockDaysList() { return kStockDays; }
std::span<const char* const> CarGearboxList() { return kCarGearboxes; }
std::span<const char* const> InspectionList() { return kInspections; }
std::span<const char* const> CarDoorList() { return kCarDoors; }
std::span<const char* const> SeatList() { return kSeats; }
std::span<const char* const> CarStickerList() { return kCarStickers; }
std::span<const char* const> CarEuroClassList() { return kCarEuroClasses; }
std::span<const char* const> CarClimateList() { return kCarClimates; }
std::span<const char* const> CarRadiusList() { return kCarRadii; }
std::span<const WordBox> CarBodyTypes() { return kCarBodyTypes; }
std::span<const WordBox> CarColours() { return kCarColours; }
std::span<const FeatureBox> CarFeatureBoxes() { return kCarFeatures; }

std::span<const char* const> MotorbikeCategoryList() { return kMotorbikeCategories; }
std::span<const char* const> MotorbikeMileageFromList() { return AllBut(kMotorbikeMileagesTo); }
std::span<const char* const> MotorbikeMileageToList() { return kMotorbikeMileagesTo; }
std::span<const char* const> MotorbikePowerFromList() { return kMotorbikePowersFrom; }
std::span<const char* const> MotorbikePowerToList() { return kMotorbikePowersTo; }
std::span<const char* const> DisplacementList() { return kDisplacements; }
std::span<const char* const> DriveList() { return kDrives; }
std::span<const char* const> MotorbikeFuelList() { return kMotorbikeFuels; }

std::span<const char* const> MotorhomeCategoryList() { return kMotorhomeCategories; }
std::span<const char* const> MotorhomeMileageFromList() { return AllBut(kMotorhomeMileagesTo); }
std::span<const char* const> MotorhomeMileageToList() { return kMotorhomeMileagesTo; }
std::span<const char* const> MotorhomePowerList() { return kMotorhomePowers; }
std::span<const char* const> MotorhomePriceFromList() { return AllBut(kMotorhomePricesTo); }
std::span<const char* const> MotorhomePriceToList() { return kMotorhomePricesTo; }
std::span<const char* const> MotorhomeClimateList() { return kMotorhomeClimates; }
std::span<const char* const> MotorhomeDoorList() { return kMotorhomeDoors; }
std::span<const char* const> MotorhomeEuroClassList() { return kMotorhomeEuroClasses; }
std::span<const char* const> MotorhomeStickerList() { return kMotorhomeStickers; }

std::span<const WordBox> MotorbikeColourOrder() { return kMotorbikeColourOrder; }
std::span<const WordBox> MotorhomeColourOrder() { return kMotorhomeColourOrder; }

}  // namespace mobile_passenger
