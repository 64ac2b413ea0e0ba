// Trailers, buses, containers and spare parts of TrucksNL (see TrucksNLMakes.h).
#include "lists/MakeRows.h"
#include "lists/TrucksNLMakes.h"

namespace {

using make_rows::MakeRow;

// Trailers and semi-trailers. Codes are cut after 15 characters
// ("SETRA/KAESSBOHR", "GHEYSEN/VERPOOR").
constexpr MakeRow kTrailers[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Ackermann", "ACKERMAN"}, {"Asko", "Asko"}, {"ATM", "ATM"},
    {"Bau Beckum", "BECKUM"}, {"Belgro", "Belgro"}, {"Benalu", "Benalu"}, {"Blumhardt", "Blumhardt"},
    {"Bodex", "Bodex"}, {"Bos", "BOS"}, {"Broshuis", "Broshuis"}, {"BSL", "Bsl"}, {"Buca", "Buca"},
    {"Bulthuis", "Bulthuis"}, {"Bunge", "BUNGE"}, {"Bunk", "Bunk"}, {"Burg", "Burg"}, {"C.C.", "C.C."},
    {"Carnehl", "CARNEHL"}, {"Castera", "CASTERA"}, {"Chereau", "Chereau"}, {"Contar", "Contar"},
    {"DAF", "DAF"}, {"Dam", "DAM"}, {"Dercks", "Dercks"}, {"Desot", "Desot"}, {"Doll", "Doll"},
    {"Draco", "Draco"}, {"D-Tech", "DTECH"}, {"Eckart", "ECKART"}, {"Eggers", "Eggers"}, {"EKW", "EKW"},
    {"Ellinghaus", "ELLINGHAUS"}, {"Esge", "ESGE"}, {"Esterer, Ulrich", "ESTERER"}, {"ESVE", "Esve"},
    {"Ever", "EVER"}, {"Faymonville", "FAYMONVILLE"}, {"Feldbinder", "Feldbinder"}, {"Flandria", "Flandria"},
    {"Fliegl", "Fliegel"}, {"Floor", "Floor"}, {"Fruehauf", "Fruehauf"}, {"FSN", "FSN"},
    {"General Trailer", "General Trailer"}, {"Geusen", "GEUSEN"}, {"Gheysen en Verpoort", "GHEYSEN/VERPOOR"},
    {"Gofa", "Gofa"}, {"Goldhofer", "Goldhofer"}, {"Graaff", "GRAAFF"}, {"Groenewegen", "Groenewegen"},
    {"GS", "GS"}, {"Hendricks, Goch", "HENDRICKS"}, {"Hertoghs", "Hertoghs"}, {"Hoffmann", "Hoffmann"},
    {"Huffermann", "Hufferman"}, {"Humbaur", "Humbaur"}, {"Janmil", "JANMIL"}, {"Jumbo", "Jumbo"},
    {"Jung", "JUNG"}, {"Kaessbohrer", "Kaessbohrer"}, {"Kaiser", "KAISER"}, {"Kempf", "KEMPF"},
    {"Kennis", "KENNIS"}, {"Klaeser", "KLAESER"}, {"KMA", "KMA"}, {"Knapen", "KNAPEN"}, {"Koch", "KOCH"},
    {"Kögel", "KOGEL"}, {"Kramer", "KRAMER"}, {"Kroll", "KROLL"}, {"Kromhout", "Kromhout"},
    {"Krone", "Krone"}, {"Kwb", "KWB"}, {"Lag", "Lag"}, {"Lahrs", "Lahrs"}, {"Lamberet", "Lamberet"},
    {"Lambrecht", "LAMBRECHT"}, {"Langendorf", "Langendorf"}, {"Latre", "Latre"}, {"Leciñena", "Leccenia"},
    {"Lecitrailer", "Lecci"}, {"Ligthart", "LIGTHART"}, {"Lindenau", "Lindenau"},
    {"Lindner & Fischer", "LINDNER"}, {"Lohr", "Lohr"}, {"Mv Lubtheen", "LUBTHEEN"}, {"Magyar", "Magyar"},
    {"Mefal", "Mefal"}, {"Meierling", "MEIERLING"}, {"Meiller", "MEILLER"}, {"Merker", "Merker"},
    {"Mirofret", "Mirofret"}, {"Mol", "Mol"}, {"Montracon", "Montracon"}, {"Möslein", "MOSLEIN"},
    {"Mulder", "Mulder"}, {"Mv Lubtheen", "Mv Lubtheen"}, {"Närko", "NARKO"}, {"Netam", "Netam"},
    {"Netam Fruehauf", "Netam Fruehauf"}, {"Nicolas", "NICOLAS"}, {"Nooteboom", "Nooteboom"},
    {"Pacton", "Pacton"}, {"Pezzaioli", "Pezzaioli"}, {"Polkon", "Polkon"}, {"Primball", "Primball"},
    {"Prod", "PROD"}, {"Renders", "Renders"}, {"Roland Tankbau", "ROLAND"}, {"Samro", "Samro"},
    {"Scheuerle", "Scheuerle"}, {"Schmidt", "SCHMIDT"}, {"Schmitz", "SCHMITZ"}, {"Schrader", "SCHRADER"},
    {"Schulze, Mann & Co", "SCHULZE"}, {"Schwarzmuller", "Schwarzmuller"},
    {"Schwelmer Eisenwerk", "SCHWELMER"}, {"SDC", "SDC"}, {"Setra/Kaessbohrer", "SETRA/KAESSBOHR"},
    {"Smit", "Smit"}, {"Smulders", "Smulders"}, {"Sommer", "SOMMER"}, {"Sor", "Sor"}, {"Spier", "SPIER"},
    {"Spitzer", "SPITZER"}, {"Stadler", "STADLER"}, {"Stas", "Stas"}, {"Stevens", "Stevens"},
    {"Stokota", "STOKOTA"}, {"Talson", "Talson"}, {"Tirsan", "Tirsan"}, {"Titan", "TITAN"}, {"TM", "TM"},
    {"Trabosa", "TRABOSA"}, {"Tracon", "Tracon"}, {"Trailor", "Trailor"}, {"TSR", "TSR"},
    {"Van Eck", "Van Eck"}, {"Van Hool", "Van Hool"}, {"Varmo", "Varmo"}, {"Veberti", "VEBERTI"},
    {"Vogelzang", "Vogelzang"}, {"WAF", "WAF"}, {"Wecon", "Wecon"}, {"WEEL", "WEEL"},
    {"Wellmeyer, Heinrich", "WELLMEYER"}, {"WEW Germany S-LAG", "WEW"}, {"Wielton", "WIELTON"},
    {"Wijnveen", "Wijnveen"}, {"Zaslaw", "ZASLAW"}, {"Zremb", "ZREMB"}, {"Zwalve", "Zwalve"}, {"DIV.", "DIV"},
};

// Trailers up to 7 t.
constexpr MakeRow kSmallTrailers[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Agados", "Agados"}, {"Alu. Trailer", "ALUTRAILER"}, {"Anssems", "ANSSEMS"},
    {"Atec", "ATEC"}, {"Atlanta", "ATLANTA"}, {"Berko", "Berko"}, {"Blomert", "Blomert"},
    {"Böckmann", "Böckmann"}, {"Daxara", "DAXARA"}, {"Dega", "DEGA"}, {"Edward", "Edward"},
    {"Freewheel", "Freewheel"}, {"Hapert", "HAPERT"}, {"Hati", "Hati"}, {"Henra", "HENRA"},
    {"Hotra", "Hotra"}, {"KAR", "KAR"}, {"Möslein", "MOSLEIN"}, {"Pega", "Pega"}, {"Pijnappel", "Pijnappel"},
    {"Raasing", "Raasing"}, {"Saris", "SARIS"}, {"Sluis", "Sluis"}, {"Sluis Smid", "Sluis Smid"},
    {"Sterk", "Sterk"}, {"Titan", "Titan"}, {"Ultra-Lite", "ULTRA-LITE"}, {"Verdonk", "VERDONK"},
    {"Waco", "WACO"}, {"Wesco", "Wesco"}, {"Westfalia", "WESTFALIA"}, {"Westhof", "WESTHOF"},
    {"Weyer", "Weyer"}, {"Wilco", "Wilco"}, {"Witte Smit", "Witte Smit"}, {"DIV.", "DIV"},
};

// Buses.
constexpr MakeRow kBuses[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Berkhof", "BERKHOF"}, {"Bova", "BOVA"}, {"Caetano", "CAETANO"},
    {"Citroen", "CITROEN"}, {"Daf", "DAF"}, {"Den Oudsten", "DEN OUDSTEN"}, {"Drogmoller", "DROGMOLLER"},
    {"Eos", "EOS"}, {"Evobus", "Evobus"}, {"Fiat", "FIAT"}, {"Ford", "FORD"}, {"Hyundai", "HYUNDAI"},
    {"Ikarus", "IKARUS"}, {"Indcar", "INDCAR"}, {"Irizar", "IRIZAR"}, {"Iveco", "IVECO"},
    {"Jonckheere", "JONCKHEERE"}, {"Lag", "LAG"}, {"Man", "MAN"}, {"Marcopolo", "MARCOPOLO"}, {"Mcw", "MCW"},
    {"Mercedes-Benz", "Mercedes Benz"}, {"Mitsubishi", "MITSUBISHI"}, {"Neoplan", "NEOPLAN"},
    {"Nissan", "NISSAN"}, {"Opel", "OPEL"}, {"Peugeot", "PEUGEOT"}, {"Renault", "RENAULT"},
    {"Scania", "SCANIA"}, {"Setra", "SETRA"}, {"Setra/Kaessbohrer", "SETRA/KAESSBOHR"}, {"Smit", "SMIT"},
    {"Starliner", "STARLINER"}, {"Temsa", "TEMSA"}, {"Toyota", "TOYOTA"}, {"Van Hool", "VAN HOOL"},
    {"Vetter", "VETTER"}, {"Volkswagen", "VOLKSWAGEN"}, {"Volvo", "VOLVO"}, {"DIV.", "DIV"},
};

// Containers.
constexpr MakeRow kContainers[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"DIV.", "DIV"},
};

// Spare parts.
constexpr MakeRow kSpareParts[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"BPW", "BPW"}, {"Caterpillar", "CATERPILLAR"}, {"DAF", "DAF"},
    {"Deutz", "Deutz"}, {"Ginaf", "Ginaf"}, {"Iveco", "Iveco"}, {"Man", "Man"},
    {"Mercedes-Benz", "Mercedes Benz"}, {"Mitsubishi", "Mitsubishi"}, {"Nissan", "Nissan"},
    {"Renault", "Renualt"}, {"ROR", "ROR"}, {"SAF", "SAF"}, {"Scania", "Scania"}, {"Toyota", "Toyota"},
    {"Volkswagen", "Volkswagen"}, {"Volvo", "Volvo"}, {"DIV.", "DIV"},
};

}  // namespace

// Appends kTrailers, where a row's place comes from its code and not from its visible name: "Bau
// Beckum" stands as "BECKUM" between "ATM" and "Belgro", and "D-Tech" as "DTECH" after "Draco".
// Many codes keep just the first part of a longer name, as "ESTERER" for "Esterer, Ulrich" and
// "WEW" for "WEW Germany S-LAG". The comma belongs to the name and separates nothing.
void ArrayFueller_TruckNL_Anhaenger_Auflieger::FillMakes(MakeList* target) const {
  // The longest codes have exactly 15 characters: "SETRA/" gives 6 and "KAESSBOHR" 9, while
  // "General Trailer" fits whole with 7 + 1 + 7. AppendMakes does no cutting itself, so a new row
  // must be written with its code already shortened.
  make_rows::AppendMakes(kTrailers, target);
}
// This table holds a code outside ASCII, "Böckmann", whereas "Möslein" has the plain "MOSLEIN".
// Reading this file in another encoding would therefore alter a code as well as display names, and
// an exact match on that code would fail.
void ArrayFueller_TruckNL_Anhaenger_bis_7t::FillMakes(MakeList* target) const {
  // "Titan" is in both trailer tables, with the code "Titan" here and "TITAN" in kTrailers, so a
  // code from one list need not be found in the other.
  make_rows::AppendMakes(kSmallTrailers, target);
}
// Nearly all codes are in capitals here, with "Evobus" and "Mercedes Benz" as the exceptions, so
// converting a display name to capitals misses those two. "Setra" and "Setra/Kaessbohrer" are
// separate rows with separate codes; a prefix search for "SETRA" finds both.
void ArrayFueller_TruckNL_Busse::FillMakes(MakeList* target) const { make_rows::AppendMakes(kBuses, target); }
// This category has no named makes, yet it goes through the same path as the others, so a caller
// still receives a list that opens with "(beliebig)" and closes with "DIV.".
void ArrayFueller_TruckNL_Container::FillMakes(MakeList* target) const {
  // The span has length 2, so the target grows by two items and keeps whatever it held before.
  make_rows::AppendMakes(kContainers, target);
}
// The make codes are specific to this list: "Man" has the code "Man" here but "MAN" among the
// buses, and "Renault" has "Renualt" here but "RENAULT" there. Correcting the spelling would
// change the value callers receive.
void ArrayFueller_TruckNL_Ersatzteile::FillMakes(MakeList* target) const {
  // An empty target ends with 19 items, 17 of them makes between the two fixed rows.
  make_rows::AppendMakes(kSpareParts, target);
}
