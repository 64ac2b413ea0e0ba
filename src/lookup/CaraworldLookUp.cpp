/*
 * Reads four built-in XML texts into flat make and model lists owned by the caller. Two shared
 * loaders do the work, one for makes and one for models; the public methods only choose the
 * resource and the name used in messages. Both loaders fetch the bytes, let OpenList parse them
 * and enter the root, then append one record per entry.
 */
#include "lookup/CaraworldLookUp.h"

#include <string>

#include "core/Codec.h"
#include "lookup/LookupMessages.h"
#include "lookup/XmlResources.h"
#include "platform/XmlDocument.h"

CaraworldLookUp theCaraworldLookUp;

namespace {

constexpr const char* kOwner = "\nCaraworldLookUp";

std::string MissingText(const char* resourceName) {
  return std::string("Ein Fehler ist aufgetreten.\n Recource '") + resourceName + "' nicht gefunden." +
         kOwner;
}

// Parses the text and steps into its root element; a broken text shows one message.
bool OpenList(std::string_view bytes, const char* resourceName, XmlDocument& doc) {
  // On failure the message carries the parser's own error text, and the caller stops without
  // reading entries.
  if (!doc.SetDoc(bytes)) {
    ShowLookupMessage(std::string("Ein Fehler ist aufgetreten.\n Recource '") + resourceName +
                      "' fehlerhaft: " + doc.GetError() + kOwner);
    return false;
  }
  // A text without any element holds no entries.
  return doc.FindElem() && doc.IntoElem();
}

// The text of the item's first child of that name, with the umlauts repaired.
std::string Field(const XmlDocument& doc, const char* name) {
  return DecodeHtmlEntitiesShort(doc.GetChildDataByName(name));
}

void LoadMakes(int id, const char* resourceName, MakeList& list) {
  std::string storage;
  std::string_view bytes;
  if (!ReadXmlResource(id, storage, bytes)) {
    ShowLookupMessage(MissingText(resourceName));
    return;
  }
  // Added after the resource is found but before parsing, so even a broken text leaves the "any
  // make" choice in the list.
  list.push_back(std::make_unique<OD_Marken>("(beliebig)", "all"));
  XmlDocument doc;
  if (!OpenList(bytes, resourceName, doc)) return;
  while (doc.FindElem("MarkeData")) {
    std::string name = Field(doc, "MarkeName");
    std::string code = Field(doc, "MarkeCode");
    // Compared after decoding and with exact case; only the shown name changes, the code stays.
    if (name == "Other") name = "Andere";
    list.push_back(std::make_unique<OD_Marken>(name, code));
  }
}

// Adds no "(beliebig)" entry, unlike LoadMakes.
void LoadModels(int id, const char* resourceName, ModelList& list) {
  std::string storage;
  std::string_view bytes;
  if (!ReadXmlResource(id, storage, bytes)) {
    ShowLookupMessage(MissingText(resourceName));
    return;
  }
  XmlDocument doc;
  if (!OpenList(bytes, resourceName, doc)) return;
  while (doc.FindElem("ModellData")) {
    // The make's code comes first and ties the model to its make in this flat list. All three
    // arguments have the same type, so a swapped pair would still compile.
    list.push_back(std::make_unique<OD_Modelle>(Field(doc, "MarkeCode"), Field(doc, "ModellName"),
                                                Field(doc, "ModellCode")));
  }
}

}  // namespace

void CaraworldLookUp::LoadWohnwagenMarken(MakeList& list) const {
  // The id selects the resource; the name appears only in error messages.
  LoadMakes(kCaraworldWohnwagenMarkenResource, "WohnwagenMarke", list);
}

void CaraworldLookUp::LoadWohnwagenModelle(ModelList& list) const {
  LoadModels(kCaraworldWohnwagenModelleResource, "WohnwagenModelle", list);
}

void CaraworldLookUp::LoadWohnmobilMarken(MakeList& list) const {
  LoadMakes(kCaraworldWohnmobilMarkenResource, "WohnmobilMarke", list);
}

void CaraworldLookUp::LoadWohnmobilModelle(ModelList& list) const {
  LoadModels(kCaraworldWohnmobilModelleResource, "WohnmobileModelle", list);
}
