#pragma once
// The XML document with which the program reads and writes its own files and
// reads the XML answers of the services.
//
// Texts are Windows-1252 bytes and pass through unchanged: the reader does not
// transcode (a file that declares ISO-8859-1 may hold "€" as 0x80), the writer
// writes every byte as it is. Entities are resolved on reading ("&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;" and numeric references; a reference to a
// character above 255 becomes its Windows-1252 byte, or '?' when the code page
// lacks it) and written again on writing.
//
// Navigation works with a cursor of three positions, as the readers of our
// files expect:
//   - the parent: the element whose children are searched (at first the
//     document itself, whose children are the top-level elements);
//   - the main position: the current element among the parent's children;
//   - the child position: the current element among the main element's children.
// FindElem searches forward from the main position among the parent's children;
// FindChildElem searches forward from the child position among the main
// element's children. A failed search leaves every position as it was.
//
// The text produced by GetDoc has the layout of the program's own files: the
// declaration on the first line, then one element per line without indentation,
// an element without content as an empty-element tag ("<Name/>"), every line
// ending in CR LF.
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

// The declaration that starts every file of the program's own.
inline constexpr std::string_view kHouseXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>";

struct XmlChildText;
class XmlChildNames;

// A read-only handle on one element, for readers that take a whole document
// in one walk without moving the cursor (XmlDocument::MainElement). Copied
// freely; valid while the element stays in the document and the document is
// not changed. Names compare literally, prefix included. A null handle reads
// as an element without children, attributes or text.
class XmlElement {
 public:
  XmlElement() = default;
  explicit operator bool() const { return node_ != nullptr; }

  std::string_view Name() const;
  // The element's text (as Data) without a copy where it is one piece (the
  // usual case); a text in several pieces (text and CDATA mixed) is joined
  // in `scratch` and the view points there. Valid as long as the element and
  // `scratch`.
  std::string_view DataView(std::string& scratch) const;
  // For an element of a document read with SetDocKeepingReferences: its
  // text as DataView gives it after SetDoc, i.e. each text piece with its
  // references resolved (XmlUnescape), CDATA as it stands, a text of layout
  // (XmlIsLayoutText) none. The text itself where it is one piece without
  // references, else built in `scratch`.
  std::string_view ResolvedDataView(std::string& scratch) const;
  // The first child element named `name` (any element when empty); null when none.
  XmlElement FirstChild(std::string_view name = {}) const;
  // The next element among this one's siblings named `name` (any when empty);
  // null when none.
  XmlElement NextSibling(std::string_view name = {}) const;
  // The value of the attribute (entities resolved), without a copy; empty when
  // it is missing.
  std::string_view Attrib(std::string_view name) const;
  // The same for a name that is a C string (a literal): searched inside the
  // XML library, the quicker way for readers that look up many names.
  XmlElement FirstChild(const char* name) const;
  XmlElement NextSibling(const char* name) const;
  std::string_view Attrib(const char* name) const;
  // The element's text, as XmlDocument::GetData.
  std::string Data() const;
  // For each of the names (which differ), the first child element of that
  // name with its text, in one walk over the children: found[k] for the k-th
  // name, a null element where there is none. For readers that ask many
  // elements for the same children; quicker than a FirstChild and a DataView
  // per name. Names compare literally, prefix included.
  void ChildrenByName(const XmlChildNames& names, XmlChildText* found) const;
  // The prefix that the first namespace declaration binding `uri`, on this
  // element or below it in document order, gives it: "p" for xmlns:p="uri",
  // the empty text for a default declaration xmlns="uri"; nothing when no
  // declaration binds the URI.
  std::optional<std::string> FindNamespacePrefix(std::string_view uri) const;

 private:
  friend class XmlDocument;
  explicit XmlElement(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

// Up to 16 element names for XmlElement::ChildrenByName, prepared once: the
// empty name and a name with a NUL in it (no element has one) are marked as
// never found, so that the walk compares the others without looking for a
// NUL. Built by the reader that uses it.
class XmlChildNames {
 public:
  static constexpr std::size_t kMost = 16;
  // The first kMost of `count` names.
  XmlChildNames(const std::string_view* names, std::size_t count);
  std::size_t size() const { return count_; }

 private:
  friend class XmlElement;
  std::string names_[kMost];
  bool findable_[kMost] = {};
  std::size_t count_ = 0;
};

// A child element as XmlElement::ChildrenByName finds it. The view is valid
// as long as the element.
struct XmlChildText {
  XmlElement element;
  // The element's text as DataView gives it, where it is one piece or none;
  // a text in several pieces (text and CDATA mixed) is not joined here:
  // `pieces` is true, `text` empty, and element.DataView joins it.
  std::string_view text;
  bool pieces = false;
  // The one piece is a CDATA section: its text holds no references, also
  // in a document read with SetDocKeepingReferences.
  bool cdata = false;
  // The text holds an "&": in a document read with SetDocKeepingReferences,
  // unless it is CDATA, it may hold references to resolve. `ampAt`: where the
  // first stands (the text's size when none).
  bool amp = false;
  std::size_t ampAt = 0;
};

class XmlDocument {
 public:
  // A saved cursor (SavePos / RestorePos). Valid while the elements it points
  // to stay in the document.
  struct Pos {
    pugi::xml_node_struct* parent = nullptr;
    pugi::xml_node_struct* main = nullptr;
    pugi::xml_node_struct* child = nullptr;
  };

  XmlDocument();
  ~XmlDocument();
  // A moved-from document may only be assigned to or destroyed.
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // ---- the whole document --------------------------------------------------

  // Parses the text and puts the cursor before the first top-level element.
  // An empty text (or one that holds only blanks, line ends and a declaration)
  // gives an empty document and true. On a parse error the result is false,
  // GetError() tells why, and the document is empty unless keepPartial is set:
  // then it keeps the elements read before the error.
  bool SetDoc(std::string_view text, bool keepPartial = false);
  // Parses the text of one of the program's files: as SetDoc, but a text
  // without a root element (empty, blank, only a declaration) is a damaged
  // file: false with GetError() telling so, the document empty.
  bool SetFileText(std::string_view text);
  // The same for a text handed over (a temporary or std::move): the document
  // keeps it and parses it where it stands instead of in a copy of its own.
  template <class Text>
    requires std::same_as<Text, std::string>
  bool SetDoc(Text&& text, bool keepPartial = false) {
    return ParseText(std::move(text), keepPartial);
  }
  template <class Text>
    requires std::same_as<Text, std::string>
  bool SetFileText(Text&& text) {
    return ParseText(std::move(text), false) && HasRootElement();
  }
  // As SetDoc for a text handed over, but the references in character data
  // and attribute values are left as they stand (CDATA never holds any), and
  // an element's only text stays when it is blank, layout too: for a reader
  // that takes only a few of the texts and resolves those itself
  // (XmlUnescapeView, XmlElement::ResolvedDataView, a text of layout read as
  // none), which gives the texts SetDoc would. The elements and attributes
  // are those of SetDoc; the document is empty after a parse error. For
  // reading only: GetDoc would write each reference as text.
  bool SetDocKeepingReferences(std::string&& text) { return ParseText(std::move(text), false, true); }
  // The document as text in the layout of the program's own files.
  std::string GetDoc() const;
  // Whether the last SetDoc succeeded (true for a document built in memory).
  bool IsWellFormed() const { return error_.empty(); }
  // Why the last SetDoc failed; empty after success.
  const std::string& GetError() const { return error_; }

  // The declaration written before the first element (empty: none). SetDoc
  // takes it from the text.
  void SetDeclaration(std::string_view declaration);
  const std::string& GetDeclaration() const { return declaration_; }

  // Empties the document and starts a file of the program's own: the house
  // declaration and the root element with the attributes "Version" and
  // "Erstellt". The main position is on the root; IntoElem then goes inside.
  void StartHouseDocument(std::string_view rootName, std::string_view version,
                          std::string_view created);

  // Reads a file the way the program's own files are read (ReadJoinedLines)
  // and parses it (SetFileText). False when the file cannot be read or is not well-formed
  // (GetError() tells why; the document is then empty).
  bool LoadFile(const std::string& path);
  // Writes GetDoc() to the file through AtomicWriteFile (the old file stays
  // intact when writing fails). mode < 0 keeps the mode of an existing file.
  bool SaveFile(const std::string& path, std::string* error = nullptr, int mode = -1) const;

  // ---- the cursor ----------------------------------------------------------

  // Back to the start: parent is the document, no main and no child position.
  void ResetPos();
  // Clears the main and child positions; the parent stays.
  void ResetMainPos();
  // Clears the child position.
  void ResetChildPos();

  // Finds the next element among the parent's children after the main position
  // (from the first when there is none) named `name`, or any element when the
  // name is empty. Found: it becomes the main position and the child position
  // is cleared.
  bool FindElem(std::string_view name = {});
  // Finds the next child element of the main element after the child position.
  // Without a main position the first element among the parent's children
  // becomes the main position first.
  bool FindChildElem(std::string_view name = {});
  // Steps inside the main element: it becomes the parent, the child position
  // becomes the main position (none when there was none). False without a main
  // position.
  bool IntoElem();
  // Steps out to the parent's level: the parent becomes the main position and
  // the former main position the child position. False at the top level.
  bool OutOfElem();

  Pos SavePos() const;
  void RestorePos(const Pos& pos);

  bool HasMainPos() const { return main_ != nullptr; }
  bool HasChildPos() const { return child_ != nullptr; }

  // ---- reading -------------------------------------------------------------

  // Names of the main and the child element; empty without that position.
  std::string GetTagName() const;
  std::string GetChildTagName() const;
  // The text of the element (its character data, entities resolved); empty
  // without that position or when the element holds no text.
  std::string GetData() const;
  std::string GetChildData() const;
  // The value of the attribute; empty when the element or attribute is missing.
  std::string GetAttrib(std::string_view name) const;
  // The same value without a copy: valid until the document next changes.
  std::string_view GetAttribView(std::string_view name) const;
  // The values of several attributes (values[k] for names[k], as
  // GetAttribView) in one pass over the element's attributes.
  void GetAttribViews(const std::string_view* names, std::string_view* values, std::size_t count) const;
  std::string GetChildAttrib(std::string_view name) const;
  bool HasAttrib(std::string_view name) const;
  // The text of the first child of the main element named `name`, searched from
  // the first child; empty when there is none. Moves no position.
  std::string GetChildDataByName(std::string_view name) const;
  // The main element as a handle for a one-walk reader; null without a main
  // position.
  XmlElement MainElement() const { return XmlElement(main_); }

  // ---- writing -------------------------------------------------------------

  // Adds an element with the text `data` after the main position (at the end of
  // the parent's children when there is none); it becomes the main position.
  bool AddElem(std::string_view name, std::string_view data = {});
  // Like AddElem, but before the main position (first when there is none).
  bool InsertElem(std::string_view name, std::string_view data = {});
  // Adds a child element after the child position (at the end when there is
  // none); it becomes the child position. Needs a main position.
  bool AddChildElem(std::string_view name, std::string_view data = {});
  bool InsertChildElem(std::string_view name, std::string_view data = {});
  // Replaces the text of the element; false when it has child elements.
  bool SetData(std::string_view data);
  bool SetChildData(std::string_view data);
  // Sets the attribute; a new attribute comes after the existing ones.
  bool SetAttrib(std::string_view name, std::string_view value);
  bool SetChildAttrib(std::string_view name, std::string_view value);
  // Removes the main element (with its content); the main position moves to the
  // element before it, so a following FindElem goes on behind the removed one.
  bool RemoveElem();
  // Removes the child element; the child position moves to the one before it.
  bool RemoveChildElem();

 private:
  void Clear();
  bool ParseText(std::string&& text, bool keepPartial, bool keepReferences = false);
  // False (with the error, the document emptied) when the document holds no element.
  bool HasRootElement();

  // The text read last: the parser works in it, names and values point into it.
  // Held by pointer, so that moving the document never moves the bytes.
  std::unique_ptr<std::string> text_;
  std::unique_ptr<pugi::xml_document> doc_;
  std::string declaration_;
  std::string error_;
  pugi::xml_node_struct* parent_ = nullptr;  // the document node at the top
  pugi::xml_node_struct* main_ = nullptr;
  pugi::xml_node_struct* child_ = nullptr;
  std::size_t sizeHint_ = 0;  // room GetDoc reserves: the size of the text read last
};

// Element text as written in the program's files: "&", "<", ">" escaped, CR and
// LF as character references so that a value stays on its line.
std::string XmlEscapeText(std::string_view text);
// Attribute value for double quotes: as XmlEscapeText, plus "&quot;" and "&apos;".
std::string XmlEscapeAttrib(std::string_view text);
// Resolves the five named entities and numeric references ("&#252;",
// "&#xFC;"). A reference above 255 becomes its Windows-1252 byte, '?' when the
// code page has none; "&#0;" and references out of range become '?'. Anything
// else after "&" (an unknown name, a lone "&") stays as it is.
std::string XmlUnescape(std::string_view text);
// The same without a copy where the text holds no "&": the text itself, else
// the resolved text built in `scratch`. `from`: the caller knows that the
// text holds no "&" before that place (XmlChildText::ampAt).
std::string_view XmlUnescapeView(std::string_view text, std::string& scratch, std::size_t from = 0);
// The part of the resolved text (XmlUnescape) before its first `stop` byte,
// whether that byte stands in the text or comes from a reference; `stopped`
// tells whether there is one. `stop` is a mark no reference holds (not a
// letter, digit, '#', ';' or '&'). Only that part is resolved: a view of the
// text itself where it holds no reference before the stop, else built in
// `scratch`. `from`: the caller knows that the text holds neither "&" nor
// `stop` before that place.
std::string_view XmlUnescapedPrefix(std::string_view text, char stop, std::string& scratch, bool& stopped,
                                    std::size_t from = 0);

// Whether the text is blank and holds a line end (CR or LF): layout between
// tags, which SetDoc drops, not a value.
bool XmlIsLayoutText(std::string_view text);

// The program reads its own files line by line and joins the lines without
// their line ends: every CR LF and every LF is dropped; any other CR stays and
// counts as white space to the parser, so files whose lines end in CR CR LF load.
// CDATA sections and comments keep their bytes, line ends included, as the
// writer copies them verbatim: whatever GetDoc writes reads back the same.
std::string JoinLines(std::string_view bytes);
// The same, done where the bytes lie (no second copy of a large file).
std::string JoinLinesInPlace(std::string bytes);
// Reads the file (ReadWholeFile: a regular file of at most 64 MiB, opened
// without blocking) and joins its lines (JoinLines). False with an error text
// when the file does not exist or cannot be read; `text` is then empty.
bool ReadJoinedLines(const std::string& path, std::string& text, std::string* error = nullptr);
// One of our files as another program wrote it in UTF-8 (it starts with a
// byte-order mark, or its declaration says encoding="UTF-8" over bytes that
// are valid UTF-8): converted in place to the program's Windows-1252 text,
// the mark dropped and the declaration's encoding named "ISO-8859-1". False,
// with `error` telling why and the text unchanged, when a character has no
// Windows-1252 form or a text with the mark is no valid UTF-8: the caller
// refuses the file like a damaged one (nothing is ever read garbled). Any
// other text stays as it is, also Windows-1252 bytes under a UTF-8
// declaration (which is not valid UTF-8), as older files have them.
bool FileTextToCp1252(std::string& text, std::string* error = nullptr);
// Whether FileTextToCp1252 would look at the text's characters at all: it
// starts with a byte-order mark or its declaration says UTF-8. Judged from
// the text's start alone (the declaration), so a reader in pieces can ask it
// of the first piece.
bool FileTextSaysUtf8(std::string_view text);
