#include "search/SearchUrlText.h"

#include <exception>

#include "core/Codec.h"
#include "core/Logger.h"
#include "core/RecordConvert.h"
#include "core/SmallServices.h"
#include "core/UserMessage.h"
#include "platform/Cp1252.h"

namespace search_url {

std::string Encoded(const std::string& text) { return UrlEncodeText(text); }

std::string Without(std::string text, const std::string& what) {
  record_convert::RemoveAll(text, what);
  return text;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  record_convert::ReplaceAll(text, what, with);
  return text;
}

std::string Trimmed(const std::string& text) { return record_convert::Trim(text); }

std::string Lowered(const std::string& text) { return cp1252::Lower(text); }

bool GuardUrlBuild(const char* place, const std::function<void()>& build) {
  std::string message;
  try {
    build();
    return true;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unbekannter Fehler";
  }
  if (message.size() > 255) message.resize(255);
  TheLogger().LogError(place, "", message);
  ShowUserMessage(message, "", 0);
  return false;
}

}  // namespace search_url
