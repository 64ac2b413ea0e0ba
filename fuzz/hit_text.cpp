// The hit text (core/HitText.h), the text that carries one hit from the code
// that found it to the main window, with any text a producer may hand over:
// reading never crashes, and the fields of a record written into a hit text
// come back from it as they were written (trimmed: the reader trims every
// value), so no marketplace text can change another field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/CarContainer.h"
#include "core/HitText.h"
#include "core/Suchparameter.h"
#include "platform/Cp1252.h"

namespace {

// A hit text holds one vehicle's fields; far below this.
constexpr std::size_t kMaxInput = 256 * 1024;

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && cp1252::IsSpace(s[b])) ++b;
  while (e > b && cp1252::IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void Same(const char* field, const std::string& written, const std::string& read) {
  FuzzCheckSame(field, Trim(written), read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;

  CarContainer first;
  ReadHitText(text, first, size % 2 == 1);
  // Whatever the text's shape, the fields read as their elements read on their own.
  FuzzCheckSame("make", ReadHitValue(text, "make"), first.Make);
  FuzzCheckSame("autoid", ReadHitValue(text, "autoid"), first.ID);
  FuzzCheckSame("autoort", ReadHitValue(text, "autoort"), first.Ort);
  FuzzCheckSame("galleryImage", ReadHitValue(text, "galleryImage"), first.Bild);
  FuzzCheckSame("fax", ReadHitValue(text, "fax"), first.fax);
  FUZZ_CHECK((first.FoundType == CarContainerFoundNew) == (ReadHitValue(text, "treffer") == "neu"));

  // Write what was read (as a producer writes a record) and read it again.
  CarContainer written;
  ReadHitText(text, written, false);
  // Values a reader never fills but the writer puts into the text.
  written.country = ReadHitValue(text, "country");
  written.zip = ReadHitValue(text, "zip");
  written.city = ReadHitValue(text, "city");
  written.netPrice = ReadHitValue(text, "netPrice");
  suchparameter agent;
  agent.ID = ReadHitValue(text, "agentid");
  agent.Nettpreis = size % 3 == 0 ? 1 : 0;
  agent.DoSendEmail = size % 5 == 0 ? 1 : 0;
  const bool isNew = size % 2 == 0;
  const std::string hitText = written.ToHitXml(size % 7 == 0 ? nullptr : &agent, isNew);

  CarContainer read;
  const HitTextExtras extras = ReadHitText(hitText, read, false);
  FUZZ_CHECK((read.FoundType == CarContainerFoundNew) == isNew);
  Same("modificationTime", written.ModificationTime, read.ModificationTime);
  Same("creationTime", written.ErstelltAm, read.ErstelltAm);
  Same("make", written.Make, read.Make);
  Same("model", written.modelDes, read.Model);
  Same("autoez", written.EZ, read.EZ);
  Same("autokilometer", written.KM, read.KM);
  Same("autoleistung", written.KW, read.KW);
  Same("autofarbe", written.Farbe, read.Farbe);
  Same("autoboerse", written.Boerse, read.Boerse);
  Same("telefon", written.Telefon, read.Telefon);
  Same("autoid", written.ID, read.ID);
  Same("autourlid", written.URLID, read.URLID);
  Same("entfernung", written.Entfernung, read.Entfernung);
  Same("getriebeart", written.Getriebeart, read.Getriebeart);
  Same("kraftstoff", written.Kraftstoff, read.Kraftstoff);
  Same("galleryImage", written.Bild, read.Bild);
  Same("emissionc", written.EmissionClass, read.EmissionClass);
  Same("emissions", written.EmissionSticker, read.EmissionSticker);
  Same("huDate", written.huDate, read.huDate);
  Same("auDate", written.auDate, read.auDate);
  Same("autobau", written.Aufbau, read.Aufbau);
  Same("licensedWeight", written.licensedWeight, read.licensedWeight);
  Same("detailurl", written.detailurl, read.detailurl);
  if (written.Boerse == "BCA") {
    Same("vehicleId", written.vehicleId, read.vehicleId);
    Same("auctionId", written.auctionId, read.auctionId);
  }
  FUZZ_CHECK(read.privat == written.privat && read.damaged == written.damaged &&
             read.roadworthy == written.roadworthy && read.damagedByAccident == written.damagedByAccident &&
             read.isAuction == written.isAuction);
  if (size % 7 != 0) {
    Same("agentid", agent.ID, read.AgentID);
    Same("autopreis", agent.Nettpreis == 1 ? written.netPrice.str() : written.Preis.str(), read.Preis);
    FUZZ_CHECK(extras.sendEmail == (agent.DoSendEmail == 1));
  } else {
    FUZZ_CHECK(read.AgentID.empty());
    Same("autopreis", written.Preis, read.Preis);
  }
  return 0;
}
