/*
 * Fetches XML texts by number, from Qt resources or from a replacement function. ReadXmlResource
 * first tries to point straight at the resource data and otherwise falls back to LoadXmlResource,
 * which asks the replacement if one is set. That replacement is one object shared by the whole
 * program.
 */
#include "lookup/XmlResources.h"

#include <QFile>
#include <QResource>
#include <QString>
#include <mutex>
#include <utility>

// Q_INIT_RESOURCE must be called from the global namespace.
static void InitLookupResources() { Q_INIT_RESOURCE(lookup); }

namespace {

XmlResourceSource& Source() {
  static XmlResourceSource source;
  return source;
}

QString ResourcePath(int id) {
  // The resources live in a static library: register them before first use.
  static std::once_flag once;
  std::call_once(once, InitLookupResources);
  return QStringLiteral(":/XMLFILES/") + QString::number(id);
}

bool LoadBuiltIn(int id, std::string& bytes) {
  QFile file(ResourcePath(id));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = file.readAll();
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

}  // namespace

bool LoadXmlResource(int id, std::string& bytes) {
  bytes.clear();
  const bool found = Source() ? Source()(id, bytes) : LoadBuiltIn(id, bytes);
  // A replacement source may have written something before it failed.
  if (!found) bytes.clear();
  return found;
}

bool ReadXmlResource(int id, std::string& storage, std::string_view& text) {
  text = {};
  if (!Source()) {
    const QResource resource(ResourcePath(id));
    // For a compressed resource data() shows the packed bytes, so that case goes through QFile,
    // which unpacks them.
    if (resource.isValid() && resource.data() && resource.compressionAlgorithm() == QResource::NoCompression) {
      text = std::string_view(reinterpret_cast<const char*>(resource.data()), static_cast<std::size_t>(resource.size()));
      return true;
    }
  }
  if (!LoadXmlResource(id, storage)) return false;
  // The view lasts only as long as the caller leaves storage unchanged.
  text = storage;
  return true;
}

XmlResourceSource SetXmlResourceSource(XmlResourceSource source) {
  return std::exchange(Source(), std::move(source));
}
