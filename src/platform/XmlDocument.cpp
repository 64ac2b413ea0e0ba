#include "platform/XmlDocument.h"

#include "platform/FsPath.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/AtomicFile.h"
#include "platform/SafeWrite.h"
#include "platform/Cp1252.h"
#include "platform/ShortBytes.h"
#include "platform/XmlNodeLayout.h"

namespace {

using pugi::xml_node;
using pugi::xml_node_struct;

constexpr std::string_view kCrLf = "\r\n";

// Raw bytes in, raw bytes out: no transcoding, no entity handling (we resolve
// entities ourselves, into Windows-1252), no line-end or attribute white-space
// normalisation. Blank text between elements is dropped; an element whose only
// content is blank keeps it.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_comments | pugi::parse_ws_pcdata_single;

// A node handle is nothing but the node's pointer. The library's own
// conversions are calls into the shared library; these two are free, which
// counts in walks that touch every node.
static_assert(sizeof(xml_node) == sizeof(xml_node_struct*) && std::is_trivially_copyable_v<xml_node>);
xml_node N(xml_node_struct* p) { return std::bit_cast<xml_node>(p); }
xml_node_struct* Raw(const xml_node& n) { return std::bit_cast<xml_node_struct*>(n); }
// The same for attribute handles.
static_assert(sizeof(pugi::xml_attribute) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_attribute>);
bool Exists(const pugi::xml_attribute& a) { return std::bit_cast<void*>(a) != nullptr; }

bool IsText(const xml_node& n) {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

std::string Str(std::string_view s) { return std::string(s); }

// Whether the C string `s` is `name` (which holds no NUL). Names are short
// and most differ in their first bytes: compared here rather than in a call.
bool Equals(const char* s, std::string_view name) {
  for (char c : name)
    if (*s++ != c) return false;
  return *s == '\0';
}

// `name` holds no NUL (NoElementName tells which do).
bool NameIs(const xml_node& n, std::string_view name) {
  return n.type() == pugi::node_element && (name.empty() || Equals(n.name(), name));
}

// No element has a name with a NUL in it.
bool NoElementName(std::string_view name) { return name.find('\0') != std::string_view::npos; }

// The next element after `after` among the children of `parent` (from the first
// child when `after` is null) whose name matches.
xml_node_struct* NextElement(xml_node_struct* parent, xml_node_struct* after, std::string_view name) {
  if (!parent || NoElementName(name)) return nullptr;
  xml_node n = after ? N(after).next_sibling() : N(parent).first_child();
  for (; Raw(n); n = n.next_sibling())
    if (NameIs(n, name)) return Raw(n);
  return nullptr;
}

xml_node_struct* PreviousElement(xml_node_struct* node) {
  for (xml_node n = N(node).previous_sibling(); n; n = n.previous_sibling())
    if (n.type() == pugi::node_element) return n.internal_object();
  return nullptr;
}

bool HasElementChildren(const xml_node& n) {
  for (xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return true;
  return false;
}

std::string DataOf(xml_node_struct* p) {
  if (!p) return {};
  std::string r;
  for (xml_node c = N(p).first_child(); Raw(c); c = c.next_sibling()) {
    const pugi::xml_node_type type = c.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) r += c.value();
  }
  return r;
}

bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  unsigned char first = static_cast<unsigned char>(name[0]);
  if ((first >= '0' && first <= '9') || first == '-' || first == '.') return false;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= ' ') return false;
    switch (c) {
      case '<': case '>': case '&': case '"': case '\'': case '/': case '=': case '!': case '?':
        return false;
      default: break;
    }
  }
  return true;
}

bool SetText(xml_node_struct* p, std::string_view data) {
  if (!p) return false;
  xml_node n = N(p);
  if (HasElementChildren(n)) return false;
  for (xml_node c = n.first_child(); c;) {
    xml_node next = c.next_sibling();
    if (IsText(c)) n.remove_child(c);
    c = next;
  }
  if (data.empty()) return true;
  xml_node text = n.append_child(pugi::node_pcdata);
  return text && text.set_value(data.data(), data.size());
}

bool SetAttribOf(xml_node_struct* p, std::string_view name, std::string_view value) {
  if (!p || !ValidName(name)) return false;
  xml_node n = N(p);
  const std::string key = Str(name);
  pugi::xml_attribute a = n.attribute(key.c_str());
  if (!a) a = n.append_attribute(key.c_str());
  return a && a.set_value(value.data(), value.size());
}

std::string_view AttribViewOf(xml_node_struct* p, std::string_view name) {
  if (!p) return {};
  name = name.substr(0, name.find('\0'));  // a C name ends there
  if (xml_node_layout::LayoutChecked()) {  // read in place, as the library would find it
    for (const xml_node_layout::Attribute* a = xml_node_layout::Of(p)->firstAttribute; a; a = a->next)
      if (a->name && Equals(a->name, name)) return xml_node_layout::ValueOf(a);
    return {};
  }
  // A usual name is searched inside the library, as a C string.
  char key[64];
  if (name.size() < sizeof key) {
    std::memcpy(key, name.data(), name.size());
    key[name.size()] = '\0';
    return N(p).attribute(key).value();
  }
  for (pugi::xml_attribute a = N(p).first_attribute(); Exists(a); a = a.next_attribute())
    if (Equals(a.name(), name)) return a.value();
  return {};
}

std::string AttribOf(xml_node_struct* p, std::string_view name) { return std::string(AttribViewOf(p, name)); }

// The first of `count` names not yet `done` that `matches` takes, trying
// `next` first (attributes and children mostly stand in the order asked);
// `count` when none does.
template <class Matches>
size_t NextAsked(size_t next, size_t count, const bool* done, Matches matches) {
  if (next < count && !done[next] && matches(next)) return next;
  for (size_t k = 0; k < count; ++k)
    if (!done[k] && matches(k)) return k;
  return count;
}

void AttribViewsOf(xml_node_struct* p, const std::string_view* names, std::string_view* values, size_t count) {
  for (size_t k = 0; k < count; ++k) values[k] = {};
  if (!p || count == 0) return;
  constexpr size_t kMost = 16;
  if (count > kMost) {
    for (size_t k = 0; k < count; ++k) values[k] = AttribViewOf(p, names[k]);
    return;
  }
  // Only the first `count` entries are used, and set here (left unset beyond:
  // clearing the whole arrays costs more than the look-ups).
  struct Key {
    const char* data;
    size_t size;
    operator std::string_view() const { return {data, size}; }
  } keys[kMost];
  bool found[kMost];
  for (size_t k = 0; k < count; ++k) {
    keys[k] = {names[k].data(), std::min(names[k].find('\0'), names[k].size())};  // a C name ends there
    found[k] = false;
  }
  size_t left = count;
  size_t next = 0;  // the name looked for next: attributes mostly stand in the order asked
  for (pugi::xml_attribute a = N(p).first_attribute(); Exists(a) && left > 0; a = a.next_attribute()) {
    const char* name = a.name();
    const size_t match = NextAsked(next, count, found, [&](size_t k) { return Equals(name, keys[k]); });
    if (match == count) continue;
    // The first attribute of a name counts, as for a single look-up; a name
    // asked for twice gets the value twice.
    const std::string_view key = keys[match];
    const char* value = a.value();
    for (size_t k = 0; k < count; ++k) {
      if (found[k] || std::string_view(keys[k]) != key) continue;
      found[k] = true;
      values[k] = value;
      --left;
    }
    next = match + 1;
  }
}

// Blank text that holds a line end is layout (a line break or a CR left over
// from joining the lines), not a value.
bool IsLayout(std::string_view v) { return XmlIsLayoutText(v); }

}  // namespace

bool XmlIsLayoutText(std::string_view v) {
  bool lineEnd = false;
  for (char c : v) {
    if (c == '\r' || c == '\n') lineEnd = true;
    else if (c != ' ' && c != '\t') return false;
  }
  return lineEnd;
}

namespace {

// Appends the text with its references resolved (XmlUnescape).
void AppendUnescaped(std::string& out, std::string_view text);

// Resolves the references of a value that holds an "&" (at `amp`), in place.
template <class Holder>
void ResolveValue(Holder& holder, const char* value, const char* amp, std::string& scratch) {
  scratch.assign(value, amp);
  AppendUnescaped(scratch, amp);
  holder.set_value(scratch.data(), scratch.size());
}

// One walk over the tree: resolves the references of all character data and
// attribute values (when the text holds any) and drops blank text that is
// only layout (when the text may hold some).
void ResolveEntities(xml_node root, bool references, bool dropLayout) {
  std::string scratch;
  std::vector<xml_node> layout;
  xml_node n = root.first_child();
  while (n) {
    const pugi::xml_node_type type = n.type();
    if (type == pugi::node_pcdata) {
      const char* v = n.value();
      if (dropLayout && IsLayout(v)) {
        layout.push_back(n);
      } else if (references) {
        if (const char* amp = std::strchr(v, '&')) ResolveValue(n, v, amp, scratch);
      }
    } else if (type == pugi::node_element) {
      if (references) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
          const char* v = a.value();
          if (const char* amp = std::strchr(v, '&')) ResolveValue(a, v, amp, scratch);
        }
      }
      if (xml_node child = n.first_child()) {
        n = child;
        continue;
      }
    }
    for (;;) {
      if (xml_node next = n.next_sibling()) {
        n = next;
        break;
      }
      n = n.parent();
      if (n == root) {
        n = xml_node();
        break;
      }
    }
  }
  for (xml_node& t : layout) t.parent().remove_child(t);
}

// "&", "<", ">", CR and LF (in attributes also both quotes) as references,
// written straight into `out`.
void AppendEscaped(std::string& out, std::string_view text, bool attrib);

void AppendCData(std::string& out, std::string_view v) {
  // "]]>" cannot stand inside a CDATA section: split it over two sections.
  out += "<![CDATA[";
  size_t pos;
  while ((pos = v.find("]]>")) != std::string_view::npos) {
    out.append(v.substr(0, pos + 2));
    out += "]]><![CDATA[";
    v.remove_prefix(pos + 2);
  }
  out.append(v);
  out += "]]>";
}

void AppendStartTag(std::string& out, const xml_node& n) {
  out += '<';
  out += n.name();
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    out += ' ';
    out += a.name();
    out += "=\"";
    AppendEscaped(out, a.value(), true);
    out += '"';
  }
}

// Text that is nothing but blanks is dropped by the parser when it has
// siblings; its first blank then goes out as a character reference, so the
// text reads back as a value. Line ends are always references (XmlEscapeText).
void AppendText(std::string& out, const xml_node& n) {
  std::string_view v = n.value();
  const bool alone = !n.previous_sibling() && !n.next_sibling();
  if (!alone && !v.empty() && v.find_first_not_of(" \t") == std::string_view::npos) {
    out += v[0] == ' ' ? "&#32;" : "&#9;";
    v.remove_prefix(1);
  }
  AppendEscaped(out, v, false);
}

// An element is written on one line when it holds nothing but text.
bool IsOneLine(const xml_node& n) {
  for (xml_node c = n.first_child(); c; c = c.next_sibling())
    if (!IsText(c)) return false;
  return true;
}

void AppendOneLineElement(std::string& out, const xml_node& n) {
  AppendStartTag(out, n);
  if (!n.first_child()) {
    out += "/>";
    return;
  }
  out += '>';
  for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_cdata) AppendCData(out, c.value());
    else AppendText(out, c);
  }
  out += "</";
  out += n.name();
  out += '>';
}

void Serialise(std::string& out, xml_node root) {
  xml_node n = root.first_child();
  while (n) {
    bool descend = false;
    switch (n.type()) {
      case pugi::node_element:
        if (IsOneLine(n)) {
          AppendOneLineElement(out, n);
        } else {
          AppendStartTag(out, n);
          out += '>';
          descend = true;
        }
        out += kCrLf;
        break;
      case pugi::node_pcdata:
        AppendText(out, n);
        out += kCrLf;
        break;
      case pugi::node_cdata:
        AppendCData(out, n.value());
        out += kCrLf;
        break;
      case pugi::node_comment:
        out += "<!--";
        out += n.value();
        out += "-->";
        out += kCrLf;
        break;
      default:
        break;
    }
    if (descend) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (n == root) {
        n = xml_node();
      } else {
        out += "</";
        out += n.name();
        out += '>';
        out += kCrLf;
      }
    }
    if (n) n = n.next_sibling();
  }
}

bool IsBlank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// Blank text without a line end as an element's only content ("<a>  </a>"):
// a value the parser must keep. Judged from the text alone, erring towards
// "yes" (the same characters inside a value or comment count too).
bool MayHoldBlankValue(std::string_view text) {
  // Only an end tag right after a blank needs a closer look.
  auto blankValueEndsAt = [&](std::size_t close) {
    std::size_t q = close;
    while (q > 0 && (text[q - 1] == ' ' || text[q - 1] == '\t')) --q;
    return q < close && q > 0 && text[q - 1] == '>';
  };
  const char* const p = text.data();
  std::size_t i = 2;
#if defined(__SSE2__)
  const __m128i slash = _mm_set1_epi8('/'), lt = _mm_set1_epi8('<');
  const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
    const __m128i twoBefore = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 2));
    const __m128i hit = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(at, slash), _mm_cmpeq_epi8(before, lt)),
        _mm_or_si128(_mm_cmpeq_epi8(twoBefore, blank), _mm_cmpeq_epi8(twoBefore, tab)));
    for (int mask = _mm_movemask_epi8(hit); mask != 0; mask &= mask - 1)
      if (blankValueEndsAt(i + static_cast<std::size_t>(__builtin_ctz(mask)) - 1)) return true;
  }
#endif
  for (; i < text.size(); ++i)
    if (p[i] == '/' && p[i - 1] == '<' && (p[i - 2] == ' ' || p[i - 2] == '\t') && blankValueEndsAt(i - 1))
      return true;
  return false;
}

char ByteForCodePoint(unsigned long code);
bool ParseNumericReference(std::string_view body, unsigned long& code);

// A numeric reference decoded before parsing: `length` bytes at `at` become `byte`.
struct EarlyReference {
  size_t at;
  size_t length;
  char byte;
};

// How the parser classes the bytes of markup (the same classes as its own).
enum : unsigned char { kSpace = 1, kNameChar = 2, kNameStart = 4 };
const std::array<unsigned char, 256> kCharClass = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned char c : {' ', '\t', '\r', '\n'}) t[c] = kSpace;
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80)
      t[c] = kNameStart | kNameChar;
    else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
      t[c] = kNameChar;
  }
  return t;
}();

// The first `c` in p[from, size); `size` when there is none. For the short
// runs between markup, where a library call costs more than the search.
size_t FindByte(const char* p, size_t from, size_t size, char c) {
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi8(c);
  for (; from + 16 <= size; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
    if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, needle)))
      return from + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; from < size; ++from)
    if (p[from] == c) return from;
  return size;
}

// The numeric references in the character data and attribute values of a
// text whose markup is plain: elements with quoted attributes, comments,
// CDATA sections, processing instructions (the declaration) before the first
// element. Each must stand for a byte that cannot change how the text is read
// (a byte above 127, or '?' for a character the code page lacks): decoded
// before parsing, it gives the same tree as our pass after it, and the parser
// can resolve the named entities itself. False for any other text (a NUL,
// markup the parser would refuse or that we do not follow, another numeric
// reference): it is then read the general way.
bool FindEarlyReferences(const std::string& text, std::vector<EarlyReference>& refs) {
  const char* const p = text.data();
  const size_t n = text.size();
  if (std::memchr(p, '\0', n)) return false;
  // From here on the string's closing zero (class 0, no markup) ends every scan.
  auto cls = [p](size_t i) { return kCharClass[static_cast<unsigned char>(p[i])]; };
  // The first "&" at or after the place last asked about.
  size_t nextAmp = 0;
  bool ampKnown = false;
  auto ampFrom = [&](size_t from) {
    if (!ampKnown || nextAmp < from) {
      ampKnown = true;
      const void* found = std::memchr(p + from, '&', n - from);
      nextAmp = found ? static_cast<size_t>(static_cast<const char*>(found) - p) : n;
    }
    return nextAmp;
  };
  // The references in the value text[from, to).
  auto inValue = [&](size_t from, size_t to) {
    for (size_t amp = ampFrom(from); amp < to; amp = ampFrom(from)) {
      from = amp + 1;
      if (from == to || p[from] != '#') continue;
      const void* semi = std::memchr(p + from, ';', std::min(to, amp + 33) - from);
      if (!semi) return false;
      const size_t end = static_cast<size_t>(static_cast<const char*>(semi) - p) + 1;
      unsigned long code = 0;
      if (!ParseNumericReference(text.substr(amp + 2, end - amp - 3), code)) return false;
      const char byte = ByteForCodePoint(code);
      if (static_cast<unsigned char>(byte) < 0x80 && byte != '?') return false;
      refs.push_back({amp, end - amp, byte});
      from = end;
    }
    return true;
  };
  bool elementSeen = false;
  size_t i = 0;
  while (i < n) {
    const size_t lt = FindByte(p, i, n, '<');
    if (!inValue(i, lt)) return false;
    if (lt == n) break;
    i = lt + 1;
    const std::string_view tag = std::string_view(text).substr(lt);
    if (p[i] == '!') {
      const bool comment = tag.starts_with("<!--");
      if (!comment && !tag.starts_with("<![CDATA[")) return false;
      const size_t close = text.find(comment ? "-->" : "]]>", lt + (comment ? 4 : 9));
      if (close == std::string::npos) return false;
      i = close + 3;
    } else if (p[i] == '?') {
      if (elementSeen || !(cls(i + 1) & kNameStart)) return false;
      const size_t close = text.find("?>", i + 1);
      if (close == std::string::npos) return false;
      i = close + 2;
    } else if (p[i] == '/') {
      ++i;
      while (cls(i) & kNameChar) ++i;
      while (cls(i) & kSpace) ++i;
      if (p[i] != '>') return false;
      ++i;
    } else if (cls(i) & kNameStart) {
      elementSeen = true;
      while (cls(i) & kNameChar) ++i;
      for (;;) {
        if (p[i] == '>') {
          ++i;
          break;
        }
        if (p[i] == '/') {
          if (p[i + 1] != '>') return false;
          i += 2;
          break;
        }
        if (!(cls(i) & kSpace)) return false;
        while (cls(i) & kSpace) ++i;
        if (p[i] == '>' || p[i] == '/') continue;
        if (!(cls(i) & kNameStart)) return false;
        while (cls(i) & kNameChar) ++i;
        while (cls(i) & kSpace) ++i;
        if (p[i] != '=') return false;
        ++i;
        while (cls(i) & kSpace) ++i;
        if (p[i] != '"' && p[i] != '\'') return false;
        const size_t end = FindByte(p, i + 1, n, p[i]);
        if (end == n || !inValue(i + 1, end)) return false;
        i = end + 1;
        // The parser refuses a name straight after a value.
        if (cls(i) & kNameStart) return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

// Puts the early references' bytes in place of their text.
void DecodeEarlyReferences(std::string& text, const std::vector<EarlyReference>& refs) {
  size_t out = 0, in = 0;
  for (const EarlyReference& r : refs) {
    std::memmove(text.data() + out, text.data() + in, r.at - in);
    out += r.at - in;
    text[out++] = r.byte;
    in = r.at + r.length;
  }
  std::memmove(text.data() + out, text.data() + in, text.size() - in);
  text.resize(out + text.size() - in);
}

// Where a place in the decoded text was in the text as given. The parser
// stops on a decoded byte only at the end of the text (it is the last byte
// read), which in the text as given is the reference's last byte.
size_t OffsetBeforeDecoding(size_t offset, const std::vector<EarlyReference>& refs) {
  size_t shift = 0;
  for (const EarlyReference& r : refs) {
    const size_t decodedAt = r.at - shift;
    if (decodedAt == offset) return r.at + r.length - 1;
    if (decodedAt > offset) break;
    shift += r.length - 1;
  }
  return offset + shift;
}

}  // namespace

// ---------------------------------------------------------------------------

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {
  parent_ = doc_->internal_object();
}

XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
  // The tree goes before the text it points into.
  doc_ = std::move(other.doc_);
  text_ = std::move(other.text_);
  declaration_ = std::move(other.declaration_);
  error_ = std::move(other.error_);
  parent_ = other.parent_;
  main_ = other.main_;
  child_ = other.child_;
  sizeHint_ = other.sizeHint_;
  return *this;
}

void XmlDocument::Clear() {
  doc_->reset();
  text_.reset();
  declaration_.clear();
  error_.clear();
  sizeHint_ = 0;
  ResetPos();
}

bool XmlDocument::SetDoc(std::string_view text, bool keepPartial) {
  // The copy comes first: the view may point into this document.
  return ParseText(std::string(text), keepPartial);
}

bool XmlDocument::ParseText(std::string&& owned, bool keepPartial, bool keepReferences) {
  Clear();
  text_ = std::make_unique<std::string>(std::move(owned));
  std::string& text = *text_;
  std::string_view rest = text;
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  size_t start = rest.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && rest.substr(start, 5) == "<?xml" && rest.size() > start + 5) {
    char after = rest[start + 5];
    if (after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '?') {
      size_t end = rest.find("?>", start);
      if (end != std::string_view::npos) {
        declaration_ = Str(rest.substr(start, end + 2 - start));
        // The declaration is written back on one line: a line break in it
        // (white space like a blank) becomes a blank, or the file would read
        // back with another declaration once its lines are joined.
        for (char& c : declaration_)
          if (c == '\r' || c == '\n') c = ' ';
        rest.remove_prefix(end + 2);
      }
    }
  }
  if (IsBlank(rest)) {
    text_.reset();
    return true;
  }

  // Blank text is kept where it is an element's only content, so that blank
  // values stay; ResolveEntities then drops the blank text that is layout
  // (it holds a line end). A text without line ends has no layout: the parser
  // keeps its blank values and nothing needs dropping. A text with line ends
  // but without blank values leaves the parser nothing to keep: it skips
  // blank text itself.
  // References: where the only ones are named entities ("&amp;", "&lt;", ...)
  // the parser resolves them itself, exactly as our pass would; numeric
  // references need our pass, which gives Windows-1252 bytes where the parser
  // would write UTF-8. Without layout to drop and references for our pass the
  // tree needs no second walk.
  // The text written back is about as long, with line ends added.
  sizeHint_ = text.size() + text.size() / 4;
  // A document read with its references kept keeps every blank text that is
  // an element's only content, layout too: its reader tells layout apart
  // (XmlIsLayoutText) in the few texts it takes, so the text is not searched
  // for blank values and the tree needs no second walk.
  const bool lineEnds = !keepReferences && (std::memchr(text.data(), '\n', text.size()) ||
                                            std::memchr(text.data(), '\r', text.size()));
  const bool dropLayout = lineEnds && MayHoldBlankValue(text);
  const bool keepBlank = !lineEnds || dropLayout;
  // Kept references need neither the parser nor our pass.
  const bool references = !keepReferences && std::memchr(text.data(), '&', text.size()) != nullptr;
  bool parserResolves = references && !dropLayout && text.find("&#") == std::string_view::npos;
  // Numeric references that stand for bytes above 127 (the usual ones) are
  // decoded before parsing where the markup allows it; then, too, the parser
  // resolves the named entities.
  std::vector<EarlyReference> early;
  if (references && !dropLayout && !parserResolves) {
    if (FindEarlyReferences(text, early)) {
      DecodeEarlyReferences(text, early);
      parserResolves = true;
    } else {
      early.clear();
    }
  }
  const bool ourReferences = references && !parserResolves;
  unsigned options = keepBlank ? kParseOptions : kParseOptions & ~pugi::parse_ws_pcdata_single;
  if (parserResolves) options |= pugi::parse_escapes;
  // Parsed where it stands: the tree's names and values point into text_.
  // The string's closing zero is handed over too, exactly as the parser ends
  // a copy it makes itself: the parser overwrites the last byte it is given
  // with a zero, which must not be the text's last character.
  pugi::xml_parse_result r = doc_->load_buffer_inplace(text.data(), text.size() + 1, options, pugi::encoding_utf8);
  if (!r) {
    error_ = std::string("XML-Dokument fehlerhaft: ") + r.description() + " (bei Zeichen " +
             std::to_string(OffsetBeforeDecoding(static_cast<size_t>(r.offset), early)) + ")";
    if (keepPartial) {
      if (!parserResolves) ResolveEntities(*doc_, references, dropLayout);
    } else {
      doc_->reset();
      text_.reset();
      declaration_.clear();
    }
    ResetPos();
    return false;
  }
  if (dropLayout || ourReferences) ResolveEntities(*doc_, ourReferences, dropLayout);
  ResetPos();
  return true;
}

bool XmlDocument::SetFileText(std::string_view text) { return SetDoc(text) && HasRootElement(); }

bool XmlDocument::HasRootElement() {
  for (xml_node n = doc_->first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) return true;
  Clear();
  error_ = "XML-Dokument ohne Wurzelelement (leer oder nur Deklaration)";
  return false;
}

std::string XmlDocument::GetDoc() const {
  std::string out;
  out.reserve(sizeHint_);
  if (!declaration_.empty()) {
    // On a line of its own: a line end inside it would be lost on reading.
    for (char c : declaration_) out += c == '\r' || c == '\n' ? ' ' : c;
    out += kCrLf;
  }
  Serialise(out, *doc_);
  return out;
}

void XmlDocument::SetDeclaration(std::string_view declaration) { declaration_ = Str(declaration); }

void XmlDocument::StartHouseDocument(std::string_view rootName, std::string_view version,
                                     std::string_view created) {
  Clear();
  declaration_ = Str(kHouseXmlDeclaration);
  AddElem(rootName);
  SetAttrib("Version", version);
  SetAttrib("Erstellt", created);
}

bool XmlDocument::LoadFile(const std::string& path) {
  std::string text, error;
  if (!ReadJoinedLines(path, text, &error)) {
    Clear();
    error_ = error;
    return false;
  }
  return SetFileText(std::move(text));
}

bool XmlDocument::SaveFile(const std::string& path, std::string* error, int mode) const {
  return AtomicWriteFile(path, GetDoc(), error, mode);
}

// ---- cursor -----------------------------------------------------------------

void XmlDocument::ResetPos() {
  parent_ = doc_->internal_object();
  main_ = nullptr;
  child_ = nullptr;
}

void XmlDocument::ResetMainPos() {
  main_ = nullptr;
  child_ = nullptr;
}

void XmlDocument::ResetChildPos() { child_ = nullptr; }

bool XmlDocument::FindElem(std::string_view name) {
  xml_node_struct* found = NextElement(parent_, main_, name);
  if (!found) return false;
  main_ = found;
  child_ = nullptr;
  return true;
}

bool XmlDocument::FindChildElem(std::string_view name) {
  if (!main_ && !FindElem()) return false;
  xml_node_struct* found = NextElement(main_, child_, name);
  if (!found) return false;
  child_ = found;
  return true;
}

bool XmlDocument::IntoElem() {
  if (!main_) return false;
  parent_ = main_;
  main_ = child_;
  child_ = nullptr;
  return true;
}

bool XmlDocument::OutOfElem() {
  if (parent_ == doc_->internal_object()) return false;
  child_ = main_;
  main_ = parent_;
  parent_ = Raw(N(parent_).parent());
  return true;
}

XmlDocument::Pos XmlDocument::SavePos() const { return Pos{parent_, main_, child_}; }

void XmlDocument::RestorePos(const Pos& pos) {
  if (!pos.parent) {
    ResetPos();
    return;
  }
  parent_ = pos.parent;
  main_ = pos.main;
  child_ = pos.child;
}

// ---- reading ----------------------------------------------------------------

std::string XmlDocument::GetTagName() const { return main_ ? N(main_).name() : std::string(); }
std::string XmlDocument::GetChildTagName() const { return child_ ? N(child_).name() : std::string(); }
std::string XmlDocument::GetData() const { return DataOf(main_); }
std::string XmlDocument::GetChildData() const { return DataOf(child_); }
std::string XmlDocument::GetAttrib(std::string_view name) const { return AttribOf(main_, name); }
std::string_view XmlDocument::GetAttribView(std::string_view name) const { return AttribViewOf(main_, name); }

void XmlDocument::GetAttribViews(const std::string_view* names, std::string_view* values, size_t count) const {
  AttribViewsOf(main_, names, values, count);
}
std::string XmlDocument::GetChildAttrib(std::string_view name) const { return AttribOf(child_, name); }

bool XmlDocument::HasAttrib(std::string_view name) const {
  if (!main_) return false;
  const std::string key = Str(name);
  return static_cast<bool>(N(main_).attribute(key.c_str()));
}

std::string XmlDocument::GetChildDataByName(std::string_view name) const {
  if (!main_ || name.empty()) return {};
  return DataOf(NextElement(main_, nullptr, name));
}

// ---- one-walk reading ---------------------------------------------------------

std::string_view XmlElement::Name() const { return node_ ? N(node_).name() : std::string_view(); }

XmlElement XmlElement::FirstChild(std::string_view name) const {
  return XmlElement(NextElement(node_, nullptr, name));
}

XmlElement XmlElement::NextSibling(std::string_view name) const {
  if (!node_ || NoElementName(name)) return {};
  for (xml_node n = N(node_).next_sibling(); Raw(n); n = n.next_sibling())
    if (NameIs(n, name)) return XmlElement(Raw(n));
  return {};
}

std::string_view XmlElement::Attrib(std::string_view name) const { return AttribViewOf(node_, name); }

std::string_view XmlElement::DataView(std::string& scratch) const {
  if (!node_) return {};
  xml_node_struct* only = nullptr;
  for (xml_node c = N(node_).first_child(); Raw(c); c = c.next_sibling()) {
    if (!IsText(c)) continue;
    if (only) {  // more than one piece: joined
      scratch = DataOf(node_);
      return scratch;
    }
    only = Raw(c);
  }
  return only ? std::string_view(N(only).value()) : std::string_view();
}

std::string_view XmlElement::ResolvedDataView(std::string& scratch) const {
  if (!node_) return {};
  xml_node_struct* only = nullptr;
  size_t pieces = 0;
  for (xml_node c = N(node_).first_child(); Raw(c); c = c.next_sibling()) {
    if (!IsText(c)) continue;
    only = Raw(c);
    ++pieces;
  }
  if (pieces == 1) {
    const std::string_view value = N(only).value();
    if (N(only).type() == pugi::node_cdata) return value;
    return IsLayout(value) ? std::string_view() : XmlUnescapeView(value, scratch);
  }
  scratch.clear();
  for (xml_node c = N(node_).first_child(); Raw(c); c = c.next_sibling()) {
    if (c.type() == pugi::node_cdata) scratch += c.value();
    else if (c.type() == pugi::node_pcdata) AppendUnescaped(scratch, c.value());
  }
  return scratch;
}

namespace {

// The two ways of reading nodes for the walks below: through the library's
// calls, or straight from its node records (XmlNodeLayout.h) once the layout
// is known to match. Both hand out the same nodes, types and texts.
struct LibraryNodes {
  using Ptr = xml_node_struct*;
  static Ptr FirstChild(Ptr p) { return Raw(N(p).first_child()); }
  static Ptr Next(Ptr p) { return Raw(N(p).next_sibling()); }
  static pugi::xml_node_type Type(Ptr p) { return N(p).type(); }
  static const char* Name(Ptr p) { return N(p).name(); }
  static const char* Value(Ptr p) { return N(p).value(); }
  static xml_node_struct* Handle(Ptr p) { return p; }
};

struct RecordNodes {
  using Ptr = const xml_node_layout::Node*;
  static Ptr FirstChild(Ptr p) { return p->firstChild; }
  static Ptr Next(Ptr p) { return p->next; }
  static pugi::xml_node_type Type(Ptr p) { return xml_node_layout::TypeOf(p); }
  static const char* Name(Ptr p) { return xml_node_layout::NameOf(p); }
  static const char* Value(Ptr p) { return xml_node_layout::ValueOf(p); }
  static xml_node_struct* Handle(Ptr p) { return xml_node_layout::Raw(p); }
};

// XmlElement::ChildrenByName for prepared names, `found` cleared: the
// elements found go to `elements` (null where none).
template <class Nodes>
void FindChildrenByName(typename Nodes::Ptr parent, const std::string* names, const bool* findable,
                        XmlChildText* found, xml_node_struct** elements, size_t count) {
  // Names are short: compared here rather than in a call. A prepared name
  // holds no NUL, so the child's name ending early is a difference too.
  const auto equals = [](const char* s, const std::string& name) {
    for (const char c : name)
      if (*s++ != c) return false;
    return *s == '\0';
  };
  bool done[XmlChildNames::kMost];
  size_t left = count;
  for (size_t k = 0; k < count; ++k) {
    elements[k] = nullptr;
    done[k] = !findable[k];
    if (done[k]) --left;
  }
  size_t next = 0;  // the name looked for next: children mostly stand in the order asked
  for (auto c = Nodes::FirstChild(parent); c && left > 0; c = Nodes::Next(c)) {
    if (Nodes::Type(c) != pugi::node_element) continue;
    const char* name = Nodes::Name(c);
    const size_t match = NextAsked(next, count, done, [&](size_t k) { return equals(name, names[k]); });
    if (match == count) continue;
    done[match] = true;
    --left;
    next = match + 1;
    // The text as DataView reads it: the one text piece among the children.
    typename Nodes::Ptr only = nullptr;
    bool pieces = false;
    for (auto t = Nodes::FirstChild(c); t; t = Nodes::Next(t)) {
      const pugi::xml_node_type type = Nodes::Type(t);
      if (type != pugi::node_pcdata && type != pugi::node_cdata) continue;
      if (only) {
        pieces = true;
        break;
      }
      only = t;
    }
    elements[match] = Nodes::Handle(c);
    found[match].pieces = pieces;
    if (pieces || !only) continue;
    found[match].cdata = Nodes::Type(only) == pugi::node_cdata;
    // The length and whether the text holds an "&" in one scan, for most texts.
    const char* const value = Nodes::Value(only);
    const char* const amp = strchrnul(value, '&');
    found[match].amp = *amp != '\0';
    found[match].ampAt = static_cast<size_t>(amp - value);
    found[match].text = std::string_view(value, static_cast<size_t>(amp - value) + (*amp ? std::strlen(amp) : 0));
  }
}

}  // namespace

XmlChildNames::XmlChildNames(const std::string_view* names, size_t count) : count_(std::min(count, kMost)) {
  for (size_t k = 0; k < count_; ++k) {
    names_[k].assign(names[k]);
    findable_[k] = !names[k].empty() && names[k].find('\0') == std::string_view::npos;
  }
}

void XmlElement::ChildrenByName(const XmlChildNames& names, XmlChildText* found) const {
  const size_t count = names.size();
  for (size_t k = 0; k < count; ++k) found[k] = XmlChildText();
  if (!node_) return;
  xml_node_struct* elements[XmlChildNames::kMost];
  if (xml_node_layout::LayoutChecked())
    FindChildrenByName<RecordNodes>(xml_node_layout::Of(node_), names.names_, names.findable_, found, elements,
                                    count);
  else
    FindChildrenByName<LibraryNodes>(node_, names.names_, names.findable_, found, elements, count);
  for (size_t k = 0; k < count; ++k) found[k].element = XmlElement(elements[k]);
}

// The library's own searches match names only; with our parse options only
// elements (and no processing instructions) have names.
namespace {

// Whether two C strings are equal; names are short, compared here rather
// than in a call.
bool SameName(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The first node from `n` on (following the sibling links) whose name is
// `name`, as the library's searches by a C name find it.
const xml_node_layout::Node* NamedFrom(const xml_node_layout::Node* n, const char* name) {
  for (; n; n = n->next)
    if (n->name && SameName(n->name, name)) return n;
  return nullptr;
}

}  // namespace

XmlElement XmlElement::FirstChild(const char* name) const {
  if (!*name) return FirstChild(std::string_view());
  if (node_ && xml_node_layout::LayoutChecked())
    return XmlElement(xml_node_layout::Raw(NamedFrom(xml_node_layout::Of(node_)->firstChild, name)));
  return XmlElement(Raw(N(node_).child(name)));
}

XmlElement XmlElement::NextSibling(const char* name) const {
  if (!*name) return NextSibling(std::string_view());
  if (node_ && xml_node_layout::LayoutChecked())
    return XmlElement(xml_node_layout::Raw(NamedFrom(xml_node_layout::Of(node_)->next, name)));
  return XmlElement(Raw(N(node_).next_sibling(name)));
}

std::string_view XmlElement::Attrib(const char* name) const {
  if (node_ && xml_node_layout::LayoutChecked()) return AttribViewOf(node_, name);
  return N(node_).attribute(name).value();
}
std::string XmlElement::Data() const { return DataOf(node_); }

std::optional<std::string> XmlElement::FindNamespacePrefix(std::string_view uri) const {
  if (!node_) return std::nullopt;
  // Depth first in document order, without recursion (documents from outside
  // may nest deeply).
  const xml_node top = N(node_);
  xml_node node = top;
  while (node) {
    if (node.type() == pugi::node_element) {
      for (const pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        if (std::string_view(a.value()) != uri) continue;
        if (name == "xmlns") return std::string();
        if (name.size() > 6 && name.substr(0, 6) == "xmlns:") return std::string(name.substr(6));
      }
    }
    if (xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node && node != top && !node.next_sibling()) node = node.parent();
    if (!node || node == top) break;
    node = node.next_sibling();
  }
  return std::nullopt;
}

// ---- writing ----------------------------------------------------------------

bool XmlDocument::AddElem(std::string_view name, std::string_view data) {
  if (!ValidName(name)) return false;
  const std::string key = Str(name);
  xml_node parent = N(parent_);
  xml_node n = main_ ? parent.insert_child_after(key.c_str(), N(main_)) : parent.append_child(key.c_str());
  if (!n) return false;
  main_ = n.internal_object();
  child_ = nullptr;
  return SetText(main_, data);
}

bool XmlDocument::InsertElem(std::string_view name, std::string_view data) {
  if (!ValidName(name)) return false;
  const std::string key = Str(name);
  xml_node parent = N(parent_);
  xml_node n = main_ ? parent.insert_child_before(key.c_str(), N(main_)) : parent.prepend_child(key.c_str());
  if (!n) return false;
  main_ = n.internal_object();
  child_ = nullptr;
  return SetText(main_, data);
}

bool XmlDocument::AddChildElem(std::string_view name, std::string_view data) {
  if (!main_ || !ValidName(name)) return false;
  const std::string key = Str(name);
  xml_node m = N(main_);
  xml_node n = child_ ? m.insert_child_after(key.c_str(), N(child_)) : m.append_child(key.c_str());
  if (!n) return false;
  // Text and child elements do not mix in our files: the element's own text goes.
  child_ = n.internal_object();
  return SetText(child_, data);
}

bool XmlDocument::InsertChildElem(std::string_view name, std::string_view data) {
  if (!main_ || !ValidName(name)) return false;
  const std::string key = Str(name);
  xml_node m = N(main_);
  xml_node n = child_ ? m.insert_child_before(key.c_str(), N(child_)) : m.prepend_child(key.c_str());
  if (!n) return false;
  child_ = n.internal_object();
  return SetText(child_, data);
}

bool XmlDocument::SetData(std::string_view data) { return SetText(main_, data); }
bool XmlDocument::SetChildData(std::string_view data) { return SetText(child_, data); }

bool XmlDocument::SetAttrib(std::string_view name, std::string_view value) {
  return SetAttribOf(main_, name, value);
}

bool XmlDocument::SetChildAttrib(std::string_view name, std::string_view value) {
  return SetAttribOf(child_, name, value);
}

bool XmlDocument::RemoveElem() {
  if (!main_) return false;
  xml_node_struct* before = PreviousElement(main_);
  N(parent_).remove_child(N(main_));
  main_ = before;
  child_ = nullptr;
  return true;
}

bool XmlDocument::RemoveChildElem() {
  if (!child_) return false;
  xml_node_struct* before = PreviousElement(child_);
  N(main_).remove_child(N(child_));
  child_ = before;
  return true;
}

// ---- free helpers -------------------------------------------------------------

namespace {

void AppendEscaped(std::string& out, std::string_view text, bool attrib) {
  // Which bytes need a reference: bit 1 in text, bit 2 in attribute values.
  static const auto kSpecial = [] {
    std::array<unsigned char, 256> t{};
    for (unsigned char c : {'&', '<', '>', '\r', '\n'}) t[c] = 3;
    t[static_cast<unsigned char>('"')] = t[static_cast<unsigned char>('\'')] = 2;
    return t;
  }();
  const unsigned char mask = attrib ? 2 : 1;
  size_t i = 0;
  while (i < text.size()) {
    size_t stop = i;
    while (stop < text.size() && !(kSpecial[static_cast<unsigned char>(text[stop])] & mask)) ++stop;
    out.append(text.substr(i, stop - i));
    if (stop == text.size()) break;
    switch (text[stop]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '"': out += "&quot;"; break;
      default: out += "&apos;"; break;
    }
    i = stop + 1;
  }
}

// The byte for a character reference; '?' where there is none.
char ByteForCodePoint(unsigned long code) {
  if (code == 0 || code > 0x10FFFF) return '?';
  if (code <= 0xFF) return static_cast<char>(static_cast<unsigned char>(code));
  unsigned char b = 0;
  if (cp1252::FromUnicode(static_cast<char32_t>(code), b)) return static_cast<char>(b);
  return '?';
}

// Reads the reference body after "&#" (without ';'); false when it is not one.
bool ParseNumericReference(std::string_view body, unsigned long& code) {
  int base = 10;
  if (!body.empty() && (body[0] == 'x' || body[0] == 'X')) {
    base = 16;
    body.remove_prefix(1);
  }
  if (body.empty()) return false;
  unsigned long value = 0;
  for (char c : body) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * base + digit;
    if (value > 0x10FFFF) value = 0x110000;  // stays out of range, never overflows
  }
  code = value;
  return true;
}

}  // namespace

std::string XmlEscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, false);
  return out;
}

std::string XmlEscapeAttrib(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, true);
  return out;
}

namespace {

// The reference at text[amp] ("&"): its byte in `r` (0 when it is none we
// know: the "&" then stands for itself); returns where the text goes on.
size_t ResolveReference(std::string_view text, size_t amp, char& r) {
  r = 0;
  // The longest reference we know: "&#x10FFFF;" and a few leading zeros, so
  // the ';' is looked for only so far (a few bytes on, as a rule: a loop
  // here costs less than a call).
  const size_t limit = std::min(text.size(), amp + 33);
  size_t semi = amp + 1;
  while (semi < limit && text[semi] != ';') ++semi;
  if (semi == limit) return amp + 1;
  const std::string_view name = text.substr(amp + 1, semi - amp - 1);
  if (name == "amp") r = '&';
  else if (name == "lt") r = '<';
  else if (name == "gt") r = '>';
  else if (name == "quot") r = '"';
  else if (name == "apos") r = '\'';
  else if (name.size() > 1 && name[0] == '#') {
    unsigned long code = 0;
    if (ParseNumericReference(name.substr(1), code)) r = ByteForCodePoint(code);
  }
  return r != 0 ? semi + 1 : amp + 1;
}

// Where the next "&" stands in text[from, end); `end` when nowhere.
size_t NextAmp(std::string_view text, size_t from, size_t end) {
  const void* found = std::memchr(text.data() + from, '&', end - from);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : end;
}

// Where the first `a` or `b` stands in the text; its size when nowhere.
size_t FindEither(std::string_view text, char a, char b) {
  const char* const end = text.data() + text.size();
  const char* const found = short_bytes::FindEither(text.data(), text.data(), end, a, b);
  return found ? static_cast<size_t>(found - text.data()) : text.size();
}

void AppendUnescaped(std::string& out, std::string_view text) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const size_t amp = NextAmp(text, i, size);
    out.append(text.data() + i, amp - i);
    if (amp == size) break;
    char r;
    i = ResolveReference(text, amp, r);
    out += r != 0 ? r : '&';
  }
}

// Joins the lines of in[0, size) into out and returns the length written.
// `out` may be `in` (inPlace): nothing is then written ahead of what has been
// read. Only line ends and "!" (which may open a CDATA section or a comment)
// need a look; the bytes between go over in blocks.
// Where the declaration that opens the text ends (after its "?>"), as the
// parser takes it (a byte order mark and blanks before it, "<?xml" and a blank
// or "?"); 0 without one.
size_t DeclarationEnd(std::string_view text) {
  size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  start = text.find_first_not_of(" \t\r\n", start);
  if (start == std::string_view::npos || text.substr(start, 5) != "<?xml" || text.size() <= start + 5) return 0;
  const char after = text[start + 5];
  if (after != ' ' && after != '\t' && after != '\r' && after != '\n' && after != '?') return 0;
  const size_t end = text.find("?>", start);
  return end == std::string_view::npos ? 0 : end + 2;
}

size_t JoinLinesInto(const char* in, size_t size, char* out, bool inPlace) {
  // A "<!--" inside the declaration opens no comment there.
  const size_t declarationEnd = DeclarationEnd(std::string_view(in, size));
  size_t i = 0, o = 0;
  auto copy = [&](size_t end) {
    std::memmove(out + o, in + i, end - i);
    o += end - i;
    i = end;
  };
  while (i < size) {
    bool stopped = false;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i bang = _mm_set1_epi8('!');
    for (; i + 16 <= size; i += 16, o += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                       _mm_cmpeq_epi8(v, bang));
      const int mask = _mm_movemask_epi8(hit);
      if (mask == 0) {
        // A whole block read may be written in place: it lies behind what is read.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), v);
        continue;
      }
      const size_t k = static_cast<size_t>(__builtin_ctz(mask));
      if (inPlace) {
        std::memmove(out + o, in + i, k);
      } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), v);  // room: o + 16 <= i + 16 <= size
      }
      i += k;
      o += k;
      stopped = true;
      break;
    }
#endif
    if (!stopped) {
      size_t stop = i;
      while (stop < size && in[stop] != '\n' && in[stop] != '\r' && in[stop] != '!') ++stop;
      copy(stop);
    }
    if (i == size) break;
    const char c = in[i];
    if (c == '\n') {
      ++i;
    } else if (c == '\r') {
      if (i + 1 < size && in[i + 1] == '\n') i += 2;
      else copy(i + 1);
    } else {
      // "!" after "<" may open a CDATA section or a comment: taken as they
      // stand, line ends and all, as the writer copies them verbatim and they
      // must read back the same.
      size_t end = i + 1;
      if (i > 0 && in[i - 1] == '<' && i >= declarationEnd) {
        const std::string_view at(in + i - 1, size - i + 1);
        std::string_view closer;
        size_t opener = 0;
        if (at.starts_with("<![CDATA[")) {
          closer = "]]>";
          opener = 9;
        } else if (at.starts_with("<!--")) {
          closer = "-->";
          opener = 4;
        }
        if (opener) {
          const size_t close = at.find(closer, opener);
          end = close == std::string_view::npos ? size : i - 1 + close + closer.size();
        }
      }
      copy(end);
    }
  }
  return o;
}

}  // namespace

std::string XmlUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUnescaped(out, text);
  return out;
}

std::string_view XmlUnescapeView(std::string_view text, std::string& scratch, size_t from) {
  const size_t amp = from + FindEither(text.substr(from), '&', '&');
  if (amp == text.size()) return text;
  scratch.assign(text.data(), amp);
  AppendUnescaped(scratch, text.substr(amp));
  return scratch;
}

std::string_view XmlUnescapedPrefix(std::string_view text, char stop, std::string& scratch, bool& stopped,
                                    size_t from) {
  size_t amp = from + FindEither(text.substr(from), '&', stop);
  if (amp == text.size() || text[amp] == stop) {
    stopped = amp < text.size();
    return text.substr(0, amp);
  }
  // No reference holds the stop byte: one that gives it ends before the
  // stop's first place in the text, and one that begins before that place
  // ends before it.
  char r;
  size_t after = ResolveReference(text, amp, r);
  if (r == stop) {  // the usual description: plain text, then "&lt;"
    stopped = true;
    return text.substr(0, amp);
  }
  const void* literal = std::memchr(text.data() + amp, stop, text.size() - amp);
  const size_t end = literal ? static_cast<size_t>(static_cast<const char*>(literal) - text.data()) : text.size();
  stopped = literal != nullptr;
  scratch.assign(text.data(), amp);
  for (;;) {
    scratch += r != 0 ? r : '&';
    amp = NextAmp(text, after, end);
    scratch.append(text.data() + after, amp - after);
    if (amp == end) return scratch;
    after = ResolveReference(text, amp, r);
    if (r == stop) {
      stopped = true;
      return scratch;
    }
  }
}

std::string JoinLines(std::string_view bytes) {
  std::string out(bytes.size(), '\0');
  out.resize(JoinLinesInto(bytes.data(), bytes.size(), out.data(), false));
  return out;
}

std::string JoinLinesInPlace(std::string bytes) {
  bytes.resize(JoinLinesInto(bytes.data(), bytes.size(), bytes.data(), true));
  return bytes;
}

namespace {

// The declaration at the text's start: where its encoding's value stands
// (npos when there is none).
struct DeclaredEncoding {
  size_t at = std::string::npos;
  size_t length = 0;
};
DeclaredEncoding FindDeclaredEncoding(std::string_view text) {
  DeclaredEncoding e;
  if (text.substr(0, 5) != "<?xml") return e;
  const size_t end = text.find("?>");
  if (end == std::string_view::npos) return e;
  const std::string_view decl = text.substr(0, end);
  const size_t name = decl.find("encoding");
  if (name == std::string_view::npos) return e;
  size_t i = name + 8;
  while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n')) ++i;
  if (i >= decl.size() || decl[i] != '=') return e;
  ++i;
  while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n')) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return e;
  const size_t close = decl.find(decl[i], i + 1);
  if (close == std::string_view::npos) return e;
  e.at = i + 1;
  e.length = close - e.at;
  return e;
}

}  // namespace

namespace {
bool DeclaresUtf8(std::string_view fromDecl) {
  const DeclaredEncoding declared = FindDeclaredEncoding(fromDecl);
  return declared.at != std::string::npos &&
         cp1252::EqualsNoCase(fromDecl.substr(declared.at, declared.length), "utf-8");
}
}  // namespace

bool FileTextSaysUtf8(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) return true;
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && DeclaresUtf8(text.substr(first));
}

bool FileTextToCp1252(std::string& text, std::string* error) {
  const bool mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::string_view body = std::string_view(text).substr(mark ? 3 : 0);
  const size_t first = body.find_first_not_of(" \t\r\n");
  const std::string_view fromDecl = first == std::string_view::npos ? std::string_view() : body.substr(first);
  const bool saysUtf8 = DeclaresUtf8(fromDecl);
  if (!mark && !saysUtf8) return true;
  std::string converted;
  char32_t unmapped = 0;
  switch (cp1252::Utf8ToCp1252Exact(body, converted, &unmapped)) {
    case cp1252::ExactConversion::kConverted:
      break;
    case cp1252::ExactConversion::kInvalid:
      if (!mark) return true;  // Windows-1252 bytes under the declaration: read as they stand
      if (error) *error = "Datei mit UTF-8-Kennung, aber kein gültiges UTF-8";
      return false;
    case cp1252::ExactConversion::kUnmapped: {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unmapped));
      if (error) *error = std::string("UTF-8-Datei mit dem Zeichen ") + code + ", das Windows-1252 nicht kennt";
      return false;
    }
  }
  if (saysUtf8) {
    // Found again in the converted text: a character before the encoding
    // (in the version's value, say) may have become one byte shorter. The
    // conversion keeps every ASCII byte, so the same declaration is found.
    const DeclaredEncoding again = FindDeclaredEncoding(std::string_view(converted).substr(first));
    if (again.at != std::string::npos) converted.replace(first + again.at, again.length, "ISO-8859-1");
  }
  text = std::move(converted);
  return true;
}

bool ReadJoinedLines(const std::string& path, std::string& text, std::string* error) {
  text.clear();
  std::string bytes;
  if (!ReadWholeFile(ToFsPath(path), &bytes, nullptr, error)) return false;
  bytes.resize(JoinLinesInto(bytes.data(), bytes.size(), bytes.data(), true));
  text = std::move(bytes);
  return true;
}
