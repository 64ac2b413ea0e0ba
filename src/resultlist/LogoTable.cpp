#include "resultlist/LogoTable.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <map>
#include <memory>
#include <unordered_map>

#include "core/CarContainer.h"
#include "platform/Cp1252.h"
#include "platform/TextCodec.h"

namespace {

struct MarketLogo {
  const char* key;
  int w, h;
  const char* caption;
  unsigned rgb;
};

// Marketplace logos: key, size, caption and colour of our own artwork.
const MarketLogo kMarketLogos[] = {
    {"bca", 97, 33, "BCA", 0x1C3F94},
    {"autoscout24", 59, 37, "AS24", 0xF5A300},
    {"easyautosale", 77, 37, "easyauto", 0x2E8B57},
    {"autoscout24 (moto)", 77, 37, "AS24 Moto", 0xE07000},
    {"mobile", 75, 18, "mobile", 0xE2541B},
    {"truckscout24", 77, 37, "Truck24", 0x00539F},
    {"autoscout24 (wohn)", 77, 37, "AS24 Caravan", 0x4B8B3B},
};

// Make prefixes in the order they are tried; a second name shares the logo of
// the first entry with the same key.
const std::pair<const char*, const char*> kMakes[] = {
    {"abarth", "abarth"}, {"acura", "acura"}, {"aixam", "aixam"}, {"alfa romeo", "alfa romeo"},
    {"alpina", "alpina"}, {"artega", "artega"}, {"asia motors", "asia motors"}, {"aston martin", "aston martin"},
    {"audi", "audi"}, {"austin healey", "austin healey"}, {"austin", "austin"}, {"bentley", "bentley"},
    {"bmw", "bmw"}, {"borgward", "borgward"}, {"brilliance", "brilliance"}, {"bugatti", "bugatti"},
    {"buick", "buick"}, {"cadillac", "cadillac"}, {"casalini", "casalini"}, {"caterham", "caterham"},
    {"chevrolet", "chevrolet"}, {"chrysler", "chrysler"}, {"citroën", "citroën"}, {"citroen", "citroën"},
    {"cobra", "cobra"}, {"cupra", "cupra"}, {"corvette", "corvette"}, {"dacia", "dacia"}, {"daewoo", "daewoo"},
    {"daf", "daf"}, {"daihatsu", "daihatsu"}, {"detomaso", "detomaso"}, {"dodge", "dodge"}, {"ds", "ds"},
    {"ferrari", "ferrari"}, {"fiat", "fiat"}, {"fisker", "fisker"}, {"ford", "ford"}, {"gmc", "gmc"},
    {"grecav", "grecav"}, {"holden", "holden"}, {"honda", "honda"}, {"hummer", "hummer"}, {"hyundai", "hyundai"},
    {"infiniti", "infiniti"}, {"isuzu", "isuzu"}, {"iveco", "iveco"}, {"jaguar", "jaguar"}, {"jeep", "jeep"},
    {"kia", "kia"}, {"königsegg", "königsegg"}, {"lada", "lada"}, {"lamborghini", "lamborghini"},
    {"lancia", "lancia"}, {"land rover", "land rover"}, {"landwind", "landwind"}, {"lexus", "lexus"},
    {"liebherr", "liebherr"}, {"ligier", "ligier"}, {"lincoln", "lincoln"}, {"lotus", "lotus"},
    {"mahindra", "mahindra"}, {"maserati", "maserati"}, {"maybach", "maybach"}, {"mazda", "mazda"},
    {"mclaren", "mclaren"}, {"mercedes", "mercedes"}, {"mg", "mg"}, {"microcar", "microcar"}, {"mini", "mini"},
    {"mitsubishi", "mitsubishi"}, {"morgan", "morgan"}, {"nissan", "nissan"}, {"nsu", "nsu"},
    {"oldsmobile", "oldsmobile"}, {"opel", "opel"}, {"palfinger", "palfinger"}, {"pagani", "pagani"},
    {"peugot", "peugeot"}, {"peugeot", "peugeot"}, {"piaggio", "piaggio"}, {"plymouth", "plymouth"},
    {"pontiac", "pontiac"}, {"porsche", "porsche"}, {"proton", "proton"}, {"renault", "renault"},
    {"rolls royce", "rolls royce"}, {"rover", "land rover"}, {"ruf", "ruf"}, {"saab", "saab"},
    {"scania", "scania"}, {"santana", "santana"}, {"seat", "seat"}, {"shineray", "shineray"}, {"skoda", "skoda"},
    {"smart", "smart"}, {"smc", "smc"}, {"spyker", "spyker"}, {"ssangyong", "ssangyong"}, {"subaru", "subaru"},
    {"suzuki", "suzuki"}, {"swm", "swm"}, {"talbot", "talbot"}, {"tata", "tata"}, {"tesla", "tesla"},
    {"toyota", "toyota"}, {"trabant", "trabant"}, {"triumph", "triumph"}, {"victory", "victory"}, {"tvr", "tvr"},
    {"volkswagen", "volkswagen"}, {"vw", "volkswagen"}, {"volvo", "volvo"}, {"wartburg", "wartburg"},
    {"westfield", "westfield"}, {"wiesmann", "wiesmann"}, {"ktm", "ktm"}, {"vespa", "vespa"},
    {"yamaha", "yamaha"}, {"moto guzzi", "moto guzzi"}, {"mv agusta", "mv agusta"}, {"kymco", "kymco"},
    {"aprilia", "aprilia"}, {"ducati", "ducati"}, {"harley davidson", "harley davidson"},
    {"kawasaki", "kawasaki"}, {"aria", "aria"}, {"bürstner", "bürstner"}, {"benimar", "benimar"},
    {"ci international", "ci international"}, {"carthago", "carthago"}, {"challenger", "challenger"},
    {"chausson", "chausson"}, {"dethleffs", "dethleffs"}, {"elnagh", "elnagh"}, {"euramobil", "euramobil"},
    {"hobby", "hobby"}, {"hymer", "hymer"}, {"knaus", "knaus"}, {"laika", "laika"}, {"lmc", "lmc"},
    {"man", "man"}, {"mclouis", "mclouis"}, {"rapido", "rapido"}, {"sunlight", "sunlight"},
    {"weinsberg", "weinsberg"},
};

const char* const kTruckKeys[] = {"autoscout24 (baumaschinen)", "autoscout24 (lkw)",   "autoscout24 (transporter)",
                                  "autoscout24 (szm)",          "autoscout24 (anhänger)", "autoscout24 (auflieger)",
                                  "autoscout24 (busse)"};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

QPixmap MarketPixmap(const MarketLogo& m) {
  QPixmap pm(m.w, m.h);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c((m.rgb >> 16) & 0xFF, (m.rgb >> 8) & 0xFF, m.rgb & 0xFF);
  QPainterPath path;
  path.addRoundedRect(QRectF(0.5, 0.5, m.w - 1, m.h - 1), 5, 5);
  QLinearGradient g(0, 0, 0, m.h);
  g.setColorAt(0, c.lighter(125));
  g.setColorAt(1, c);
  p.fillPath(path, g);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(m.h < 24 ? 11 : 12);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, m.w, m.h), Qt::AlignCenter, ToQString(m.caption));
  return pm;
}

QPixmap MakePixmap(const std::string& key, std::size_t index) {
  QPixmap pm(45, 45);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A badge per make: hue from its place in the list, its initials inside.
  const QColor c = QColor::fromHsv(static_cast<int>((index * 47) % 360), 150, 170);
  QRadialGradient g(QPointF(16, 14), 30);
  g.setColorAt(0, c.lighter(150));
  g.setColorAt(1, c.darker(120));
  p.setBrush(g);
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  p.drawEllipse(QRectF(2, 2, 41, 41));
  std::string initials;
  bool start = true;
  for (char ch : key) {
    if (start && ch != ' ' && initials.size() < 2) initials += cp1252::ToUpper(ch);
    start = ch == ' ';
  }
  // One short word is shown whole ("BMW", "KIA"); a long one by its first two letters.
  if (initials.size() == 1 && key.size() <= 3) initials = cp1252::Upper(key);
  else if (initials.size() == 1 && key.size() > 1) initials += key[1];
  if (key == "volkswagen") initials = "VW";
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(initials.size() > 2 ? 11 : 15);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 45, 45), Qt::AlignCenter, ToQString(initials));
  return pm;
}

struct Table {
  std::map<std::string, std::unique_ptr<QPixmap>> logos;  // by key, drawn on first use
};

Table& TheTable() {
  static Table table;
  return table;
}

// The logo of a table key, drawn when it is first asked for: painting all of
// them (gradients, the font of the captions) would cost the start-up a tenth
// of a second. Null for a key the table does not know.
const QPixmap* LogoOfKey(const std::string& key) {
  Table& t = TheTable();
  if (const auto it = t.logos.find(key); it != t.logos.end()) return it->second.get();
  std::unique_ptr<QPixmap> drawn;
  for (const MarketLogo& m : kMarketLogos)
    if (key == m.key) drawn = std::make_unique<QPixmap>(MarketPixmap(m));
  // A make's hue comes from the place of the first prefix with its key.
  std::size_t i = 0;
  for (const auto& [prefix, makeKey] : kMakes) {
    if (drawn) break;
    if (key == makeKey) drawn = std::make_unique<QPixmap>(MakePixmap(makeKey, i));
    ++i;
  }
  if (!drawn) return nullptr;
  return t.logos.emplace(key, std::move(drawn)).first->second.get();
}

}  // namespace

void LogoTable::LoadAll() {
  for (const MarketLogo& m : kMarketLogos) LogoOfKey(m.key);
  for (const auto& [prefix, key] : kMakes) LogoOfKey(key);
}

std::size_t LogoTable::Count() {
  LoadAll();
  return TheTable().logos.size();
}

std::string LogoTable::KeyFor(const std::string& name) {
  const std::string n = cp1252::Lower(name);
  if (n == "bca" || n == "autoscout24" || n == "easyautosale" || n == "autoscout24 (moto)") return n;
  if (Contains(n, "mobile (")) return "mobile";
  for (const char* k : kTruckKeys)
    if (Contains(n, k)) return "truckscout24";
  if (Contains(n, "autoscout24 (moto)")) return "autoscout24 (moto)";
  if (Contains(n, "autoscout24 (wohn)")) return "autoscout24 (wohn)";
  for (const auto& [prefix, key] : kMakes)
    if (n.rfind(prefix, 0) == 0) return key;
  return {};
}

const QPixmap* LogoTable::ForName(const std::string& name) {
  // The answers of the names asked for lately: a list of new hits asks for
  // the same few makes and markets over and over. Vehicle names without a
  // make are mostly one of a kind, so the memo is let go when it grows.
  constexpr std::size_t kMemoLimit = 4096;
  static std::unordered_map<std::string, const QPixmap*> memo;
  if (const auto it = memo.find(name); it != memo.end()) return it->second;
  const std::string key = KeyFor(name);
  const QPixmap* logo = key.empty() ? nullptr : LogoOfKey(key);
  if (memo.size() >= kMemoLimit) memo.clear();
  memo.emplace(name, logo);
  return logo;
}

const QPixmap* LogoTable::ForVehicle(const CarContainer& v) {
  return ForName(v.Make.empty() ? v.Autoname : v.Make);
}
