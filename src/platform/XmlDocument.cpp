#include "platform/XmlDocument.h"

#include "platform/FsPath.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/SafeWrite.h"
#include "platform/Cp1252.h"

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

xml_node N(xml_node_struct* p) { return xml_node(p); }

bool IsText(const xml_node& n) {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

std::string Str(std::string_view s) { return std::string(s); }

bool NameIs(const xml_node& n, std::string_view name) {
  return n.type() == pugi::node_element && (name.empty() || name == n.name());
}

// The next element after `after` among the children of `parent` (from the first
// child when `after` is null) whose name matches.
xml_node_struct* NextElement(xml_node_struct* parent, xml_node_struct* after, std::string_view name) {
  if (!parent) return nullptr;
  xml_node n = after ? N(after).next_sibling() : N(parent).first_child();
  for (; n; n = n.next_sibling())
    if (NameIs(n, name)) return n.internal_object();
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
  for (xml_node c = N(p).first_child(); c; c = c.next_sibling())
    if (IsText(c)) r += c.value();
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
  for (pugi::xml_attribute a = N(p).first_attribute(); a; a = a.next_attribute()) {
    const char* n = a.name();
    // Compared without measuring the name first: most differ early.
    if (std::strncmp(n, name.data(), name.size()) == 0 && n[name.size()] == '\0') return a.value();
  }
  return {};
}

std::string AttribOf(xml_node_struct* p, std::string_view name) { return std::string(AttribViewOf(p, name)); }

// Blank text that holds a line end is layout (a line break or a CR left over
// from joining the lines), not a value.
bool IsLayout(std::string_view v) {
  bool lineEnd = false;
  for (char c : v) {
    if (c == '\r' || c == '\n') lineEnd = true;
    else if (c != ' ' && c != '\t') return false;
  }
  return lineEnd;
}

// Resolves the entities of all character data and attribute values in place
// and drops blank text that is only layout.
void ResolveEntities(xml_node root) {
  std::vector<xml_node> layout;
  xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_pcdata) {
      std::string_view v = n.value();
      if (IsLayout(v)) {
        layout.push_back(n);
      } else if (v.find('&') != std::string_view::npos) {
        std::string r = XmlUnescape(v);
        n.set_value(r.data(), r.size());
      }
    } else if (n.type() == pugi::node_element) {
      for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        std::string_view v = a.value();
        if (v.find('&') != std::string_view::npos) {
          std::string r = XmlUnescape(v);
          a.set_value(r.data(), r.size());
        }
      }
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (n == root) n = xml_node();
    }
    if (n) n = n.next_sibling();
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
  for (std::size_t close = text.find("</"); close != std::string_view::npos; close = text.find("</", close + 2)) {
    std::size_t q = close;
    while (q > 0 && (text[q - 1] == ' ' || text[q - 1] == '\t')) --q;
    if (q < close && q > 0 && text[q - 1] == '>') return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {
  parent_ = doc_->internal_object();
}

XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

void XmlDocument::Clear() {
  doc_->reset();
  declaration_.clear();
  error_.clear();
  sizeHint_ = 0;
  ResetPos();
}

bool XmlDocument::SetDoc(std::string_view text, bool keepPartial) {
  Clear();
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
  if (IsBlank(rest)) return true;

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
  const bool lineEnds = std::memchr(text.data(), '\n', text.size()) || std::memchr(text.data(), '\r', text.size());
  const bool dropLayout = lineEnds && MayHoldBlankValue(text);
  const bool keepBlank = !lineEnds || dropLayout;
  const bool references = text.find('&') != std::string_view::npos;
  const bool parserResolves = references && !dropLayout && text.find("&#") == std::string_view::npos;
  const bool walk = dropLayout || (references && !parserResolves);
  unsigned options = keepBlank ? kParseOptions : kParseOptions & ~pugi::parse_ws_pcdata_single;
  if (parserResolves) options |= pugi::parse_escapes;
  pugi::xml_parse_result r = doc_->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!r) {
    error_ = std::string("XML-Dokument fehlerhaft: ") + r.description() + " (bei Zeichen " +
             std::to_string(r.offset) + ")";
    if (keepPartial) {
      if (!parserResolves) ResolveEntities(*doc_);
    } else {
      doc_->reset();
      declaration_.clear();
    }
    ResetPos();
    return false;
  }
  if (walk) ResolveEntities(*doc_);
  ResetPos();
  return true;
}

bool XmlDocument::SetFileText(std::string_view text) {
  if (!SetDoc(text)) return false;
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
  return SetFileText(text);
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
  parent_ = N(parent_).parent().internal_object();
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
  if (!node_) return {};
  for (xml_node n = N(node_).next_sibling(); n; n = n.next_sibling())
    if (NameIs(n, name)) return XmlElement(n.internal_object());
  return {};
}

std::string_view XmlElement::Attrib(std::string_view name) const { return AttribViewOf(node_, name); }

// The library's own searches match names only; with our parse options only
// elements (and no processing instructions) have names.
XmlElement XmlElement::FirstChild(const char* name) const {
  if (!*name) return FirstChild(std::string_view());
  return XmlElement(N(node_).child(name).internal_object());
}

XmlElement XmlElement::NextSibling(const char* name) const {
  if (!*name) return NextSibling(std::string_view());
  return XmlElement(N(node_).next_sibling(name).internal_object());
}

std::string_view XmlElement::Attrib(const char* name) const { return N(node_).attribute(name).value(); }
std::string XmlElement::Data() const { return DataOf(node_); }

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

std::string XmlUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '&') {
      out += c;
      ++i;
      continue;
    }
    // The longest reference we know: "&#x10FFFF;" and a few leading zeros.
    size_t semi = text.find(';', i + 1);
    if (semi == std::string_view::npos || semi - i > 32) {
      out += c;
      ++i;
      continue;
    }
    std::string_view name = text.substr(i + 1, semi - i - 1);
    char r = 0;
    if (name == "amp") r = '&';
    else if (name == "lt") r = '<';
    else if (name == "gt") r = '>';
    else if (name == "quot") r = '"';
    else if (name == "apos") r = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      unsigned long code = 0;
      if (ParseNumericReference(name.substr(1), code)) r = ByteForCodePoint(code);
    }
    if (r == 0) {
      out += c;
      ++i;
      continue;
    }
    out += r;
    i = semi + 1;
  }
  return out;
}

std::string JoinLines(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    // CDATA sections and comments are taken as they stand, line ends and all:
    // the writer copies them verbatim, so they must read back the same.
    std::string_view closer;
    size_t opener = 0;
    if (bytes.substr(i, 9) == "<![CDATA[") {
      closer = "]]>";
      opener = 9;
    } else if (bytes.substr(i, 4) == "<!--") {
      closer = "-->";
      opener = 4;
    }
    if (!closer.empty()) {
      const size_t close = bytes.find(closer, i + opener);
      const size_t end = close == std::string_view::npos ? bytes.size() : close + closer.size();
      out.append(bytes.substr(i, end - i));
      i = end;
      continue;
    }
    const char c = bytes[i];
    if (c == '\n') {
      ++i;
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      i += 2;
      continue;
    }
    // Everything up to the next line end or markup start goes over as a block.
    const size_t stop = std::min(bytes.find_first_of("\r\n<", i + 1), bytes.size());
    out.append(bytes.substr(i, stop - i));
    i = stop;
  }
  return out;
}

bool ReadJoinedLines(const std::string& path, std::string& text, std::string* error) {
  text.clear();
  std::string bytes;
  if (!ReadWholeFile(ToFsPath(path), &bytes, nullptr, error)) return false;
  text = JoinLines(bytes);
  return true;
}
