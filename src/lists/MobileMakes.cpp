/*
 * Keeps two constant make tables and passes one to make_rows::AppendMakes in each FillMakes, so a
 * fill is a single pass from table to caller's list. The codes are numbers held as text, and the
 * rows follow the display names instead: Spyker's "100" stands between "23000" and "23100", and
 * "Asia Motors" with "1750" comes before "Aston Martin" with "1700". A search that relies on
 * ascending codes would miss rows. The tables are compile-time constants, so fills share no
 * changing state.
 */
#include "lists/MobileMakes.h"

#include "lists/MakeRows.h"

namespace {

using make_rows::MakeRow;

// Trucks: make numbers in decimal, by display name (case ignored, a blank
// before a hyphen), so the numbers do not ascend.
constexpr MakeRow kTrucks[] = {
    {"(beliebig)", "0"}, {"andere", "253"}, {"Barkas", "56"}, {"Berkhof", "260"}, {"Citroen", "228"},
    {"DAF", "229"}, {"DEMAG", "254"}, {"Deutz-Fahr", "230"}, {"Droegmoeller", "255"}, {"Evo", "261"},
    {"Fiat", "231"}, {"Ford", "232"}, {"Ginaf", "256"}, {"Grove", "257"}, {"Hanomag", "233"},
    {"Isuzu", "234"}, {"Iveco", "235"}, {"Iveco Magirus", "237"}, {"Iveco-Fiat", "236"},
    {"Kaessbohrer", "238"}, {"MAGIRUSDEUTZ", "258"}, {"MAN", "36"}, {"Mercedes-Benz", "80"},
    {"Mitsubishi", "239"}, {"Multicar", "240"}, {"Neoplan", "241"}, {"Nissan", "242"}, {"Opel", "243"},
    {"Peugeot", "244"}, {"Renault", "245"}, {"Robur", "246"}, {"Scania", "247"}, {"Setra", "248"},
    {"Steyr", "259"}, {"Suzuki", "249"}, {"Toyota", "250"}, {"Volvo", "251"}, {"VW", "252"},
};

// Cars: the marketplace's make ids, by display name; "Empty" closes the list.
constexpr MakeRow kCarMakes[] = {
    {"Acura", "375"}, {"Alfa Romeo", "900"}, {"Alpina", "1100"}, {"Asia Motors", "1750"},
    {"Aston Martin", "1700"}, {"Audi", "1900"}, {"Austin", "2000"}, {"Austin Healey", "1950"},
    {"Bentley", "3100"}, {"BMW", "3500"}, {"Borgward", "3850"}, {"Brilliance", "4025"}, {"Bugatti", "4350"},
    {"Buick", "4400"}, {"Cadillac", "4700"}, {"Caterham", "5300"}, {"Chevrolet", "5600"},
    {"Chrysler", "5700"}, {"Citroen", "5900"}, {"Cobra", "6200"}, {"Corvette", "6325"}, {"Dacia", "6600"},
    {"Daewoo", "6800"}, {"Daihatsu", "7000"}, {"DeTomaso", "7400"}, {"Dodge", "7700"}, {"Ferrari", "8600"},
    {"Fiat", "8800"}, {"Ford", "9000"}, {"GMC", "9900"}, {"Holden", "10850"}, {"Honda", "11000"},
    {"Hummer", "11050"}, {"Hyundai", "11600"}, {"Infiniti", "11650"}, {"Isuzu", "11900"}, {"Jaguar", "12400"},
    {"Jeep", "12600"}, {"Kia", "13200"}, {"Königsegg", "13450"}, {"Lada", "14400"}, {"Lamborghini", "14600"},
    {"Lancia", "14700"}, {"Land Rover", "14800"}, {"Landwind", "14845"}, {"Lexus", "15200"},
    {"Ligier", "15400"}, {"Lincoln", "15500"}, {"Lotus", "15900"}, {"Mahindra", "16200"},
    {"Maserati", "16600"}, {"Maybach", "16700"}, {"Mazda", "16800"}, {"Mercedes-Benz", "17200"},
    {"MG", "17300"}, {"MINI", "17500"}, {"Mitsubishi", "17700"}, {"Morgan", "17900"}, {"Nissan", "18700"},
    {"NSU", "18875"}, {"Oldsmobile", "18975"}, {"Opel", "19000"}, {"Peugeot", "19300"}, {"Piaggio", "19600"},
    {"Plymouth", "19800"}, {"Pontiac", "20000"}, {"Porsche", "20100"}, {"Proton", "20200"},
    {"Renault", "20700"}, {"Rolls Royce", "21600"}, {"Rover", "21700"}, {"Saab", "21800"},
    {"Santana", "22000"}, {"Seat", "22500"}, {"Škoda", "22900"}, {"Skoda", "22900"}, {"Smart", "23000"},
    {"Spyker", "100"}, {"Ssangyong", "23100"}, {"Subaru", "23500"}, {"Suzuki", "23600"}, {"Talbot", "23800"},
    {"Tata", "23825"}, {"Toyota", "24100"}, {"Trabant", "24200"}, {"Triumph", "24400"}, {"TVR", "24500"},
    {"Volvo", "25100"}, {"VW", "25200"}, {"Wartburg", "25300"}, {"Wiesmann", "25650"}, {"Empty", "0"},
};

}  // namespace

// The array converts to a span that takes its length from the table, so a row added to kTrucks is
// appended with no count to adjust here. An empty target ends with 38 items, one that held 5 ends
// with 43. The target must not be null, because AppendMakes dereferences it at once.
void ArrayFueller_LKW_MOB_LKW::FillMakes(MakeList* target) const { make_rows::AppendMakes(kTrucks, target); }
// A code is no unique key in this list: "Škoda" and "Skoda" become two items with "22900", and a
// search by code that stops at the first hit yields "Škoda".
void ArrayFueller_MOB_PKW::FillMakes(MakeList* target) const { make_rows::AppendMakes(kCarMakes, target); }
