#include "platform/XmlNodeLayout.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/XmlDocument.h"

namespace {

// The element handles read the library's node records in place on this
// build; a library with another layout would fall back to its calls, and
// this test says so first.
TEST(XmlNodeLayout, RecordsAreReadInPlaceWithThisLibrary) { EXPECT_TRUE(xml_node_layout::LayoutChecked()); }

// The documents below, each read by the element handles (in place) and by the
// library's own calls on the same text; both must find the same elements,
// names, texts and attribute values.
const char* const kDocs[] = {
    // attributes in both quotes, an empty one, one twice by name in other elements
    "<r a='1' b=\"zwei\" c=''><x a=\"&amp;&lt;\"/><x b='3'>t</x></r>",
    // entities and CDATA in texts, text in pieces, a comment between children
    "<item><title>A &amp; B</title><d><![CDATA[<b>fett</b>]]></d><e>a<![CDATA[b]]>c</e><!-- k --><f/></item>",
    // an element twice, an empty and a missing one, children of another name between
    "<i><link>1</link><guid>g</guid><link>2</link><empty></empty><link2>x</link2></i>",
    // names with prefixes and a prefix of another name
    "<rss xmlns:media='m'><channel><item><media:content url='u' medium='image'/><media:description>d</media:description>"
    "<media>n</media></item><item><title>2</title></item></channel></rss>",
    // bytes above 127 as they stand (Windows-1252 text)
    "<r \xe4='\xfc'><\xf6l>\xdf</\xf6l><item>\x80</item></r>",
    // blank texts and text beside elements
    "<r>vor<a> </a>mitte<b>  x  </b>nach</r>",
};

const char* const kNames[] = {"a", "b", "c", "x", "item", "title", "link", "link2", "lin", "media", "media:content",
                              "media:description", "url", "medium", "channel", "empty", "missing", "\xe4", "\xf6l", "d",
                              "e", "f"};

std::string PathOf(const XmlElement& e) { return std::string(e.Name()); }

// Walks both trees side by side, element by element.
void Compare(const XmlElement& ours, const pugi::xml_node& library, const std::string& where) {
  ASSERT_EQ(static_cast<bool>(ours), static_cast<bool>(library)) << where;
  if (!ours) return;
  ASSERT_EQ(ours.Name(), std::string_view(library.name())) << where;
  std::vector<std::string_view> names(std::begin(kNames), std::end(kNames));
  // The walk takes up to 16 names at once.
  for (std::size_t from = 0; from < names.size(); from += 16) {
    const std::size_t count = std::min<std::size_t>(16, names.size() - from);
    std::vector<XmlChildText> found(count);
    ours.ChildrenByName(XmlChildNames(names.data() + from, count), found.data());
    for (std::size_t k = 0; k < count; ++k) {
      const char* name = kNames[from + k];
      SCOPED_TRACE(where + " / " + name);
      const pugi::xml_node child = library.child(name);
      EXPECT_EQ(static_cast<bool>(found[k].element), static_cast<bool>(child));
      EXPECT_EQ(static_cast<bool>(ours.FirstChild(name)), static_cast<bool>(child));
      EXPECT_EQ(ours.FirstChild(name).Name(), std::string_view(child.name()));
      EXPECT_EQ(ours.Attrib(name), std::string_view(library.attribute(name).value()));
      EXPECT_EQ(ours.Attrib(std::string_view(name)), std::string_view(library.attribute(name).value()));
      EXPECT_EQ(ours.NextSibling(name).Name(), std::string_view(library.next_sibling(name).name()));
      if (!child) continue;
      // The text of one piece, or the pieces joined.
      std::string pieces;
      for (pugi::xml_node t = child.first_child(); t; t = t.next_sibling())
        if (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata) pieces += t.value();
      std::string scratch;
      EXPECT_EQ(found[k].pieces ? found[k].element.DataView(scratch) : found[k].text, pieces);
    }
  }
  XmlElement oursChild = ours.FirstChild();
  pugi::xml_node libraryChild = library.first_child();
  while (libraryChild && libraryChild.type() != pugi::node_element) libraryChild = libraryChild.next_sibling();
  while (oursChild || libraryChild) {
    Compare(oursChild, libraryChild, where + "/" + PathOf(oursChild));
    if (!oursChild || !libraryChild) return;
    oursChild = oursChild.NextSibling();
    libraryChild = libraryChild.next_sibling();
    while (libraryChild && libraryChild.type() != pugi::node_element) libraryChild = libraryChild.next_sibling();
  }
}

TEST(XmlNodeLayout, ReadsInPlaceFindWhatTheLibraryFinds) {
  for (const char* text : kDocs) {
    SCOPED_TRACE(text);
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(std::string_view(text))) << doc.GetError();
    ASSERT_TRUE(doc.FindElem());
    pugi::xml_document library;
    ASSERT_TRUE(library.load_string(text, pugi::parse_cdata | pugi::parse_comments | pugi::parse_ws_pcdata_single |
                                              pugi::parse_escapes));
    Compare(doc.MainElement(), library.first_child(), text);
  }
  // A null handle finds nothing.
  EXPECT_FALSE(XmlElement().FirstChild("a"));
  EXPECT_FALSE(XmlElement().NextSibling("a"));
  EXPECT_EQ(XmlElement().Attrib("a"), "");
}

}  // namespace
