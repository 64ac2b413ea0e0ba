#include "mobile/AutoscoutPageLoader.h"

#include "config/ApplicationConfig.h"
#include "core/ProxySettings.h"
#include "core/WebGrab.h"
#include "platform/Cp1252.h"

namespace {

bool IsWebAddress(const std::string& url) {
  return cp1252::StartsWithNoCase(url, "http://") || cp1252::StartsWithNoCase(url, "https://");
}

}  // namespace

std::string AutoscoutPageLoader::LoadPage(const std::string& url, int* status, const std::atomic<bool>* stop) const {
  if (status) *status = -1;
  if (!IsWebAddress(url)) return {};
  CWebGrab grab;
  grab.SetTimeout(receiveTimeoutMs_);
  grab.SetCancelFlag(stop);
  const ProxySettings proxy = theConfig.GetProxy();
  if (proxy.useProxy) grab.SetProxy(proxy);
  std::string page;
  const bool loaded = grab.GetFile(url, page, kUserAgent);
  if (status) *status = grab.GetStatusCode();
  if (!loaded) return {};
  return page;
}
