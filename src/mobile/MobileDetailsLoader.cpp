/*
 * Fetches an ad document and rewrites its prefixes, repeating blank attempts. GetDetailpage loops
 * over LoadAd until text arrives, the listing is reported gone or the stop flag is set; a
 * std::exception is logged and becomes an empty text.
 */
#include "mobile/MobileDetailsLoader.h"

#include <chrono>
#include <exception>

#include "core/DataVolumeCounter.h"
#include "core/Logger.h"
#include "core/RecordConvert.h"
#include "mobile/MobileNameSpace.h"
#include "mobile/MobileService.h"
#include "platform/Sleeper.h"

namespace {
constexpr int kAttempts = 3;
constexpr std::chrono::milliseconds kRetryWait{1000};
}  // namespace

std::string MobileDetailsLoader::LoadAd(const std::string& adId) {
  MobileService service;
  service.SetStopFlag(stop_);
  const ServiceResponse response = service.TrySendAdRequest(adId);
  // Copied before the status test, so that it is up to date for failed answers too and
  // GetDetailpage can stop repeating.
  adGone = service.adGone;
  if (response.status != 1) return {};
  std::string text = ApplyNameSpaces(AdDocumentNameSpaces(), response.text);
  if (!text.empty()) TheDataVolumeCounter().Add(text.size());
  return text;
}

std::string MobileDetailsLoader::GetDetailpage(const std::string& adId) {
  std::string text;
  try {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      text = LoadAd(adId);
      if (adGone || !record_convert::Trim(text).empty()) break;
      if (stop_ && stop_->load()) break;
      TheSleeper().Sleep(kRetryWait, stop_);
    }
  } catch (const std::exception& e) {
    TheLogger().LogError("MobileDetailsLoader::GetDetailpage", "CException", std::string(e.what()).substr(0, 255));
    return {};
  }
  return text;
}
