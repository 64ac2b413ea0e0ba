#include "lookup/XmlResources.h"

#include <QFile>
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

bool LoadBuiltIn(int id, std::string& bytes) {
  // The resources live in a static library: register them before first use.
  static std::once_flag once;
  std::call_once(once, InitLookupResources);

  QFile file(QStringLiteral(":/XMLFILES/") + QString::number(id));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = file.readAll();
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

}  // namespace

bool LoadXmlResource(int id, std::string& bytes) {
  bytes.clear();
  const bool found = Source() ? Source()(id, bytes) : LoadBuiltIn(id, bytes);
  if (!found) bytes.clear();
  return found;
}

XmlResourceSource SetXmlResourceSource(XmlResourceSource source) {
  return std::exchange(Source(), std::move(source));
}
