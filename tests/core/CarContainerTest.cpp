#include "core/CarContainer.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include "platform/Clock.h"

namespace {

DuplicateKeySwitches AllOff() {
  DuplicateKeySwitches s;
  s.IncludeMakeModell = s.IncludeCategory = s.IncludePrice = s.IncludeFirstRegistration = false;
  s.IncludeMileage = s.IncludePower = s.IncludeColor = s.IncludeCity = false;
  s.IncludePlatform = s.SuppressIncludeAgentID = false;
  return s;
}

}  // namespace

TEST(CarContainer, NewRecordHasDefaultsAndFoundTime) {
  FakeClock clock;
  clock.SetLocal(2021, 3, 5, 14, 7, 9);
  ScopedClock scoped(&clock);
  CarContainer hit;
  EXPECT_EQ(hit.Uhrzeit, "05.03.21 - 14:07:09");
  EXPECT_TRUE(hit.Autoname.empty());
  EXPECT_EQ(hit.FoundType, CarContainerFoundNone);
  EXPECT_EQ(hit.SuppressionType, CarContainerSuppressionNone);
  EXPECT_EQ(hit.Status, 0u);
  EXPECT_EQ(hit.StatusBackground, 0xFFFFFFu);
  EXPECT_EQ(hit.AgentBackground, 0xFFFFFFu);
  EXPECT_EQ(hit.logo, nullptr);
  EXPECT_EQ(hit.seen, 0);
  EXPECT_EQ(hit.mwst, 0);
}

TEST(CarContainer, GuidsAreDistinctVersion4) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    CarContainer hit;
    EXPECT_EQ(hit.guid.bytes[6] >> 4, 4);
    EXPECT_EQ(hit.guid.bytes[8] & 0xC0, 0x80);
    const std::string text = hit.guid.ToString();
    EXPECT_EQ(text.size(), 38u);
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text[9], '-');
    EXPECT_TRUE(seen.insert(text).second);
  }
}

TEST(CarContainer, CopyGetsNewIdentityNoEquipmentAndFreshStatus) {
  CarContainer src;
  src.Uhrzeit = " 05.03.21 - 14:07:09 ";
  src.Autoname = "VW Golf";
  src.Preis = "12.500 €";
  src.Ort = "München";
  src.privat = 1;
  src.mwst = 1;
  src.equipment = {"ABS", "ESP"};
  src.FoundType = CarContainerFoundStock;
  src.GetStatusText();  // cache "Bestand"
  src.SuppressionType = CarContainerSuppressionDuplicate;  // cache now stale
  src.Status = 0xFF0000;
  src.StatusBackground = 0xB4B4FF;
  src.AgentBackground = 0x123456;
  const QPixmap* picture = reinterpret_cast<const QPixmap*>(&src);
  src.logo = picture;

  CarContainer copy(src);
  EXPECT_FALSE(copy.guid == src.guid);
  EXPECT_EQ(copy.Uhrzeit, "05.03.21 - 14:07:09");
  EXPECT_TRUE(copy.equipment.empty());
  EXPECT_EQ(copy.statusText, "Duplikat");
  EXPECT_EQ(src.statusText, "Duplikat");  // the source's cache is refreshed too
  EXPECT_EQ(copy.Autoname, "VW Golf");
  EXPECT_EQ(copy.Preis, "12.500 €");
  EXPECT_EQ(copy.Ort, "München");
  EXPECT_EQ(copy.privat, 1);
  EXPECT_EQ(copy.mwst, 1);
  EXPECT_EQ(copy.FoundType, CarContainerFoundStock);
  EXPECT_EQ(copy.Status, 0xFF0000u);
  EXPECT_EQ(copy.StatusBackground, 0xB4B4FFu);
  EXPECT_EQ(copy.AgentBackground, 0x123456u);
  EXPECT_EQ(copy.logo, picture);
}

TEST(CarContainer, StatusText) {
  struct Case {
    int found, suppression;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, ""},         {1, 0, "Neu"},          {2, 0, "Bestand"},
      {3, 0, "Geladen"},  {2, 2, "PLZ gefiltert"}, {1, 1, "Ersatzteil gefiltert"},
      {3, 3, "Duplikat"}, {0, 3, "Duplikat"},      {7, 9, ""},
  };
  for (const Case& c : cases) {
    CarContainer hit;
    hit.FoundType = c.found;
    hit.SuppressionType = c.suppression;
    EXPECT_EQ(hit.CurrentStatusText(), c.expected);
    EXPECT_EQ(hit.statusText, "");
    EXPECT_EQ(hit.GetStatusText(), c.expected);
    EXPECT_EQ(hit.statusText, c.expected);
  }
}

TEST(CarContainer, NamesAndTitle) {
  CarContainer hit;
  hit.Autoname = "   ";
  hit.Make = "Audi";
  EXPECT_EQ(hit.GetDisplayName(), "   ");
  EXPECT_EQ(hit.GetName(), "Audi ");
  EXPECT_EQ(hit.Autoname, "");
  EXPECT_EQ(hit.GetDisplayName(), "Audi");

  CarContainer named;
  named.Autoname = " VW Golf ";
  EXPECT_EQ(named.GetDisplayName(), " VW Golf ");
  EXPECT_EQ(named.GetName(), "VW Golf");

  CarContainer titled;
  titled.Make = "VW ";
  titled.modelDes = " Golf GTI";
  EXPECT_EQ(titled.TitleText(), "VW Golf GTI");
  EXPECT_EQ(titled.Make, "VW ");
  EXPECT_EQ(titled.GetTitle(), "VW Golf GTI");
  EXPECT_EQ(titled.Make, "VW");
  EXPECT_EQ(titled.modelDes, "Golf GTI");
}

TEST(CarContainer, DuplicateKeyAndHash) {
  CarContainer a, b;
  for (CarContainer* h : {&a, &b}) {
    h->Make = "VW";
    h->Model = "Golf";
    h->Preis = " 12.500 ";
    h->KM = "45.000 km";
    h->AgentID = "ABCDEFGHIJ";
  }
  a.Farbe = "rot";
  b.Farbe = "blau";

  DuplicateKeySwitches priceAndMileage = AllOff();
  priceAndMileage.IncludePrice = priceAndMileage.IncludeMileage = true;
  EXPECT_EQ(a.GetDuplicateKeyText(priceAndMileage), "12.50045.000 km");
  EXPECT_EQ(a.Preis, "12.500");  // trimmed in place
  EXPECT_EQ(a.GetHash(priceAndMileage), b.GetHash(priceAndMileage));
  EXPECT_EQ(a.GetHash(priceAndMileage).size(), 32u);

  DuplicateKeySwitches defaults;  // colour is part of the key
  EXPECT_NE(a.GetHash(defaults), b.GetHash(defaults));
  EXPECT_EQ(a.GetDuplicateKeyText(defaults), "VW Golf12.50045.000 kmrotABCDEFGHIJ");

  EXPECT_EQ(a.GetHash(AllOff()), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(b.GetHash(AllOff()), "d41d8cd98f00b204e9800998ecf8427e");

  CarContainer c;
  c.Autoname = "abc";
  DuplicateKeySwitches nameOnly = AllOff();
  nameOnly.IncludeMakeModell = true;
  EXPECT_EQ(c.GetHash(nameOnly), "900150983cd24fb0d6963f7d28e17f72");  // MD5("abc")

  CarContainer umlaut;  // the bytes digested are Windows-1252
  umlaut.Ort = "ü";
  DuplicateKeySwitches cityOnly = AllOff();
  cityOnly.IncludeCity = true;
  EXPECT_EQ(umlaut.GetDuplicateKeyText(cityOnly), std::string("\xFC"));
}

TEST(CarContainer, Numbers) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case prices[] = {
      {"(MwSt.) 12.500 €", 12500}, {"CHF 9.900", 9900}, {"Auf Anfrage", 0}, {"", 0},
      {"1.234,50", 123450},         {"99999999999999", 2147483647},       {"-1.500 €", -1500},
  };
  for (const Case& c : prices) {
    CarContainer hit;
    hit.Preis = c.text;
    hit.PricingPrice = c.text;
    EXPECT_EQ(hit.GetPriceValue(), c.expected) << c.text;
    EXPECT_EQ(hit.GetPricingPriceValue(), c.expected) << c.text;
  }
  CarContainer hit;
  hit.KM = "45.000 KM";
  hit.KW = "110 kW";
  hit.Entfernung = "1.035 km";
  hit.standtage = " 12 ";
  EXPECT_EQ(hit.GetMileageValue(), 45000);
  EXPECT_EQ(hit.GetPowerValue(), 110);
  EXPECT_EQ(hit.GetDistanceValue(), 1035);
  EXPECT_EQ(hit.GetDaysOnlineValue(), 12);
  hit.KM = "unbekannt";
  EXPECT_EQ(hit.GetMileageValue(), 0);

  const Case years[] = {{"05/31", 1931}, {"05/30", 1930}, {"05/29", 2029}, {"12/99", 1999}, {"03/05", 2005}, {"01/00", 2000}, {"2015", 0}, {"", 0},
                        // The Mobile feed's MM/YYYY as written; six characters are neither form.
                        {"05/2015", 2015}, {"05/1929", 1929}, {"5/2015", 0}};
  for (const Case& c : years) {
    CarContainer h;
    h.EZ = c.text;
    EXPECT_EQ(h.GetRegistrationYear(), c.expected) << c.text;
  }
}

TEST(CarContainer, NormalizeDisplayTexts) {
  CarContainer hit;
  hit.KM = "45000km";
  hit.Preis = "12.500";
  hit.EmissionClass = "EURO6D_TEMP";
  hit.EmissionSticker = "grün";
  hit.Farbe = "ölgrün";
  hit.NormalizeDisplayTexts();
  EXPECT_EQ(hit.KM, "45.000 km");
  EXPECT_EQ(hit.Preis, "12.500 €");
  EXPECT_EQ(hit.EmissionClass, "Euro 6d-TEMP");
  EXPECT_EQ(hit.EmissionSticker, "Grün");
  EXPECT_EQ(hit.Farbe, "Ölgrün");

  CarContainer other;
  other.Preis = "Auf Anfrage";
  other.EmissionClass = "EURO6";
  other.NormalizeDisplayTexts();
  EXPECT_EQ(other.Preis, "Auf Anfrage");
  EXPECT_EQ(other.EmissionClass, "Euro 6");
  EXPECT_EQ(other.KM, "");

  CarContainer unknown;
  unknown.EmissionClass = "euro6";
  unknown.Preis = "9.900 €";
  unknown.NormalizeDisplayTexts();
  EXPECT_EQ(unknown.EmissionClass, "euro6");
  EXPECT_EQ(unknown.Preis, "9.900 €");
}

TEST(CarContainer, Keys) {
  CarContainer hit;
  hit.ModificationTime = "2021-03-05T14:07:09";
  hit.URLID = "12345";
  EXPECT_EQ(hit.GetPartnerDuplicateKey(), "2021-03-05#12345");
  EXPECT_EQ(hit.MakeKnownKey("ABCDEFGHIJ"), "ABCDEFGHIJ123452021-03-05T14:");
  hit.ModificationTime = "2021-03-05";
  EXPECT_EQ(hit.GetPartnerDuplicateKey(), "");
  EXPECT_EQ(hit.MakeKnownKey("A"), "A123452021-03-05");
  hit.ModificationTime.clear();
  EXPECT_EQ(hit.GetPartnerDuplicateKey(), "");
}

TEST(CarContainer, CsvLine) {
  CarContainer hit;
  hit.Uhrzeit = "05.03.21 - 14:07:09";
  hit.Autoname = "VW Golf, GTI";
  hit.Preis = "1.234,50";
  hit.EZ = "05/15";
  hit.KW = "1.100 kW";
  hit.KM = "45.000 km";
  hit.Ort = "D-80331 München";
  hit.Boerse = "Mobile (PKW)";
  // Commas stay inside quotes; price, power and mileage lose their dots.
  EXPECT_EQ(hit.ToCsvLine(),
            "05.03.21 - 14:07:09,\"VW Golf, GTI\",\"1234,50\",05/15,1100 kW,45000 km,,,,,D-80331 München,,,,Händler,"
            "Mobile (PKW)");
  hit.privat = 1;
  EXPECT_NE(hit.ToCsvLine().find(",Privat,Mobile (PKW)"), std::string::npos);
  // The price of the automatic export: "12.500,- EUR" keeps its comma, loses its dot.
  hit.Preis = "12.500,- EUR";
  hit.Telefon = "=1+1";
  hit.Boerse = "@Börse";
  EXPECT_EQ(hit.ToCsvLine(),
            "05.03.21 - 14:07:09,\"VW Golf, GTI\",\"12500,- EUR\",05/15,1100 kW,45000 km,,,,,D-80331 München,,'=1+1,,"
            "Privat,'@Börse");
  // Without a name the line names the vehicle by make and model, as its file does.
  hit.Autoname.clear();
  hit.Make = "VW";
  hit.Model = "Golf";
  EXPECT_EQ(hit.ToCsvLine().rfind("05.03.21 - 14:07:09,VW Golf,", 0), 0u) << hit.ToCsvLine();
}

TEST(CarContainer, HasEquipment) {
  CarContainer hit;
  hit.equipment = {" abs ", "Klimaautomatik", "sitzheizung"};
  EXPECT_TRUE(hit.HasEquipment("ABS"));
  EXPECT_TRUE(hit.HasEquipment(" SITZHEIZUNG"));
  EXPECT_FALSE(hit.HasEquipment("ESP"));
  EXPECT_FALSE(hit.HasEquipment(""));
}

TEST(CarContainer, NormalizePriceTextOrder) {
  EXPECT_EQ(CarContainer::NormalizePriceText("(MwSt.) 12.500 €"), "12500");
  EXPECT_EQ(CarContainer::NormalizePriceText("CHF 9.900,-"), "9900-");
  EXPECT_EQ(CarContainer::NormalizeUnitText("45.000 KM", "km"), "45000");
}

namespace {

std::string GuidBytes(const Guid& g) { return std::string(g.bytes.begin(), g.bytes.end()); }

}  // namespace

// Each thread draws from a buffer of its own: no two threads, and no run past
// a refill of the buffer, hand out the same guid.
TEST(CarContainer, GuidsAreDistinctAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kEach = 10000;  // past refills of a thread's buffer (4,096 guids each)
  std::vector<std::vector<std::string>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&drawn, t] {
      for (int i = 0; i < kEach; ++i) {
        const Guid g = Guid::Create();
        EXPECT_EQ(g.bytes[6] >> 4, 4);
        EXPECT_EQ(g.bytes[8] & 0xC0, 0x80);
        drawn[t].push_back(GuidBytes(g));
      }
    });
  for (std::thread& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& list : drawn) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

// A forked child does not hand out the guids its parent's buffer still holds.
TEST(CarContainer, GuidsOfAForkedChildDifferFromTheParents) {
  (void)Guid::Create();  // the buffer is filled
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const std::string bytes = GuidBytes(Guid::Create());
    const ssize_t written = write(fds[1], bytes.data(), bytes.size());
    _exit(written == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
  }
  close(fds[1]);
  const std::string parent = GuidBytes(Guid::Create());
  char buf[16];
  ssize_t got = 0;
  while (got < 16) {
    const ssize_t r = read(fds[0], buf + got, static_cast<size_t>(16 - got));
    if (r <= 0) break;
    got += r;
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(got, 16);
  EXPECT_NE(std::string(buf, 16), parent);
}

// Every text of a record reaches its copy, short and long ones, equal texts
// in several fields, Windows-1252 and NUL bytes; the copy keeps them when the
// source is gone and its fields take new texts as any field does.
TEST(CarContainer, CopyKeepsEveryTextWhenTheSourceIsGone) {
  struct Text {
    const char* name;
    std::string (*get)(const CarContainer&);
    void (*set)(CarContainer&, const std::string&);
  };
#define TEXT_FIELD(f) \
  Text{#f, [](const CarContainer& c) { return std::string(c.f); }, [](CarContainer& c, const std::string& v) { c.f = v; }}
  const Text fields[] = {
      TEXT_FIELD(Autoname), TEXT_FIELD(Make), TEXT_FIELD(Model), TEXT_FIELD(modelDes), TEXT_FIELD(Preis),
      TEXT_FIELD(netPrice), TEXT_FIELD(EZ), TEXT_FIELD(KW), TEXT_FIELD(KM), TEXT_FIELD(Aufbau), TEXT_FIELD(Boerse),
      TEXT_FIELD(Farbe), TEXT_FIELD(Ort), TEXT_FIELD(city), TEXT_FIELD(zip), TEXT_FIELD(ID), TEXT_FIELD(AgentID),
      TEXT_FIELD(URLID), TEXT_FIELD(Telefon), TEXT_FIELD(phone2), TEXT_FIELD(phone3), TEXT_FIELD(fax),
      TEXT_FIELD(Entfernung), TEXT_FIELD(ModificationTime), TEXT_FIELD(ErstelltAm), TEXT_FIELD(Getriebeart),
      TEXT_FIELD(Kraftstoff), TEXT_FIELD(huDate), TEXT_FIELD(auDate), TEXT_FIELD(dealerId), TEXT_FIELD(Bild),
      TEXT_FIELD(standtage), TEXT_FIELD(detailurl), TEXT_FIELD(EmissionSticker), TEXT_FIELD(EmissionClass),
      TEXT_FIELD(clima), TEXT_FIELD(doors), TEXT_FIELD(freetext), TEXT_FIELD(Features), TEXT_FIELD(dealerstreet),
      TEXT_FIELD(dealername), TEXT_FIELD(country), TEXT_FIELD(seats), TEXT_FIELD(licensedWeight),
      TEXT_FIELD(interior), TEXT_FIELD(vehicleId), TEXT_FIELD(auctionId), TEXT_FIELD(auctionStart),
      TEXT_FIELD(auctionEnd), TEXT_FIELD(gears), TEXT_FIELD(vatType), TEXT_FIELD(currency), TEXT_FIELD(PricingID),
      TEXT_FIELD(PricingPrice), TEXT_FIELD(Source)};
#undef TEXT_FIELD
  const std::string id = "80648091-de47-df5b-9aed-d65e06a180a0";
  // Field i gets text i % 6 of these, so each kind of text lands in every kind of field.
  const auto textOf = [&](std::size_t i, int round) -> std::string {
    switch ((i + round) % 6) {
      case 0: return "";
      case 1: return "Euro 6";
      case 2: return "Geländewagen Nr. " + std::to_string(i);
      case 3: return id;
      case 4: return std::string("ABS,\0ESP, Sitzheizung, Klimaanlage, Nr. ", 40) + std::to_string(i);
      default: return "https://www.autoscout24.de/angebote/audi-a4-320d-touring-sport-line-benzin-" + id;
    }
  };
  for (int round = 0; round < 6; ++round) {
    auto source = std::make_unique<CarContainer>();
    for (std::size_t i = 0; i < std::size(fields); ++i) fields[i].set(*source, textOf(i, round));
    auto copy = std::make_unique<CarContainer>(*source);
    source.reset();
    auto copyOfCopy = std::make_unique<CarContainer>(*copy);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      EXPECT_EQ(fields[i].get(*copy), textOf(i, round)) << fields[i].name;
      EXPECT_EQ(fields[i].get(*copyOfCopy), textOf(i, round)) << fields[i].name;
    }
    // New texts, longer and shorter, in every field of the copy.
    for (std::size_t i = 0; i < std::size(fields); ++i) fields[i].set(*copy, textOf(i, round + 1));
    copy->ID = copy->URLID;  // a field from another that shares its text
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      if (std::string(fields[i].name) == "ID") continue;
      EXPECT_EQ(fields[i].get(*copy), textOf(i, round + 1)) << fields[i].name;
    }
    EXPECT_EQ(copy->ID, copy->URLID.view());
    copy.reset();
    for (std::size_t i = 0; i < std::size(fields); ++i)
      EXPECT_EQ(fields[i].get(*copyOfCopy), textOf(i, round)) << fields[i].name;
  }
}
