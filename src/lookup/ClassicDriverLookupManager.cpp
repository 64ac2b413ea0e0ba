/*
 * Loads the Classic Driver makes and models from a built-in XML text into one tree and finds nodes
 * in it by display name. LoadFromResource walks the make elements in order, and NodeOf turns the
 * current element into a node for makes and models alike. A model is looked up through the make
 * that FindMake returned.
 */
#include "lookup/ClassicDriverLookupManager.h"

#include <memory>
#include <utility>

#include "core/Codec.h"
#include "lookup/LookupMessages.h"
#include "lookup/XmlResources.h"
#include "platform/XmlDocument.h"

ClassicDriverLookupManager theClassicDriverLookup;

namespace {

constexpr const char* kOwner = "\nClassicDriverLookupManager";

// Id and name are each stored twice, because DisplayName, which the finders match, reads the web
// site text.
std::unique_ptr<HierarchicalLookupData> NodeOf(const XmlDocument& doc) {
  std::string id = doc.GetAttrib("Id");
  std::string name = DecodeHtmlEntities(doc.GetAttribView("Name"), true);
  return std::make_unique<HierarchicalLookupData>(id, name, id, name);
}

}  // namespace

ClassicDriverLookupManager::ClassicDriverLookupManager() = default;
ClassicDriverLookupManager::~ClassicDriverLookupManager() = default;

void ClassicDriverLookupManager::LoadFromResource() {
  // Keeps a second call from appending the makes again; after a failure loaded_ is still false, so
  // a later call retries.
  if (loaded_) return;
  std::string storage;
  std::string_view bytes;
  if (!ReadXmlResource(kClassicDriverLookupResource, storage, bytes)) {
    ShowLookupMessage(std::string("Ein Fehler ist aufgetreten.\n Rescource nicht gefunden.") + kOwner);
    return;
  }
  ShowLoadStatus("Classic Driver");

  XmlDocument doc;
  if (!doc.SetDoc(bytes)) {
    ShowLookupMessage("Ein Fehler ist aufgetreten.\n " + doc.GetError() + kOwner);
    return;
  }
  if (!doc.FindElem("Makes") || !doc.IntoElem()) {
    ShowLookupMessage(std::string("Ein Fehler ist aufgetreten.\n Element 'Makes' nicht gefunden.") + kOwner);
    return;
  }
  while (doc.FindElem("Make")) {
    auto make = NodeOf(doc);
    if (doc.IntoElem()) {
      while (doc.FindElem("Model")) make->children.push_back(NodeOf(doc));
      // Returns to the Make level, so the next FindElem finds the following make.
      doc.OutOfElem();
    }
    m_Makes.push_back(std::move(make));
  }
  // Set even if the text held no make; no message is shown then.
  loaded_ = true;
}

// Walks the list on each call; there is no name index here.
const HierarchicalLookupData* ClassicDriverLookupManager::FindMake(const std::string& name) const {
  return FindByDisplayName(m_Makes, name);
}

const HierarchicalLookupData* ClassicDriverLookupManager::FindModel(const HierarchicalLookupData* make,
                                                                    const std::string& name) const {
  return make ? FindByDisplayName(make->children, name) : nullptr;
}

void ClassicDriverLookupManager::ShowLoadStatus(const std::string& name) const {
  if (statusWindow_) statusWindow_("Lade Lookup " + name);
}
