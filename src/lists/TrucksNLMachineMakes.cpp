// Machines, motorbikes and quads, vans and trucks of TrucksNL (see
// TrucksNLMakes.h).
#include "lists/MakeRows.h"
#include "lists/TrucksNLMakes.h"

namespace {

using make_rows::MakeRow;

// Agricultural and construction machines. Most codes are the display name in
// capitals; a row whose code differs otherwise stands at its code's place
// ("Kubota" as "Kobota" between "Kobelco" and "Komatsu").
constexpr MakeRow kMachines[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Abg", "ABG"}, {"Abi", "ABI"}, {"Acmar", "ACMAR"}, {"Agria", "AGRIA"},
    {"Agrifac", "AGRIFAC"}, {"Agromet", "AGROMET"}, {"Ahlmann", "Ahlmann"}, {"Aichi", "AICHI"},
    {"Airman", "Airman"}, {"Airpress", "AIRPRESS"}, {"Ackermann", "Akerman"}, {"Amac", "AMAC"},
    {"Amco Veba", "AMCOVEBA"}, {"Amman-Duomat", "AMMAN"}, {"Ammann", "Ammann"}, {"AP", "AP"},
    {"Argenterio", "Argenterio"}, {"Atlas", "ATLAS"}, {"Atlas-Copco", "ATLASCOPCO"}, {"Avant", "Avant"},
    {"Baars", "BAARS"}, {"Bauer", "BAUER"}, {"Bazzoli", "BAZZOLI"}, {"Beco", "BECO"}, {"Beijne", "BEIJNE"},
    {"Belarus", "BELARUS"}, {"Benmac", "Benmac"}, {"Bertolini", "BERTOLINI"}, {"BGP", "BGP"},
    {"Bijlsma-Hercules", "BIJLSMA"}, {"Bizzocchi", "BIZZOCCHI"}, {"BM", "BM"}, {"Bobcat", "Bobcat"},
    {"Bohringer", "BOHRINGER"}, {"Bomag", "Bomag"}, {"Box-lift", "BOXLIFT"}, {"BT", "BT"},
    {"Burtec", "BURTEC"}, {"Carraro", "CARRARO"}, {"Case", "Case"}, {"Caterpillar", "Caterpillar"},
    {"Cebeco", "CEBECO"}, {"Champion", "CHAMPION"}, {"CHV", "CHV"}, {"Cifa", "Cifa"}, {"Claas", "Claas"},
    {"Clark", "Clark"}, {"Climax", "CLIMAX"}, {"Coles", "COLES"}, {"Colombo", "COLOMBO"},
    {"Compact", "COMPACT"}, {"Crown", "Crown"}, {"Cummins", "Cummings"}, {"Daewoo", "Daewoo"}, {"Daf", "DAF"},
    {"David Brown", "DAVID BROWN"}, {"Delco", "DELCO"}, {"Delmag", "DELMAG"}, {"Demag", "Demag"},
    {"Denha", "DENHA"}, {"Deutz", "Deutz"}, {"D/Fahr", "DFAHR"}, {"Dieci", "Dieci"}, {"Douven", "DOUVEN"},
    {"Dowdeswell", "DOWDESWELL"}, {"Dynapac", "DYNAPAC"}, {"Eiches", "EICHES"}, {"Elcos", "ELCOS"},
    {"Etec", "Etec"}, {"Eurogen", "EUROGEN"}, {"Eurotrac", "EUROTRAC"}, {"Farmall", "FARMALL"},
    {"Faun", "Faun"}, {"Fendt", "Fendt"}, {"Ferrari", "FERRARI"}, {"Fiat", "Fiat"},
    {"Fiat Hitachi", "FIAT HITACHI"}, {"Ford", "Ford"}, {"Fuchs", "Fuches"}, {"Furukawa", "FURUKAWA"},
    {"Gehlmax", "GEHLMAX"}, {"Genie", "GENIE"}, {"Ginaf", "Ginaf"}, {"Gottwald", "GOTTWALD"},
    {"Goudland", "GOUDLAND"}, {"Groenewegen", "GROENEWEGEN"}, {"Grove", "Grove"}, {"Halla", "Halla"},
    {"Hamm", "HAMM"}, {"Hammel", "HAMMEL"}, {"Hanomag", "Hanomag"}, {"Hardi", "HARDI"}, {"Hatz", "HATZ"},
    {"Haulotte", "HAULOTTE"}, {"HC", "HC"}, {"Heden", "HEDEN"}, {"Hekamp", "HEKAMP"},
    {"Hinomoto", "HINOMOTO"}, {"Hinowa", "HINOWA"}, {"Hitachi", "Hitachi"}, {"Hofmans", "Hofmans"},
    {"Holder", "HOLDER"}, {"Holland lift", "HOLLAND LIFT"}, {"Holmer", "HOLMER"}, {"Howard", "HOWARD"},
    {"Hürlimann", "HURLIMANN"}, {"Hydrema", "HYDREMA"}, {"Hydrostar", "Hydrostar"}, {"Hyster", "Hyster"},
    {"Hyundai", "Hyundai"}, {"IHC", "IHI"}, {"Ingersoll-Rand", "INGERSOLL"},
    {"International", "International"}, {"Ipsam", "IPSAM"}, {"Iri-France", "IRIFRANCE"}, {"Iseki", "ISEKI"},
    {"Iveco", "IVECO"}, {"JBC", "JBC"}, {"JCB", "JCB"}, {"Jeantill", "JEANTILL"}, {"JLG", "JLG"},
    {"John Deere", "John Deere"}, {"Jseki", "JSEKI"}, {"Jungheinrich", "Jungheinrich"}, {"Kalmar", "Kalmar"},
    {"Kato", "Kato"}, {"Kaweco", "KAWECO"}, {"Keaser", "KEASER"}, {"Kleine", "KLEINE"},
    {"Kobelco", "Kobelco"}, {"Kubota", "Kobota"}, {"Komatsu", "Komatsu"}, {"Kongskilde", "KONGSKILDE"},
    {"Kooiaap", "Kooiaap"}, {"Kramer", "Kramer"}, {"Krone", "KRONE"}, {"Krupp", "Krupp"}, {"Kuhn", "KUHN"},
    {"Kverneland", "KVERNELAND"}, {"KWH", "KWH"}, {"Lafis", "LAFIS"}, {"Lamborghini", "Lamborghini"},
    {"Landini", "LANDINI"}, {"Lebrero", "Lebrero"}, {"Lely", "LELY"}, {"Lengerich", "LENGERICH"},
    {"Liebherr", "Liebherr"}, {"Linde", "Linde"}, {"Ljungby Maskin", "Ljungby Maskin"}, {"Luna", "LUNA"},
    {"Luoyang", "Luoyang"}, {"Manitou", "Maintou"}, {"Malletti", "MALLETTI"}, {"MAN", "MAN"},
    {"Marchetti", "MARCHETTI"}, {"Massey", "Massey"}, {"Massey Ferguson", "MASSEY FERGUSON"},
    {"Massio", "MASSIO"}, {"Matrot", "MATROT"}, {"MB Trac", "MB TRAC"}, {"Mc. Cormick", "MC CORMICK"},
    {"Mc Cormick", "MCCORMICK"}, {"Mecalac", "Mecalac"}, {"Mengele", "MENGELE"},
    {"Mercedes-Benz", "Mercedes Benz"}, {"Merlo", "Merlo"}, {"MF", "MF"}, {"Miag", "MIAG"},
    {"Miedema", "MIEDEMA"}, {"Mitsubishi", "Mitsubishi"}, {"MKG", "MKG"}, {"Moreau", "MOREAU"},
    {"Moxy", "MOXY"}, {"Muller", "MULLER"}, {"Mullier", "Mullier"}, {"Mullos", "MULLOS"},
    {"Munckhof", "MUNCKHOF"}, {"Mustang", "MUSTANG"}, {"Neuson", "Neuson"}, {"New Holland", "NEW HOLLAND"},
    {"Niemeijer", "NIEMEIJER"}, {"Nijk", "Nijk"}, {"Nissan", "Nissan"}, {"Nobas", "NOBAS"},
    {"Norse", "NORSE"}, {"Ocmis", "OCMIS"}, {"O & K", "OK"}, {"Omme", "OMME"}, {"Pasquali", "PASQUALI"},
    {"Paus", "Paus"}, {"Pel-job", "PELJOB"}, {"Perfect", "PERFECT"}, {"Perkins", "PERKINS"}, {"P & H", "PH"},
    {"Poclain", "Poclain"}, {"Potain", "POTAIN"}, {"Pottinger", "POTTINGER"}, {"PPM", "Ppm"},
    {"Priestman", "Priestaman"}, {"Protec", "PROTEC"}, {"Putzmeister", "PUTZMEISTER"}, {"PZ", "PZ"},
    {"Ransomes", "RANSOMES"}, {"Ravo", "Ravo"}, {"Remac", "REMAC"}, {"Renault", "RENAULT"}, {"RGL", "RGL"},
    {"Riecam", "RIECAM"}, {"Rocla", "ROCLA"}, {"Ropa", "ROPA"}, {"Rotair", "ROTAIR"},
    {"Rumpstead", "RUMPSTEAD"}, {"Ruston Bucyrus", "Ruston Bucyrus"}, {"Sambron", "Sambron"},
    {"Same", "SAME"}, {"Samsung", "Samsung"}, {"Sanderson", "SANDERSON"}, {"Schaeff", "Schaeff"},
    {"Schäffer", "SCHAFFER"}, {"Schuitemaker", "SCHUITEMAKER"}, {"Secmair", "SECMAIR"}, {"Seko", "SEKO"},
    {"Sennebogen", "Sennebogen"}, {"Shibaura", "SHIBAURA"}, {"Simca", "SIMCA"}, {"Steinbock", "Steinbock"},
    {"Steyr", "STEYR"}, {"Still", "Still"}, {"Strautman", "STRAUTMAN"}, {"Struik", "STRUIK"},
    {"Sumitomo", "Sumi"}, {"Tadano", "Tadano"}, {"Takeuchi", "TAKEUCHI"}, {"TCM", "TCM"}, {"Terex", "Terex"},
    {"Terra Gator", "TERRA"}, {"Thomas", "Thomas"}, {"Tierre", "TIERRE"}, {"Toekan", "TOEKAN"},
    {"Toyota", "Toyota"}, {"Trautman", "Trautman"}, {"Tulip", "TULIP"}, {"Unic", "UNIC"},
    {"Unimog", "UNIMOG"}, {"Universal", "UNIVERSAL"}, {"Upright", "UPRIGHT"}, {"Vaia", "VAIA"},
    {"Valmet", "VALMET"}, {"Vano", "Vano"}, {"Vase", "Vase"}, {"Veenhuis", "VEENHUIS"},
    {"Verachtert", "Verachtert"}, {"Vervaet", "VERVAET"}, {"Vibromax", "Vibtomax"}, {"Vicon", "VICON"},
    {"Vink Lisse", "VINKLISSE"}, {"Vogele", "VOGELE"}, {"Volvo", "Volvo"}, {"Vredo", "VREDO"},
    {"Warener Swaysey", "Warener Swaysey"}, {"Weidemann", "WEIDEMANN"}, {"Weigele", "WEIGELE"},
    {"Welger", "WELGER"}, {"Werklust", "Werklust"}, {"Wirtgen", "WIRTGEN"}, {"WKM", "WKM"},
    {"Wolff", "WOLFF"}, {"Xilin", "XILIN"}, {"Yale", "Yale"}, {"Yanmar", "Yanmar"}, {"YTO", "YTO"},
    {"Yuchai", "Yuchai"}, {"Zeppelin", "Zeppelin"}, {"Zetor", "ZETOR"}, {"Zettelmeyer", "Zettelmeyer"},
    {"DIV.", "DIV"},
};

// Motorbikes and quads.
constexpr MakeRow kMotorbikes[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Aprilia", "Aprilia"}, {"Baotian", "BAOTIAN"}, {"Benelli", "Benelli"},
    {"Bimota", "Bimota"}, {"BMW", "BMW"}, {"BSA", "BSA"}, {"Buell", "Buell"}, {"Bultaco", "Bultaco"},
    {"Cagiva", "Cagiva"}, {"CZ", "CZ"}, {"Ducati", "Ducati"}, {"Gas Gas", "Gas Gas"}, {"Gilera", "Gilera"},
    {"Harley-Davidson", "Harley-Davidson"}, {"Honda", "Honda"}, {"Husaberg", "Husaberg"},
    {"Husqvarna", "Husqvarna"}, {"Hyosung", "Hyosung"}, {"Italjet", "Italjet"}, {"Jawa", "Jawa"},
    {"Jinlun", "JINLUN"}, {"Kawasaki", "Kawasaki"}, {"KTM", "KTM"}, {"Laverda", "Laverda"}, {"Lem", "Lem"},
    {"Loncin", "LONCIN"}, {"Moto Guzzi", "Moto Guzzi"}, {"MV Agusta", "Mv Augusta"}, {"MZ", "MZ"},
    {"Peugeot", "Peugeot"}, {"Suzuki", "Suzuki"}, {"Target", "TARGET"}, {"Triumph", "Triumph"},
    {"Yamaha", "Yamaha"}, {"DIV.", "DIV"},
};

// Vans.
constexpr MakeRow kVans[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Asia", "Asia"}, {"Chevrolet", "Chevrolet"}, {"Chrysler", "Chrysler"},
    {"Citroen", "Citroen"}, {"Daewoo", "Daewoo"}, {"DAF", "DAF"}, {"Daihatsu", "Daihatsu"},
    {"Dodge", "Dodge"}, {"Fiat", "Fiat"}, {"Ford", "Ford"}, {"Ford (USA)", "Ford (USA)"},
    {"Hyundai", "Hyundai"}, {"Isuzu", "Isuzu"}, {"Iveco", "IVECO"}, {"Jeep", "Jeep"}, {"Kia", "KIA"},
    {"Land Rover", "Land Rover"}, {"LDV", "LDV"}, {"MAN", "Man"}, {"Maxus", "Maxus"}, {"Mazda", "Mazda"},
    {"Mercedes Benz", "Mercedes Benz"}, {"Mitsubishi", "Mitsubishi"}, {"Nissan", "Nissan"}, {"Opel", "Opel"},
    {"Peugeot", "Peugeot"}, {"Piaggio", "Piaggio"}, {"Pontiac", "Pontiac"}, {"Renault", "Renault"},
    {"Seat", "Seat"}, {"Skoda", "Skoda"}, {"Ssangyong", "Ssangyong"}, {"Suzuki", "Suzuki"}, {"Tata", "Tata"},
    {"Toyota", "Toyota"}, {"Volkswagen", "Volkswagen"},
};

// Trucks.
constexpr MakeRow kTrucks[] = {
    {"(beliebig)", "ALLTRUCKS"}, {"Asia", "Asia"}, {"Chevrolet", "Chevrolet"}, {"Chrysler", "Chrysler"},
    {"Citroen", "Citroen"}, {"Daewoo", "Daewoo"}, {"DAF", "DAF"}, {"Daihatsu", "Daihatsu"},
    {"Dodge", "Dodge"}, {"Fiat", "Fiat"}, {"Ford", "Ford"}, {"Freightliner", "FREIGHTLINER"},
    {"Ginaf", "GINAF"}, {"Grove", "Grove"}, {"Hyundai", "Hyundai"}, {"Isuzu", "Isuzu"}, {"Iveco", "Iveco"},
    {"Kaesbohrer", "KAESBOHRER"}, {"Kenworth", "KENWORTH"}, {"Kia", "KIA"}, {"Kögel", "KOGEL"},
    {"Kramer", "KRAMER"}, {"Land Rover", "Land Rover"}, {"Mack", "MACK"}, {"Magirus", "MAGERIUS"},
    {"MAN", "Man"}, {"Mazda", "Mazda"}, {"Mercedes-Benz", "Mercedes Benz"}, {"Mitsubishi", "Mitsubishi"},
    {"Nissan", "Nissan"}, {"Opel", "Opel"}, {"Pegaso", "PEGASO"}, {"Peterbilt", "PETERBILT"},
    {"Peugeot", "Peugeot"}, {"Putzmeister", "Putzmeister"}, {"Renault", "Renault"}, {"Scania", "Scania"},
    {"Seat", "Seat"}, {"Setra", "SETRA"}, {"Skoda", "Skoda"}, {"Ssangyong", "Ssangyong"}, {"Steyr", "Steyr"},
    {"Tatra", "TATRA"}, {"Terberg", "TERBERG"}, {"Toyota", "Toyota"}, {"Unimog", "UNIMOG"},
    {"Volkswagen", "Volkswagen"}, {"Volvo", "Volvo"}, {"DIV.", "DIV"},
};

}  // namespace

// Appends kMachines, whose rows stand by code with case ignored, so the visible names can look out
// of order. "Ackermann" has the code "Akerman" and follows "Airpress", and "Manitou" has the code
// "Maintou" and comes before "Malletti". "O & K" stands as "OK" between "OCMIS" and "OMME", and "P
// & H" as "PH" between "PERKINS" and "Poclain". A new row goes where its code belongs; sorting the
// table by display name would move these rows and change the order callers get.
void ArrayFueller_TruckNL_Land_Baumaschinen::FillMakes(MakeList* target) const {
  // Some rows look like duplicates but carry codes of their own, and AppendMakes merges nothing:
  // "Mc. Cormick" has "MC CORMICK" with a blank, "Mc Cormick" has "MCCORMICK" without one, and
  // "Amman-Duomat" has "AMMAN" next to "Ammann" with "Ammann". Removing one as a repeat would drop
  // a code from the list. Codes cannot be derived from names either: "Hürlimann" loses its umlaut
  // in "HURLIMANN", "Sumitomo" is shortened to "Sumi", and "IHC" has the code "IHI".
  make_rows::AppendMakes(kMachines, target);
}
// Fills from a table in which most codes equal the display name. Apart from the first and last
// rows, five differ: "Baotian", "Jinlun", "Loncin" and "Target" have their codes in capitals, and
// "MV Agusta" has "Mv Augusta". A lookup by code must therefore use the stored text, because
// neither the display name nor its capitals give the right value for every row: capitals would
// turn "Honda" into "HONDA", which no row holds.
void ArrayFueller_TruckNL_Motorraeder_Quads::FillMakes(MakeList* target) const {
  // The order again follows the code without regard to case, which puts "BMW" and "BSA" after
  // "Bimota" and "Mv Augusta" between "Moto Guzzi" and "MZ". An empty target ends with 36 items,
  // the first being "(beliebig)" and the last "DIV."; a target that already holds items keeps them
  // in front, so this list's first row is then found at the old size and not at index 0.
  make_rows::AppendMakes(kMotorbikes, target);
}
// The last item is a real make in this list, "Volkswagen", so code that treats the final entry as
// the "DIV." row, or drops it, would lose a make. The table is no subset of kTrucks: "Ford (USA)",
// "Jeep", "LDV", "Maxus", "Piaggio", "Pontiac", "Suzuki" and "Tata" stand here and not there.
// Mercedes is shown as "Mercedes Benz" here and as "Mercedes-Benz" among the trucks, though both
// rows have the code "Mercedes Benz".
void ArrayFueller_TruckNL_Transporter::FillMakes(MakeList* target) const { make_rows::AppendMakes(kVans, target); }
// Codes belong to their category and do not carry over to another by exact comparison. Iveco is
// "Iveco" here but "IVECO" among the vans and machines; MAN is "Man" here and among the vans but
// "MAN" among the machines; Steyr is "Steyr" here and "STEYR" among the machines. When the
// category changes, a chosen make has to be looked up again in the new list. The kTrucks used here
// is the one in this file's unnamed namespace, so the equally named table of the Mobile lists does
// not clash with it.
void ArrayFueller_TruckNL_Trucks::FillMakes(MakeList* target) const { make_rows::AppendMakes(kTrucks, target); }
