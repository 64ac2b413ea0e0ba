#include "actions/LocalDetailPage.h"

#include <utility>

#include "actions/ExposeValues.h"
#include "actions/PageTemplates.h"
#include "config/ApplicationConfig.h"
#include "config/PageOpener.h"
#include "core/CarContainer.h"
#include "core/Codec.h"
#include "core/Convert.h"
#include "core/DesktopLog.h"
#include "core/Product.h"
#include "core/RecordConvert.h"
#include "core/TextHelpers.h"
#include "core/TextTool.h"
#include "core/UserMessage.h"
#include "feeds/MobileMesaTranslator.h"
#include "platform/FsPath.h"

using record_convert::ReplaceAll;

namespace {

constexpr std::size_t kMaxFileBaseName = 100;
constexpr int kPictureCells = 12;
constexpr int kRefreshSeconds = 120;
constexpr int kDealerPageRefreshSeconds = 30;

// Decoded (entities, one line, at most 255 characters), then escaped.
std::string Clean(const std::string& text) { return EncodeHtmlEntities(DecodeHtmlEntities(text, true)); }

std::string PhoneLink(const std::string& phone) {
  const std::string shown = EncodeHtmlEntities(phone);
  return "<a href=\"callto://" + shown + "\">" + shown + "</a>";
}

std::string Equipment(const std::string& features) {
  std::string list = features;
  ReplaceAll(list, ",", ", ");
  if (list.find(',') != std::string::npos) list = SortCommaList(list);
  return EncodeHtmlEntities(list);
}

std::string Description(const std::string& freetext, const std::vector<std::string>& creditSuffixes) {
  std::string text = freetext;
  for (const std::string& suffix : creditSuffixes) ReplaceAll(text, suffix, "");
  text = EncodeHtmlEntities(text);
  for (const char* mark : {"**", "*", "\\\\", "\\"}) ReplaceAll(text, mark, " ");
  ReplaceAll(text, "----", "<hr >");
  return text;
}

std::string Price(const CarContainer& car) {
  std::string price = car.Preis;
  record_convert::RemoveAll(price, "€");
  std::string text = EncodeHtmlEntities(FormatThousands(price)) + " &euro;";
  if (car.mwst) text += " (Mwst. ausweisbar)";
  return text;
}

std::string Weight(const CarContainer& car) {
  const std::string weight = DecodeHtmlEntities(car.licensedWeight.str(), true);
  if (weight.empty()) return {};
  return EncodeHtmlEntities(FormatThousands(weight)) + " kg";
}

std::string VehicleState(const CarContainer& car) {
  std::string state = !car.damaged ? "Keine Beschädigungen" : car.damagedByAccident ? "Beschädigt, Unfallfahrzeug" : "Beschädigt";
  if (car.roadworthy && (car.damaged || car.damagedByAccident)) state += ", Fahrtauglich";
  return EncodeHtmlEntities(state);
}

void FillPictures(std::string& page, const std::string& pictures) {
  std::vector<std::string> parts;
  TextTool::Split(pictures, "|", parts, false);
  for (std::size_t i = 0; i < parts.size() && i < static_cast<std::size_t>(kPictureCells); ++i) {
    std::string url = WebAddressOnly(parts[i]);
    if (url.empty()) {
      DesktopLog("ShowLocalDetailPage", "Bild ohne Web-Adresse übergangen");
      continue;
    }
    ReplaceAll(url, "_23.JPG", "_27.JPG");
    ReplaceAll(url, "_7.JPG", "_27.JPG");
    ReplaceAll(page, "<!-- Bild" + IntToString(static_cast<int>(i) + 1) + " -->",
               "<img src=\"" + EncodeHtmlEntities(url) + "\" >");
  }
}

// The suffixes of the setting, without empty ones.
std::vector<std::string> SuffixList(const std::string& setting) {
  std::vector<std::string> list;
  TextTool::Split(setting, "|", list, false);
  std::erase_if(list, [](const std::string& s) { return s.empty(); });
  return list;
}

void OpenAddress(const std::string& detailUrl) {
  if (const std::string url = WebAddressOnly(detailUrl); !url.empty()) StartOpenUrlThread(url);
}

}  // namespace

DetailPageOptions CurrentDetailPageOptions() {
  DetailPageOptions options;
  options.useMobileDealerWebpages = theConfig.UseMobileDealerWebpages;
  options.creditSuffixes = SuffixList(theConfig.GetText(&ApplicationConfig::detailPageCreditSuffixes));
  return options;
}

std::string LoadDetailTemplate() { return LoadPageTemplate(kDetailTemplateId); }

std::string BuildLocalDetailPage(const std::string& pageTemplate, const CarContainer& car,
                                 const DetailPageOptions& options) {
  const std::string phone = car.Telefon;
  const std::pair<const char*, std::string> slots[] = {
      {"<!-- Fahrzeugname -->", Clean(car.Autoname)},
      {"<!-- Kategorie -->", Clean(car.Aufbau)},
      {"<!-- Preis -->", Price(car)},
      {"<!-- Kilometerstand -->", EncodeHtmlEntities(car.KM.str())},
      {"<!-- Leistung -->", EncodeHtmlEntities(car.KW.str())},
      {"<!-- Kraftstoffart -->", Clean(car.Kraftstoff)},
      {"<!-- Gear -->", Clean(car.Getriebeart)},
      {"<!-- Schadstoffklasse -->", Clean(car.EmissionClass)},
      {"<!-- Umweltplakette -->", Clean(car.EmissionSticker)},
      {"<!-- Erstzulassung -->", EncodeHtmlEntities(car.EZ.str())},
      {"<!-- HU/AU -->", EncodeHtmlEntities(car.huDate.str())},
      {"<!-- Hubraum -->", ""},
      {"<!--DoorsCount-->", EncodeHtmlEntities(car.doors.str())},
      {"<!-- Sitze -->", EncodeHtmlEntities(car.seats.str())},
      {"<!-- Ausstattung -->", Equipment(car.Features)},
      {"<!-- Beschreibung -->", Description(car.freetext, options.creditSuffixes)},
      {"<!-- Klimatisierung -->", Clean(car.clima)},
      {"<!-- ExteriorColor -->", Clean(car.Farbe)},
      {"<!-- Name -->", Clean(car.dealername)},
      {"<!-- Ort -->", Clean(car.Ort)},
      {"<!-- Telefon -->", PhoneLink(phone)},
      {"<!-- TelefonAlt -->", phone.empty() ? std::string("&nbsp;") : PhoneLink(car.phone2)},
      {"<!-- Fax -->", EncodeHtmlEntities(car.fax.str())},
      {"<!-- Strasse -->", Clean(car.dealerstreet)},
      {"<!-- Weight -->", Weight(car)},
  };
  std::string page = pageTemplate;
  for (const auto& [placeholder, text] : slots) ReplaceAll(page, placeholder, text);
  if (const std::string interior = car.interior; !interior.empty())
    ReplaceAll(page, "<!-- InteriorType -->", EncodeHtmlEntities(MobileMesaTranslator().TranslateInteriorType(interior)));
  ReplaceAll(page, "<!-- Anbieter -->", car.privat ? std::string("Privatanbieter") : EncodeHtmlEntities("Händler"));
  if (const std::size_t end = page.find("</html>"); end != std::string::npos) page.erase(end + 7);
  ReplaceAll(page, "<!-- Zustand -->", VehicleState(car));
  FillPictures(page, car.Bild);

  if (const std::string target = WebAddressOnly(car.detailurl); !target.empty()) {
    const int seconds = options.useMobileDealerWebpages ? kDealerPageRefreshSeconds : kRefreshSeconds;
    ReplaceAll(page, "</title>",
               "</title> <meta http-equiv=\"refresh\" content=\"" + IntToString(seconds) + "; URL=" +
                   EncodeHtmlEntities(target) + "\">");
  } else {
    DesktopLog("ShowLocalDetailPage", "Keine Web-Adresse des Inserats: die Seite lädt sich nicht neu");
  }
  return page;
}

std::string LocalDetailPageFileName(const std::string& listingId) {
  ExposeValues id;
  id.URLID = listingId;
  std::string name = id.GetFileBaseName();
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  if (name.size() > kMaxFileBaseName) name.resize(kMaxFileBaseName);
  if (name.empty()) name = "Fahrzeug";
  return name + ".html";
}

void ShowLocalDetailPage(const CarContainer* car) {
  if (!car) return;
  const std::string pageTemplate = LoadDetailTemplate();
  if (pageTemplate.empty()) {
    ShowUserMessage(kTemplateMissingMessage, GetProductName(), 0);
    return;
  }
  const std::string page = BuildLocalDetailPage(pageTemplate, *car, CurrentDetailPageOptions());
  const std::string path = HtmlPagePath(LocalDetailPageFileName(car->URLID));
  std::string error;
  if (!WritePageFile(path, page, &error)) {
    DesktopLog("ShowLocalDetailPage",
               "Detailseite nicht geschrieben (" + PathText(path) + ": " + error + "); das Inserat wird geöffnet");
    OpenAddress(car->detailurl);
    return;
  }
  StartOpenUrlThread(LocalFileUrl(path));
}

void ShowLocalDetailPageFor(const std::shared_ptr<const OpenableHit>& hit) {
  if (!hit) return;
  if (const std::shared_ptr<const CarContainer> vehicle = hit->Vehicle()) ShowLocalDetailPage(vehicle.get());
  else OpenAddress(hit->DetailUrl());
}
