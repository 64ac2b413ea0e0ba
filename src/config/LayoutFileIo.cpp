/*
 * Loads small XML files into a document, saves them back and passes failure texts to the dealer. A
 * load runs through existence check, reading, conversion to Windows-1252 and parsing, and the step
 * that fails decides the result code. Nothing here remembers that result: the caller has to keep
 * an Unreadable or Malformed outcome and hand it to the next save as keepBrokenFile. The message
 * handler is the only shared state and is guarded by a mutex.
 */
#include "config/LayoutFileIo.h"

#include "core/UserMessage.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/XmlDocument.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_handlerMu;
LayoutMessageHandler g_handler;

}  // namespace

LayoutFileLoad LoadLayoutFile(const std::string& path, XmlDocument& doc, std::string* error) {
  // Emptied before the first return, so that a missing file does not leave the content of an
  // earlier load in the document.
  doc.SetDoc({});
  if (!MayExist(ToFsPath(path))) return LayoutFileLoad::Missing;

  std::string text, why;
  if (!ReadJoinedLines(path, text, &why)) {
    if (error) *error = why.empty() ? "Die Datei " + PathText(path) + " konnte nicht gelesen werden." : why;
    return LayoutFileLoad::Unreadable;
  }
  if (!FileTextToCp1252(text, &why)) {
    if (error) *error = PathText(path) + ": " + why;
    return LayoutFileLoad::Malformed;
  }
  if (!doc.SetFileText(std::move(text))) {
    if (error) *error = PathText(path) + ": " + doc.GetError();
    doc.SetDoc({});
    return LayoutFileLoad::Malformed;
  }
  return LayoutFileLoad::Loaded;
}

std::string BrokenFileName(const std::string& path) {
  const std::string base = path + ".defekt-" + FormatLocalTimeText(NowTime(), "%Y%m%d-%H%M%S");
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(ToFsPath(name), ec) && n < 1000; ++n) name = base + "-" + std::to_string(n);
  return name;
}

bool SaveLayoutFile(const XmlDocument& doc, const std::string& path, bool keepBrokenFile, std::string* error) {
  if (keepBrokenFile) {
    std::error_code ec;
    const fs::path fsPath = ToFsPath(path);
    if (fs::exists(fsPath, ec)) {
      const std::string aside = BrokenFileName(path);
      // The rename has to come before the write, which would otherwise replace the only copy of
      // the unreadable content.
      fs::rename(fsPath, ToFsPath(aside), ec);
      if (ec) {
        if (error)
          *error = "Die unlesbare Datei " + PathText(path) + " konnte nicht beiseitegelegt werden (" + ec.message() +
                   "); sie wird nicht überschrieben.";
        return false;
      }
      TheLogger().Log("Unlesbare Datei aufbewahrt als " + PathText(aside));
    }
  }
  return doc.SaveFile(path, error);
}

void SetLayoutMessageHandler(LayoutMessageHandler handler) {
  std::lock_guard<std::mutex> lock(g_handlerMu);
  g_handler = std::move(handler);
}

void ShowLayoutMessage(const std::string& text) {
  TheLogger().Log(text);
  LayoutMessageHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_handlerMu);
    // Copied under the lock and called after it is released, so a handler may itself set a handler
    // or show a message without deadlock.
    handler = g_handler;
  }
  if (handler) handler(text);
  else ShowUserMessage(text, "", 0);
}
