// A page of the maker's vehicle feed server (feeds/ZRServerReader.h) with any
// bytes through the marker readers and the record walk: no crash, the walk
// ends, every record lies inside the data set, the data set is what the
// character-set repair of the whole set gives, the record id only moves
// forward, and the walk of the records one by one (DataSetWalk) gives the
// records of the walk over the whole repaired set; the Mobile reader's walk
// (MobileZRServerParser::ParseNext) gives the vehicles those records give.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzMobileLookup.h"
#include "FuzzSupport.h"
#include "core/Codec.h"
#include "feeds/DataSetWalk.h"
#include "feeds/MobileZRServerParser.h"
#include "feeds/ZRServerReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = FuzzMobileSetUp();
  (void)ready;
  std::string page;
  if (!FuzzInput(data, size, 1024 * 1024, page)) return 0;
  ZRServerReader reader;
  reader.lastDbId = "100";
  reader.ReadLastDbID(page);
  FUZZ_CHECK(LeadingNumber64(reader.lastDbId) >= 100);
  (void)ZRServerReader::ReadExecutionTime(page);
  (void)ReadPlainExecutionTime(page);
  FUZZ_CHECK(!ReadErrorCode(page).empty() || page.empty());

  const std::string set = CutDataSet(page);
  FUZZ_CHECK(set.empty() || (set.starts_with("<NewDataSet>") && set.ends_with("</NewDataSet>")));
  // The one pass gives what the repair of the whole set (line feeds removed) gives.
  if (const std::size_t from = page.find("<NewDataSet>"); from != std::string::npos) {
    constexpr std::string_view kClose = "</NewDataSet>";
    const std::size_t to = page.find(kClose, from);
    if (to != std::string::npos) {
      std::string whole;
      for (std::size_t i = from; i < to + kClose.size(); ++i)
        if (page[i] != '\n') whole += page[i];
      FUZZ_CHECK(set == RepairCharacterSet(whole));
    }
  }
  std::size_t offset = 0, last = 0;
  std::string_view record, walked;
  DataSetWalk walk(page), vehicles(page);
  bool read = true;
  while (NextTableRecord(set, offset, record)) {
    FUZZ_CHECK(offset > last && offset <= set.size());
    FUZZ_CHECK(record.empty() || (record.starts_with("<Table>") && record.ends_with("</Table>")));
    FUZZ_CHECK(walk.Next(walked) && walked == record);
    if (!record.empty())
      FUZZ_CHECK(MobileZRServerParser::ParseNext(vehicles, read) == MobileZRServerParser::Parse(record) && read);
    last = offset;
  }
  FUZZ_CHECK(!walk.Next(walked));
  (void)MobileZRServerParser::ParseNext(vehicles, read);
  FUZZ_CHECK(!read);
  return 0;
}
