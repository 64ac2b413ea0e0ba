// The settings file of older versions (config/OldStyleConfig.h, Config/config.klb)
// with any bytes the dealer's disk may hold, read as start-up reads it
// (ApplicationConfig::Init): never a crash; a proxy is taken over only with a
// host and a port and without control characters, and it is in the settings
// file when the old file is gone;
// a value set in the old file is read back, the other values stay.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "config/ApplicationConfig.h"
#include "config/OldStyleConfig.h"

namespace {

// Far larger than the few lines the old versions wrote.
constexpr std::size_t kMaxInput = 256 * 1024;

void CheckProxyPart(const std::string& part) {
  FUZZ_CHECK(!part.empty());
  FUZZ_CHECK(part.find(':') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input;
  if (!FuzzInput(data, size, kMaxInput, input)) return 0;
  FuzzClearDataFolder();
  const OldStyleConfig old("config.klb");
  const std::string path = old.FilePath();

  // The old store itself: a value set is read back, the others stay.
  FuzzWriteFile(path, input);
  const std::string address = old.GetValue("proxy_address");
  const std::string user = old.GetValue("proxy_name");
  const std::string password = old.GetValue("proxy_passwort");
  old.SetValue("fuzz_wert", " neu\t1 ");
  FuzzCheckSame("value set", "neu\t1", old.GetValue("fuzz_wert"));
  FuzzCheckSame("other value after a set", address, old.GetValue("proxy_address"));
  FuzzCheckSame("other value after a set", user, old.GetValue("proxy_name"));

  // Start-up takes the proxy over.
  FuzzWriteFile(path, input);
  ProxySettings proxy;
  {
    ApplicationConfig config;
    config.Init();
    proxy = config.GetProxy();
  }
  if (proxy.useProxy) {
    CheckProxyPart(proxy.proxyserver);
    CheckProxyPart(proxy.proxyPort);
  }
  std::error_code ec;
  // A value with a control character is refused: nothing taken, the old file stays.
  const auto hasControl = [](const std::string& v) {
    for (char c : v)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
  };
  if (hasControl(address) || hasControl(user) || hasControl(password)) {
    FUZZ_CHECK(std::filesystem::exists(path, ec));
    FUZZ_CHECK(!proxy.useProxy);
  }
  if (!std::filesystem::exists(path, ec)) {
    // Gone only once the settings file holds what was taken over.
    ApplicationConfig again;
    again.Load();
    FUZZ_CHECK(!again.LastLoadFailed());
    FUZZ_CHECK(again.GetProxy() == proxy);
  }
  return 0;
}
