/*
 * Appends a fixed list of makes to a caller's MakeList, with one table for each vehicle category.
 * A FillMakes method holds no logic of its own: it passes its category's table to AppendMakes,
 * which makes one OD_Marken per row and sets name and code in table order. The tables are
 * constants private to this file, so the calls share no changing state and may come in any order.
 * A make that occurs in more than one category is repeated in each table, so a changed code has to
 * be carried over to the other tables by hand.
 */
#include "lookup/TruckscoutMakes.h"

#include <cstddef>

namespace {

// One row of a make table, filled by brace lists in the order name, code. Both members point to
// string literals, which live as long as the program, so the tables can be constexpr and need
// neither set-up nor clean-up. Swapping the two members would still compile, as both have the same
// type, but would put codes where names belong in each row.
struct MakeEntry {
  // The spelling belongs to the category, not to the make: code 8 reads "Sonstige" for trucks,
  // "Sonstige/Other" for buses and "Sonstige/other" for trailers. A name is therefore only a
  // reliable key within its own table.
  const char* name;
  // A decimal number kept as text, with "0" for the entry "(beliebig)" that opens each table. The
  // program's own numbers run without a gap from 2001 to 2328: 2001 to 2124 stand in the trailer
  // table, 2125 to 2138 in the semi-trailer table and 2139 to 2328 in the construction machine
  // table. A make new to all tables would thus take 2329. One that already has a number keeps it,
  // as "Renders" does with 2094 in three tables.
  const char* code;
};

// Codes from 2001 on are the program's own numbers for makes whose code the
// program never sends to the marketplace (trailers, semi-trailers and
// construction machines search by name); a make keeps its number in every
// list.

// Trucks.
constexpr MakeEntry kTrucks[] = {
    {"(beliebig)", "0"}, {"Alpha", "675"}, {"Atlas", "49"}, {"Avia", "1051"}, {"DAF", "2"},
    {"Daihatsu", "25"}, {"Deawoo Motor Polska", "24"}, {"Demag", "74"}, {"Demak", "976"}, {"Epsilon", "1078"},
    {"Fassi", "1062"}, {"Faun", "1104"}, {"Fleetwood", "701"}, {"Ford", "28"}, {"Ginaf", "981"},
    {"Gottwald", "978"}, {"Grove", "974"}, {"Hiab", "1059"}, {"Hmf", "1060"}, {"Hyundai", "29"},
    {"Iveco", "30"}, {"Jonsered", "1064"}, {"Kenworth", "1166"}, {"Krupp", "975"}, {"Liaz", "1052"},
    {"Liebherr", "52"}, {"Mack", "1067"}, {"Magirus Deutz", "652"}, {"MAN", "4"}, {"Meiller", "434"},
    {"Mercedes-Benz", "26"}, {"Mitsubishi", "33"}, {"Nissan", "34"}, {"Palfinger", "889"},
    {"Peterbilt", "1183"}, {"Ppm", "742"}, {"Putzmeister", "99"}, {"Reisch", "500"}, {"Renault", "37"},
    {"Scania", "6"}, {"Sisu", "1266"}, {"Sonstige", "8"}, {"Tatra", "1054"}, {"Ural", "1026"}, {"Volvo", "7"},
    {"VW", "40"},
};

// Vans.
constexpr MakeEntry kVans[] = {
    {"(beliebig)", "0"}, {"Chevrolet", "735"}, {"Chrysler", "741"}, {"Citroen", "23"}, {"DAF", "2"},
    {"Daihatsu", "25"}, {"Deawoo Motor Polska", "24"}, {"Dodge", "736"}, {"Fiat", "27"}, {"Ford", "28"},
    {"General Motors", "705"}, {"Gmc", "737"}, {"Hyundai", "29"}, {"Intrall", "1176"}, {"Isuzu", "740"},
    {"Iveco", "30"}, {"Kia", "31"}, {"Kuvvetli", "1264"}, {"MAN", "4"}, {"Mazda", "32"},
    {"Mercedes-Benz", "26"}, {"Mitsubishi", "33"}, {"Nissan", "34"}, {"Opel", "35"}, {"Peugeot", "36"},
    {"Piaggio", "98"}, {"Renault", "37"}, {"Seat", "38"}, {"Skoda", "1053"}, {"Sonstige", "8"},
    {"Subaru", "738"}, {"Suzuki", "739"}, {"Toyota", "39"}, {"Volvo", "7"}, {"VW", "40"},
};

// Tractor units.
constexpr MakeEntry kTractorUnits[] = {
    {"(beliebig)", "0"}, {"DAF", "2"}, {"Freightliner", "1165"}, {"Iveco", "30"}, {"Kenworth", "1166"},
    {"Magirus Deutz", "652"}, {"MAN", "4"}, {"Mercedes-Benz", "26"}, {"Peterbilt", "1183"}, {"Renault", "37"},
    {"Scania", "6"}, {"Sonstige", "8"}, {"Volvo", "7"},
};

// Construction machines.
constexpr MakeEntry kConstructionMachines[] = {
    {"(beliebig)", "0"}, {"ABG", "48"}, {"ABI", "1245"}, {"AHLMANN", "2139"}, {"Airmann", "2140"},
    {"Akermann", "2141"}, {"Ammann", "2142"}, {"AS-MOTOR", "2143"}, {"Atlas", "49"}, {"Atlas Copco", "2144"},
    {"Atlet", "2145"}, {"Ausa", "2146"}, {"Bagela", "2147"}, {"Beckmann", "2148"}, {"Bell", "2149"},
    {"BERGMANN", "2150"}, {"Binimac", "2151"}, {"Bison", "2152"}, {"Bitelli", "2153"}, {"BMD", "2154"},
    {"Bobcat", "2155"}, {"Böcker", "2156"}, {"Böhringer", "2157"}, {"BOMAG", "2158"}, {"Brinkmann", "2159"},
    {"BROCKMÜLLER", "2160"}, {"Bronto", "2161"}, {"Brown-Lenox", "2162"}, {"Brühl", "2163"}, {"BST", "2164"},
    {"Bunker", "2165"}, {"BWB", "2166"}, {"Cäsar", "2167"}, {"CASE", "2168"}, {"Caterpillar", "2169"},
    {"CLAAS", "2170"}, {"Clark", "2171"}, {"CNH", "2172"}, {"Coles", "2173"}, {"Compair-Demag", "2174"},
    {"Condor", "2175"}, {"Custers", "2176"}, {"DAEWOO", "2177"}, {"Delmag", "2178"}, {"Demag", "74"},
    {"Denka", "2179"}, {"Dieci", "2180"}, {"Dino", "2181"}, {"Ditch-Witch", "2182"}, {"Doppstadt", "2183"},
    {"DRAGO", "2184"}, {"DUMEC", "2185"}, {"Dynapac", "2186"}, {"Eco-Air", "2187"}, {"Eder", "2188"},
    {"Ellinger", "2189"}, {"ERKAT", "2190"}, {"Euclid", "2191"}, {"Euroramm", "2192"}, {"EXTEC", "2193"},
    {"FAI", "2194"}, {"Faun", "1104"}, {"Fiat-Hitachi", "2195"}, {"Fiatallis", "2196"}, {"FINLAY", "2197"},
    {"FISKARS", "2198"}, {"Flottmann", "2199"}, {"Fuchs", "2200"}, {"Furukawa", "2201"}, {"Gehlmax", "2202"},
    {"GIPO", "2203"}, {"Grabenmeister", "2204"}, {"Grove", "974"}, {"GSL", "2205"}, {"GSR", "2206"},
    {"Hamm", "2207"}, {"Hanix", "2208"}, {"Hanomag", "2209"}, {"HARTL", "2210"}, {"Haulotte", "2211"},
    {"Hausherr", "2212"}, {"Hinowa", "2213"}, {"Hitachi", "2214"}, {"Holland Lift", "2215"},
    {"Hünnebeck", "2216"}, {"Husmann", "2217"}, {"Huther", "2218"}, {"Hydrema", "2219"}, {"Hyundai", "29"},
    {"Ingersoll Rand", "2220"}, {"Intrame", "2221"}, {"Ipro", "2222"}, {"Irmer+Elze", "2223"},
    {"Iron", "2224"}, {"JCB", "2225"}, {"JENZ", "2226"}, {"JLG", "2227"}, {"John Deere", "2228"},
    {"K-Trac", "2229"}, {"KAELBLE", "2230"}, {"Kaeser", "2231"}, {"Karrena", "2232"}, {"Kato", "2233"},
    {"KEESTRACK", "2234"}, {"Kenguru", "2235"}, {"KHD Humboldt", "2236"}, {"Kobelco", "2237"},
    {"Komatsu", "2238"}, {"König", "2239"}, {"Kothier", "2240"}, {"Kramer", "2241"}, {"Krupp", "975"},
    {"Kubota", "2242"}, {"Lanz", "2243"}, {"Lasco", "2244"}, {"Liebherr", "52"}, {"Linde", "2245"},
    {"Lissmac", "2246"}, {"LSB", "2247"}, {"Mabe", "2248"}, {"MANITOU", "2249"}, {"Masalta", "2250"},
    {"Masterskreen", "2251"}, {"Maveco", "2252"}, {"McMillen", "2253"}, {"Menk", "2254"}, {"MERLO", "2255"},
    {"MFL", "2256"}, {"MGF", "2257"}, {"Michigan", "2258"}, {"Montabert", "2259"}, {"MÜLLER", "2260"},
    {"Multione", "2261"}, {"Multitel", "2262"}, {"Neuson", "2263"}, {"Niftylift", "2264"}, {"Nisbau", "2265"},
    {"Nissan", "34"}, {"Nordberg", "2266"}, {"NPK", "2267"}, {"O&K", "2268"}, {"Ohl", "2269"},
    {"OMME", "2270"}, {"P & H", "2271"}, {"Parker", "2272"}, {"Paus", "2273"}, {"Pegson", "2274"},
    {"PEL-JOB", "2275"}, {"Peri", "2276"}, {"PKZ", "2277"}, {"Poclain", "2278"}, {"Porsche", "2279"},
    {"Potain", "2280"}, {"Powerscreen", "2281"}, {"PPM", "742"}, {"Putzmeister", "99"}, {"Rammax", "2282"},
    {"Rammer", "2283"}, {"Reich", "2284"}, {"Renders", "2094"}, {"Ruthmann", "2136"}, {"Salzgitter", "2285"},
    {"Sambron", "2286"}, {"SBM-Wageneder", "2287"}, {"Schaeff", "2288"}, {"Schick", "2289"},
    {"Schwing", "2290"}, {"Sebhsa", "2291"}, {"Sennebogen", "2292"}, {"Simon", "2293"},
    {"Sonstige/Other", "8"}, {"SOR", "2137"}, {"Steinbock", "2294"}, {"Steinweg", "2295"}, {"STILL", "2296"},
    {"Sulky", "2297"}, {"Tadano", "2298"}, {"Takeuchi", "2299"}, {"Tamrock", "2300"}, {"TCM", "2301"},
    {"TECNA", "2302"}, {"Teltomat", "2303"}, {"Terex", "2304"}, {"Tesmec", "2305"}, {"Teupen", "2306"},
    {"TKD", "2307"}, {"TractoTechnik", "2308"}, {"TÜNKERS", "2309"}, {"UNI HOFSCHLEPPER", "2310"},
    {"Up-Right", "2311"}, {"Verachtert", "2312"}, {"Vermeer", "2313"}, {"Vibromax", "2314"},
    {"Vögele", "2315"}, {"Völker", "2316"}, {"Volvo", "7"}, {"Wacker", "2317"}, {"Weber", "2318"},
    {"Wibau", "2319"}, {"WIFO", "2320"}, {"Wilbert", "2321"}, {"WILLIBALD", "2322"}, {"Wirtgen", "2323"},
    {"Wolff", "2324"}, {"Wumag", "2325"}, {"Yanmar", "2326"}, {"Zeppelin", "2327"}, {"Zettelmeyer", "2328"},
    {"Sonstige/Other", "8"},
};

// Trailers.
constexpr MakeEntry kTrailers[] = {
    {"(beliebig)", "0"}, {"Aak", "1142"}, {"Ackermann-Fruehauf", "101"}, {"Agados", "2001"},
    {"Alf Fahrzeugbau", "2002"}, {"Annaburger", "2003"}, {"Anssems", "2004"}, {"Asnæs", "2005"},
    {"Atec", "2006"}, {"Auwärter", "2007"}, {"Barthau", "2008"}, {"Benalu", "2009"}, {"Blomenröhr", "2010"},
    {"Blomert", "2011"}, {"Böckmann", "2012"}, {"Brenderup", "2013"}, {"Bss", "2014"}, {"Bunge", "2015"},
    {"Burg", "2016"}, {"Carnehl", "2017"}, {"Chéreau", "2018"}, {"Cheval Liberté", "2019"},
    {"Contar", "2020"}, {"Dapa", "2021"}, {"Dinkel", "2022"}, {"Doll", "2023"}, {"Eduard", "2024"},
    {"F.c. Meiller", "2025"}, {"Fautras", "2026"}, {"Faymonville", "2027"}, {"Fb Fahrzeugbau", "2028"},
    {"Feldbinder", "2029"}, {"Finkl", "2030"}, {"Fischer", "2031"}, {"Fitzel", "2032"}, {"Fliegl", "2033"},
    {"Fluid", "2034"}, {"Franzen Efferen", "2035"}, {"Fruehauf", "2036"}, {"General Trailer", "2037"},
    {"Gm", "2038"}, {"Gmf", "2039"}, {"Gofa", "2040"}, {"Goldhofer", "2041"}, {"Hahn", "2042"},
    {"Hapert", "2043"}, {"Heinemann", "2044"}, {"Hendricks", "2045"}, {"Henra", "2046"}, {"Hfr", "2047"},
    {"Hobur", "2048"}, {"Hoffmann", "2049"}, {"Hrd", "2050"}, {"Hüffermann", "2051"}, {"Humbaur", "2052"},
    {"Ifor Williams", "2053"}, {"Isi", "2054"}, {"Itas-Cas", "2055"}, {"Jung Homburg", "2056"},
    {"Karo", "2057"}, {"Kässbohrer", "2058"}, {"Kautec", "2059"}, {"Kautz Sohn", "2060"},
    {"Kel-Berg", "2061"}, {"Kempf", "2062"}, {"Koch", "2063"}, {"Kögel", "2064"}, {"Kotschenreuther", "2065"},
    {"Kröger", "382"}, {"Krone", "2066"}, {"Kumlin", "2067"}, {"Lafaro", "2068"}, {"Lag", "109"},
    {"Lamberet", "2069"}, {"Langendorf", "2070"}, {"Lansing", "2071"}, {"Leci", "2072"},
    {"Little dude", "2073"}, {"Lohr", "2074"}, {"Meiller", "434"}, {"Menci/santi", "2075"},
    {"Meusburger", "2076"}, {"Molgjer", "2077"}, {"Montracon", "2078"}, {"Möslein", "2079"},
    {"Müller-Mitteltal", "2080"}, {"Närko", "2081"}, {"Niewiadow", "1040"}, {"Nooteboom", "2082"},
    {"Nopa", "2083"}, {"Novatrail", "2084"}, {"Obermaier", "2085"}, {"Orten", "2086"}, {"Orthaus", "2087"},
    {"Pacton", "2088"}, {"Petersen-Rickers", "2089"}, {"Pezzioli", "2090"}, {"Pno", "2091"},
    {"Pongratz", "2092"}, {"Rába", "2093"}, {"Reisch", "500"}, {"Renders", "2094"}, {"Roka", "2095"},
    {"Samro", "2096"}, {"Saris", "2097"}, {"Sawo", "2098"}, {"Scheuerle", "2099"}, {"Schloegel", "2100"},
    {"Schmitz Cargobull", "2101"}, {"Schwarzmüller", "2102"}, {"Sdc", "2103"}, {"Seico", "2104"},
    {"Sluis", "2105"}, {"Snedker", "2106"}, {"Sommer", "2107"}, {"Sonstige/other", "8"}, {"Spier", "2108"},
    {"Stas", "2109"}, {"Stema", "2110"}, {"Techau", "2111"}, {"Tirsan", "2112"}, {"Tpv Trailers", "2113"},
    {"Trailor", "2114"}, {"Tranders", "2115"}, {"Trouillet", "2116"}, {"Unsinn Fz-Technik", "2117"},
    {"Van Hool", "56"}, {"Varig", "2118"}, {"Vocol", "2119"}, {"Wackenhut", "2120"}, {"Wecon", "2121"},
    {"Weka", "2122"}, {"Westfalia", "661"}, {"Wm Meyer", "2123"}, {"Zorzi", "2124"},
};

// Semi-trailers.
constexpr MakeEntry kSemiTrailers[] = {
    {"(beliebig)", "0"}, {"Aak", "1142"}, {"Ackermann-Fruehauf", "101"}, {"Asnæs", "2005"},
    {"Benalu", "2009"}, {"Berger", "2125"}, {"Blumhardt", "2126"}, {"Broshuis", "2127"}, {"Bss", "2014"},
    {"Bunge", "2015"}, {"Burg", "2016"}, {"Carnehl", "2017"}, {"Chéreau", "2018"}, {"Contar", "2020"},
    {"Dapa", "2021"}, {"Doll", "2023"}, {"F.c. Meiller", "2025"}, {"Faymonville", "2027"},
    {"Feldbinder", "2029"}, {"Fliegl", "2033"}, {"Fluid", "2034"}, {"Fruehauf", "2036"},
    {"General Trailer", "2037"}, {"Gm", "2038"}, {"Gmf", "2039"}, {"Gofa", "2040"}, {"Goldhofer", "2041"},
    {"Groenewegen", "2128"}, {"Gti", "2129"}, {"Hangler", "2130"}, {"Hendricks", "2045"}, {"Hfr", "2047"},
    {"Hobur", "2048"}, {"Hoffmann", "2049"}, {"Hönkhaus", "2131"}, {"Hrd", "2050"}, {"Hüffermann", "2051"},
    {"Isi", "2054"}, {"Itas-Cas", "2055"}, {"Kässbohrer", "2058"}, {"Kautec", "2059"}, {"Kautz Sohn", "2060"},
    {"Kel-Berg", "2061"}, {"Kempf", "2062"}, {"Klaeser", "2132"}, {"Kögel", "2064"},
    {"Kotschenreuther", "2065"}, {"Kröger", "382"}, {"Krone", "2066"}, {"Lag", "109"}, {"Lamberet", "2069"},
    {"Langendorf", "2070"}, {"Leci", "2072"}, {"Little dude", "2073"}, {"Lohr", "2074"},
    {"Meierling", "2133"}, {"Meiller", "434"}, {"Menci/santi", "2075"}, {"Merceron", "2134"},
    {"Meusburger", "2076"}, {"Molgjer", "2077"}, {"Montracon", "2078"}, {"Möslein", "2079"},
    {"Müller-Mitteltal", "2080"}, {"Närko", "2081"}, {"Netam-Fruehauf", "2135"}, {"Nooteboom", "2082"},
    {"Nopa", "2083"}, {"Novatrail", "2084"}, {"Orten", "2086"}, {"Orthaus", "2087"}, {"Pacton", "2088"},
    {"Pno", "2091"}, {"Rába", "2093"}, {"Reisch", "500"}, {"Renders", "2094"}, {"Ruthmann", "2136"},
    {"Samro", "2096"}, {"Sawo", "2098"}, {"Scheuerle", "2099"}, {"Schmitz Cargobull", "2101"},
    {"Schwarzmüller", "2102"}, {"Sdc", "2103"}, {"Snedker", "2106"}, {"Sommer", "2107"},
    {"Sonstige/other", "8"}, {"Sor", "2137"}, {"Spitzer", "2138"}, {"Stas", "2109"}, {"Tirsan", "2112"},
    {"Trailor", "2114"}, {"Tranders", "2115"}, {"Trouillet", "2116"}, {"Van Hool", "56"}, {"Varig", "2118"},
    {"Vocol", "2119"}, {"Wackenhut", "2120"}, {"Wecon", "2121"}, {"Weka", "2122"}, {"Zorzi", "2124"},
};

// Buses.
constexpr MakeEntry kBuses[] = {
    {"(beliebig)", "0"}, {"Berkhof", "979"}, {"Bova", "54"}, {"Citroen", "23"}, {"Contrac", "1187"},
    {"DAF", "2"}, {"Den Oudsten", "42"}, {"Drögmöller", "43"}, {"EOS - Coach", "44"},
    {"Ernst Auwärter", "1111"}, {"EVOBUS", "55"}, {"Fiat", "27"}, {"Ford", "28"}, {"Gangloff", "1112"},
    {"ICF", "1122"}, {"Ikarus", "1113"}, {"Irizar", "1114"}, {"Isuzu", "740"}, {"Iveco", "30"},
    {"Jonckheere", "980"}, {"KOWEX", "1115"}, {"KRÖGER", "382"}, {"Kutsenits", "1116"}, {"LAG", "109"},
    {"MAN", "4"}, {"Mercedes-Benz", "26"}, {"Mitsubishi", "33"}, {"Neoplan", "45"}, {"NOGE", "1117"},
    {"Opel", "35"}, {"Renault", "37"}, {"Scania", "6"}, {"Setra", "46"}, {"Smit", "1118"},
    {"Sonstige/Other", "8"}, {"Steyr", "90"}, {"TAM", "1119"}, {"Temsa", "1323"}, {"Toyota", "39"},
    {"Van Hool", "56"}, {"Vetter", "47"}, {"Volvo", "7"}, {"VW", "40"},
};

// Caravans and motorhomes.
constexpr MakeEntry kCaravans[] = {
    {"(beliebig)", "0"}, {"Adria", "674"}, {"Ahorn", "982"}, {"Airstream", "1055"},
    {"Alpha", "675"}, {"Arca", "676"}, {"Autoroller", "677"}, {"Autostar", "983"}, {"Bavaria-Camp", "984"},
    {"Bawemo", "985"}, {"Beisl", "1129"}, {"Benimar", "986"}, {"Bimobil", "678"}, {"Burow", "680"},
    {"Bürstner", "679"}, {"Ca-Mo-Car", "681"}, {"CARAVELAIR", "1212"}, {"CARO", "193"}, {"Carthago", "683"},
    {"Challenger", "987"}, {"Chausson", "684"}, {"Chrysler", "741"}, {"Ci International", "686"},
    {"Coachmen", "687"}, {"Concorde", "688"}, {"Cristall", "689"}, {"Cs Reisemobile", "690"},
    {"Damon", "691"}, {"Dehler", "988"}, {"DELTA", "1133"}, {"Dethleffs", "692"}, {"Due Erre", "989"},
    {"Elnagh", "693"}, {"Eriba", "694"}, {"Euramobil", "695"}, {"Euro Liner", "696"}, {"FENDT", "259"},
    {"Ffb/Tabbert", "698"}, {"Fiat", "27"}, {"Flair/Niesmann+Bischoff", "700"}, {"Fleetwood", "701"},
    {"Ford", "28"}, {"Ford/Reimo", "703"}, {"Frankia", "704"}, {"General Motors", "705"}, {"GIGANT", "285"},
    {"GLOBECAR", "1079"}, {"Granduca", "706"}, {"Hehn", "707"}, {"Heku", "708"}, {"Hobby", "709"},
    {"Holiday Rambler", "710"}, {"HOME-CAR", "1132"}, {"Hymer", "990"}, {"ICF", "1122"}, {"Karmann", "991"},
    {"Knaus", "992"}, {"La Strada", "994"}, {"Laika", "995"}, {"LMC", "993"}, {"M+M Mobile", "996"},
    {"MA-BU", "997"}, {"Maesss", "1231"}, {"MAN", "4"}, {"Mazda", "32"}, {"McLouis", "1168"},
    {"Mercedes-Benz", "26"}, {"Miller", "1195"}, {"Mirage", "998"}, {"Mitsubishi", "33"},
    {"Mobilvetta", "999"}, {"NEOTEC", "1177"}, {"Niesmann+Bischoff", "1000"}, {"Nordstar", "1040"},
    {"Ormocar", "1002"}, {"Peugeot", "36"}, {"Pilote", "1003"}, {"Pössl", "1004"}, {"Rapido", "907"},
    {"Reimo", "1006"}, {"Reisemobile Beier", "1007"}, {"Renault", "37"}, {"Rimor", "1080"}, {"Riva", "1008"},
    {"Riviera", "1009"}, {"RMB", "1005"}, {"Roadtrek", "1010"}, {"Robel-Mobil", "1011"}, {"Rockwood", "1012"},
    {"Selbstbau", "1013"}, {"Sonstige", "8"}, {"Sterckeman", "1082"}, {"Tabbert", "1015"}, {"TEC", "1014"},
    {"Tischer", "1016"}, {"Trigano", "1169"}, {"Triple E", "1017"}, {"Ultra", "1025"}, {"Vario", "1018"},
    {"VW", "40"}, {"Weinsberg", "1019"}, {"Weippert", "1123"}, {"Westfalia", "661"}, {"Wilk", "1020"},
    {"Winnebago", "1021"}, {"Woelcke", "1022"}, {"Wohnw.-Fendt", "697"}, {"Wohnw.-Fiat", "699"},
    {"Wohnw.-Ford", "702"},
};
// Taking the array by reference lets the compiler work out N from the table, so a row can be added
// or removed without a count to keep in step; a plain pointer would lose the length. Items are
// only added at the end: a list that holds 3 items and gets the 13 tractor unit rows ends up with
// 16, the old 3 still in front. The target must point to a list, as it is used without a test for
// null.
template <std::size_t N>
void AppendMakes(const MakeEntry (&entries)[N], MakeList* target) {
  // Table order becomes list order, which keeps "(beliebig)" ahead of the makes of its category.
  // Nothing is sorted, and no row is skipped because its name or code is already in the list.
  for (const MakeEntry& entry : entries) {
    // The list takes over the new object before its texts are set, so the object has an owner from
    // the start. If setting a text threw, the list would keep this item half filled, together with
    // the items of the rows before it.
    target->push_back(std::make_unique<OD_Marken>());
    // back() is the smart pointer just added, and the star reaches the object behind it. The
    // reference is to that object and not to the list's slot, so it does not depend on where the
    // list keeps its pointers; it is taken anew for each row.
    OD_Marken& item = *target->back();
    // Only these two members are set here; whatever else OD_Marken holds keeps the value from its
    // construction. The Volvo row, for example, gives displayName "Volvo" and code "7" in each
    // category that has it.
    item.displayName = entry.name;
    item.code = entry.code;
  }
}

}  // namespace

// A list that holds 10 items before the call holds 56 after it: index 10 is "(beliebig)" and index
// 55 is "VW". "Alpha" (675) and "Fleetwood" (701) stand here as well as in the caravan table,
// under the same codes.
void ArrayFueller_TR_LKW::FillMakes(MakeList* target) { AppendMakes(kTrucks, target); }
// Makes that also stand in the truck table have the same code there, such as "Ford" with "28" and
// "Iveco" with "30". "General Motors" (705) and "Gmc" (737) are two entries with codes of their
// own and have to stay apart.
void ArrayFueller_TR_TRANS::FillMakes(MakeList* target) { AppendMakes(kVans, target); }
// The shortest table. Apart from "Freightliner" (1165), its rows all occur in the truck table too,
// with the same names and codes, so a change to one of them concerns both tables.
void ArrayFueller_TR_SZM::FillMakes(MakeList* target) { AppendMakes(kTractorUnits, target); }
// "Sonstige/Other" occurs twice with code "8", so neither name nor code picks out a single item
// for it; a search from the front stops at the one between "Simon" and "SOR". Names have to be
// compared whole, since "Atlas" (49) and "Atlas Copco" (2144) are different makes.
void ArrayFueller_TR_BAU::FillMakes(MakeList* target) { AppendMakes(kConstructionMachines, target); }
// Mixes both kinds of codes: "Agados" has the program's own 2001, while "Reisch" keeps the 500 it
// has for trucks. "Meiller" (434) and "F.c. Meiller" (2025) are separate entries, as are
// "Fruehauf" (2036) and "Ackermann-Fruehauf" (101), so a lookup by part of a name would mix them
// up.
void ArrayFueller_TR_ANH::FillMakes(MakeList* target) { AppendMakes(kTrailers, target); }
// Fourteen makes, from "Berger" with 2125 to "Spitzer" with 2138, have numbers that the trailer
// table lacks. The other numbers from 2001 on are those of the trailer table, such as 2066 for
// "Krone", and have to stay equal in both.
void ArrayFueller_TR_AUF::FillMakes(MakeList* target) { AppendMakes(kSemiTrailers, target); }
// All codes here are below 2001, the highest being 1323 for "Temsa". "KRÖGER" (382) and "LAG"
// (109) are written "Kröger" and "Lag" in the two trailer tables, so a make carried over from
// another category matches by code but not by an exact comparison of names.
void ArrayFueller_TR_BUS::FillMakes(MakeList* target) { AppendMakes(kBuses, target); }
// These codes leave the program, so a wrong one changes what the marketplace searches for, and
// none of the program's own numbers from 2001 on may enter this table. Similar names have
// different codes: "Fiat" is 27 and "Wohnw.-Fiat" 699, while "Ford" is 28, "Ford/Reimo" 703 and
// "Wohnw.-Ford" 702. Turning a name back into its code therefore needs the whole name.
void ArrayFueller_TR_WOHN::FillMakes(MakeList* target) { AppendMakes(kCaravans, target); }
