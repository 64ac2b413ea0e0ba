#include "feeds/DataSetWalk.h"

#include "feeds/ZRServerReader.h"

namespace {

constexpr std::string_view kSetOpen = "<NewDataSet>", kSetClose = "</NewDataSet>";
constexpr std::string_view kRecordOpen = "<Table>", kRecordClose = "</Table>";
// The records' texts are far shorter; a longer one takes the repair of its
// record's whole part.
constexpr std::size_t kTextRoom = 64 * 1024;

}  // namespace

DataSetWalk::DataSetWalk(std::string_view answer) : answer_(answer) {
  const std::size_t from = answer.find(kSetOpen);
  if (from == std::string_view::npos) return;
  // The set needs its closing tag: the last one of the answer is looked for
  // from the end (the page's tail is short). One behind the start is one
  // after it, as "</" cannot stand where "<N" does.
  const std::size_t last = answer.rfind(kSetClose);
  if (last == std::string_view::npos || last < from) return;
  read_ = setStart_ = from;
  ended_ = false;
  textRoom_.reserve(kTextRoom);
}

bool DataSetWalk::Ahead(std::string_view& ahead, bool& atSetStart) const {
  if (whole_ || ended_) return false;
  ahead = answer_.substr(read_);
  atSetStart = read_ == setStart_;
  return true;
}

void DataSetWalk::Skip(std::size_t read, std::size_t written) {
  read_ += read;
  written_ += written;
}

bool DataSetWalk::Next(std::string_view& record) {
  if (whole_) return NextInWholeSet(record);
  if (ended_) return false;
  const std::size_t end = FindRecordOrSetEnd(answer_, read_);
  if (end == std::string_view::npos) {  // cannot happen: the set's end was seen
    ended_ = true;
    return false;
  }
  const bool setEnds = !answer_.substr(end).starts_with(kRecordClose);
  const std::size_t partEnd = end + (setEnds ? kSetClose.size() : kRecordClose.size());
  part_.clear();
  const bool tagsKept = RepairDataSetPart(answer_.substr(read_, partEnd - read_), part_);
  if (setEnds) {
    // The set's tail: records only where its repair made a "</Table>".
    if (!tagsKept && part_.find(kRecordClose) != std::string::npos) return NextInWholeSet(record);
    ended_ = true;
    return false;
  }
  // A repair that made or broke a tag may have made an earlier "</Table>".
  if (!tagsKept && part_.find(kRecordClose) != part_.size() - kRecordClose.size()) return NextInWholeSet(record);
  const std::size_t open = part_.find(kRecordOpen);
  record = open == std::string::npos ? std::string_view() : std::string_view(part_).substr(open);
  read_ = partEnd;
  written_ += part_.size();
  return true;
}

bool DataSetWalk::NextInWholeSet(std::string_view& record) {
  if (!whole_) {
    whole_ = true;
    wholeSet_ = CutDataSet(answer_);
  }
  return NextTableRecord(wholeSet_, written_, record);
}
