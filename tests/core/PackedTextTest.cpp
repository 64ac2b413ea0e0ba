/*
 * Checks that a text field with a compact stored form behaves like the plain string put into it. A
 * list of known items is stored as a mark byte plus item numbers, other texts as a mark byte plus
 * their characters. The numbers come from a dictionary that outlives the single text and is shared
 * between them, so what one test packs can change the sizes another sees. The last tests use a
 * TextItemDictionary of their own and can therefore expect exact numbers.
 */
#include "core/PackedText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/TextItemDictionary.h"

namespace {

// The separator goes between items only, so 3 items of "P" with "," give "P0,P1,P2". A count of
// zero gives an empty text.
std::string ListOf(const std::string& stem, int count, const std::string& separator) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += separator;
    out += stem + std::to_string(i);
  }
  return out;
}

// Texts that must read back byte for byte: lists and no lists, empty items,
// blanks at either end, Windows-1252 bytes, NUL and 0xFF bytes, items too long
// for the dictionary, runs of plain bytes longer than one literal token.
std::vector<std::string> RoundTripTexts() {
  // Texts with NUL bytes are built with an explicit length, since a bare literal would end at the
  // first NUL.
  return {
      "",
      "A",
      "ABS",
      "1234567",
      "12345678",
      "ABS, ESP",
      "ABS,ESP,Klima,Navi",
      "ABS, ESP, Klimaanlage, Navigationssystem, Sitzheizung",
      " ABS, ESP, Klimaanlage, Navigationssystem, Sitzheizung ",
      ",,,,",
      ", , , ",
      "ABS,,ESP,,,Klima,",
      ",ABS, ESP, Radio, CD",
      "Anhängerkupplung, Lordosenstütze, Gepäckraumabtrennung, Elektr. Sitzeinstellung",
      std::string("a\0b,c,d\0,e", 10),
      std::string("\xFF,\xFF\xFF,\xFF\xFF\xFF,\xFF", 10),
      "Klima\r\nNavi",
      "ABS, " + std::string(65, 'x') + ", ESP, Radio",
      "ABS, " + std::string(64, 'y') + ", ESP, Radio",
      std::string(20000, 'a'),
      ListOf(std::string(70, 'z'), 20, ","),   // every item too long: literal runs over 255 bytes
      ListOf("Sonderausstattung Nr. ", 300, ", "),  // beyond the one-byte item numbers
      ListOf("Paket ", 60, ","),
  };
}

}  // namespace

TEST(PackedText, EveryTextReadsBackAsAssigned) {
  for (const std::string& text : RoundTripTexts()) {
    PackedText t(text);
    EXPECT_EQ(t.str(), text) << text.substr(0, 80);
    EXPECT_EQ(std::string(t), text);
    EXPECT_EQ(t.size(), text.size());
    EXPECT_EQ(t.empty(), text.empty());
    EXPECT_TRUE(t == text);
    // One character more and one character less must both compare unequal, so a comparison that
    // stops at the shorter text fails here.
    EXPECT_FALSE(t == text + ",");
    if (!text.empty()) {
      EXPECT_FALSE(t == text.substr(0, text.size() - 1));
    }
    const PackedText copy(t);
    EXPECT_EQ(copy.str(), text);
    EXPECT_TRUE(copy == t);
    // The move comes last because t is not checked again after it.
    PackedText moved(std::move(t));
    EXPECT_EQ(moved.str(), text);
  }
}

// The stored form made into a buffer kept over many texts is the one the
// text alone gives, whatever the buffer held before.
TEST(PackedText, StoredFormIntoAKeptBufferIsTheTextsOwn) {
  std::string body = "alter Inhalt, der ersetzt wird";
  for (const std::string& text : RoundTripTexts()) {
    PackedText::StoredFormInto(text, body);
    EXPECT_EQ(body, PackedText::StoredFormOf(text)) << text.substr(0, 80);
    PackedText t;
    // Stored gives write access to the stored form, so the buffer can be put in directly, without
    // packing the text again.
    t.Stored() = body;
    EXPECT_EQ(t.str(), text) << text.substr(0, 80);
  }
}

TEST(PackedText, ReassignedOverAndOver) {
  const std::vector<std::string> texts = RoundTripTexts();
  PackedText t;
  std::string last;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The 23 texts are taken in steps of 7. As 7 and 23 share no factor, each round assigns
      // every text once, but with short, long, packed and plain forms following each other. A text
      // count divisible by 7 would skip some.
      const std::string& text = texts[(i * 7 + round) % texts.size()];
      last = text;
      t = text;
      ASSERT_EQ(t.str(), text);
      t = t.str();  // from its own characters
      ASSERT_EQ(t.str(), text);
    }
  }
  // The last text assigned is entry (22 * 7 + 2) % 23 = 18, the one with 64 letters y, so this
  // appends to a list with one long item.
  t += ", Anhängerkupplung";
  EXPECT_EQ(t.str(), last + ", Anhängerkupplung");
  t.clear();
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t.str(), "");
}

TEST(PackedText, AListOfKnownItemsTakesAByteOrTwoAnItem) {
  const std::string equipment =
      "ABS, Abstandstempomat, Alarmanlage, Allradantrieb, Ambientebeleuchtung, Anhängerkupplung, Apple CarPlay, "
      "Android Auto, Armlehne, Beheizbares Lenkrad, Berganfahrassistent, Bluetooth, Bordcomputer, CD, Dachreling";
  const PackedText first(equipment);  // the items become known
  const PackedText second(equipment);
  EXPECT_EQ(second.str(), equipment);
  // A mark byte and one byte per item (the dictionary is young in this test).
  EXPECT_LE(second.Stored().size(), 1u + 15u * 2u);
  // With 15 items the bounds are 16 and 31 bytes. The upper one leaves room for two-byte numbers,
  // which occur when earlier tests in the same process have already used up the one-byte ones.
  EXPECT_GE(second.Stored().size(), 1u + 15u);

  // Beyond the first 120 items, two bytes an item.
  const std::string many = ListOf("Position ", 300, ", ");
  const PackedText known(many);
  const PackedText again(many);
  EXPECT_EQ(again.str(), many);
  // The text itself has 4088 characters; stored it may take at most 601 bytes.
  EXPECT_LE(again.Stored().size(), 1u + 300u * 2u);
}

TEST(PackedText, TextsThatPackingWouldNotShortenAreKeptPlainly) {
  const std::string plain[] = {"Klima\r\nNavi", "ABS, ESP", "ABS, ESP, Radio",  // fewer than four items
                               std::string(20000, 'a'), ListOf(std::string(70, 'q'), 20, ",")};
  for (const std::string& text : plain) {
    const PackedText t(text);
    // The one extra byte is the mark, so even a text that cannot be packed costs just one byte
    // more than its characters.
    EXPECT_EQ(t.Stored().size(), text.size() + 1) << text.substr(0, 40);
    EXPECT_EQ(t.str(), text);
  }
}

TEST(PackedText, ReadsAsATextField) {
  PackedText t("ABS, ESP, Klimaanlage, Sitzheizung");
  EXPECT_EQ(t.find("ESP"), 5u);
  EXPECT_EQ(t.find(','), 3u);
  EXPECT_EQ(t.substr(5, 3), "ESP");
  EXPECT_TRUE(t.starts_with("ABS, E"));
  EXPECT_EQ("Ausstattung: " + t, "Ausstattung: ABS, ESP, Klimaanlage, Sitzheizung");
  EXPECT_EQ(t + ".", "ABS, ESP, Klimaanlage, Sitzheizung.");
  std::ostringstream out;
  out << t;
  EXPECT_EQ(out.str(), "ABS, ESP, Klimaanlage, Sitzheizung");
  const PackedText other("ABS, ESP, Klimaanlage, Sitzheizung");
  EXPECT_TRUE(t == other);
  EXPECT_TRUE(PackedText("a,b,c,d") < PackedText("a,b,c,e"));
}

TEST(TextItemDictionary, NumbersItemsOnceAndKeepsTheirCharacters) {
  TextItemDictionary dict;
  // The start value 99 is none of the expected numbers, so a call that returns true without
  // writing its result is noticed.
  std::uint32_t abs = 99, esp = 99, again = 99;
  ASSERT_TRUE(dict.NumberOf("ABS", abs));
  // The leading blank belongs to the item. Packing relies on this to give blanks back unchanged.
  ASSERT_TRUE(dict.NumberOf(" ESP", esp));
  ASSERT_TRUE(dict.NumberOf("ABS", again));
  EXPECT_EQ(abs, 0u);
  EXPECT_EQ(esp, 1u);
  EXPECT_EQ(again, abs);
  EXPECT_EQ(dict.Item(abs), "ABS");
  EXPECT_EQ(dict.Item(esp), " ESP");
  EXPECT_EQ(dict.size(), 2u);

  std::uint32_t n = 0;
  EXPECT_FALSE(dict.NumberOf("", n));
  EXPECT_FALSE(dict.NumberOf(std::string(TextItemDictionary::kLongestItem + 1, 'x'), n));
  EXPECT_TRUE(dict.NumberOf(std::string(TextItemDictionary::kLongestItem, 'x'), n));
  EXPECT_TRUE(dict.NumberOf(std::string("a\0b", 3), n));
  // The view needs its length of 3, because a plain literal would be cut at the NUL. The next
  // check makes sure the item was not cut that way.
  EXPECT_EQ(dict.Item(n), std::string_view("a\0b", 3));
  EXPECT_NE(dict.Item(n), "a");
}

TEST(TextItemDictionary, AFullDictionaryTakesNoMoreItemsAndKeepsTheOld) {
  TextItemDictionary dict;
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < TextItemDictionary::kCapacity; ++i) {
    // Counting from 100000 gives the small numbers six digits as well, so the items are long, two
    // characters below the limit, and still all different.
    ASSERT_TRUE(dict.NumberOf(std::string(TextItemDictionary::kLongestItem - 8, 'k') + std::to_string(100000 + i), n));
    ASSERT_EQ(n, i);
  }
  EXPECT_FALSE(dict.NumberOf("neu", n));
  // This text was item 7 of the loop. A full dictionary refuses new items only and still finds the
  // known ones under their old numbers.
  EXPECT_TRUE(dict.NumberOf(std::string(TextItemDictionary::kLongestItem - 8, 'k') + "100007", n));
  EXPECT_EQ(n, 7u);
  EXPECT_EQ(dict.size(), TextItemDictionary::kCapacity);
}
