/*
 * Checks the small text functions for comparing, cutting, joining and sorting, the building and
 * reading of tagged hit values, and the IdMap that remembers ids. The expectations rest on text
 * with one byte per character: ignoring case covers umlauts too, while sorting places them by byte
 * value. MakeXmlElement and ReadHitValue belong together, as one escapes what the other restores.
 * CompareTrimmedNoCase is an exception among the comparisons, because it changes its arguments.
 */
#include "core/TextHelpers.h"

#include "core/HitText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextHelpers, ContainsAndEquals) {
  EXPECT_TRUE(Contains("Kühlwasser", "hlw"));
  EXPECT_FALSE(Contains("Kühlwasser", "KÜHL"));
  EXPECT_TRUE(Contains("abc", ""));
  EXPECT_TRUE(ContainsNoCase("Kühlwasser", "KÜHL"));
  EXPECT_TRUE(ContainsNoCase("12.500 €", "500 €"));
  // ß equals only itself and is not folded to "ss", so "Straße" matches "STRAßE" but "Strasse"
  // does not contain "straße".
  EXPECT_FALSE(ContainsNoCase("Strasse", "straße"));
  EXPECT_TRUE(EqualsNoCase("MÜNCHEN", "münchen"));
  EXPECT_TRUE(EqualsNoCase("Straße", "STRAßE"));
  EXPECT_FALSE(EqualsNoCase("Golf", "Golf "));
  EXPECT_FALSE(EqualsNoCase("München", "Munchen"));
}

TEST(TextHelpers, StartsWith) {
  struct Case {
    const char* text;
    const char* prefix;
    bool caseSensitive;
    bool expected;
  };
  const Case cases[] = {
      {"-12", "-", true, true},
      {"ABC", "abc", true, false},
      {"ABC", "abc", false, true},
      {"mobileLKW", "MOBILE", false, true},
      {"Ölwechsel", "öl", false, true},
      {"Ölwechsel", "öl", true, false},
      {"x", "", true, true},
      {"", "", false, true},
      {"ab", "abc", true, false},
      {"xabc", "abc", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartsWith(c.text, c.prefix, c.caseSensitive), c.expected)
        << c.text << " / " << c.prefix << " / " << c.caseSensitive;
}

TEST(TextHelpers, EndsWith) {
  // Empty text ends with nothing, not even an empty suffix, whereas StartsWith accepts an empty
  // prefix on empty text. The two are not mirror images for this input.
  EXPECT_FALSE(EndsWith("", ""));
  EXPECT_FALSE(EndsWith("", "x"));
  EXPECT_TRUE(EndsWith("x", ""));
  EXPECT_TRUE(EndsWith("12.500 €", " €"));
  EXPECT_FALSE(EndsWith("12.500 €", "EUR"));
  // The suffix is longer than the text, so a start position computed as 2 - 6 must not be used.
  EXPECT_FALSE(EndsWith("km", "150 km"));
  EXPECT_FALSE(EndsWith("Abc", "C"));
}

TEST(TextHelpers, IsBlank) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_FALSE(IsBlank(" ä "));
  EXPECT_FALSE(IsBlank("\xA0"));  // a no-break space is no white space
}

TEST(TextHelpers, FindInStringArray) {
  const std::vector<std::string> list{"Navi", "Klima", "Sitzheizung", "klima"};
  // The first match wins: "KLIMA" fits entries 1 and 3 and gives 1.
  EXPECT_EQ(FindInStringArray(list, "KLIMA"), 1);
  EXPECT_EQ(FindInStringArray(list, "navi"), 0);
  EXPECT_EQ(FindInStringArray(list, "Xenon"), -1);
  EXPECT_EQ(FindInStringArray({}, ""), -1);
  EXPECT_EQ(FindInStringArray({"ÜBERROLLBÜGEL"}, "überrollbügel"), 0);
}

TEST(TextHelpers, Markers) {
  struct Case {
    const char* text;
    const char* marker;
    const char* after;
    const char* before;
  };
  const Case cases[] = {
      {"<b>Preis:</b> 12.500 €", "</b>", " 12.500 €", "<b>Preis:"},
      {"ohne Marke", "###", "ohne Marke", "ohne Marke"},
      {"a|b|c", "|", "b|c", "a"},
      {"", "x", "", ""},
      {"abc", "", "abc", ""},
  };
  for (const auto& c : cases) {
    // A missing marker makes both functions return the whole text, so the result does not tell
    // whether the marker was there. An empty marker counts as found at position 0, with everything
    // after it and nothing before it.
    EXPECT_EQ(TextAfterMarker(c.text, c.marker), c.after) << c.text;
    EXPECT_EQ(TextBeforeMarker(c.text, c.marker), c.before) << c.text;
  }
  EXPECT_EQ(TextBeforeBlank("150 km"), "150");
  EXPECT_EQ(TextBeforeBlank("150"), "150");
  // The text is not trimmed first, so a leading blank leaves nothing.
  EXPECT_EQ(TextBeforeBlank(" 150"), "");
}

TEST(TextHelpers, ParseHitField) {
  struct Case {
    const char* xml;
    const char* tag;
    const char* expected;
  };
  const Case cases[] = {
      {"<hit><autopreis> 12.500 € </autopreis></hit>", "autopreis", "12.500 €"},
      {"<autopreis>12.500", "autopreis", ""},
      {"12.500</autopreis>", "autopreis", ""},
      {"</autopreis>x<autopreis>y", "autopreis", ""},  // no closing mark behind
      {"<a>1</a><a>2</a>", "a", "1"},                   // the first pair wins
      {"<ort>\r\n  München\t</ort>", "ort", "München"},
      {"<autopreis></autopreis>", "autopreis", ""},
      {"<marke>VW</marke>", "mark", ""},
  };
  // The closing tag counts only behind the opening one, and a missing half gives an empty result.
  // The tag must match as a whole, so "mark" does not find the marke element. White space around
  // the value is cut.
  for (const auto& c : cases) EXPECT_EQ(ParseHitField(c.xml, c.tag), c.expected) << c.xml;
}

TEST(TextHelpers, TextBetweenTagAndColon) {
  // The one character behind the second ">" is dropped whatever it is: the blank before
  // "Kilometer:" here and the x before "Kraftstoff:" below. The colon stays in the result.
  EXPECT_EQ(TextBetweenTagAndColon("<td><span> Kilometer:</span></td>"), "Kilometer:");
  EXPECT_EQ(TextBetweenTagAndColon("<a><b>xKraftstoff: Diesel<br>"), "Kraftstoff:");
  EXPECT_EQ(TextBetweenTagAndColon("<a><b>xy</b>"), "");       // no colon
  EXPECT_EQ(TextBetweenTagAndColon("<a><b>x: y"), "");         // no "<" behind
  EXPECT_EQ(TextBetweenTagAndColon("<a> Preis: 1</a>"), "");    // only one ">"
  EXPECT_EQ(TextBetweenTagAndColon("no tags: at all"), "");
  EXPECT_EQ(TextBetweenTagAndColon("<a><b>:<"), "");           // colon at the start
}

TEST(TextHelpers, DropTrailing) {
  EXPECT_EQ(DropTrailingComma("12,"), "12");
  // A comma goes only from texts of at least three characters, so "12," loses it and "1," keeps
  // it.
  EXPECT_EQ(DropTrailingComma("1,"), "1,");
  EXPECT_EQ(DropTrailingComma("  Golf, Polo,  "), "Golf, Polo");
  // One call removes a single comma.
  EXPECT_EQ(DropTrailingComma("a,,"), "a,");
  EXPECT_EQ(DropTrailingComma(""), "");
  EXPECT_EQ(DropTrailingChar("a;b;", ";"), "a;b");
  // Trimming comes before the cut and is not repeated after it, so the blank in front of the €
  // remains.
  EXPECT_EQ(DropTrailingChar(" 12 € ", "€"), "12 ");
  EXPECT_EQ(DropTrailingChar("abc", ""), "abc");
}

TEST(TextHelpers, NumberTexts) {
  // A text of zeros alone becomes empty, so a caller that needs a number must handle that.
  EXPECT_EQ(StripLeadingZeros("0"), "");
  EXPECT_EQ(StripLeadingZeros("0070"), "70");
  EXPECT_EQ(StripLeadingZeros(""), "");
  EXPECT_EQ(StripLeadingZeros(" 07"), " 07");
  EXPECT_EQ(KeepDigits("12.500 €"), "12500");
  EXPECT_EQ(KeepDigits("-1²3"), "13");  // superscript two is no digit
  EXPECT_EQ(KeepDigits("ab"), "");
  // Dots and commas go alike, with no regard for decimals: 1.234,56 turns into 123456, a hundred
  // times the amount.
  EXPECT_EQ(RemoveNumberSeparators(" 1.234,56 "), "123456");
  EXPECT_EQ(RemoveNumberSeparators("12.500 €"), "12500 €");
  EXPECT_EQ(RemoveNumberSeparators(".,"), "");
}

TEST(TextHelpers, CapitalizeFirst) {
  EXPECT_EQ(CapitalizeFirst("a"), "a");
  EXPECT_EQ(CapitalizeFirst(""), "");
  EXPECT_EQ(CapitalizeFirst("berlin"), "Berlin");
  EXPECT_EQ(CapitalizeFirst("überlingen"), "Überlingen");
  EXPECT_EQ(CapitalizeFirst("ßx"), "ßx");
  EXPECT_EQ(CapitalizeFirst("€uro"), "€uro");
}

// A listing title that carries tags must not refile the hit: the receiver
// reads the first element of a tag, so an unescaped title would give it an
// agent id of the seller's choosing.
TEST(TextHelpers, HostileValueStaysInsideItsElement) {
  struct Case {
    const char* value;
  } cases[] = {{"X<agentid>EVIL</agentid>"}, {"</titel><agentid>EVIL</agentid><titel>"},
               {"A &lt; B & C > D"}, {"<![CDATA[x]]>"}, {""}};
  for (const auto& c : cases) {
    const std::string hit = MakeXmlElement("titel", c.value) + MakeXmlElement("agentid", "17");
    // The value must come back byte for byte. For the text that already holds "&lt;" this needs
    // the ampersand itself escaped, or the reader would return "<" instead.
    EXPECT_EQ(ReadHitValue(hit, "titel"), c.value) << c.value;
    EXPECT_EQ(ReadHitValue(hit, "agentid"), "17") << c.value;
  }
}

TEST(TextHelpers, Building) {
  EXPECT_EQ(MakeXmlElement("marke", "Mercedes & Söhne"), "<marke>Mercedes &amp; Söhne</marke>");
  EXPECT_EQ(MakeXmlElement("x", ""), "<x></x>");

  // A blank first part empties the whole result and drops the second, while an empty second part
  // still leaves the joining blank, as in "Golf ".
  EXPECT_EQ(JoinWithBlank("", "Golf"), "");
  EXPECT_EQ(JoinWithBlank(" 150.000 ", " km "), "150.000 km");
  EXPECT_EQ(JoinWithBlank("Golf", ""), "Golf ");
  EXPECT_EQ(JoinWithBlank(" \t", "kW"), "");

  EXPECT_EQ(JoinStringArray({"a", "b", "c"}, false), "a,b,c");
  EXPECT_EQ(JoinStringArray({"a", "b"}, true), "a, b");
  EXPECT_EQ(JoinStringArray({}, true), "");
}

TEST(TextHelpers, SortCommaList) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"b, a,,C", "a, b, C"},
      {"Xenon, ABS, klima", "ABS, klima, Xenon"},
      {"Öl,Zündung,abs", "abs, Zündung, Öl"},  // byte order: Ö (0xD6) after Z
      {"  einzeln ", "einzeln"},
      {"", ""},
      {",,", ""},
  };
  // Entries are trimmed, empty ones are dropped, and the rest is joined with a comma and a blank
  // whatever the input used.
  for (const auto& c : cases) EXPECT_EQ(SortCommaList(c.text), c.expected) << c.text;
}

TEST(TextHelpers, CompareTrimmedNoCase) {
  // Named variables are needed, because the call trims both texts in place. Only the sign of the
  // result counts.
  std::string a = "  Äpfel ", b = "äpfel";
  EXPECT_EQ(CompareTrimmedNoCase(a, b), 0);
  EXPECT_EQ(a, "Äpfel");
  std::string c = " abc", d = "ABD\t";
  EXPECT_LT(CompareTrimmedNoCase(c, d), 0);
  EXPECT_GT(CompareTrimmedNoCase(d, c), 0);
  EXPECT_EQ(d, "ABD");
}

TEST(TextHelpers, TraceMessageDoesNothing) { TraceMessage("RI_DA Socket requested stop.\n"); }

TEST(IdMap, InsertIfAbsent) {
  IdMap ids;
  EXPECT_TRUE(ids.InsertIfAbsent("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_FALSE(ids.InsertIfAbsent("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_TRUE(ids.InsertIfAbsent("D41D8CD98F00B204E9800998ECF8427E"));  // exact comparison
  EXPECT_TRUE(ids.InsertIfAbsent(""));
  EXPECT_FALSE(ids.InsertIfAbsent(""));
  EXPECT_EQ(ids.size(), 3u);
  // The id is stored as its own value, so looking it up returns the same text.
  EXPECT_EQ(ids.at("d41d8cd98f00b204e9800998ecf8427e"), "d41d8cd98f00b204e9800998ecf8427e");
  ids.clear();
  EXPECT_TRUE(ids.InsertIfAbsent("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(IdMap, OrderedByBytes) {
  IdMap ids;
  // "10" comes before "9" because characters are compared, not numbers. The € (0x80 in
  // Windows-1252) and ä (0xE4) follow z only if bytes are compared as unsigned.
  for (const char* k : {"ä", "z", "A", "€", "10", "9"}) ids.InsertIfAbsent(k);
  std::vector<std::string> keys;
  for (const auto& [k, v] : ids) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"10", "9", "A", "z", "€", "ä"}));
}
