// The settings loader (config/ApplicationConfig.h, Config/TamaroConfig.xml)
// with any file the dealer's disk may hold: loading never crashes; a file that
// does not load is kept aside before the next save, never written over; and a
// file that loaded is written, read and written again with the same settings
// (the protected passwords compared by what they open to).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "config/ApplicationConfig.h"
#include "config/SettingsFile.h"
#include "core/DataFolders.h"
#include "platform/SecretStore.h"
#include "platform/XmlDocument.h"

namespace {

// Far larger than any settings file.
constexpr std::size_t kMaxInput = 1 << 20;

// The saved settings as "group/key=value" lines: the three groups of settings
// (not the computer information beside them, not the creation time), each
// protected password replaced by what it opens to.
std::string SettingsOf(const std::string& fileBytes) {
  XmlDocument doc;
  FUZZ_CHECK(doc.SetDoc(JoinLines(fileBytes)));
  std::string lines;
  FUZZ_CHECK(doc.FindElem(kSettingsRootName));
  doc.IntoElem();
  while (doc.FindElem()) {
    const std::string group = doc.GetTagName();
    if (group == "CustomerInfo") continue;
    while (doc.FindChildElem()) {
      std::string value = doc.GetChildData();
      if (LooksProtected(value)) {
        // A value sealed with another key is kept as it was.
        std::string plain, error;
        value = UnprotectSecret(value, &plain, &error) ? "(protected) " + plain : "(unopened) " + value;
      }
      lines += group + "/" + doc.GetChildTagName() + "=" + value + "\n";
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input;
  if (!FuzzInput(data, size, kMaxInput, input)) return 0;
  FuzzClearDataFolder();
  const std::string path = SettingsFilePath();
  FuzzWriteFile(path, input);

  {
    ApplicationConfig first;
    first.Load();
    const bool failed = first.LastLoadFailed();
    FUZZ_CHECK(first.Save());
    if (failed) {
      // The damaged file lies beside the new one, as it was.
      FUZZ_CHECK(FuzzFolderHoldsFile(GetConfigFolder(), input));
      return 0;
    }
  }
  const std::string written = FuzzReadFile(path);
  {
    ApplicationConfig second;
    second.Load();
    FUZZ_CHECK(!second.LastLoadFailed());
    FUZZ_CHECK(second.Save());
  }
  FuzzCheckSame("settings written twice", SettingsOf(written), SettingsOf(FuzzReadFile(path)));
  return 0;
}
