#pragma once
// DataSetWalk: the "<Table>" records of a feed page's data set, read from the
// server's answer one at a time. Each record is cut out of the answer and
// repaired (line feeds, umlauts, entities) on its own, into a buffer that is
// used again for the next one, instead of repairing the whole data set into
// a copy of its own first: the records come out exactly as NextTableRecord
// gives them from CutDataSet(answer) (ZRServerReader.h), empty ones included.
// Where a repair makes or breaks a tag, so that a record cannot be told
// apart on its own, the walk repairs the whole set the old way once and goes
// on in it from the same place. A reader may also take a record straight
// from the answer (Ahead, Skip: MobileZRServerParser::ParseNext).
//
// Used by the Mobile feed reader (FeedReaderThreads.cpp) on its worker
// thread, one walk per page. The walk only views `answer`, which the caller
// keeps alive; a record's view holds until the next call of Next.
#include <cstddef>
#include <string>
#include <string_view>

class DataSetWalk {
 public:
  explicit DataSetWalk(std::string_view answer);

  // The next record (empty for one without its "<Table>"); false when no
  // "</Table>" follows in the data set, or the answer has none.
  bool Next(std::string_view& record);

  // For a reader that takes the next record straight from the answer
  // (MobileZRServerParser::ParseNext): the answer from where the walk
  // stands, and whether that is the set's "<NewDataSet>"; false when the
  // walk has ended or goes on in the whole set.
  bool Ahead(std::string_view& ahead, bool& atSetStart) const;
  // Moves on behind `read` bytes of the answer, which that reader took as
  // one record (with what stands before it) and which give `written` bytes
  // of the repaired set.
  void Skip(std::size_t read, std::size_t written);
  // Room for the texts such a reader repairs (its capacity kept over the
  // records).
  std::string& TextRoom() { return textRoom_; }

 private:
  // Goes on in the repair of the whole set from where the walk stands.
  bool NextInWholeSet(std::string_view& record);

  std::string_view answer_;
  std::size_t read_ = 0;     // the answer's bytes before this place are walked
  std::size_t written_ = 0;  // what they give in the repaired set
  std::size_t setStart_ = 0;  // where the set's "<NewDataSet>" stands
  bool ended_ = true;
  bool whole_ = false;  // the walk goes on in wholeSet_
  std::string part_;    // the current part, repaired
  std::string wholeSet_;
  std::string textRoom_;
};
