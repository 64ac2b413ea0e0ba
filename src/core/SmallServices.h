#pragma once
// Small services other parts build on: Base64 for Basic authorization headers,
// random whole numbers within a range, file clean-up by pattern, the uptime
// clock, and a few small records.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

// Base64 (standard alphabet, "=" padding, no line breaks) of a text's bytes.
class BaseCoder {
 public:
  virtual ~BaseCoder() = default;
  // Works on bytes: Windows-1252 letters above 127 are encoded as they are.
  static std::string Encode(std::string_view text);
};

// A random whole number from low to high, both included. Every object has its
// own generator, so threads never share generator state.
class RandomRange {
 public:
  // When high is less than low the dealer is told so and the range becomes
  // 0 to 1.
  RandomRange(std::int32_t low, std::int32_t high);

  // Seeds the generator anew from the system's entropy source, mixed with the
  // clock and a program-wide counter that every call advances.
  void Seed();
  std::int32_t Next();

  std::int32_t Low() const { return low_; }
  std::int32_t High() const { return high_; }

  // Where the message about a reversed range goes; the window layer installs
  // a message box (and posts to the UI thread itself when called elsewhere).
  // Without a handler the message goes to standard error. nullptr restores
  // that default.
  using MessageHandler = std::function<void(const std::string& text)>;
  static void SetMessageHandler(MessageHandler handler);

  static constexpr const char* kReversedRangeMessage =
      "Error: HIGH value cannot be less than LOW value!\nUsing defaults: High = 1, Low = 0";

 private:
  std::int32_t low_;
  std::int32_t high_;
  std::mt19937 engine_;
};

// One draw from low to high from the calling thread's own generator, seeded
// once as RandomRange::Seed does (a reversed range as RandomRange has it): the
// program's source of the agents' ids and start delays, which the search-URL
// builders and the Mobile bridge's parameters take as a replaceable function
// (tests put fixed numbers in).
int DrawRandomRange(int low, int high);

// File clean-up by pattern. A pattern is a folder and a file name with the
// wildcards "*" and "?" ("/data/Suchparameter/Backup*.*"); names match
// without regard to case and "x.*" also finds "x", as on Windows. Texts are
// Windows-1252; the file system sees them as UTF-8. None reports an error.
class FileHelper {
 public:
  // Deletes the file when it exists (never a folder).
  static void DeleteIfExists(const std::string& path);
  // Deletes every file of the pattern created more than maxAgeSeconds ago.
  static void DeleteOlderThan(const std::string& pattern, std::int64_t maxAgeSeconds);
  // The number of entries (files and folders) the pattern finds.
  static int CountFiles(const std::string& pattern);
};

// The uptime clock of the status line and the feed reader's runs. It counts
// with the tick clock, so changing the time of day does not change it.
class Laufzeit {
 public:
  Laufzeit();
  virtual ~Laufzeit() = default;
  // Whole seconds since construction or the last Restart.
  std::int64_t GetElapsed() const;
  void Restart();

 private:
  std::uint64_t startTickMs_;
};

// One agent's rejection of a vehicle, written to the day's filter-reason file.
struct FilteredOutContainer {
  std::string reason = "UNBEKANNT";
  std::string agentName;
  std::string timeStamp;  // "%d.%m.%y - %H:%M:%S " with its trailing blank
  std::string vehicleText;  // make + " " + model + " " + modelDescription
  std::string adId;
};

// One element of the auction lookup data.
struct BCALookupEntry {
  std::string id;
  std::string text;
  std::string name;
};

// Carries the code of a Windows structured exception (access violation and
// the like). Linux has no structured exceptions, so nothing raises one by
// itself; the type remains for the handlers and log texts that name it.
class SE_Exception {
 public:
  explicit SE_Exception(std::uint32_t code) : code_(code) {}
  ~SE_Exception() {}
  std::uint32_t GetCode() const { return code_; }

  // The exception's name, a blank line, the file name of location (behind its
  // last path separator) and, when extra is not empty, a blank line and extra.
  std::string GetDescription(const std::string& location, const std::string& extra) const;

 private:
  std::uint32_t code_;
};

// Throws an SE_Exception with the code; the mail sender's thread uses it as
// its translator.
[[noreturn]] void TranslateStructuredException(std::uint32_t code);
