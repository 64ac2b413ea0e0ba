#include "core/Codec.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp1252.h"

namespace {

// The UTF-8 bytes of a Windows-1252 text, as a UTF-8 page read as 8-bit text
// delivers them.
std::string U8(const std::string& text) { return cp1252::Cp1252ToUtf8(text); }

struct Case {
  std::string in;
  std::string out;
};

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127) {
      r += static_cast<char>(c);
    } else {
      r += "\\x";
      r += digits[c >> 4];
      r += digits[c & 15];
    }
  }
  return r;
}

}  // namespace

TEST(DecodeHtmlEntities, TurnsPageTextIntoCleanWindows1252) {
  const Case cases[] = {
      // Entities, JSON escapes and UTF-8 pairs of the German letters.
      {"M&#252;ller &#220;ber &#228;&#196;&#246;&#214;&#223;", "Müller Über äÄöÖß"},
      {"\\u00fcber \\u00dc \\u00e4\\u00c4 \\u00f6\\u00d6 Stra\\u00dfe", "über Ü äÄ öÖ Straße"},
      {U8("Straße Überführung Äpfel Öl"), "Straße Überführung Äpfel Öl"},
      {U8("Grün"), "Grün"},  // the lead byte of ü is rewritten in place
      {"\xC3" + U8("ü"), "ü"},           // a lead byte before a whole ü goes
      {U8("å") + U8("ü") + "\xC3", "ssü"},  // ... as does one at the very end
      {"\xC3\xBC\xC3\xBC\xC3\xA5", "üüss"},
      {"12.500 " + U8("€"), "12.500 €"},
      {"12.500 €", "12.500 €"},  // € (0x80) is kept
      // é in every form becomes e; other accented letters go.
      {"Caf\\u00e9 Caf&#233; Café Caf" + U8("é"), "Cafe Cafe Cafe Cafe"},
      {"Citroën Citro" + U8("ë") + "n Citro\xE3\xA9n", "Citroen Citroen Citroen"},
      {"à la carte", "la carte"},
      {"Škoda", "koda"},
      {"Ha" + U8("å") + "kon", "Hasskon"},
      {"Ma" + U8("á") + "l", "Maal"},
      {U8("25°C"), "25C"},  // Â (the UTF-8 lead byte) and ° both go
      // Polish letters become plain ones (&#321; reads "i").
      {"&#260;&#261;&#262;&#263;&#280;&#281;&#320;&#321;&#323;&#324;&#211;&#243;&#247;&#377;&#378;&#379;&#380;",
       "AaCcEeLiNnOosZzZz"},
      // Markup characters and blanks.
      {"a < b > c", "a b c"},
      {"&lt;b&gt;", "&lt;b&gt;"},
      {"Golf<wbr>GTI", "Golf GTI"},
      {"&quot;Golf&quot;", "Golf"},
      {"a&nbsp;&nbsp;&nbsp;b", "a b"},
      {"100%20km", "100 km"},
      {"R&amp;D", "R&D"},
      {"R&amp;amp;D", "R&amp;D"},
      {"Ford&#38;Co", "FordCo"},
      {"&amp;#220;", "&#220;"},  // decoded only once, after the umlaut steps
      {"&amp;#179;x", "x"},      // ... but before &#179; is removed
      {"O'Neil &acute;", "ONeil"},
      {"Frage&#191;", "Frage"},
      // Line structure disappears; blanks collapse before it does.
      {"Fahrzeug\r\nmit", "Fahrzeugmit"},
      {"Fahrzeug\n\n\nmit", "Fahrzeugmit"},
      {"\r\rFahrzeug \r mit\r", "Fahrzeug  mit"},  // blanks collapse before the line ends go
      {"\r", ""},
      {"a \n b", "a  b"},
      {"\t Klima\t", "Klima"},
      {"   ", ""},
      {"", ""},
      {"äöüÄÖÜß€", "äöüÄÖÜß€"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(DecodeHtmlEntities(c.in, false)), Hex(c.out)) << Hex(c.in);
    std::string scratch;
    EXPECT_EQ(Hex(std::string(DecodeHtmlEntitiesView(c.in, false, scratch))), Hex(c.out)) << "view: " << Hex(c.in);
  }
}

TEST(DecodeHtmlEntities, CutsTo255OnlyWhenAsked) {
  const std::string letters(300, 'a');
  EXPECT_EQ(DecodeHtmlEntities(letters, true), std::string(255, 'a'));
  EXPECT_EQ(DecodeHtmlEntities(letters, false), letters);
  // The cut comes after the trim and the clean-up.
  EXPECT_EQ(DecodeHtmlEntities("   &quot;" + std::string(260, 'b'), true), std::string(255, 'b'));
  EXPECT_EQ(DecodeHtmlEntities("kurz", true), "kurz");
}

TEST(DecodeHtmlEntities, LongRunsOfBlanksCollapse) {
  std::string text = "a" + std::string(100000, ' ') + "b";
  EXPECT_EQ(DecodeHtmlEntities(text, false), "a b");
}

// Texts that are clean already come back as they are; one character off the
// clean form still goes through every step.
TEST(DecodeHtmlEntities, CleanTextsAndNearMisses) {
  const std::string long300(300, 'x');
  const struct {
    std::string in;
    bool cut;
    std::string out;
  } cases[] = {
      {"VW Golf \xe4\xf6\xfc \x80 5", true, "VW Golf \xe4\xf6\xfc \x80 5"},
      {"a  b", true, "a b"},
      {" a", true, "a"},
      {"a'b", true, "ab"},
      {"a%20b", true, "a b"},
      {"a\tb", true, "ab"},
      {"\xe9t\xe9", true, "ete"},
      {long300, true, std::string(255, 'x')},
      {long300, false, long300},
      // Only blanks to mend: runs collapse, the ends go, then the cut (which
      // may leave a blank at the end).
      {"  Golf   GTI  ", true, "Golf GTI"},
      {"   Golf GTI   ", true, "Golf GTI"},  // runs only at the ends
      {" " + std::string(254, 'x') + "   yy", true, std::string(254, 'x') + " "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeHtmlEntities(c.in, c.cut), c.out) << c.in;
    EXPECT_EQ(DecodeHtmlEntities(std::string(c.in), c.cut), c.out) << "moved: " << c.in;
    std::string scratch;
    EXPECT_EQ(DecodeHtmlEntitiesView(c.in, c.cut, scratch), c.out) << "view: " << c.in;
  }
  for (const std::string& clean : {std::string("Golf GTI (5G1)"), std::string("a=b; c")})
    EXPECT_EQ(DecodeHtmlEntitiesShort(clean), clean);
}

// A text that cleaning only trims (and cuts) comes back as a view into
// itself, the scratch untouched; any other is cleaned into the scratch.
TEST(DecodeHtmlEntities, ViewOfACleanTextPointsIntoIt) {
  const struct {
    std::string in;
    bool cut;
    bool intoInput;
    std::string out;
  } cases[] = {
      {"VW Golf \xe4\xf6\xfc \x80 5", true, true, "VW Golf \xe4\xf6\xfc \x80 5"},
      {"  Limousine ", true, true, "Limousine"},
      {"", true, true, ""},
      {std::string(300, 'x'), true, true, std::string(255, 'x')},
      {"Golf  GTI", true, false, "Golf GTI"},
      {"SUV/Gel&#228;ndewagen", true, false, "SUV/Gel\xe4ndewagen"},
      {"Golf <b>GTI</b>", true, false, "Golf b GTI /b"},
  };
  for (const auto& c : cases) {
    std::string scratch = "alt";
    const std::string_view got = DecodeHtmlEntitiesView(c.in, c.cut, scratch);
    EXPECT_EQ(got, c.out) << c.in;
    if (c.intoInput) {
      EXPECT_TRUE(got.empty() || (got.data() >= c.in.data() && got.data() + got.size() <= c.in.data() + c.in.size()))
          << c.in;
      EXPECT_EQ(scratch, "alt") << c.in;
    } else {
      EXPECT_EQ(got.data(), scratch.data()) << c.in;
    }
  }
}

// The quick checks read eight bytes at a time: a character that needs the
// full cleaner, or a blank that needs mending, is found at every position,
// at a block's edge as well as in the last, short block.
TEST(DecodeHtmlEntities, EveryPositionOfALongTextIsLookedAt) {
  const std::string plain = "Scheckheft gepflegt, Nichtraucher und Garantie";  // 46 bytes, single blanks
  const struct {
    std::string insert;
    std::string out;  // what the cleaner makes of it between "x" and "y"
  } marks[] = {
      {"<", " "}, {">", " "}, {"'", ""}, {"\t", ""}, {"\x7F", "\x7F"}, {"\xE9", "e"}, {"\xE4", "\xE4"},
      {"&nbsp;", " "}, {"%20", " "}, {"  ", " "}, {"\\", "\\"}, {"\x1F", ""}, {"\x81", ""}, {"\xFF", ""},
  };
  for (const auto& m : marks) {
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      const std::string in = plain.substr(0, at) + "x" + m.insert + "y" + plain.substr(at);
      const std::string want = plain.substr(0, at) + "x" + m.out + "y" + plain.substr(at);
      EXPECT_EQ(DecodeHtmlEntities(in, false), want) << in;
      EXPECT_EQ(DecodeHtmlEntities(std::string(in), false), want) << "moved: " << in;
      std::string scratch;
      EXPECT_EQ(DecodeHtmlEntitiesView(in, false, scratch), want) << "view: " << in;
    }
  }
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    for (const char* mark : {"&#252;", "%28", "\xC3\xBC"}) {
      const std::string in = plain.substr(0, at) + mark + plain.substr(at);
      EXPECT_NE(DecodeHtmlEntitiesShort(in), in) << in;
    }
  }
}

TEST(DecodeHtmlEntitiesShort, RepairsCharacterSetOnly) {
  const Case cases[] = {
      {U8("ü"), "ü"},
      {U8("Grüße aus Köln, Öhringen, Ärzte, Übach"), "Grüße aus Köln, Öhringen, Ärzte, Übach"},
      {"Caf" + U8("é"), "Café"},
      {"Citro" + U8("ë") + "n", "Citroen"},
      {U8("Škoda") + " Škoda", "Skoda Skoda"},
      {"&auml;&Auml;&ouml;&Ouml;&uuml;&Uuml;", "äÄöÖüÜ"},
      {"&#252;&#223;&#220;&#228;", "üßÜä"},
      {"&#8264;", "€"},
      {"&#8364;", "&#8364;"},
      {"&#235;", "é"},
      {"Citro&euml;n", "Citroén"},
      {"Citro&euml;;", "Citroe"},  // é followed by ";" reads e
      {"&#233;;", "e"},
      {"&quot;Golf&quot;", "\"Golf\""},
      {"%28Golf%29 %2A %2a", "(Golf) * %2a"},
      {"a =&gt; b &gt; c", "a > b &gt; c"},
      {"&#248;&#39;&#229;&#230;", "ø'åæ"},
      {"&amp;auml;", "&auml;"},  // "&amp;" comes last, so no second decoding
      {"Zeile1\r\nZeile2\t<b>", "Zeile1\r\nZeile2\t<b>"},
      {"à ç", "à ç"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(DecodeHtmlEntitiesShort(c.in)), Hex(c.out)) << Hex(c.in);
    EXPECT_EQ(Hex(DecodeHtmlEntitiesShort(std::string(c.in))), Hex(c.out)) << Hex(c.in);  // a text handed over
  }
}

// A feed's data set is decoded as a whole: every text between its tags
// comes out as it does alone, next to other texts, at either end, and with
// more entities than the quick path keeps track of.
TEST(DecodeHtmlEntitiesShort, TextsBetweenTagsDecodeAsAlone) {
  const Case cases[] = {
      {"&#235;;", "e"},  // a later step reads what an earlier one wrote
      {"Citro&euml;;", "Citroe"},
      {"&amp;auml;", "&auml;"},
      {"a =&gt; b", "a > b"},
      {U8("München") + " &amp; Söhne", "München & Söhne"},
      {"Škoda", "Skoda"},
      {"%28x%29", "(x)"},
      {"", ""},
  };
  std::string many, manyOut;
  for (int i = 0; i < 40; ++i) many += "&uuml;" + U8("ß") + "Š%29", manyOut += "üßS)";
  std::string in = "<NewDataSet>", out = "<NewDataSet>";
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(DecodeHtmlEntitiesShort("<t>" + c.in + "</t>")), Hex("<t>" + c.out + "</t>")) << Hex(c.in);
    EXPECT_EQ(Hex(DecodeHtmlEntitiesShort(c.in + "<" + c.in)), Hex(c.out + "<" + c.out)) << Hex(c.in);
    in += "<Table><mv a=\"" + c.in + "\">" + c.in + "</mv><z>80331</z></Table>";
    out += "<Table><mv a=\"" + c.out + "\">" + c.out + "</mv><z>80331</z></Table>";
  }
  in += "<d>" + many + "</d>" + many + "</NewDataSet>";
  out += "<d>" + manyOut + "</d>" + manyOut + "</NewDataSet>";
  EXPECT_EQ(DecodeHtmlEntitiesShort(in), out);
  EXPECT_EQ(DecodeHtmlEntitiesShort(many), manyOut);
}

// Each repair at every place of a long text, also where a repair leaves a
// text that a later one reads ("&#235;;" reads "e") and across the texts'
// sixteen-byte blocks.
TEST(DecodeHtmlEntitiesShort, EveryPositionOfALongTextIsRepaired) {
  const std::string plain = "Gepflegtes Fahrzeug aus erster Hand, Nichtraucher";  // 49 bytes
  const Case marks[] = {
      {"&#252;", "ü"},    {"%28", "("},       {U8("ü"), "ü"},  {"&#235;;", "e"}, {"Citro&euml;;", "Citroe"},
      {"&amp;auml;", "&auml;"}, {"=&gt;", ">"}, {U8("Š"), "S"}, {"&#8364;", "&#8364;"},
  };
  for (const Case& m : marks) {
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      const std::string in = plain.substr(0, at) + m.in + plain.substr(at);
      const std::string want = plain.substr(0, at) + m.out + plain.substr(at);
      EXPECT_EQ(DecodeHtmlEntitiesShort(in), want) << in;
      EXPECT_EQ(DecodeHtmlEntitiesShort("<d>" + in + "</d>"), "<d>" + want + "</d>") << in;
    }
  }
}

TEST(EncodeHtmlEntities, WritesEntitiesForHtmlPages) {
  const Case cases[] = {
      {"Müller & Söhne", "M&uuml;ller &amp; S&ouml;hne"},
      {"ÄÖÜäöü", "&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml;"},
      {"\"Golf\"", "&quot;Golf&quot;"},
      {"Café", "Caf&eacute;"},
      {"Coupé", "Coup&eacute;"},
      {"Citroën", "Citro&euml;n"},
      {"éë", "&eacute;&euml;"},
      {"12.500 €", "12.500 &euro;"},
      {"Straße", "Stra&szlig;e"},
      {"&amp;", "&amp;amp;"},
      {"à", "à"},
      {"", ""},
      // Markup characters of a seller's text never open a tag or end an
      // attribute value.
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"O'Neil", "O&#39;Neil"},
      {"\"><img src=x onerror='y'>", "&quot;&gt;&lt;img src=x onerror=&#39;y&#39;&gt;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(EncodeHtmlEntities(c.in)), Hex(c.out)) << Hex(c.in);
  }
}

TEST(UrlEncodeText, EncodesBlanksAndLettersAsUtf8) {
  const Case cases[] = {
      {" ", "%20"},
      {" & ", "%20%26%20"},
      {"Golf GTI", "Golf%20GTI"},
      {"C+", "C%2B"},
      {"è é", "%C3%A8%20%C3%A9"},
      {"ÄÖÜäöü", "%C3%84%C3%96%C3%9C%C3%A4%C3%B6%C3%BC"},
      {"Straße", "Stra%C3%9fe"},
      {U8("é") + U8("ä") + U8("ö"), "%C3%A9%C3%A4%C3%B6"},
      {"Golf-VII_2.0/TDI", "Golf-VII_2.0/TDI"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(UrlEncodeText(c.in)), Hex(c.out)) << Hex(c.in);
  }
}

TEST(UrlEncodeText, SearchWordCannotChangeTheQuery) {
  const Case cases[] = {
      {"A&B", "A%26B"},
      {"x=1", "x%3D1"},
      {"#1", "%231"},
      {"a?b", "a%3Fb"},
      {"100%", "100%25"},
      {"%20", "%2520"},
      {"Golf&price=1#top?x+y", "Golf%26price%3D1%23top%3Fx%2By"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlEncodeText(c.in), c.out) << c.in;
  }

  // Every printable character and the letters the encoder knows come back
  // unchanged when the result is decoded, and nothing is left that a query
  // reads as structure.
  std::string word;
  for (int c = 32; c < 127; ++c) word += static_cast<char>(c);
  word += "äöüÄÖÜßéè";
  const std::string encoded = UrlEncodeText(word);
  EXPECT_EQ(encoded.find_first_of(" &=#?+"), std::string::npos) << encoded;
  std::string bytes;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%' && i + 2 < encoded.size()) {
      bytes += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += encoded[i];
    }
  }
  EXPECT_EQ(Hex(cp1252::Utf8ToCp1252(bytes)), Hex(word));
}

TEST(UrlEncodeText, MarkAtEitherEndIsEncodedAndOtherLettersStay) {
  const Case cases[] = {
      {"12345", "12345"},
      {"Golf ", "Golf%20"},
      {"+Golf", "%2BGolf"},
      {"50000?", "50000%3F"},
      {"Citroën", "Citroën"},
      {"Škoda €", "Škoda%20€"},
      {"Münster", "M%C3%BCnster"},
      {std::string(40, 'x') + "=", std::string(40, 'x') + "%3D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(UrlEncodeText(c.in)), Hex(c.out)) << Hex(c.in);
  }
}

TEST(StripHtmlTags, RemovesSimpleTagsOnly) {
  const Case cases[] = {
      {"<b>Klima</b><br />ABS<br/>ESP", "KlimaABSESP"},
      {"<ul><li>Navi</li><li>Sitzheizung</li></ul>", "NaviSitzheizung"},
      {"<span>a</span>&nbsp;<strong>b</strong>", "a b"},
      {"<B>x</B><br>", "<B>x</B><br>"},
      {"<span class=\"x\">y</span>", "<span class=\"x\">y"},
      {"<<b>b>", "<b>"},  // one pass per tag: what it leaves is not looked at again
      {"<<b>li>x<<b>/ul>", "x"},  // ... but a later tag's step sees what an earlier one joined
      {"a<b", "a<b"},
      {"<strong<b>>", ""},   // a "<" that stays, the removal seven bytes behind it ...
      {"</strong<b>>", ""},  // ... or eight: the joined tag goes too
      {"<b></b><b>", ""},
      {"<span>a</span><ul><li>b</li></ul><br />c<br/><strong>d</strong>", "abcd"},
      {"<B>x</B><b>y</b>", "<B>x</B>y"},
      {"x<b>a&nbsp;b</b>", "xa b"},
      {"&nb<b>sp;", " "},           // joined before the "&nbsp;" step
      {"&nb<strong>sp;", "&nbsp;"},  // joined after it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripHtmlTags(c.in), c.out) << c.in;
  }
  // Tags are found wherever they stand in a longer text, also cut off at its end.
  const std::string text = "Scheckheft gepflegt, Nichtraucher und Garantie";
  for (std::size_t at = 0; at <= text.size(); ++at) {
    const std::string before = text.substr(0, at), after = text.substr(at);
    EXPECT_EQ(StripHtmlTags(before + "<strong>x</strong>" + after), before + "x" + after) << at;
    EXPECT_EQ(StripHtmlTags(before + "&nbsp;" + after), before + " " + after) << at;
    EXPECT_EQ(StripHtmlTags(before + "<stron"), before + "<stron") << at;
  }
  // More tags than one pass keeps track of.
  std::string many, left;
  for (int i = 0; i < 100; ++i) {
    many += "<b>" + std::to_string(i) + "</b><br/>";
    left += std::to_string(i);
  }
  EXPECT_EQ(StripHtmlTags(many), left);
}
