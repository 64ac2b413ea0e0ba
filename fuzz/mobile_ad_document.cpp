// Ad documents and search pages of the Mobile API as any server could send
// them: the prefix rewrite, the ad reader, the ad-document checks and the
// search-page entry reader never crash, a text without a declaration of our
// namespaces is never changed, a re-read record says how much it knows, and
// the ad reader's quick path reads every document it takes like the tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzMobileLookup.h"
#include "FuzzSupport.h"
#include "core/Suchparameter.h"
#include "mobile/MobileAdParser.h"
#include "mobile/MobileNameSpace.h"
#include "mobile/MobilePortalParser.h"
#include "mobile/MobileSearchResultParser.h"
#include "platform/XmlDocument.h"
#include "search/Vehicle.h"

namespace {
constexpr std::size_t kMaxInput = 256 * 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = FuzzMobileSetUp();
  (void)ready;
  std::string input;
  if (!FuzzInput(data, size, kMaxInput, input)) return 0;

  const std::string document = ApplyNameSpaces(AdDocumentNameSpaces(), input);
  if (input.find("xmlns:") == std::string::npos) FUZZ_CHECK(document == input);

  const VehicleDetails d = CMobilePortalParser().Parse(document);
  FUZZ_CHECK(d.readState == 0 || d.readState == 1 || d.readState == 2);
  FUZZ_CHECK((d.readState == 1) == !d.modelDescription.empty());
  // The quick reader gives the tree reader's record wherever it reads.
  VehicleDetails quick;
  if (CMobilePortalParser::ParseQuick(document, quick)) {
    const VehicleDetails tree = CMobilePortalParser::ParseTree(document);
    quick.readTime = tree.readTime;
    FUZZ_CHECK(quick == tree);
  }

  suchparameter agent;
  agent.ID = "F1";
  agent.Freitext = "Klima";
  agent.Firmenfahrzeuge = 1;
  Vehicle v(agent);
  MobileAdParser::FillVehicle(v, document, agent);
  MobileAdParser::CheckFreeText(v, document, agent);
  MobileAdParser::CheckCompanyVehicle(v, document, agent);
  MobileAdParser::CheckAdAge(v, document, agent);
  (void)MobileAdParser::GetSellerPhone(document);

  // The same bytes as a search page.
  const std::string page = ApplyNameSpaces(SearchPageNameSpaces(), input);
  const std::string prefix = GetElementPrefix(page);
  XmlDocument doc;
  if (doc.SetDoc(page)) {
    doc.ResetPos();
    if (doc.FindElem(prefix + "result") && doc.IntoElem()) {
      std::string roundText;
      int entries = 0;
      while (doc.FindElem(prefix + "ad") && ++entries <= 200) {
        const auto vehicle = MobileSearchResultParser::CreateVehicle(agent, doc, roundText, prefix);
        FUZZ_CHECK(vehicle != nullptr);
        FUZZ_CHECK(doc.GetTagName() == prefix + "ad");
      }
    }
  }
  return 0;
}
