// The exposé and the local detail page filled with any texts a marketplace may
// deliver for a hit: no crash, no markup of the texts' own in the pages (no
// script, frame or vector picture, no script address as a link, picture or
// refresh), and a detail-page file name that stays inside the HTML folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "actions/ExposeGenerator.h"
#include "actions/ExposeValues.h"
#include "actions/LocalDetailPage.h"
#include "core/CarContainer.h"
#include "core/TextTool.h"
#include "platform/Cp1252.h"

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;

// What neither template holds, so a page that holds it took it from a text.
bool HasForeignMarkup(const std::string& page) {
  const std::string lower = cp1252::Lower(page);
  for (const char* bad : {"<script", "<iframe", "<svg", "<object", "=\"javascript:", "url=javascript:", "=\"data:",
                          "\" onerror="})
    if (lower.find(bad) != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;
  // The fields of the hit, separated by byte 1.
  std::vector<std::string> f;
  TextTool::Split(text, "\x01", f, true);
  f.resize(24);
  CarContainer hit;
  hit.Autoname = f[0];
  hit.Preis = f[1];
  hit.KM = f[2];
  hit.KW = f[3];
  hit.EZ = f[4];
  hit.Aufbau = f[5];
  hit.Farbe = f[6];
  hit.Kraftstoff = f[7];
  hit.Getriebeart = f[8];
  hit.Features = f[9];
  hit.freetext = f[10];
  hit.Bild = f[11];
  hit.detailurl = f[12];
  hit.Telefon = f[13];
  hit.phone2 = f[14];
  hit.fax = f[15];
  hit.dealername = f[16];
  hit.dealerstreet = f[17];
  hit.Ort = f[18];
  hit.licensedWeight = f[19];
  hit.interior = f[20];
  hit.URLID = f[21];
  hit.EmissionSticker = f[22];
  hit.doors = f[23];
  hit.damaged = size % 2;
  hit.privat = size % 3 == 0;

  ExposeValues values;
  values.FillFromCarContainer(hit);
  const std::string expose = ExposeGenerator::FillTemplate(ExposeGenerator::LoadTemplate(), values);
  FUZZ_CHECK(!HasForeignMarkup(expose));
  DetailPageOptions options;
  options.creditSuffixes = {f[22]};
  const std::string detail = BuildLocalDetailPage(LoadDetailTemplate(), hit, options);
  FUZZ_CHECK(!HasForeignMarkup(detail));

  const std::string name = LocalDetailPageFileName(hit.URLID);
  FUZZ_CHECK(name.find('/') == std::string::npos && name.find("..") == std::string::npos);
  FUZZ_CHECK(name.size() <= 105 && name.size() > 5);
  FUZZ_CHECK(values.GetFileBaseName().find('/') == std::string::npos);
  return 0;
}
