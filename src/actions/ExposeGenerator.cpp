#include "actions/ExposeGenerator.h"

#include <utility>

#include "actions/PageTemplates.h"
#include "config/PageOpener.h"
#include "core/Codec.h"
#include "core/DataFolders.h"
#include "core/DesktopLog.h"
#include "core/RecordConvert.h"
#include "platform/FsPath.h"

using record_convert::ReplaceAll;

namespace {

// The placeholders of the plain texts, in the order they are filled.
struct TextSlot {
  const char* placeholder;
  std::string ExposeValues::*field;
};
constexpr TextSlot kTextSlots[] = {
    {"<!-- Fahrzeugname -->", &ExposeValues::Fahrzeugname},
    {"<!-- Kategorie -->", &ExposeValues::Kategorie},
    {"<!-- Preis -->", &ExposeValues::Preis},
    {"<!-- Kilometerstand -->", &ExposeValues::Kilometerstand},
    {"<!-- Leistung -->", &ExposeValues::Leistung},
    {"<!-- Kraftstoffart -->", &ExposeValues::Kraftstoffart},
    {"<!-- Gear -->", &ExposeValues::Gear},
    {"<!-- Erstzulassung -->", &ExposeValues::Erstzulassung},
    {"<!-- ExteriorColor -->", &ExposeValues::ExteriorColor},
};

// The picture's source: a web address as it is, an absolute local path as
// its file URL; anything else none.
std::string PictureSource(const std::string& picture) {
  if (std::string web = WebAddressOnly(picture); !web.empty()) return web;
  const std::string path = record_convert::Trim(picture);
  if (!path.empty() && path[0] == '/' && path.find('\0') == std::string::npos) return LocalFileUrl(path);
  if (!path.empty()) DesktopLog("ExposeGenerator", "Bild nicht übernommen: keine Web-Adresse und keine Datei");
  return {};
}

}  // namespace

ExposeGenerator::ExposeGenerator(Hooks hooks) : hooks_(std::move(hooks)) {}

void ExposeGenerator::CreateExpose(const CarContainer& vehicle) {
  ExposeValues values;
  values.FillFromCarContainer(vehicle);
  Run(values);
}

void ExposeGenerator::CreateExposeOf(const CarContainerPtr& vehicle) {
  if (!vehicle) return;
  ExposeValues values;
  values.FillFromHit(vehicle);
  Run(values);
}

void ExposeGenerator::Run(const ExposeValues& values) {
  if (!hooks_.runDialog) return;
  const std::optional<ExposeValues> result = hooks_.runDialog(values);
  if (!result) return;
  const std::string pageTemplate = LoadTemplate();
  if (pageTemplate.empty()) {
    Tell(kTemplateMissingMessage);
    return;
  }
  const std::string page = FillTemplate(pageTemplate, *result);
  if (WriteExpose(page, *result)) OpenExpose(*result);
}

std::string ExposeGenerator::LoadTemplate() {
  const std::string text = LoadPageTemplate(kExposeTemplateId);
  const std::size_t end = text.find("</html>");
  if (end == std::string::npos) return {};
  return text.substr(0, end);
}

std::string ExposeGenerator::FillTemplate(const std::string& pageTemplate, const ExposeValues& values) {
  std::string page = pageTemplate;
  std::string text = EncodeHtmlEntities(values.Text);
  ReplaceAll(text, "\r\n", "\n");
  ReplaceAll(text, "\n", "</br>");
  ReplaceAll(page, "<!-- Text -->", text);
  for (const TextSlot& slot : kTextSlots) ReplaceAll(page, slot.placeholder, EncodeHtmlEntities(values.*slot.field));

  std::string picture = values.Bild;
  if (const std::size_t bar = picture.find('|'); bar != std::string::npos) picture.erase(bar);
  std::string source = PictureSource(picture);
  if (!source.empty()) {
    ReplaceAll(source, "_23.JPG", "_27.JPG");
    ReplaceAll(page, "<!-- Bild -->", "<img width=\"500\" src=\"" + EncodeHtmlEntities(source) + "\">");
  }
  return page;
}

std::string ExposeGenerator::PagePath(const ExposeValues& values) {
  return HtmlPagePath(values.GetFileBaseName() + kExposeFileSuffix);
}

bool ExposeGenerator::WriteExpose(const std::string& page, const ExposeValues& values) {
  const std::string path = PagePath(values);
  std::string error;
  if (WritePageFile(path, page, &error)) return true;
  DesktopLog("ExposeGenerator", "Angebot nicht geschrieben: " + PathText(path) + ": " + error);
  Tell("Das Angebot konnte nicht gespeichert werden:\n" + PathText(path));
  return false;
}

void ExposeGenerator::OpenExpose(const ExposeValues& values) {
  std::string url = LocalFileUrl(PagePath(values));
  if (hooks_.openUrl) hooks_.openUrl(std::move(url));
  else StartOpenUrlThread(std::move(url));
}

void ExposeGenerator::Tell(const std::string& text) const {
  if (hooks_.showMessage) hooks_.showMessage(text);
  else DesktopLog("ExposeGenerator", text);
}
