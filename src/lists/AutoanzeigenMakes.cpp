/*
 * Supplies the make choices for two vehicle categories from fixed tables, one table per category.
 * Each row pairs the name the dealer sees with the code sent in the search, and a fill hands the
 * whole table to the shared append helper along with the caller's list. The two texts are kept
 * side by side because neither can be worked out from the other: "Pössl" is sent as "Poessl", yet
 * "Buerstner" is sent as "Bürstner". The tables are compile-time constants private to this source,
 * so fills share no changing data here and need no set-up call first.
 */
#include "lists/AutoanzeigenMakes.h"

#include "lists/MakeRows.h"

namespace {

using make_rows::MakeRow;

// Motorbikes.
constexpr MakeRow kMotorbikes[] = {
    {"(beliebig)", "Alle"}, {"Aeon", "Aeon"}, {"Aixam", "Aixam"}, {"Aprilia", "Aprilia"},
    {"Arctic Cat", "Arctic Cat"}, {"Bimota", "Bimota"}, {"Benelli", "Benelli"}, {"Beta", "Beta"},
    {"BMW", "BMW"}, {"Bombardier", "Bombardier"}, {"BOOM", "BOOM"}, {"Buell", "Buell"}, {"Cagiva", "Cagiva"},
    {"CPI", "CPI"}, {"Daelim", "Daelim"}, {"Derby", "Derby"}, {"Dinli", "Dinli"}, {"DKW", "DKW"},
    {"Ducati", "Ducati"}, {"E-Ton", "E-Ton"}, {"GasGas", "GasGas"}, {"Gilera", "Gilera"},
    {"Harley-Davidson", "Harley-Davidson"}, {"Hercules", "Hercules"}, {"Honda", "Honda"},
    {"Husaberg", "Husaberg"}, {"Husqvarna", "Husqvarna"}, {"Hyosung", "Hyosung"}, {"Italjet", "Italjet"},
    {"Kawasaki", "Kawasaki"}, {"Kreidler", "Kreidler"}, {"KTM", "KTM"}, {"Kymco", "Kymco"},
    {"Laverda", "Laverda"}, {"Maico", "Maico"}, {"Malaguti", "Malaguti"}, {"MBK", "MBK"},
    {"Moto Guzzi", "Moto Guzzi"}, {"MV Agusta", "MV Agusta"}, {"MZ", "MZ"}, {"Peugeot", "Peugeot"},
    {"PGO", "PGO"}, {"Piaggio", "Piaggio"}, {"Polaris", "Polaris"}, {"Puch", "Puch"}, {"Sachs", "Sachs"},
    {"Simson", "Simson"}, {"Singer", "Singer"}, {"SMC", "SMC"}, {"Super Moto", "Super Moto"},
    {"Suzuki", "Suzuki"}, {"Triumph", "Triumph"}, {"Vespa", "Vespa"}, {"Voxan", "Voxan"},
    {"Yamaha", "Yamaha"}, {"Zündapp", "Zuendapp"}, {"andere", "andere"},
};

// Motorhomes.
constexpr MakeRow kMotorhomes[] = {
    {"(beliebig)", "Alle"}, {"Adria", "Adria"}, {"Ahorn", "Ahorn"}, {"Alpha", "Alpha"}, {"Arca", "Arca"},
    {"Autoroller", "Autoroller"}, {"Autostar", "Autostar"}, {"Bavaria-Camp", "Bavaria-Camp"},
    {"Bawemo", "Bawemo"}, {"Benimar", "Benimar"}, {"Bimobil", "Bimobil"}, {"Buerstner", "Bürstner"},
    {"Burow", "Burow"}, {"CA-MO-CAR", "CA-MO-CAR"}, {"Caravelair", "Caravelair"}, {"Caro", "Caro"},
    {"Carthago", "Carthago"}, {"Challenger", "Challenger"}, {"Chausson", "Chausson"},
    {"Chrysler", "Chrysler"}, {"CI International", "CI International"}, {"Coachmen", "Coachmen"},
    {"Concorde", "Concorde"}, {"Cristall", "Cristall"}, {"CS Reisemobile", "CS Reisemobile"},
    {"Dehler", "Dehler"}, {"Dethleffs", "Dethleffs"}, {"Due Erre", "Due Erre"}, {"Eifelland", "Eifelland"},
    {"Elnagh", "Elnagh"}, {"Eriba", "Eriba"}, {"Esterel", "Esterel"}, {"Euramobil", "Euramobil"},
    {"Elnagh", "Elnagh"}, {"Euro Liner", "Euro Liner"}, {"EVM", "EVM"}, {"Fendt", "Fendt"},
    {"FFB - Tabbert", "FFB - Tabbert"}, {"Fiat", "Fiat"}, {"Fleetwood", "Fleetwood"}, {"Ford", "Ford"},
    {"Ford / Reimo", "Ford / Reimo"}, {"Frankia", "Frankia"}, {"General Motors", "General Motors"},
    {"GlobeCar", "GlobeCar"}, {"Granduca", "Granduca"}, {"Hehn", "Hehn"}, {"Heku", "Heku"},
    {"Hobby", "Hobby"}, {"Holiday Rambler", "Holiday Rambler"}, {"Hymer", "Hymer"}, {"Karmann", "Karmann"},
    {"Knaus", "Knaus"}, {"Laika", "Laika"}, {"La Strada", "La Strada"}, {"LMC", "LMC"},
    {"M+M Mobile", "M+M Mobile"}, {"MA-BU", "MA-BU"}, {"Mazda", "Mazda"}, {"McLouis", "McLouis"},
    {"Mercedes-Benz", "Mercedes-Benz"}, {"Mirage", "Mirage"}, {"Mitsubishi", "Mitsubishi"},
    {"Mobilvetta", "Mobilvetta"}, {"Monaco", "Monaco"}, {"Moncayo", "Moncayo"},
    {"Niesmann + Bischoff", "Niesmann + Bischoff"}, {"Nordstar", "Nordstar"}, {"Ormocar", "Ormocar"},
    {"Peugeot", "Peugeot"}, {"Phoenix", "Phoenix"}, {"Pilote", "Pilote"}, {"Pössl", "Poessl"},
    {"Rapido", "Rapido"}, {"Reimo", "Reimo"}, {"Reisemobile Beier", "Reisemobile Beier"},
    {"Renault", "Renault"}, {"Rimor", "Rimor"}, {"Riva", "Riva"}, {"Riviera", "Riviera"}, {"RMB", "RMB"},
    {"Roadtrek", "Roadtrek"}, {"Robel-Mobil", "Robel-Mobil"}, {"Rockwood", "Rockwood"}, {"Sea", "Sea"},
    {"Selbstbau", "Selbstbau"}, {"SLOOP", "SLOOP"}, {"Sterckeman", "Sterckeman"}, {"Tabbert", "Tabbert"},
    {"TEC", "TEC"}, {"Tischer", "Tischer"}, {"Triple E", "Triple E"}, {"Trigano", "Trigano"},
    {"Vario", "Vario"}, {"VW", "VW"}, {"Weinsberg", "Weinsberg"}, {"Weippert", "Weippert"},
    {"Weippert", "Weippert"}, {"Westfalia", "Westfalia"}, {"Wilk", "Wilk"}, {"Winnebago", "Winnebago"},
    {"Woelcke", "Woelcke"}, {"andere", "andere"}, {"andere", "andere"},
};

}  // namespace

// Passes the table itself with no separate row count, so a make added to the table needs no second
// edit here. A new make belongs between the first row, "(beliebig)", and the last, "andere", to
// keep those two at the ends. The method is not virtual: the type the caller names picks the
// category, not the object behind a base pointer.
void ArrayFueller_ANZ_MOTO::FillMakes(MakeList* target) const { make_rows::AppendMakes(kMotorbikes, target); }
// Rows go over as they stand in the table, repeats included, so neither name nor code is a unique
// key. Counting from 0, "Elnagh" is row 29 and again row 33, after "Euramobil", which also means
// the table is not in strict alphabetical order and a binary search over it could miss a make.
// Removing a repeat moves up each row behind it: without row 33, "Euro Liner" goes from 34 to 33,
// which matters to code that keeps a position instead of the code text.
void ArrayFueller_ANZ_WOMO::FillMakes(MakeList* target) const { make_rows::AppendMakes(kMotorhomes, target); }
