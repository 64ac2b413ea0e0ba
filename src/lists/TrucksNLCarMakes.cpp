// Cars, car spare parts, caravans and motorhomes of TrucksNL (see
// TrucksNLMakes.h). All texts are plain ASCII ("Citroen", "Burstner").
#include "lists/MakeRows.h"
#include "lists/TrucksNLMakes.h"

namespace {

using make_rows::MakeRow;

// Cars.
constexpr MakeRow kCars[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Alfa Romeo", "Alfa Romeo"}, {"Alpina", "Alpina"},
    {"Aston Martin", "Aston Martin"}, {"Audi", "Audi"}, {"Austin", "Austin"}, {"Bentley", "Bentley"},
    {"BMW", "BMW"}, {"Bugatti", "Bugatti"}, {"Buick", "Buick"}, {"Cadillac", "Cadillac"},
    {"Chevrolet", "Chevrolet"}, {"Chrysler", "Chrysler"}, {"Citroen", "Citroen"}, {"Cobra", "Cobra"},
    {"Corvette", "Corvette"}, {"Dacia", "Dacia"}, {"Daewoo", "Daewoo"}, {"Daihatsu", "Daihatsu"},
    {"Daimler", "Daimler"}, {"De Tomaso", "De Tomaso"}, {"Dodge", "Dodge"}, {"Ferrari", "Ferrari"},
    {"Fiat", "Fiat"}, {"Ford", "Ford"}, {"Ford (USA)", "Ford (USA)"}, {"Galloper", "Galloper"},
    {"GMC", "GMC"}, {"Holden", "Holden"}, {"Honda", "Honda"}, {"Hummer", "Hummer"}, {"Hyundai", "Hyundai"},
    {"Isuzu", "Isuzu"}, {"Jaguar", "Jaguar"}, {"Jeep", "Jeep"}, {"KIA", "KIA"}, {"Lada-Vaz", "Lada-Vaz"},
    {"Lamborghini", "Lamborghini"}, {"Lancia", "Lancia"}, {"Land Rover", "Land Rover"},
    {"Landwind", "Landwind"}, {"Lexus", "Lexus"}, {"Lincoln", "Lincoln"}, {"Lotus", "Lotus"},
    {"Maserati", "Maserati"}, {"Maybach", "Maybach"}, {"Mazda", "Mazda"}, {"Mercedes- Benz", "Mercedes Benz"},
    {"Mercury", "Mercury"}, {"MG", "MG"}, {"Mini", "Mini"}, {"Mitsubishi", "Mitsubishi"},
    {"Morgan", "Morgan"}, {"Nissan", "Nissan"}, {"Oldsmobile", "Oldsmobile"}, {"Opel", "Opel"},
    {"Peugeot", "Peugeot"}, {"Piaggio", "Piaggio"}, {"Plymouth", "Plymouth"}, {"Pontiac", "Pontiac"},
    {"Porsche", "Porsche"}, {"Range Rover", "Range Rover"}, {"Renault", "Renault"},
    {"Rolls-Royce", "Rolls-Royce"}, {"Rover", "Rover"}, {"Saab", "Saab"}, {"Seat", "Seat"},
    {"Skoda", "Skoda"}, {"Smart", "Smart"}, {"Ssangyong", "Ssangyong"}, {"Subaru", "Subaru"},
    {"Suzuki", "Suzuki"}, {"Talbot", "Talbot"}, {"Tata", "Tata"}, {"Toyota", "Toyota"},
    {"Trabant", "Trabant"}, {"Triumph", "Triumph"}, {"TVR", "TVR"}, {"Volkswagen", "Volkswagen"},
    {"Volvo", "Volvo"}, {"DIV.", "DIV"},
};

// Car spare parts: the cars without "Hummer" and "Mercury".
constexpr MakeRow kCarParts[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Alfa Romeo", "Alfa Romeo"}, {"Alpina", "Alpina"},
    {"Aston Martin", "Aston Martin"}, {"Audi", "Audi"}, {"Austin", "Austin"}, {"Bentley", "Bentley"},
    {"BMW", "BMW"}, {"Bugatti", "Bugatti"}, {"Buick", "Buick"}, {"Cadillac", "Cadillac"},
    {"Chevrolet", "Chevrolet"}, {"Chrysler", "Chrysler"}, {"Citroen", "Citroen"}, {"Cobra", "Cobra"},
    {"Corvette", "Corvette"}, {"Dacia", "Dacia"}, {"Daewoo", "Daewoo"}, {"Daihatsu", "Daihatsu"},
    {"Daimler", "Daimler"}, {"De Tomaso", "De Tomaso"}, {"Dodge", "Dodge"}, {"Ferrari", "Ferrari"},
    {"Fiat", "Fiat"}, {"Ford", "Ford"}, {"Ford (USA)", "Ford (USA)"}, {"Galloper", "Galloper"},
    {"GMC", "GMC"}, {"Holden", "Holden"}, {"Honda", "Honda"}, {"Hyundai", "Hyundai"}, {"Isuzu", "Isuzu"},
    {"Jaguar", "Jaguar"}, {"Jeep", "Jeep"}, {"KIA", "KIA"}, {"Lada-Vaz", "Lada-Vaz"},
    {"Lamborghini", "Lamborghini"}, {"Lancia", "Lancia"}, {"Land Rover", "Land Rover"},
    {"Landwind", "Landwind"}, {"Lexus", "Lexus"}, {"Lincoln", "Lincoln"}, {"Lotus", "Lotus"},
    {"Maserati", "Maserati"}, {"Maybach", "Maybach"}, {"Mazda", "Mazda"}, {"Mercedes-Benz", "Mercedes  Benz"},
    {"MG", "MG"}, {"Mini", "Mini"}, {"Mitsubishi", "Mitsubishi"}, {"Morgan", "Morgan"}, {"Nissan", "Nissan"},
    {"Oldsmobile", "Oldsmobile"}, {"Opel", "Opel"}, {"Peugeot", "Peugeot"}, {"Piaggio", "Piaggio"},
    {"Plymouth", "Plymouth"}, {"Pontiac", "Pontiac"}, {"Porsche", "Porsche"}, {"Range Rover", "Range Rover"},
    {"Renault", "Renault"}, {"Rolls-Royce", "Rolls-Royce"}, {"Rover", "Rover"}, {"Saab", "Saab"},
    {"Seat", "Seat"}, {"Skoda", "Skoda"}, {"Smart", "Smart"}, {"Ssangyong", "Ssangyong"},
    {"Subaru", "Subaru"}, {"Suzuki", "Suzuki"}, {"Talbot", "Talbot"}, {"Tata", "Tata"}, {"Toyota", "Toyota"},
    {"Trabant", "Trabant"}, {"Triumph", "Triumph"}, {"TVR", "TVR"}, {"Volkswagen", "Volkswagen"},
    {"Volvo", "Volvo"}, {"DIV.", "DIV"},
};

// Caravans and motorhomes.
constexpr MakeRow kCaravans[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Abi", "Abi"}, {"Adria", "Adria"}, {"Adriatik", "Adriatik"},
    {"Alpenkreuzer", "Alpenkreuzer"}, {"Arto", "Arto"}, {"Avento", "Avento"}, {"Beyerland", "Beyerland"},
    {"Boid", "Boid"}, {"Burstner", "Burstner"}, {"Caravelair", "Caravelair"}, {"Challanger", "Challanger"},
    {"Chateau", "Chateau"}, {"Chausson", "Chausson"}, {"Clou", "Clou"}, {"Delta", "Delta"},
    {"Dethleffs", "Dethleffs"}, {"Eifelland", "Eifelland"}, {"Einagh", "Einagh"}, {"Elddis", "Elddis"},
    {"Elegance", "Elegance"}, {"Eriba", "Eriba"}, {"Eura Mobil", "Eura Mobil"}, {"Fendt", "Fendt"},
    {"FFB", "FFB"}, {"Fiat", "Fiat"}, {"Flair", "Flair"}, {"Ford", "Ford"}, {"Frankia", "Frankia"},
    {"Hehn", "Hehn"}, {"Hobby", "Hobby"}, {"Home Car", "Home Car"}, {"Hylander", "Hylander"},
    {"Hymer", "Hymer"}, {"Karmann", "Karmann"}, {"Kip", "Kip"}, {"Knaus", "Knaus"},
    {"La Strada", "La Strada"}, {"LMC", "LMC"}, {"Lunar", "Lunar"}, {"Marco Polo", "Marco Polo"},
    {"Mercedes Benz", "Mercedes Benz"}, {"Moncayo", "Moncayo"}, {"Munsterland", "Munsterland"},
    {"Peugeot", "Peugeot"}, {"Pilote", "Pilote"}, {"Predom", "Predom"}, {"Rapido", "Rapido"},
    {"Rimor", "Rimor"}, {"Rotec", "Rotec"}, {"Sprite", "Sprite"}, {"Sterckeman", "Sterckeman"},
    {"Swift", "Swift"}, {"Tabbert", "Tabbert"}, {"Tec", "Tec"}, {"Volkswagen", "Volkswagen"},
    {"Weinsberg", "Weinsberg"}, {"Westfalia", "Westfalia"}, {"Wilk", "Wilk"}, {"DIV.", "DIV"},
};

}  // namespace

// Appends kCars in table order, which ignores case: "BMW" stands after "Bentley", where a plain
// byte comparison would put it first. Display name and code are the same text except in three
// rows, namely "(beliebig)", the Mercedes row and "DIV.", so code that uses the display name in
// place of the code works for most makes and breaks on those three.
void ArrayFueller_TruckNL_Pkw::FillMakes(MakeList* target) const { make_rows::AppendMakes(kCars, target); }
// Uses a table of its own instead of filtering kCars, because the two differ in more than the two
// makes left out. The Mercedes row has another display name and another code here, so a make added
// to or corrected in kCars has to be carried over to kCarParts by hand if it applies to both
// categories.
void ArrayFueller_TruckNL_Pkw_Ersatzteile::FillMakes(MakeList* target) const {
  // The code of the Mercedes row is 14 characters long, 8 + 2 blanks + 4, against 13 in kCars.
  // AppendMakes hands it on without collapsing blanks, so an exact comparison between a code from
  // this list and one from the car list fails for this make, while the other makes in this table
  // carry the same code in both. Tidying the double blank would change the value callers receive.
  make_rows::AppendMakes(kCarParts, target);
}
// Fills from a table whose rows, apart from the first and the last, use one text for both display
// name and code. Mercedes is written "Mercedes Benz" in both fields, which matches the code in
// kCars but neither of the display names in the two car tables, so a match across the lists has to
// go by code and not by the visible name.
void ArrayFueller_TruckNL_Wohnwagen_Wohnmobile::FillMakes(MakeList* target) const {
  // The fixed first and last rows are ordinary table rows, not added by AppendMakes. A new make
  // therefore belongs between "(beliebig)" and "DIV.", at its alphabetical place, since nothing
  // sorts the list afterwards. An empty target ends with 60 items, of which 58 are makes.
  make_rows::AppendMakes(kCaravans, target);
}
