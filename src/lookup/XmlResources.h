#pragma once
// The XML texts built into the program (resources of type "XMLFILES", found by
// their decimal id): 550 AutoScout24 reference data, 551 Mobile reference data,
// 556 Classic Driver makes and models, 376 to 379 CaraWorld makes and models.
#include <functional>
#include <string>
#include <string_view>

// Built-in ids.
inline constexpr int kAutoscoutLookupResource = 550;
inline constexpr int kMobileLookupResource = 551;
inline constexpr int kClassicDriverLookupResource = 556;
inline constexpr int kCaraworldWohnmobilMarkenResource = 376;
inline constexpr int kCaraworldWohnmobilModelleResource = 377;
inline constexpr int kCaraworldWohnwagenMarkenResource = 378;
inline constexpr int kCaraworldWohnwagenModelleResource = 379;

// The whole resource, exactly its bytes. False (and `bytes` empty) when the
// program holds no resource of that id.
bool LoadXmlResource(int id, std::string& bytes);
// The same bytes without a copy where the program holds them uncompressed:
// `text` then points into the program's own data (valid while it runs);
// otherwise they are read into `storage` and `text` shows them there. False
// (and `text` empty) when there is no resource of that id.
bool ReadXmlResource(int id, std::string& storage, std::string_view& text);

// Replaces where the texts come from (tests: fixtures and missing resources).
// Returns the source before; an empty source restores the built-in texts.
// Set only while no loader runs.
using XmlResourceSource = std::function<bool(int id, std::string& bytes)>;
XmlResourceSource SetXmlResourceSource(XmlResourceSource source);

class ScopedXmlResourceSource {
 public:
  explicit ScopedXmlResourceSource(XmlResourceSource source)
      : old_(SetXmlResourceSource(std::move(source))) {}
  ~ScopedXmlResourceSource() { SetXmlResourceSource(std::move(old_)); }
  ScopedXmlResourceSource(const ScopedXmlResourceSource&) = delete;
  ScopedXmlResourceSource& operator=(const ScopedXmlResourceSource&) = delete;

 private:
  XmlResourceSource old_;
};
