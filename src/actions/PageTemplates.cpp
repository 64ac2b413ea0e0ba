#include "actions/PageTemplates.h"

#include <QFile>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/DataFolders.h"
#include "core/RecordConvert.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FsPath.h"

// Q_INIT_RESOURCE must be called from the global namespace.
static void InitPageTemplateResources() { Q_INIT_RESOURCE(expose_pages); }

namespace {

std::mutex g_overrideLock;
std::map<int, std::string>& Overrides() {
  static std::map<int, std::string> overrides;
  return overrides;
}

}  // namespace

ScopedPageTemplate::ScopedPageTemplate(int id, std::string text) : id_(id) {
  std::lock_guard<std::mutex> lock(g_overrideLock);
  Overrides()[id] = std::move(text);
}

ScopedPageTemplate::~ScopedPageTemplate() {
  std::lock_guard<std::mutex> lock(g_overrideLock);
  Overrides().erase(id_);
}

std::string LoadPageTemplate(int id) {
  {
    std::lock_guard<std::mutex> lock(g_overrideLock);
    if (auto it = Overrides().find(id); it != Overrides().end()) return it->second;
  }
  static const bool registered = (InitPageTemplateResources(), true);
  (void)registered;
  QFile file(QStringLiteral(":/XMLFILES/") + QString::number(id));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string HtmlPagePath(const std::string& fileName) { return GetHtmlFolder() + "/" + fileName; }

bool WritePageFile(const std::string& path, const std::string& page, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(ToFsPath(path).parent_path(), ec);
  return AtomicWriteFile(path, page, error);
}

std::string LocalFileUrl(const std::string& path) {
  const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size()))));
  const QByteArray encoded = url.toEncoded(QUrl::FullyEncoded);
  return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

std::string WebAddressOnly(const std::string& url) {
  const std::string trimmed = record_convert::Trim(url);
  const std::string lower = cp1252::Lower(trimmed);
  for (const char* scheme : {"http://", "https://"}) {
    const std::string s(scheme);
    if (lower.size() > s.size() && lower.compare(0, s.size(), s) == 0) return trimmed;
  }
  return {};
}
