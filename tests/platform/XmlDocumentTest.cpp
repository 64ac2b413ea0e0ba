#include "platform/XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

// ---- cursor ---------------------------------------------------------------

enum class Op { Find, FindChild, Into, OutOf, Reset, ResetMain, ResetChild };

struct Step {
  Op op;
  const char* name;       // for the finds
  bool ok;                // expected result
  const char* tag;        // main tag name afterwards
  const char* childTag;   // child tag name afterwards
  const char* data;       // data of the main element afterwards
  const char* childData;  // data of the child element afterwards
};

constexpr const char* kCursorDoc =
    "<Root a=\"1\"><A>1</A><B>2</B><A>3</A>"
    "<C><D>4</D><E>5</E><D>6</D></C></Root>";

TEST(XmlDocument, CursorMovesLikeOurReadersExpect) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc(kCursorDoc));
  const Step steps[] = {
      {Op::Find, "Root", true, "Root", "", "", ""},
      {Op::FindChild, "A", true, "Root", "A", "", "1"},
      {Op::FindChild, "A", true, "Root", "A", "", "3"},
      // no third A: the child position stays on the second
      {Op::FindChild, "A", false, "Root", "A", "", "3"},
      {Op::ResetChild, "", true, "Root", "", "", ""},
      {Op::FindChild, "B", true, "Root", "B", "", "2"},
      // the search goes on behind B
      {Op::FindChild, "A", true, "Root", "A", "", "3"},
      {Op::FindChild, "B", false, "Root", "A", "", "3"},
      // into the root: the child position becomes the main position
      {Op::Into, "", true, "A", "", "3", ""},
      {Op::Find, "C", true, "C", "", "", ""},
      // B stands before C: not found, C stays
      {Op::Find, "B", false, "C", "", "", ""},
      {Op::FindChild, "D", true, "C", "D", "", "4"},
      {Op::FindChild, "D", true, "C", "D", "", "6"},
      {Op::FindChild, "E", false, "C", "D", "", "6"},
      {Op::Into, "", true, "D", "", "6", ""},
      {Op::Find, "", false, "D", "", "6", ""},
      {Op::OutOf, "", true, "C", "D", "", "6"},
      {Op::OutOf, "", true, "Root", "C", "", ""},
      {Op::OutOf, "", false, "Root", "C", "", ""},
      {Op::ResetMain, "", true, "", "", "", ""},
      {Op::Find, "Missing", false, "", "", "", ""},
      {Op::Find, "", true, "Root", "", "", ""},
      // without a main position the first element becomes it
      {Op::Reset, "", true, "", "", "", ""},
      {Op::FindChild, "B", true, "Root", "B", "", "2"},
      {Op::Into, "", true, "B", "", "2", ""},
      {Op::ResetMain, "", true, "", "", "", ""},
      {Op::Find, "", true, "A", "", "1", ""},
      {Op::Find, "", true, "B", "", "2", ""},
      {Op::Find, "", true, "A", "", "3", ""},
      {Op::Find, "", true, "C", "", "", ""},
      {Op::Find, "", false, "C", "", "", ""},
      // into without a child position: no main position inside
      {Op::Into, "", true, "", "", "", ""},
      {Op::Find, "E", true, "E", "", "5", ""},
      {Op::Reset, "", true, "", "", "", ""},
      {Op::Into, "", false, "", "", "", ""},
      {Op::OutOf, "", false, "", "", "", ""},
  };
  int i = 0;
  for (const Step& s : steps) {
    bool ok = true;
    switch (s.op) {
      case Op::Find: ok = x.FindElem(s.name); break;
      case Op::FindChild: ok = x.FindChildElem(s.name); break;
      case Op::Into: ok = x.IntoElem(); break;
      case Op::OutOf: ok = x.OutOfElem(); break;
      case Op::Reset: x.ResetPos(); break;
      case Op::ResetMain: x.ResetMainPos(); break;
      case Op::ResetChild: x.ResetChildPos(); break;
    }
    EXPECT_EQ(ok, s.ok) << "step " << i;
    EXPECT_EQ(x.GetTagName(), s.tag) << "step " << i;
    EXPECT_EQ(x.GetChildTagName(), s.childTag) << "step " << i;
    EXPECT_EQ(x.GetData(), s.data) << "step " << i;
    EXPECT_EQ(x.GetChildData(), s.childData) << "step " << i;
    ++i;
  }
}

TEST(XmlDocument, LookupByNameSearchesFromTheFirstChildAndMovesNothing) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<Cfg><Parameterlist><b>2</b><a>1</a></Parameterlist></Cfg>"));
  ASSERT_TRUE(x.FindElem("Cfg"));
  ASSERT_TRUE(x.FindChildElem("Parameterlist"));
  ASSERT_TRUE(x.IntoElem());
  EXPECT_EQ(x.GetChildDataByName("a"), "1");
  EXPECT_EQ(x.GetChildDataByName("b"), "2");  // stands before a
  EXPECT_EQ(x.GetChildDataByName("missing"), "");
  EXPECT_FALSE(x.HasChildPos());
  EXPECT_EQ(x.GetTagName(), "Parameterlist");
}

TEST(XmlDocument, AttributesAndMissingParts) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<Root Version=\"1.0\" leer=\"\"><Item key='k1' count=\"3\"/></Root>"));
  EXPECT_EQ(x.GetAttrib("Version"), "");  // no main position yet
  ASSERT_TRUE(x.FindElem());
  EXPECT_EQ(x.GetAttrib("Version"), "1.0");
  EXPECT_TRUE(x.HasAttrib("leer"));
  EXPECT_FALSE(x.HasAttrib("fehlt"));
  EXPECT_EQ(x.GetAttrib("fehlt"), "");
  ASSERT_TRUE(x.FindChildElem("Item"));
  EXPECT_EQ(x.GetChildAttrib("key"), "k1");
  EXPECT_EQ(x.GetChildAttrib("count"), "3");
  EXPECT_EQ(x.GetChildData(), "");
}

TEST(XmlDocument, NamesWithPrefixesAreMatchedAsPlainText) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<ad:ad xmlns:ad=\"u\"><seller:seller xmlns:seller=\"v\">"
                       "<seller:phone number=\"123\"/></seller:seller></ad:ad>"));
  ASSERT_TRUE(x.FindElem("ad:ad"));
  ASSERT_TRUE(x.FindChildElem("seller:seller"));
  ASSERT_TRUE(x.IntoElem());
  ASSERT_TRUE(x.FindChildElem("seller:phone"));
  EXPECT_EQ(x.GetChildAttrib("number"), "123");
  EXPECT_FALSE(x.FindChildElem("phone"));
}

TEST(XmlDocument, SeveralTopLevelElementsAreFound) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<autoname>Golf</autoname><autopreis>1.000 &#8364;</autopreis>"));
  ASSERT_TRUE(x.FindElem("autopreis"));
  EXPECT_EQ(x.GetData(), "1.000 €");
  EXPECT_FALSE(x.FindElem("autoname"));
  x.ResetPos();
  ASSERT_TRUE(x.FindElem("autoname"));
  EXPECT_EQ(x.GetData(), "Golf");
}

TEST(XmlDocument, SavedPositionIsRestored) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc(kCursorDoc));
  ASSERT_TRUE(x.FindChildElem("B"));
  XmlDocument::Pos pos = x.SavePos();
  ASSERT_TRUE(x.IntoElem());
  ASSERT_TRUE(x.FindElem("C"));
  x.RestorePos(pos);
  EXPECT_EQ(x.GetTagName(), "Root");
  EXPECT_EQ(x.GetChildTagName(), "B");
  EXPECT_TRUE(x.FindChildElem("A"));
  EXPECT_EQ(x.GetChildData(), "3");
}

// ---- text and entities ----------------------------------------------------

TEST(XmlDocument, EntitiesAreResolvedIntoWindows1252) {
  struct Case { const char* xml; const char* expected; };
  const Case cases[] = {
      {"&amp;", "&"},
      {"&lt;b&gt;", "<b>"},
      {"&quot;x&apos;", "\"x'"},
      {"&#252;", "ü"},
      {"&#xFC;&#Xfc;", "üü"},
      {"&#8364;", "€"},
      {"&#x20AC;", "€"},
      {"&#8211;", "–"},
      {"&#65;&#x42;", "AB"},
      {"&#12354;", "?"},          // no such character in the code page
      {"&#0;", "?"},
      {"&#99999999999999999999;", "?"},
      {"&nbsp;", "&nbsp;"},       // unknown names stay as they are
      {"a & b", "a & b"},
      {"&#;&#x;", "&#;&#x;"},
      {"&amp;amp;", "&amp;"},
      {"&amp;#252;", "&#252;"},   // resolved once, never twice
      {"&lt &gt", "&lt &gt"},     // no ';': no reference
      {"&amp; &#252;", "& ü"},    // named and numeric references in one text
      {"\xFC\x80\xE4", "ü€ä"},    // raw bytes pass through
  };
  for (const Case& c : cases) {
    XmlDocument x;
    std::string doc = std::string("<r a=\"") + c.xml + "\">" + c.xml + "</r>";
    ASSERT_TRUE(x.SetDoc(doc)) << c.xml << " " << x.GetError();
    ASSERT_TRUE(x.FindElem("r"));
    EXPECT_EQ(x.GetData(), c.expected) << c.xml;
    EXPECT_EQ(x.GetAttrib("a"), c.expected) << c.xml;
    EXPECT_EQ(XmlUnescape(c.xml), c.expected) << c.xml;
    // From every place before the first "&" on, as a caller that knows it asks.
    const std::string_view xml = c.xml;
    for (std::size_t from = 0; from <= std::min(xml.find('&'), xml.size()); ++from) {
      std::string scratch = "alt";
      EXPECT_EQ(XmlUnescapeView(c.xml, scratch, from), c.expected) << c.xml << " from " << from;
    }
  }
}

// Only the part before the first stop byte is resolved, whether the byte
// stands in the text or comes from a reference; a reference that only
// looks like one ("&amp;lt;") stops nothing.
TEST(XmlDocument, ResolvedPrefixEndsAtTheFirstStopByte) {
  struct Case {
    const char* text;
    const char* prefix;
    bool stopped;
  };
  const Case cases[] = {
      {"", "", false},
      {"plain", "plain", false},
      {"a, b&lt;br&gt;", "a, b", true},
      {"&lt;p&gt;a", "", true},
      {"<b>", "", true},
      {"a<b&lt;", "a", true},
      {"x &amp; y&lt;", "x & y", true},
      {"&#228;&#x20AC;&#12345;x&#60;y", "\xe4\x80?x", true},
      {"a&#x3c;", "a", true},
      {"a&#X3C;b", "a", true},
      {"a&#0060;b", "a", true},
      {"a&amp;lt;b", "a&lt;b", false},
      {"&foo; &#xZZ; & &amp", "&foo; &#xZZ; & &amp", false},
      {"&amp;&foo;<x", "&&foo;", true},
      {"a &gt; b &quot;c&apos; &lt;", "a > b \"c' ", true},
      {"&#38;lt;<", "&lt;", true},
  };
  for (const Case& c : cases) {
    const std::string_view text = c.text;
    for (std::size_t from = 0; from <= std::min(text.find_first_of("&<"), text.size()); ++from) {
      std::string scratch = "alt";
      bool stopped = !c.stopped;
      EXPECT_EQ(XmlUnescapedPrefix(c.text, '<', scratch, stopped, from), c.prefix) << c.text << " from " << from;
      EXPECT_EQ(stopped, c.stopped) << c.text << " from " << from;
    }
    // The rule: the resolved text up to its first stop byte.
    const std::string whole = XmlUnescape(c.text);
    EXPECT_EQ(whole.substr(0, whole.find('<')), c.prefix) << c.text;
  }
  bool stopped = false;
  std::string scratch;
  EXPECT_EQ(XmlUnescapedPrefix("a,b&#44;c", ',', scratch, stopped), "a");
  EXPECT_TRUE(stopped);
}

// A document read with its references kept has the elements of one read
// with SetDoc; each text and attribute value, resolved by the reader, is what
// SetDoc gives, CDATA as it stands, layout none: every element of every
// document compared.
TEST(XmlDocument, KeptReferencesResolveToWhatSetDocGives) {
  const char* docs[] = {
      "<r a=\"x&amp;y&lt;\"><t>a&amp;b&lt;c&gt;&quot;&apos;</t><u b='&#228;&#x20AC;'>&#252;</u></r>",
      // Numeric references only above 127 (resolved before parsing by SetDoc) and below.
      "<r><t>K&#228;fer &#xFC;</t><u a=\"&#8364;\">&#38;amp;&#60;</u></r>",
      // CDATA never resolved, also beside text and comments.
      "<r><t><![CDATA[a&amp;b]]></t><u>x&amp;<![CDATA[&lt;]]>y&gt;<!-- &amp; -->z&#33;</u></r>",
      // Broken and unknown references, a lone "&", no ';'.
      "<r a=\"&foo;&#xZZ;\"><t>&foo; &#xZZ; &#; a & b &amp &#1114112; &#0;</t></r>",
      // Line ends: layout dropped, blank values kept, with references beside them.
      "<r>\r\n<t> </t>\r\n<u>&amp;</u>\n<v>  \n  </v><w>&#10;</w></r>",
      "<r>\n<t>a&amp;b</t>\n<u a=\"&lt;\">\n<v>&#32;</v>\n</u>\n</r>",
      // No line ends: blank values are kept.
      "<r><t> </t><u> &amp; </u></r>",
      // Layout as an element's only text, without blank values beside it; CDATA is never layout.
      "<r>\n<t>\n</t><u> \r\n </u><v>\r</v><w><![CDATA[\n]]></w><x>\t</x>\n</r>",
      "<r>\n<t>\n</t><u>\t</u><v> \n</v><w><![CDATA[ \n]]></w></r>",
  };
  for (const char* text : docs) {
    SCOPED_TRACE(text);
    XmlDocument resolved, kept;
    ASSERT_TRUE(resolved.SetDoc(std::string(text))) << resolved.GetError();
    ASSERT_TRUE(kept.SetDocKeepingReferences(std::string(text))) << kept.GetError();
    ASSERT_TRUE(resolved.FindElem());
    ASSERT_TRUE(kept.FindElem());
    // Both trees in document order, side by side.
    std::vector<std::pair<XmlElement, XmlElement>> todo = {{resolved.MainElement(), kept.MainElement()}};
    int elements = 0;
    while (!todo.empty()) {
      const auto [r, k] = todo.back();
      todo.pop_back();
      ASSERT_EQ(static_cast<bool>(r), static_cast<bool>(k));
      if (!r) continue;
      ++elements;
      ASSERT_EQ(r.Name(), k.Name());
      std::string rs, ks;
      EXPECT_EQ(k.ResolvedDataView(ks), r.DataView(rs)) << r.Name();
      for (const char* attribute : {"a", "b"}) {
        std::string scratch;
        EXPECT_EQ(XmlUnescapeView(k.Attrib(attribute), scratch), r.Attrib(attribute)) << r.Name();
      }
      todo.push_back({r.NextSibling(), k.NextSibling()});
      todo.push_back({r.FirstChild(), k.FirstChild()});
    }
    EXPECT_GE(elements, 2);
  }
  const struct {
    const char* text;
    bool layout;
  } layout[] = {{"", false}, {" ", false}, {"\t ", false}, {"\n", true}, {" \r ", true}, {"\r\n\t", true},
                {" x\n", false}, {"\n\v", false}};
  for (const auto& l : layout) EXPECT_EQ(XmlIsLayoutText(l.text), l.layout) << l.text;
  XmlDocument broken;
  EXPECT_FALSE(broken.SetDocKeepingReferences(std::string("<r><t>a&amp;</r>")));
  EXPECT_FALSE(broken.GetError().empty());
  EXPECT_FALSE(broken.FindElem());
}

// A child's text as ChildrenByName hands it out in a document read with its
// references kept: whether it holds an "&" and whether it is CDATA, so the
// reader knows which texts to resolve.
TEST(XmlDocument, ChildrenByNameTellsWhichTextsMayHoldReferences) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDocKeepingReferences(std::string(
      "<i><a>plain</a><b>x&amp;y</b><c><![CDATA[p&amp;q]]></c><d>&lt;</d><e/><f>1<![CDATA[2]]></f></i>")));
  ASSERT_TRUE(x.FindElem());
  const std::string_view names[] = {"a", "b", "c", "d", "e", "f"};
  XmlChildText found[6];
  x.MainElement().ChildrenByName(XmlChildNames(names, 6), found);
  struct Row {
    const char* text;
    bool amp, cdata, pieces;
    std::size_t ampAt;
  };
  const Row want[] = {{"plain", false, false, false, 5}, {"x&amp;y", true, false, false, 1},
                      {"p&amp;q", true, true, false, 1}, {"&lt;", true, false, false, 0},
                      {"", false, false, false, 0},      {"", false, false, true, 0}};
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(names[k]);
    ASSERT_TRUE(found[k].element);
    EXPECT_EQ(found[k].text, want[k].text);
    EXPECT_EQ(found[k].amp, want[k].amp);
    EXPECT_EQ(found[k].cdata, want[k].cdata);
    EXPECT_EQ(found[k].pieces, want[k].pieces);
    EXPECT_EQ(found[k].ampAt, want[k].ampAt);
  }
}

TEST(XmlDocument, CDataIsTakenLiterally) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<r><![CDATA[a &amp; <b>]]></r>"));
  ASSERT_TRUE(x.FindElem());
  EXPECT_EQ(x.GetData(), "a &amp; <b>");
  EXPECT_EQ(x.GetDoc(), "<r><![CDATA[a &amp; <b>]]></r>\r\n");
}

TEST(XmlDocument, ValuesSurviveARoundTrip) {
  const std::vector<std::string> values = {
      "12.500 €", "Müller & Söhne <GmbH>", "\"Zitat\" und 'Apostroph'", "ÄÖÜäöüß",
      "a > b && c < d", "  Blanks drumherum  ", "Zeile 1\r\nZeile 2\nZeile 3", "&amp; bleibt",
      "\x80\x81\x8D\x9F\xFF", ""};
  XmlDocument w;
  w.StartHouseDocument("Test", "1.0", "jetzt");
  ASSERT_TRUE(w.IntoElem());
  for (const std::string& v : values) {
    ASSERT_TRUE(w.AddElem("Wert", v));
    ASSERT_TRUE(w.SetAttrib("attr", v));
  }
  const std::string text = w.GetDoc();
  // The Windows-1252 bytes are written as they are.
  EXPECT_NE(text.find("12.500 \x80"), std::string::npos);
  EXPECT_NE(text.find("M\xFCller &amp; S\xF6hne &lt;GmbH&gt;"), std::string::npos);

  // Read back the way our files are read: lines joined, then parsed.
  XmlDocument r;
  ASSERT_TRUE(r.SetDoc(JoinLines(text))) << r.GetError();
  ASSERT_TRUE(r.FindElem("Test"));
  EXPECT_EQ(r.GetAttrib("Version"), "1.0");
  EXPECT_EQ(r.GetAttrib("Erstellt"), "jetzt");
  ASSERT_TRUE(r.IntoElem());
  for (const std::string& v : values) {
    ASSERT_TRUE(r.FindElem("Wert")) << v;
    EXPECT_EQ(r.GetData(), v);
    EXPECT_EQ(r.GetAttrib("attr"), v);
  }
  EXPECT_FALSE(r.FindElem("Wert"));
}

TEST(XmlDocument, HouseLayoutIsExact) {
  XmlDocument x;
  x.StartHouseDocument("Teileliste", "1.0", "Dienstag, Dezember 15, 2026 10:11:12");
  ASSERT_TRUE(x.SetAttrib("Teile", "2"));
  ASSERT_TRUE(x.IntoElem());
  ASSERT_TRUE(x.AddElem("Teil"));
  ASSERT_TRUE(x.AddChildElem("Bezeichnung", "Auspuff & \"Co\" 'x'"));
  ASSERT_TRUE(x.AddElem("Teil"));
  ASSERT_TRUE(x.AddChildElem("Bezeichnung", ""));
  ASSERT_TRUE(x.AddElem("Gruppe"));
  ASSERT_TRUE(x.IntoElem());
  ASSERT_TRUE(x.AddElem("Wert", "ä"));
  x.ResetPos();
  ASSERT_TRUE(x.FindElem());
  ASSERT_TRUE(x.SetAttrib("Notiz", "<\"&'>"));
  EXPECT_EQ(x.GetDoc(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
            "<Teileliste Version=\"1.0\" Erstellt=\"Dienstag, Dezember 15, 2026 10:11:12\" Teile=\"2\" "
            "Notiz=\"&lt;&quot;&amp;&apos;&gt;\">\r\n"
            "<Teil>\r\n"
            "<Bezeichnung>Auspuff &amp; \"Co\" 'x'</Bezeichnung>\r\n"
            "</Teil>\r\n"
            "<Teil>\r\n"
            "<Bezeichnung/>\r\n"
            "</Teil>\r\n"
            "<Gruppe>\r\n"
            "<Wert>\xE4</Wert>\r\n"
            "</Gruppe>\r\n"
            "</Teileliste>\r\n");
}

TEST(XmlDocument, EmptyRootIsOneSelfClosingLine) {
  XmlDocument x;
  x.StartHouseDocument("Teileliste", "1.0", "heute");
  ASSERT_TRUE(x.SetAttrib("Teile", "0"));
  EXPECT_EQ(x.GetDoc(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
            "<Teileliste Version=\"1.0\" Erstellt=\"heute\" Teile=\"0\"/>\r\n");
}

TEST(XmlDocument, ParsedDocumentIsWrittenInTheHouseLayout) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>\n  <b x='1'>t</b>\n  <c></c>\n"
                       "  <!-- note -->\n</a>\n"));
  EXPECT_EQ(x.GetDeclaration(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  EXPECT_EQ(x.GetDoc(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\r\n<b x=\"1\">t</b>\r\n<c/>\r\n"
            "<!-- note -->\r\n</a>\r\n");
}

TEST(XmlDocument, LinesEndingInCrCrLfLoad) {
  const char* endings[] = {"\r\r\n", "\r\n", "\n"};
  for (const char* eol : endings) {
    std::string file = std::string(kHouseXmlDeclaration) + eol + "<ViewConfig Version=\"1.0\" Erstellt=\"x\">" +
                       eol + "<AuctionDialog>" + eol + "<WindowWidth>800</WindowWidth>" + eol +
                       "<WindowHeight>500</WindowHeight>" + eol + "</AuctionDialog>" + eol +
                       "<SortListView/>" + eol + "</ViewConfig>" + eol;
    TempDir dir;
    std::string path = (dir.path() / "viewconfig.xml").string();
    WriteFileBytes(path, file);
    XmlDocument x;
    ASSERT_TRUE(x.LoadFile(path)) << x.GetError();
    ASSERT_TRUE(x.FindElem("ViewConfig"));
    ASSERT_TRUE(x.FindChildElem("AuctionDialog"));
    ASSERT_TRUE(x.IntoElem());
    ASSERT_TRUE(x.FindChildElem("WindowWidth"));
    EXPECT_EQ(x.GetChildData(), "800");
    ASSERT_TRUE(x.FindChildElem("WindowHeight"));
    EXPECT_EQ(x.GetChildData(), "500");
    ASSERT_TRUE(x.OutOfElem());
    ASSERT_TRUE(x.FindChildElem("SortListView"));
    EXPECT_EQ(x.GetChildData(), "");
  }
}

TEST(XmlDocument, BlankValuesStayButLineEndsAreLayout) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<r><a>  </a><b>\r</b><c> \r\n </c><d>&#13;</d></r>"));
  EXPECT_EQ(x.GetDoc(), "<r>\r\n<a>  </a>\r\n<b/>\r\n<c/>\r\n<d>&#13;</d>\r\n</r>\r\n");
}

// Blank values with and without line ends elsewhere in the text, next to
// named and numeric references: every way of reading gives the same values.
TEST(XmlDocument, BlankValuesStayWhateverElseTheTextHolds) {
  const struct {
    const char* xml;
    const char* written;
  } cases[] = {
      {"<r><a>  </a><b x=\"&lt;\">&amp;</b><c> <i/> </c></r>",
       "<r>\r\n<a>  </a>\r\n<b x=\"&lt;\">&amp;</b>\r\n<c>\r\n<i/>\r\n</c>\r\n</r>\r\n"},
      {"<r><a>\t</a><b>&#252;</b></r>", "<r>\r\n<a>\t</a>\r\n<b>\xFC</b>\r\n</r>\r\n"},
      {"<r>\n<a> </a>\n<b>&amp;</b>\n</r>", "<r>\r\n<a> </a>\r\n<b>&amp;</b>\r\n</r>\r\n"},
      {"<r>\n<a>x</a>\n<b>&amp;</b>\n</r>", "<r>\r\n<a>x</a>\r\n<b>&amp;</b>\r\n</r>\r\n"},
  };
  for (const auto& c : cases) {
    XmlDocument x;
    ASSERT_TRUE(x.SetDoc(c.xml)) << c.xml;
    EXPECT_EQ(x.GetDoc(), c.written) << c.xml;
  }
}

// Blank text with a line end is layout wherever it stands as an element's
// only content, also next to markup that only looks like the end of another
// tag (">" or "</" in values, "<" in comments, names ending in "-").
TEST(XmlDocument, LayoutIsDroppedNextToEveryKindOfTag) {
  const char* const texts[] = {
      "<r><a>\n</a></r>",
      "<r><a x=\"</b>\">\n</a></r>",
      "<r><a x='</b>'>\r\n</a></r>",
      "<r><a x=\"y/\">\n</a></r>",
      "<r><a x=\"<?\">\n</a></r>",
      "<r><a-->\n</a--></r>",
      "<r><!-- <x --><a>\n</a></r>",
      "<?xml version=\"1.0\"?>\n<r><b/>\n<a>\n</a><!-- c -->\n</r>",
      "<r>\n<b/>\n<c></c>\n<a>\t\n </a>\n</r>",
  };
  for (const char* text : texts) {
    XmlDocument x;
    ASSERT_TRUE(x.SetDoc(text)) << text << ": " << x.GetError();
    const std::string saved = x.GetDoc();
    EXPECT_EQ(saved.find("&#10;"), std::string::npos) << text << " -> " << saved;
    EXPECT_NE(saved.find("/>"), std::string::npos) << text << " -> " << saved;
  }
}

TEST(XmlDocument, DeclarationOverSeveralLinesSurvivesARoundTrip) {
  for (const char* text : {"<?xml version=\"1.0\"\r\n encoding=\"ISO-8859-1\"?>\r\n<r>1</r>",
                           "<?xml\nversion=\"1.0\"?><r>1</r>"}) {
    XmlDocument x;
    ASSERT_TRUE(x.SetDoc(text)) << text;
    const std::string written = x.GetDoc();
    XmlDocument r;
    ASSERT_TRUE(r.SetDoc(JoinLines(written))) << written;
    EXPECT_EQ(r.GetDeclaration(), x.GetDeclaration()) << text;
    EXPECT_EQ(r.GetDoc(), written) << text;
  }
}

TEST(XmlDocument, JoinLinesDropsLineEndsOnly) {
  EXPECT_EQ(JoinLines("a\r\nb\nc\r\r\nd\re"), "abc\rd\re");
  EXPECT_EQ(JoinLines("<a>\n<![CDATA[1\n2]]>\n<!--3\r\n4-->\n</a>"), "<a><![CDATA[1\n2]]><!--3\r\n4--></a>");
  EXPECT_EQ(JoinLines("<!-- offen\n"), "<!-- offen\n");
  EXPECT_EQ(JoinLines(""), "");
  EXPECT_EQ(JoinLines("\r"), "\r");
  // Markup that only starts like a CDATA section or a comment joins like text.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<<![CDATA[x\n]]>y\n", "<<![CDATA[x\n]]>y"},
      {"a<b\nc<\r\nd", "a<bc<d"},
      {"<!-\n-x\r", "<!--x\r"},
      {"<![CDATA\n[1\n]]>", "<![CDATA[1]]>"},
      {"x\r\r", "x\r\r"},
      {"\n\n<", "<"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinLines(c.in), c.out) << c.in;
  // "<!--" inside the opening declaration opens no comment: the lines after
  // it join as usual; a comment after the declaration keeps its line ends.
  const struct {
    const char* in;
    const char* out;
  } declarations[] = {
      {"<?xml <!--?>\r\n<r>\r\n;\r\n<!---->\r\n</r>", "<?xml <!--?><r>;<!----></r>"},
      {"\xEF\xBB\xBF \n<?xml version='1.0' x='<!--'?>\r\n<a/>\r\n", "\xEF\xBB\xBF <?xml version='1.0' x='<!--'?><a/>"},
      {"<?xml?>\n<!--a\nb-->\n<r/>", "<?xml?><!--a\nb--><r/>"},
      {"<?xmlx <!--\n-->\n", "<?xmlx <!--\n-->"},
      {"<r/><?xml <!--\n-->\n", "<r/><?xml <!--\n-->"},
  };
  for (const auto& c : declarations) EXPECT_EQ(JoinLines(c.in), c.out) << c.in;
}

// Joining works on blocks of bytes: every case gives the same wherever its
// line ends and markup fall, also read from a file (joined where it was read).
TEST(XmlDocument, JoinLinesGivesTheSameAtEveryPlaceInTheText) {
  const std::string longA(40, 'a'), longB(40, 'b');
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"a\r\nb\nc\r\r\nd\re", "abc\rd\re"},
      {"<a>\n<![CDATA[1\n2]]>\n<!--3\r\n4-->\n</a>", "<a><![CDATA[1\n2]]><!--3\r\n4--></a>"},
      {"<<![CDATA[x\n]]>y\n", "<<![CDATA[x\n]]>y"},
      {"<!-\n-x\r", "<!--x\r"},
      {"<![CDATA\n[1\n]]>", "<![CDATA[1]]>"},
      {"x!y\n!<!z\r\n<\n!--\n", "x!y!<!z<!--"},
      {longA + "\r\n" + longB + "\rc\r\r\n", longA + longB + "\rc\r"},
      {"<r>" + longA + "<!--" + longB + "\r\n" + longA + "-->\n" + longB + "</r>\n",
       "<r>" + longA + "<!--" + longB + "\r\n" + longA + "-->" + longB + "</r>"},
      {"<!-- offen\n" + longA + "\r\n", "<!-- offen\n" + longA + "\r\n"},
      {"\r\n\r\n\n\n\r", "\r"},
  };
  TempDir dir;
  const std::string path = (dir.path() / "j.xml").string();
  for (const auto& c : cases) {
    for (size_t pad = 0; pad <= 33; ++pad) {
      const std::string prefix(pad, 'p');
      EXPECT_EQ(JoinLines(prefix + c.in), prefix + c.out) << pad << ": " << c.in;
      ASSERT_TRUE(AtomicWriteFile(path, prefix + c.in));
      std::string read;
      ASSERT_TRUE(ReadJoinedLines(path, read));
      EXPECT_EQ(read, prefix + c.out) << pad << ": " << c.in;
    }
  }
}

// A reference broken over two lines of a file is whole again once the lines
// are joined; in a text that is not joined it is no reference.
TEST(XmlDocument, ReferenceSplitOverLinesOfAFile) {
  TempDir dir;
  const std::string path = (dir.path() / "r.xml").string();
  ASSERT_TRUE(AtomicWriteFile(path, "<r a=\"&#2\r\n52;\">M&#x\nFC;nchen &am\r\np;</r>\r\n"));
  XmlDocument x;
  ASSERT_TRUE(x.LoadFile(path)) << x.GetError();
  ASSERT_TRUE(x.FindElem("r"));
  EXPECT_EQ(x.GetData(), "M\xFCnchen &");
  EXPECT_EQ(x.GetAttrib("a"), "\xFC");
  XmlDocument y;
  ASSERT_TRUE(y.SetDoc("<r>M&#x\nFC;nchen</r>"));
  ASSERT_TRUE(y.FindElem("r"));
  EXPECT_EQ(y.GetData(), "M&#x\nFC;nchen");
}

// Numeric references for bytes above 127 are taken before the parser sees the
// text where the markup allows it; the values, the written text, the errors
// and their places are those of reading them after parsing.
TEST(XmlDocument, NumericReferencesReadTheSameWhereverTheyStand) {
  const struct {
    const char* xml;
    const char* written;
  } cases[] = {
      {"<?xml version=\"1.0\"?><r a=\"&#252;&amp;\" b='&#8364;'>M&#xFC;nchen &lt;&#12354;&gt;</r>",
       "<?xml version=\"1.0\"?>\r\n<r a=\"\xFC&amp;\" b=\"\x80\">M\xFCnchen &lt;?&gt;</r>\r\n"},
      // Comments, CDATA and the declaration keep their text as it stands.
      {"<?p &#252;?><r><!-- &#252; --><![CDATA[&#252;]]>&#252;</r>",
       "<r>\r\n<!-- &#252; -->\r\n<![CDATA[&#252;]]>\r\n\xFC\r\n</r>\r\n"},
      // Resolved once: a reference after "&amp;" or inside a would-be name stays apart.
      {"<r a=\"&amp;#252;\">&am&#252;p;&amp&#252;;&#0;</r>",
       "<r a=\"&amp;#252;\">&amp;am\xFCp;&amp;amp\xFC;?</r>\r\n"},
      // References to characters below 128 are resolved after parsing, as are all
      // next to them.
      {"<r a='&#65;&#252;'>&#59;&#252;&#32;</r>", "<r a=\"A\xFC\">;\xFC </r>\r\n"},
      {"<r>\n<a>&#252;</a>\n<b> </b>\n</r>", "<r>\r\n<a>\xFC</a>\r\n<b> </b>\r\n</r>\r\n"},
      {"<a:b x = '&#252;'\t/>", "<a:b x=\"\xFC\"/>\r\n"},
  };
  for (const auto& c : cases) {
    XmlDocument x;
    ASSERT_TRUE(x.SetDoc(c.xml)) << c.xml << ": " << x.GetError();
    EXPECT_EQ(x.GetDoc(), c.written) << c.xml;
  }

  // Broken texts fail at the same place as a text of the same length without
  // references, and keep what they read.
  const char* broken[] = {
      "<r a=\"&#252;\">&#xFC;&amp;</x>", "<r>&#252;", "<r>&#252;&#8364;<a></r>",
      "<?xml version=\"1.0\"?><r>&#252;</r><", "<r><a b='&#252;' c='&#252;'d='1'/></r>",
      "<r>&#252;<!DOCTYPE x></r>", "<r>&#252;</r><",
  };
  for (const char* text : broken) {
    std::string plain = text;
    for (size_t at = plain.find("&#"); at != std::string::npos; at = plain.find("&#", at))
      plain.replace(at, plain.find(';', at) + 1 - at, plain.find(';', at) + 1 - at, 'x');
    XmlDocument x, y;
    EXPECT_FALSE(x.SetDoc(text, true)) << text;
    EXPECT_FALSE(y.SetDoc(plain, true)) << plain;
    EXPECT_EQ(x.GetError(), y.GetError()) << text;
    EXPECT_NE(x.GetError(), "") << text;
  }
  XmlDocument partial;
  EXPECT_FALSE(partial.SetDoc("<r><a v=\"&#252;&amp;\">&#8364;&lt;</a><b>&#252;", true));
  ASSERT_TRUE(partial.FindElem("r"));
  ASSERT_TRUE(partial.FindChildElem("a"));
  EXPECT_EQ(partial.GetChildData(), "\x80<");
  EXPECT_EQ(partial.GetChildAttrib("v"), "\xFC&");
  ASSERT_TRUE(partial.FindChildElem("b"));
  EXPECT_EQ(partial.GetChildData(), "\xFC");
}

// A text handed over stays with the document, also when the document moves;
// a text read from the document itself can replace it.
TEST(XmlDocument, TheDocumentKeepsTheTextItWasGiven) {
  for (const char* text : {"<r>x</r>", "<Wurzel a=\"1\"><Kind>langer Text &#252;ber viele Bytes</Kind></Wurzel>"}) {
    XmlDocument a;
    std::string given = text;
    ASSERT_TRUE(a.SetDoc(std::move(given))) << text;
    XmlDocument b = std::move(a);
    XmlDocument c;
    ASSERT_TRUE(c.SetDoc(std::string("<c/>")));
    c = std::move(b);
    ASSERT_TRUE(c.FindElem()) << text;
    XmlDocument copied;
    ASSERT_TRUE(copied.SetDoc(std::string_view(text)));
    EXPECT_EQ(c.GetDoc(), copied.GetDoc()) << text;
  }
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<r inner=\"&lt;b k=&quot;v&quot;&gt;1&lt;/b&gt;\"/>"));
  ASSERT_TRUE(x.FindElem("r"));
  ASSERT_TRUE(x.SetDoc(x.GetAttribView("inner")));
  ASSERT_TRUE(x.FindElem("b"));
  EXPECT_EQ(x.GetData(), "1");
  EXPECT_EQ(x.GetAttrib("k"), "v");
  std::string file = "<r/>";
  ASSERT_TRUE(x.SetFileText(std::move(file)));
  EXPECT_TRUE(x.FindElem("r"));
  EXPECT_FALSE(x.SetFileText(std::string("<!-- nur -->")));
  EXPECT_NE(x.GetError(), "");
}

// Several attributes in one pass read as one look-up each: the first of a
// name, empty when missing, a C name ending at its NUL.
TEST(XmlDocument, SeveralAttributesInOnePass) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<r b=\"2\" a=\"1\" b=\"zwei\" c=\"&#252;\"/>"));
  ASSERT_TRUE(x.FindElem("r"));
  std::vector<std::string_view> names = {"a", "b", "fehlt", std::string_view("c\0x", 3), "a", ""};
  for (int i = 0; i < 20; ++i) names.push_back(i % 2 ? "c" : "d");  // more than one pass keeps apart
  for (size_t count : {size_t{0}, size_t{1}, size_t{6}, names.size()}) {
    std::vector<std::string_view> values(count, "alt");
    x.GetAttribViews(names.data(), values.data(), count);
    for (size_t k = 0; k < count; ++k) EXPECT_EQ(values[k], x.GetAttribView(names[k])) << count << " " << k;
  }
  EXPECT_EQ(x.GetAttribView("b"), "2");
  // Names asked in the attributes' order, one asked again before and after.
  const std::string_view inOrder[] = {"a", "b", "a", "c", "b"};
  std::string_view got[5];
  x.GetAttribViews(inOrder, got, 5);
  const std::string_view expected[] = {"1", "2", "1", "\xFC", "2"};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(got[k], expected[k]) << k;
  std::string_view none[2] = {"x", "y"};
  const std::string_view asked[2] = {"a", "b"};
  XmlDocument().GetAttribViews(asked, none, 2);
  EXPECT_EQ(none[0], "");
  EXPECT_EQ(none[1], "");
}

TEST(XmlDocument, AttributeNamesOfAnyLength) {
  const std::string longName(100, 'n');
  XmlDocument x;
  ASSERT_TRUE(x.AddElem("r"));
  ASSERT_TRUE(x.SetAttrib(longName, "lang"));
  ASSERT_TRUE(x.SetAttrib("a", "kurz"));
  EXPECT_EQ(x.GetAttrib(longName), "lang");
  EXPECT_EQ(x.GetAttrib(longName + "x"), "");
  EXPECT_EQ(x.GetAttrib(longName.substr(1)), "");
  EXPECT_EQ(x.GetAttrib(std::string_view("a\0b", 3)), "kurz");  // a C name ends at its NUL
  EXPECT_FALSE(x.FindChildElem(std::string_view("a\0b", 3)));
}

TEST(XmlDocument, ByteOrderMarkIsSkipped) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("\xEF\xBB\xBF<?xml version=\"1.0\"?><r>1</r>"));
  ASSERT_TRUE(x.FindElem("r"));
  EXPECT_EQ(x.GetData(), "1");
  EXPECT_EQ(x.GetDeclaration(), "<?xml version=\"1.0\"?>");
}

// ---- broken input ---------------------------------------------------------

TEST(XmlDocument, BrokenXmlIsReportedAndGivesNoElements) {
  const char* broken[] = {"<a><b></a>", "<a>", "<a x=1/>", "<<", "Text ohne Elemente", "<a></b>",
                          "<Root><A>1</A><B>2", "<?xml version=\"1.0\"", "<a b=\"1\" b=\"2\"/"};
  for (const char* text : broken) {
    XmlDocument x;
    EXPECT_FALSE(x.SetDoc(text)) << text;
    EXPECT_FALSE(x.IsWellFormed()) << text;
    EXPECT_NE(x.GetError(), "") << text;
    EXPECT_FALSE(x.FindElem()) << text;
    EXPECT_EQ(x.GetDoc(), "") << text;
  }
}

TEST(XmlDocument, KeepPartialKeepsWhatWasRead) {
  XmlDocument x;
  EXPECT_FALSE(x.SetDoc("<Root><Fahrzeug><Hash>1</Hash></Fahrzeug><Fahrzeug><Hash>2", true));
  EXPECT_NE(x.GetError(), "");
  ASSERT_TRUE(x.FindElem("Root"));
  ASSERT_TRUE(x.FindChildElem("Fahrzeug"));
  ASSERT_TRUE(x.IntoElem());
  EXPECT_EQ(x.GetChildDataByName("Hash"), "1");
}

TEST(XmlDocument, KeepPartialResolvesEachReferenceOnce) {
  for (const char* broken : {"<Root><A v=\"&amp;amp;\">&amp;lt;</A><B>", "<Root><A v=\"&amp;amp;\">&amp;lt;</A>&#252;<B>"}) {
    XmlDocument x;
    EXPECT_FALSE(x.SetDoc(broken, true)) << broken;
    ASSERT_TRUE(x.FindElem("Root")) << broken;
    ASSERT_TRUE(x.FindChildElem("A")) << broken;
    EXPECT_EQ(x.GetChildData(), "&lt;") << broken;
    EXPECT_EQ(x.GetChildAttrib("v"), "&amp;") << broken;
  }
}

// ---- one-walk reading ---------------------------------------------------------

TEST(XmlDocument, ElementHandlesReadWithoutMovingTheCursor) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<ad:ad key=\"7\"><ad:price>x</ad:price><!-- c --><ad:image n=\"1\"/>text"
                       "<ad:image n=\"2\"><ad:r size=\"L\">a&amp;b</ad:r></ad:image><price/></ad:ad>"));
  ASSERT_TRUE(x.FindElem("ad:ad"));
  const XmlElement root = x.MainElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root.Name(), "ad:ad");
  EXPECT_EQ(root.Attrib("key"), "7");
  EXPECT_EQ(root.Attrib(std::string_view("key")), "7");
  EXPECT_EQ(root.Attrib("Key"), "");

  // Literal names, prefix included; both forms of a name find the same.
  EXPECT_EQ(root.FirstChild("price").Name(), "price");
  EXPECT_EQ(root.FirstChild(std::string_view("ad:price")).Data(), "x");
  EXPECT_EQ(root.FirstChild().Name(), "ad:price");  // any element; the comment and the text are skipped
  EXPECT_EQ(root.FirstChild("").Name(), "ad:price");
  std::vector<std::string> images;
  for (XmlElement i = root.FirstChild("ad:image"); i; i = i.NextSibling("ad:image")) images.emplace_back(i.Attrib("n"));
  EXPECT_EQ(images, (std::vector<std::string>{"1", "2"}));
  const XmlElement second = root.FirstChild("ad:image").NextSibling(std::string_view("ad:image"));
  EXPECT_EQ(second.FirstChild("ad:r").Data(), "a&b");
  EXPECT_EQ(second.NextSibling().Name(), "price");
  EXPECT_FALSE(second.NextSibling("ad:image"));

  // A null handle reads as an empty element.
  const XmlElement none = root.FirstChild("fehlt");
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.FirstChild("ad:r"));
  EXPECT_FALSE(none.FirstChild());
  EXPECT_FALSE(none.NextSibling("x"));
  EXPECT_EQ(none.Attrib("key"), "");
  EXPECT_EQ(none.Name(), "");
  EXPECT_EQ(none.Data(), "");
  EXPECT_FALSE(XmlDocument().MainElement());

  // The cursor stayed where it was.
  EXPECT_EQ(x.GetTagName(), "ad:ad");
  EXPECT_FALSE(x.HasChildPos());
}

// The first child of each name with its text in one walk gives what the
// element handles give one by one (FirstChild, DataView), whatever the order
// of the children and the names.
TEST(XmlDocument, ChildrenByNameInOneWalk) {
  struct Row {
    const char* doc;
    // name=text per name asked for; "*" after the text marks a text in
    // pieces, "-" a name without an element
    std::vector<std::string> children;
  };
  const Row rows[] = {
      {"<item><title>VW Golf</title><link>l?a=1&amp;b=2</link><media:content url='x'/></item>",
       {"title=VW Golf", "link=l?a=1&b=2", "media:content=", "description-"}},
      // Asked in another order than they stand; the first of a name counts.
      {"<i><b>2</b><a>1</a><b>zwei</b><c>3</c></i>", {"c=3", "a=1", "b=2", "d-"}},
      // Text and CDATA mixed: several pieces; a comment splits a text too.
      {"<i><d>a<![CDATA[<b>]]>c</d><e><![CDATA[nur]]></e><f>x<!-- k -->y</f></i>", {"d=a<b>c*", "e=nur", "f=xy*"}},
      // Text beside child elements: the text pieces count, the elements do not;
      // a grandchild is no child.
      {"<i><g>vor<h>innen</h></g><g2><h/>nach</g2><g3><h>x</h><h>y</h></g3></i>",
       {"g=vor", "g2=nach", "g3=", "h-"}},
      // Text, comments and processing instructions between the children are no children.
      {"<i>lose<!-- c --><a>1</a>mehr<b>2</b></i>", {"a=1", "b=2"}},
      // Entities and numeric references resolved; an element of blanks keeps them.
      {"<i><a>&lt;&#252;&gt;</a><b>  </b><c></c></i>", {"a=<\xfc>", "b=  ", "c="}},
      // Names compare literally, prefix included; a prefix of a name is another name.
      {"<i><link2>x</link2><m:link>y</m:link><link>z</link></i>", {"link=z", "m:link=y", "lin-", "link2=x"}},
      {"<i/>", {"a-"}},
      {"<i>nur Text</i>", {"a-", "i-"}},
  };
  for (const Row& r : rows) {
    XmlDocument x;
    ASSERT_TRUE(x.SetDoc(std::string_view(r.doc))) << r.doc;
    ASSERT_TRUE(x.FindElem());
    const XmlElement root = x.MainElement();
    std::vector<std::string> names;
    for (const std::string& c : r.children) names.push_back(c.substr(0, c.find_first_of("=-")));
    const std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<XmlChildText> found(names.size());
    root.ChildrenByName(XmlChildNames(views.data(), views.size()), found.data());
    for (std::size_t k = 0; k < names.size(); ++k) {
      SCOPED_TRACE(std::string(r.doc) + " " + names[k]);
      std::string scratch, oneByOneScratch;
      const XmlChildText& c = found[k];
      const std::string walked =
          !c.element ? names[k] + "-"
                     : names[k] + "=" + std::string(c.pieces ? c.element.DataView(scratch) : c.text) +
                           (c.pieces ? "*" : "");
      if (c.pieces) {
        EXPECT_TRUE(c.text.empty());
      }
      const XmlElement e = root.FirstChild(std::string_view(names[k]));
      EXPECT_EQ(c.element.Name(), e.Name());
      const std::string_view text = e.DataView(oneByOneScratch);
      const bool pieces = !text.empty() && text.data() == oneByOneScratch.data();
      const std::string oneByOne =
          !e ? names[k] + "-" : names[k] + "=" + std::string(text) + (pieces ? "*" : "");
      EXPECT_EQ(walked, r.children[k]);
      EXPECT_EQ(oneByOne, r.children[k]);
    }
  }
  // A null handle has no children; an empty name and one with a NUL match none;
  // a walk takes the first 16 names.
  const std::string_view some[] = {"a"};
  XmlChildText none[1];
  XmlElement().ChildrenByName(XmlChildNames(some, 1), none);
  EXPECT_FALSE(none[0].element);
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc(std::string_view("<r><a>1</a><b>2</b></r>")));
  ASSERT_TRUE(x.FindElem());
  const std::string_view odd[] = {"", std::string_view("a\0", 2), "b"};
  XmlChildText oddFound[3];
  x.MainElement().ChildrenByName(XmlChildNames(odd, 3), oddFound);
  EXPECT_FALSE(oddFound[0].element);
  EXPECT_FALSE(oddFound[1].element);
  EXPECT_EQ(oddFound[2].text, "2");
  std::vector<std::string> many;
  for (int k = 0; k < 20; ++k) many.push_back("n" + std::to_string(k));
  many[15] = "b";
  many[3] = "";
  const std::vector<std::string_view> manyViews(many.begin(), many.end());
  const XmlChildNames first16(manyViews.data(), many.size());
  EXPECT_EQ(first16.size(), 16u);
  std::vector<XmlChildText> manyFound(16);
  x.MainElement().ChildrenByName(first16, manyFound.data());
  for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(static_cast<bool>(manyFound[k].element), k == 15) << k;
  EXPECT_EQ(manyFound[15].text, "2");
}

TEST(XmlDocument, EmptyTextIsAnEmptyDocument) {
  const char* empty[] = {"", "  \r\r\n ", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"};
  for (const char* text : empty) {
    XmlDocument x;
    EXPECT_TRUE(x.SetDoc(text)) << x.GetError();
    EXPECT_TRUE(x.IsWellFormed());
    EXPECT_FALSE(x.FindElem());
  }
}

// A file of the program's own without a root element is damaged, not empty.
TEST(XmlDocument, FileTextWithoutARootElementIsDamaged) {
  const char* texts[] = {"", "  \r\r\n ", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n",
                         "<!-- nur ein Kommentar -->", "<?xml version=\"1.0\"?><!--a--><!--b-->", "<a><b></a>"};
  for (const char* text : texts) {
    XmlDocument x;
    EXPECT_FALSE(x.SetFileText(text)) << text;
    EXPECT_FALSE(x.IsWellFormed()) << text;
    EXPECT_NE(x.GetError(), "") << text;
    EXPECT_FALSE(x.FindElem()) << text;
    EXPECT_EQ(x.GetDoc(), "") << text;
  }
  XmlDocument good;
  EXPECT_TRUE(good.SetFileText("<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<r/>\r\n"));
  EXPECT_TRUE(good.FindElem("r"));
}

// Whatever the reader takes, the writer writes so that the file reader (lines
// joined, then parsed) takes it again the same: written twice, the texts agree.
TEST(XmlDocument, WhatIsReadIsWrittenSoThatItReadsBackTheSame) {
  const char* texts[] = {
      "<r><![CDATA[Zeile 1\nZeile 2\r\nZeile 3]]></r>",
      "<r><![CDATA[a]]\n>b]]></r>",                      // a line break inside "]]>"
      "<r><!-- a -\n- b --><x>1</x></r>",                 // would become "--" when joined
      "<r><!-- a -\n->b --><x>1</x></r>",                 // would end the comment early
      "<r><a><![CDATA[x]]>&#32;</a><b>&#32;<c/></b></r>",  // blanks beside other nodes
      "<r><a>&#9; </a><b> </b></r>",
      "<r>text<!--c-->\n<![CDATA[\r]]>mehr<e/>ende</r>",
      "<?xml version=\"1.0\"\nencoding=\"ISO-8859-1\"?><r a=\"1&#10;2\">&#13;</r>",
      "<!-- vorn\n -->\n<r/>\n<!-- hinten\r\n-->",
      "<r><![CDATA[]]><![CDATA[ ]]></r>",
  };
  for (const char* text : texts) {
    XmlDocument first;
    ASSERT_TRUE(first.SetDoc(text)) << text << ": " << first.GetError();
    const std::string written = first.GetDoc();
    XmlDocument second;
    ASSERT_TRUE(second.SetDoc(JoinLines(written))) << text << ": " << second.GetError() << "\n" << written;
    EXPECT_EQ(second.GetDoc(), written) << text;
  }
}

TEST(XmlDocument, CDataAndCommentsKeepTheirLineBreaksInAFile) {
  TempDir dir;
  const std::string path = (dir.path() / "c.xml").string();
  ASSERT_TRUE(AtomicWriteFile(path, "<r>\r\n<!-- eins\r\nzwei -->\r\n<a><![CDATA[x\ny]]></a>\r\n</r>\r\n"));
  XmlDocument x;
  ASSERT_TRUE(x.LoadFile(path)) << x.GetError();
  ASSERT_TRUE(x.FindElem("r"));
  ASSERT_TRUE(x.FindChildElem("a"));
  EXPECT_EQ(x.GetChildData(), "x\ny");
  ASSERT_TRUE(x.SaveFile(path));
  XmlDocument y;
  ASSERT_TRUE(y.LoadFile(path)) << y.GetError();
  EXPECT_EQ(y.GetDoc(), x.GetDoc());
  EXPECT_NE(y.GetDoc().find("<!-- eins\r\nzwei -->"), std::string::npos);
}

TEST(XmlDocument, ANewTextReplacesTheOldDocument) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<a><b/></a>"));
  ASSERT_TRUE(x.FindChildElem("b"));
  EXPECT_FALSE(x.SetDoc("<broken"));
  EXPECT_FALSE(x.FindElem());
  ASSERT_TRUE(x.SetDoc("<c/>"));
  EXPECT_TRUE(x.IsWellFormed());
  EXPECT_EQ(x.GetError(), "");
  EXPECT_TRUE(x.FindElem("c"));
}

TEST(XmlDocument, DeepNestingNeitherCrashesNorOverflows) {
  const int depth = 200000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc(text)) << x.GetError();
  EXPECT_EQ(x.GetDoc().size(), static_cast<size_t>(depth - 1) * 11 + 6);
  std::string truncated = text.substr(0, text.size() / 2 + 3);
  EXPECT_FALSE(x.SetDoc(truncated));
}

TEST(XmlDocument, MissingOrUnreadableFileIsReported) {
  TempDir dir;
  XmlDocument x;
  EXPECT_FALSE(x.LoadFile((dir.path() / "fehlt.xml").string()));
  EXPECT_NE(x.GetError().find("nicht gefunden"), std::string::npos) << x.GetError();
  EXPECT_FALSE(x.LoadFile(dir.str()));  // a folder
  EXPECT_NE(x.GetError(), "");
  std::string text = "alt";
  std::string error;
  EXPECT_FALSE(ReadJoinedLines((dir.path() / "fehlt.xml").string(), text, &error));
  EXPECT_EQ(text, "");
  EXPECT_NE(error, "");
}

// ---- building -------------------------------------------------------------

TEST(XmlDocument, BuildingKeepsOrderAndPositions) {
  XmlDocument x;
  ASSERT_TRUE(x.AddElem("Root"));
  EXPECT_TRUE(x.AddChildElem("B", "2"));
  EXPECT_TRUE(x.InsertChildElem("A", "1"));  // before B
  EXPECT_TRUE(x.AddChildElem("A2", "1b"));   // after A, before B
  EXPECT_TRUE(x.SetChildAttrib("k", "v"));
  EXPECT_TRUE(x.SetChildData("neu"));
  EXPECT_EQ(x.GetDoc(), "<Root>\r\n<A>1</A>\r\n<A2 k=\"v\">neu</A2>\r\n<B>2</B>\r\n</Root>\r\n");

  // An element with child elements takes no text.
  EXPECT_FALSE(x.SetData("text"));
  // Names the file could not hold are refused.
  EXPECT_FALSE(x.AddChildElem(""));
  EXPECT_FALSE(x.AddChildElem("a b"));
  EXPECT_FALSE(x.AddChildElem("<x"));
  EXPECT_FALSE(x.SetAttrib("a=b", "1"));
  // Setting an attribute again replaces its value in place.
  ASSERT_TRUE(x.SetAttrib("x", "1"));
  ASSERT_TRUE(x.SetAttrib("y", "2"));
  ASSERT_TRUE(x.SetAttrib("x", "3"));
  EXPECT_EQ(x.GetDoc().substr(0, 20), "<Root x=\"3\" y=\"2\">\r\n");
}

TEST(XmlDocument, RemovingAnElementLetsTheSearchGoOn) {
  XmlDocument x;
  ASSERT_TRUE(x.SetDoc("<r><a>1</a><b>2</b><a>3</a><b>4</b></r>"));
  ASSERT_TRUE(x.FindElem());
  ASSERT_TRUE(x.IntoElem());
  while (x.FindElem("b")) ASSERT_TRUE(x.RemoveElem());
  EXPECT_EQ(x.GetDoc(), "<r>\r\n<a>1</a>\r\n<a>3</a>\r\n</r>\r\n");
  x.ResetPos();
  ASSERT_TRUE(x.FindElem());
  ASSERT_TRUE(x.FindChildElem("a"));
  ASSERT_TRUE(x.RemoveChildElem());
  EXPECT_FALSE(x.HasChildPos());  // it was the first
  ASSERT_TRUE(x.FindChildElem());
  EXPECT_EQ(x.GetChildData(), "3");
  EXPECT_TRUE(x.RemoveChildElem());
  EXPECT_FALSE(x.RemoveChildElem());
  EXPECT_EQ(x.GetDoc(), "<r/>\r\n");
}

TEST(XmlDocument, SoapStyleDocumentKeepsItsDeclaration) {
  XmlDocument x;
  x.SetDeclaration("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  ASSERT_TRUE(x.AddElem("soap:Envelope"));
  ASSERT_TRUE(x.SetAttrib("xmlns:soap", "http://schemas.xmlsoap.org/soap/envelope/"));
  ASSERT_TRUE(x.AddChildElem("soap:Body"));
  ASSERT_TRUE(x.IntoElem());
  ASSERT_TRUE(x.AddChildElem("Marke", "Mercedes-Benz & Co"));
  EXPECT_EQ(x.GetDoc(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
            "<soap:Body>\r\n<Marke>Mercedes-Benz &amp; Co</Marke>\r\n</soap:Body>\r\n</soap:Envelope>\r\n");
}

TEST(XmlDocument, SaveAndLoadFile) {
  TempDir dir;
  std::string path = (dir.path() / "content.xml").string();
  XmlDocument w;
  w.StartHouseDocument("Teileliste", "1.0", "heute");
  ASSERT_TRUE(w.IntoElem());
  ASSERT_TRUE(w.AddElem("Teil"));
  ASSERT_TRUE(w.AddChildElem("Bezeichnung", "Stoßstange €"));
  std::string error;
  ASSERT_TRUE(w.SaveFile(path, &error)) << error;
  EXPECT_EQ(ReadFileBytes(path), w.GetDoc());

  XmlDocument r;
  ASSERT_TRUE(r.LoadFile(path)) << r.GetError();
  ASSERT_TRUE(r.FindElem("Teileliste"));
  ASSERT_TRUE(r.FindChildElem("Teil"));
  ASSERT_TRUE(r.IntoElem());
  EXPECT_EQ(r.GetChildDataByName("Bezeichnung"), "Stoßstange €");

  // A failed save leaves the old file as it was.
  const std::string before = ReadFileBytes(path);
  w.ResetPos();
  ASSERT_TRUE(w.FindElem());
  ASSERT_TRUE(w.SetAttrib("Version", "2.0"));
  {
    ScopedAtomicFileFault fault({AtomicFileFault::Step::Write, 10});
    EXPECT_FALSE(w.SaveFile(path, &error));
  }
  EXPECT_NE(error, "");
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST(XmlDocument, MovedDocumentKeepsItsCursor) {
  XmlDocument a;
  ASSERT_TRUE(a.SetDoc(kCursorDoc));
  ASSERT_TRUE(a.FindChildElem("C"));
  XmlDocument b = std::move(a);
  ASSERT_TRUE(b.IntoElem());
  ASSERT_TRUE(b.FindChildElem("E"));
  EXPECT_EQ(b.GetChildData(), "5");
}

}  // namespace

TEST(XmlDocument, EscapingRunsAndSpecials) {
  const struct {
    const char* in;
    const char* text;
    const char* attrib;
  } cases[] = {
      {"", "", ""},
      {"plain", "plain", "plain"},
      {"a&b<c>d", "a&amp;b&lt;c&gt;d", "a&amp;b&lt;c&gt;d"},
      {"\"x'\r\n", "\"x'&#13;&#10;", "&quot;x&apos;&#13;&#10;"},
      {"&&", "&amp;&amp;", "&amp;&amp;"},
      {"end<", "end&lt;", "end&lt;"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlEscapeText(c.in), c.text) << c.in;
    EXPECT_EQ(XmlEscapeAttrib(c.in), c.attrib) << c.in;
  }
}

TEST(FileTextToCp1252, Utf8FilesAreConvertedOrRefusedNeverGarbled) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string houseDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  // "müller@straße.example" and "12000 €" in UTF-8, and what they are in Windows-1252.
  const std::string mailUtf8 = "<a>m\xC3\xBCller@stra\xC3\x9F" "e.example</a>";
  const std::string mail1252 = "<a>m\xFCller@stra\xDF" "e.example</a>";
  const std::string priceUtf8 = "<p>12000 \xE2\x82\xAC</p>";
  const std::string price1252 = "<p>12000 \x80</p>";
  struct Case {
    const char* what;
    std::string in;
    bool ok;
    std::string out;  // the text afterwards (the input when refused)
  } const cases[] = {
      {"mark and declaration", bom + utf8Decl + mailUtf8, true, houseDecl + mail1252},
      {"mark alone", bom + priceUtf8, true, price1252},
      {"declaration alone", utf8Decl + priceUtf8, true, houseDecl + price1252},
      {"declaration in lower case, single quotes",
       "<?xml version='1.0' encoding='utf-8' standalone='yes'?>" + priceUtf8, true,
       "<?xml version='1.0' encoding='ISO-8859-1' standalone='yes'?>" + price1252},
      {"mark, only ASCII", bom + "<a>x</a>", true, "<a>x</a>"},
      {"a character in the declaration before its encoding",
       "<?xml version=\"1.0\" x=\"\xC3\xBC\" encoding=\"UTF-8\"?>" + priceUtf8, true,
       "<?xml version=\"1.0\" x=\"\xFC\" encoding=\"ISO-8859-1\"?>" + price1252},
      {"no mark, no UTF-8 declaration", houseDecl + mail1252, true, houseDecl + mail1252},
      {"Windows-1252 bytes under a UTF-8 declaration", utf8Decl + mail1252, true, utf8Decl + mail1252},
      {"a character Windows-1252 lacks", bom + "<a>\xC5\x81\xC3\xB3d\xC5\xBA</a>", false, ""},
      {"a C1 control", utf8Decl + "<a>\xC2\x81</a>", false, ""},
      {"mark over bytes that are no UTF-8", bom + mail1252, false, ""},
      {"mark over an overlong form", bom + "<a>\xC0\xAF</a>", false, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    std::string error;
    EXPECT_EQ(FileTextToCp1252(text, &error), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(text, c.out) << c.what;
      EXPECT_TRUE(error.empty()) << c.what;
    } else {
      EXPECT_EQ(text, c.in) << c.what;  // unchanged
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
  std::string lacking = bom + "<a>\xC5\x81</a>";
  std::string error;
  ASSERT_FALSE(FileTextToCp1252(lacking, &error));
  EXPECT_NE(error.find("U+0141"), std::string::npos) << error;
}
