// The exposé's values: the number and name formats, the fill from a hit and
// from a detail record (the text assembly), and the file name.
#include "actions/ExposeValues.h"

#include <gtest/gtest.h>

#include <string>

#include "core/CarContainer.h"
#include "core/HitText.h"

namespace {

struct NumberCase {
  std::string source;
  std::string expected;
};

// Price: dots and "€" removed, thousands dots for 4 to 7 digits, " €"; the
// VAT mark in front stays in front of the formatted number.
TEST(ExposeValues, PriceFormatTable) {
  const NumberCase cases[] = {
      {"", ""},
      {"   ", ""},
      {"€", ""},
      {"12.500 €", "12.500 €"},
      {"12500", "12.500 €"},
      {"1234", "1.234 €"},
      {"123456", "123.456 €"},
      {"1234567", "1.234.567 €"},
      {"12345678", "12345678 €"},
      {"999", "999 €"},
      {" 7.900€ ", "7.900 €"},
      {"(MwSt.) 12345", "(MwSt.) 12.345 €"},
      {"(MwSt.) 12.345 €", "(MwSt.) 12.345 €"},
      {" (MwSt.) 1234567 ", "(MwSt.) 1.234.567 €"},
      {"(MwSt.) 999", "(MwSt.) 999 €"},
      {"(MwSt.) ", ""},
      {"(MwSt.) €", ""},
  };
  for (const NumberCase& c : cases) {
    CarContainer hit;
    hit.Preis = c.source;
    ExposeValues v;
    v.FillFromCarContainer(hit);
    EXPECT_EQ(v.Preis, c.expected) << c.source;
  }
}

// The hit reception marks the price of a seller who states VAT; the exposé
// of that hit shows the mark and the number with its thousands dot.
TEST(ExposeValues, VatMarkedPriceOfAReceivedHit) {
  std::string text;
  AppendHitElement(text, "autopreis", "12345");
  AppendHitElement(text, "mwst", "ja");
  CarContainer hit;
  ReadHitText(text, hit, true);
  ASSERT_EQ(hit.Preis.str(), "(MwSt.) 12345");
  ExposeValues v;
  v.FillFromCarContainer(hit);
  EXPECT_EQ(v.Preis, "(MwSt.) 12.345 €");
}

TEST(ExposeValues, MileageAndPowerFormats) {
  const NumberCase mileage[] = {{"85.000 km", "85.000 km"}, {"85000km", "85.000 km"}, {"", ""}, {"km", ""}};
  for (const NumberCase& c : mileage) {
    CarContainer hit;
    hit.KM = c.source;
    ExposeValues v;
    v.FillFromCarContainer(hit);
    EXPECT_EQ(v.Kilometerstand, c.expected) << c.source;
  }
  const NumberCase power[] = {{"110kW", "110 kW"}, {"110 kW", "110 kW"}, {"1.100 kW", "1.100 kW"}, {"", ""}};
  for (const NumberCase& c : power) {
    CarContainer hit;
    hit.KW = c.source;
    ExposeValues v;
    v.FillFromCarContainer(hit);
    EXPECT_EQ(v.Leistung, c.expected) << c.source;
  }
}

// The detail record's price keeps its dots: only the unit goes.
TEST(ExposeValues, NumberFormatWithDotsKept) {
  EXPECT_EQ(ExposeValues::FormatNumber("12.500 €", "€", false), "12.500 €");
  EXPECT_EQ(ExposeValues::FormatNumber("12500", "€", false), "12.500 €");
  EXPECT_EQ(ExposeValues::FormatNumber("125000 km", "km", false), "125.000 km");
  EXPECT_EQ(ExposeValues::FormatNumber("", "km", false), "");
}

TEST(ExposeValues, NameFormatDecodesStripsTrimsAndCutsAt255) {
  EXPECT_EQ(ExposeValues::FormatName("  <b>BMW</b> 320d &amp; Touring  "), "BMW 320d & Touring");
  const std::string longName(300, 'a');
  EXPECT_EQ(ExposeValues::FormatName(longName), std::string(255, 'a'));
  // Cut after decoding: 250 letters and "&amp;" make 251 characters, not cut.
  EXPECT_EQ(ExposeValues::FormatName(std::string(250, 'b') + "&amp;"), std::string(250, 'b') + "&");
}

TEST(ExposeValues, FillFromHitTakesTrimmedTextsAndTheHit) {
  CarContainer hit;
  hit.Autoname = " Opel Astra 1.6 ";
  hit.Getriebeart = " Schaltgetriebe ";
  hit.Kraftstoff = "Benzin ";
  hit.Farbe = " Rot";
  hit.Aufbau = "Limousine";
  hit.Bild = " https://img.example/a_23.JPG|https://img.example/b_23.JPG ";
  hit.EZ = " 05/12 ";
  hit.Features = " ABS, ESP ";
  hit.Boerse = "Mobile (PKW) ";
  hit.URLID = " 4711 ";
  ExposeValues v;
  v.FillFromCarContainer(hit);
  EXPECT_EQ(v.Car, &hit);
  EXPECT_EQ(v.GetCarContainer(), &hit);
  EXPECT_EQ(v.Fahrzeugname, "Opel Astra 1.6");
  EXPECT_EQ(v.Gear, "Schaltgetriebe");
  EXPECT_EQ(v.Kraftstoffart, "Benzin");
  EXPECT_EQ(v.ExteriorColor, "Rot");
  EXPECT_EQ(v.Kategorie, "Limousine");
  EXPECT_EQ(v.Bild, "https://img.example/a_23.JPG|https://img.example/b_23.JPG");
  EXPECT_EQ(v.Erstzulassung, "05/12");
  EXPECT_EQ(v.Text, "ABS, ESP");
  // Market key and listing id stay as they are.
  EXPECT_EQ(v.Boerse, "Mobile (PKW) ");
  EXPECT_EQ(v.URLID, " 4711 ");

  // Without a name, make and model.
  CarContainer unnamed;
  unnamed.Make = "VW";
  unnamed.Model = "Golf";
  ExposeValues u;
  u.FillFromCarContainer(unnamed);
  EXPECT_EQ(u.Fahrzeugname, "VW Golf");
}

struct AssemblyCase {
  std::string features;
  std::string description;
  std::string expected;
};

TEST(ExposeValues, TextAssemblyFromADetailRecord) {
  const AssemblyCase cases[] = {
      {"ABS, ESP", "- Scheckheft gepflegt", "ABS, ESP\n\nScheckheft gepflegt"},
      {"", "- Scheckheft gepflegt", "Scheckheft gepflegt"},
      {"  ", "Nichtraucher", "Nichtraucher"},
      {"ABS, ESP", "", "ABS, ESP\n\n"},
      {"<b>ABS</b>, Klima&amp;Navi", "<li>Garage</li>  &amp; Carport", "ABS, Klima&Navi\n\nGarage & Carport"},
      {"", "", ""},
  };
  for (const AssemblyCase& c : cases) {
    ExposeData d;
    d.Features = c.features;
    d.Description = c.description;
    ExposeValues v;
    v.FillFromExposeData(d);
    EXPECT_EQ(v.Text, c.expected) << c.features << " | " << c.description;
  }
  // Appended, not replaced.
  ExposeData d;
  d.Description = "zwei";
  ExposeValues v;
  v.Text = "eins ";
  v.FillFromExposeData(d);
  EXPECT_EQ(v.Text, "eins zwei");
}

TEST(ExposeValues, FillFromADetailRecord) {
  ExposeData d;
  d.Price = "12.345 €";
  d.Mileage = "85000 km";
  d.Power = "81 kW";
  d.Title = " Volkswagen Golf &amp; Co ";
  d.Gearbox = " Schaltgetriebe";
  d.Fuel = "Diesel ";
  d.Colour = " Blau";
  d.Category = "Limousine ";
  d.Pictures = " https://img.example/1.JPG ";
  d.FirstRegistration = " 05/2012";
  d.Market = "AutoScout24";
  d.ListingId = "abc-1";
  CarContainer hit;
  ExposeValues v;
  v.Car = &hit;
  v.FillFromExposeData(d);
  EXPECT_EQ(v.Preis, "12.345 €");
  EXPECT_EQ(v.Kilometerstand, "85.000 km");
  EXPECT_EQ(v.Leistung, "81 kW");
  EXPECT_EQ(v.Fahrzeugname, "Volkswagen Golf & Co");
  EXPECT_EQ(v.Gear, "Schaltgetriebe");
  EXPECT_EQ(v.Kraftstoffart, "Diesel");
  EXPECT_EQ(v.ExteriorColor, "Blau");
  EXPECT_EQ(v.Kategorie, "Limousine");
  EXPECT_EQ(v.Bild, "https://img.example/1.JPG");
  EXPECT_EQ(v.Erstzulassung, "05/2012");
  EXPECT_EQ(v.Boerse, "AutoScout24");
  EXPECT_EQ(v.URLID, "abc-1");
  EXPECT_EQ(v.Car, &hit);  // untouched

  // An empty number leaves what was there.
  ExposeValues kept;
  kept.Preis = "1.000 €";
  kept.FillFromExposeData(ExposeData());
  EXPECT_EQ(kept.Preis, "1.000 €");
}

TEST(ExposeValues, FileBaseNameDropsWhatAFileNameMustNotHold) {
  const std::pair<std::string, std::string> cases[] = {
      {"12 3/4.5", "12345"},
      {"a\\b?c!d*e\"f<g>h|i,j", "abcdefghij"},
      {"../../etc/passwd", "etcpasswd"},
      {"ab:cd-ef_1", "ab:cd-ef_1"},
      {"", ""},
  };
  for (const auto& [id, expected] : cases) {
    ExposeValues v;
    v.URLID = id;
    EXPECT_EQ(v.GetFileBaseName(), expected) << id;
  }
}

TEST(ExposeValues, NewValuesAreEmpty) {
  const ExposeValues v;
  EXPECT_EQ(v.Preis, "");
  EXPECT_EQ(v.Text, "");
  EXPECT_EQ(v.URLID, "");
  EXPECT_EQ(v.Car, nullptr);
}

}  // namespace
