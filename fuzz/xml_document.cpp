// The XML layer (platform/XmlDocument.h) with any text a service, a lookup
// server or an old file may hand it: parsing never crashes, every element can
// be walked and read, and a document that parsed reads the same from its own
// written form (lines joined as the program reads its files). Read with its
// references kept, the text parses as well or not at all, and each element's
// text and attributes, resolved by the reader, are those SetDoc gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "platform/XmlDocument.h"

namespace {

// Larger than any answer or file the program reads.
constexpr std::size_t kMaxInput = 1 << 20;

// Visits every element with the cursor, depth first, reads its name, text and
// a few attributes, and returns what it read, one line per element.
std::string WalkAll(XmlDocument& doc) {
  std::string content = doc.GetDeclaration() + "\n";
  doc.ResetPos();
  int depth = 0;
  for (;;) {
    if (doc.FindElem()) {
      content += std::to_string(depth) + " <" + doc.GetTagName() + "> " + doc.GetData() + " | " +
                 doc.GetAttrib("Version") + " | " + doc.GetAttrib("x") + "\n";
      (void)doc.GetChildDataByName("Name");
      if (doc.FindChildElem()) (void)doc.GetChildData();
      doc.ResetChildPos();
      if (doc.IntoElem()) ++depth;
    } else {
      if (depth == 0) break;
      FUZZ_CHECK(doc.OutOfElem());
      --depth;
    }
  }
  return content;
}

// The comments of a written form, in order (the cursor does not see them).
std::string CommentsOf(const std::string& written) {
  std::string comments;
  for (std::size_t at = written.find("<!--"); at != std::string::npos; at = written.find("<!--", at)) {
    const std::size_t end = written.find("-->", at + 4);
    if (end == std::string::npos) break;
    comments += written.substr(at, end + 3 - at) + "\n";
    at = end + 3;
  }
  return comments;
}

// Every element of the two documents side by side, depth first without
// recursion: the same names, the same texts and attributes once the kept
// references are resolved.
void CompareKeptReferences(const XmlDocument& resolved, const XmlDocument& kept) {
  std::vector<std::pair<XmlElement, XmlElement>> todo = {{resolved.MainElement(), kept.MainElement()}};
  std::string rs, ks;
  while (!todo.empty()) {
    const auto [r, k] = todo.back();
    todo.pop_back();
    FUZZ_CHECK(static_cast<bool>(r) == static_cast<bool>(k));
    if (!r) continue;
    FuzzCheckSame("names", std::string(r.Name()), std::string(k.Name()));
    FuzzCheckSame("texts", std::string(r.DataView(rs)), std::string(k.ResolvedDataView(ks)));
    for (const char* attribute : {"x", "Version", "url"})
      FuzzCheckSame("attributes", std::string(r.Attrib(attribute)),
                    std::string(XmlUnescapeView(k.Attrib(attribute), ks)));
    todo.push_back({r.NextSibling(), k.NextSibling()});
    todo.push_back({r.FirstChild(), k.FirstChild()});
  }
}

// Parses the written form the way the program reads its files.
void ReadWritten(const std::string& written, XmlDocument& doc) {
  if (doc.SetDoc(JoinLines(written))) return;
  std::fprintf(stderr, "written form does not parse: %s\n%s\n", doc.GetError().c_str(), written.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;

  XmlDocument doc, kept;
  const bool parsed = doc.SetDoc(text);
  FUZZ_CHECK(kept.SetDocKeepingReferences(std::string(text)) == parsed);
  if (parsed) {
    doc.ResetPos();
    kept.ResetPos();
    FUZZ_CHECK(doc.FindElem() == kept.FindElem());
    CompareKeptReferences(doc, kept);
  }
  if (!parsed) {
    FUZZ_CHECK(!doc.GetError().empty());
    XmlDocument partial;
    if (!partial.SetDoc(text, true)) (void)WalkAll(partial);
    return 0;
  }
  const std::string content = WalkAll(doc);

  // Written and read again, the document reads the same. (Its written form
  // may still change once: text on both sides of a processing instruction,
  // which the reader drops, is written on two lines and read back as one.)
  const std::string written = doc.GetDoc();
  XmlDocument again;
  ReadWritten(written, again);
  FuzzCheckSame("documents read", content, WalkAll(again));
  const std::string writtenAgain = again.GetDoc();
  FuzzCheckSame("comments written", CommentsOf(written), CommentsOf(writtenAgain));
  // From then on the written form stays as it is.
  XmlDocument third;
  ReadWritten(writtenAgain, third);
  FuzzCheckSame("written forms", writtenAgain, third.GetDoc());
  return 0;
}
