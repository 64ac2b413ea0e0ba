#pragma once
// VehicleElementScanner: walks the vehicle elements of a vehicle file
// (stored vehicles, hit archive) in the shape the program writes them, so
// that the reader can parse one vehicle at a time: memory and time per
// vehicle stay those of one vehicle however long the file is.
//
// The shape: an optional byte order mark and XML declaration, the root start
// tag (attributes in double or single quotes), then "<Vehicle>...</Vehicle>"
// elements with nothing but white space between them, and the root's end
// tag with nothing but white space after it. A vehicle ends at the first
// vehicle end tag behind its start tag. Anything else (another shape, a file
// cut off) ends the walk with Failed(): the caller then reads the whole
// document as before, behind the vehicles it has already taken. Whether a
// vehicle's text is well-formed is left to the parser the caller hands it
// to, and a vehicle whose text does not parse sends the caller to the whole
// document as well.
//
// Caller: CarContainerStorage's readers, on the thread that reads. Holds a
// view of the text, which must outlive it.
#include <cstddef>
#include <string>
#include <string_view>

class VehicleElementScanner {
 public:
  VehicleElementScanner(std::string_view text, std::string_view root, std::string_view vehicle);

  // The next vehicle element's text, from "<" of its start tag to ">" of its
  // end tag. False at the root's end (Done) or when the text leaves the shape
  // (Failed).
  bool Next(std::string_view& element);
  bool Done() const { return state_ == State::kDone; }
  bool Failed() const { return state_ == State::kFailed; }

 private:
  enum class State { kWalking, kDone, kFailed };
  bool Fail() {
    state_ = State::kFailed;
    return false;
  }
  bool ReadRootStartTag();

  std::string_view text_;
  std::string_view root_;
  std::string_view vehicle_;
  std::string endTag_;  // "</" + vehicle + ">"
  std::size_t pos_ = 0;
  State state_ = State::kWalking;
};
