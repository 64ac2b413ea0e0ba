#include "core/CompactText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

TEST(CompactText, BehavesAsATextField) {
  CompactText t;
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t, "");
  t = "Klimaautomatik";
  EXPECT_FALSE(t.empty());
  EXPECT_EQ(t.size(), 14u);
  EXPECT_EQ(t, "Klimaautomatik");
  EXPECT_EQ(t, std::string("Klimaautomatik"));
  EXPECT_EQ(std::string(t), "Klimaautomatik");
  EXPECT_EQ("ABS, " + t + ", ESP", "ABS, Klimaautomatik, ESP");

  CompactText copy(t);
  t = std::string("Sitzheizung mit \0 Byte", 22);  // any bytes
  EXPECT_EQ(t.size(), 22u);
  EXPECT_EQ(copy, "Klimaautomatik");
  t = t.view().substr(0, 11);  // from its own characters
  EXPECT_EQ(t, "Sitzheizung");
  t = t;
  EXPECT_EQ(t, "Sitzheizung");
  CompactText moved(std::move(t));
  EXPECT_EQ(moved, "Sitzheizung");
  moved = std::string();
  EXPECT_TRUE(moved.empty());
  copy.clear();
  EXPECT_TRUE(copy.empty());

  std::ostringstream out;
  out << CompactText("ä");
  EXPECT_EQ(out.str(), "ä");
}

// Texts around the length kept in the object itself, assigned over each other
// in every order (also from their own characters) and moved.
// Every size, with texts on each side of their inline limits (7, 15 and 23 bytes).
template <class T>
class CompactTextSizes : public ::testing::Test {};
using TextTypes = ::testing::Types<CompactText, ShortText, MediumText>;
TYPED_TEST_SUITE(CompactTextSizes, TextTypes);

TYPED_TEST(CompactTextSizes, ShortAndLongTextsReplaceEachOther) {
  using Text = TypeParam;
  const std::string texts[] = {"", "a", "Euro 6", "1234567", "12345678", std::string("a\0b", 3),
                               std::string(7, '\0'), "Klimaautomatik", "123456789012345", "1234567890123456", "16.12.26 - 08:10:10", "12345678901234567890123", "123456789012345678901234",
                               std::string(15, '\0'), "D-80331 München, Marienplatz 1"};
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      Text t(first);
      EXPECT_EQ(t.view(), first);
      EXPECT_EQ(t.size(), first.size());
      EXPECT_EQ(t.empty(), first.empty());
      t = second;
      EXPECT_EQ(t.view(), second);
      t = t.view().substr(t.size() / 2);
      EXPECT_EQ(t.view(), second.substr(second.size() / 2));
      Text moved(std::move(t));
      EXPECT_TRUE(t.empty());
      EXPECT_EQ(moved.view(), second.substr(second.size() / 2));
      t = std::move(moved);
      EXPECT_EQ(t.view(), second.substr(second.size() / 2));
      Text copy;
      copy = t;
      EXPECT_EQ(copy, t);
      copy += t.view();  // from its own characters
      EXPECT_EQ(copy.view(), second.substr(second.size() / 2) + second.substr(second.size() / 2));
    }
  }
}

// The reads the lists and filters use on a shown field, as on a std::string.
// Every length up to past the longest inline text, each byte its own, so a
// copy that misses or repeats a byte shows.
TYPED_TEST(CompactTextSizes, EveryLengthReadsBackWhole) {
  using Text = TypeParam;
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('A' + i);
    const Text t(text);
    EXPECT_EQ(t.view(), text) << n;
    EXPECT_EQ(t.size(), n);
  }
}

TEST(ShortText, ReadsAsAString) {
  ShortText price("(MwSt.) 12.500 €");
  const std::string same = "(MwSt.) 12.500 €";
  EXPECT_EQ(price.find("12"), same.find("12"));
  EXPECT_EQ(price.find('x'), std::string::npos);
  EXPECT_EQ(price.rfind("0"), same.rfind("0"));
  EXPECT_EQ(price.substr(8), same.substr(8));
  EXPECT_EQ(price.substr(8, 2), "12");
  EXPECT_EQ(price[0], '(');
  EXPECT_TRUE(price.starts_with("(MwSt.)"));
  EXPECT_EQ(std::string(price.begin(), price.end()), same);
  EXPECT_EQ(std::string_view(price), same);
  EXPECT_EQ(price + "!", same + "!");
  EXPECT_EQ('[' + std::string(price) + ']', "[" + same + "]");
  const ShortText a("Audi"), b("BMW");
  EXPECT_LT(a, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, "Audi");
  EXPECT_EQ(std::string("Audi"), a);
}

// A record's long texts laid out in one block: each field reads its own text
// back, equal texts are kept once, and the fields stay ordinary fields
// afterwards (reassigned shorter and longer, copied, moved out of the record).
TEST(TextBlockBuilder, FieldsBorrowFromOneBlockAndStayOrdinaryFields) {
  const std::string id = "80648091-de47-df5b-9aed-d65e06a180a0";
  const std::string texts[] = {"",
                               "1234567",                       // inline in every size
                               "12345678",                      // inline from ShortText on
                               "1234567890123456",              // inline in MediumText only
                               "123456789012345678901234",      // long everywhere
                               id,
                               id,                              // the same text again
                               std::string("a\0b\0c\0d\0e\0f", 12),
                               "Anhängerkupplung, Lordosenstütze",
                               std::string(254, 'x'),           // the longest with a one-byte length
                               std::string(255, 'y'),           // the shortest with a four-byte one
                               std::string(5000, 'z')};
  constexpr std::size_t kCount = sizeof(texts) / sizeof(texts[0]);
  struct Record {
    CompactText compact[kCount];
    ShortText shortText[kCount];
    MediumText medium[kCount];
    std::unique_ptr<char[]> block;
  };
  auto record = std::make_unique<Record>();
  TextBlockBuilder builder;
  for (std::size_t i = 0; i < kCount; ++i) {
    builder.Add(record->compact[i], texts[i]);
    builder.Add(record->shortText[i], texts[i]);
    builder.Add(record->medium[i], texts[i]);
  }
  builder.Finish(record->block);
  ASSERT_NE(record->block, nullptr);
  for (std::size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(record->compact[i].view(), texts[i]) << i;
    EXPECT_EQ(record->shortText[i].view(), texts[i]) << i;
    EXPECT_EQ(record->medium[i].view(), texts[i]) << i;
    EXPECT_EQ(record->compact[i].size(), texts[i].size());
    EXPECT_EQ(record->compact[i].empty(), texts[i].empty());
  }
  // The id of several fields is kept once.
  EXPECT_EQ(record->compact[5].view().data(), record->compact[6].view().data());
  EXPECT_EQ(record->compact[5].view().data(), record->shortText[6].view().data());
  // Long texts lie in the block.
  const char* begin = record->block.get();
  EXPECT_TRUE(record->compact[4].view().data() >= begin && record->compact[4].view().data() < begin + 10000);

  // Taken out of the record: copied and moved texts have characters of their own.
  CompactText copy(record->compact[5]);
  CompactText moved(std::move(record->compact[9]));
  ShortText movedInto("alt");
  movedInto = std::move(record->shortText[11]);
  EXPECT_TRUE(record->compact[9].empty());
  EXPECT_TRUE(record->shortText[11].empty());
  // Reassigned over and over, shorter and longer.
  for (int round = 0; round < 50; ++round)
    for (std::size_t i = 0; i < kCount; ++i) {
      record->medium[i] = texts[(i + round) % kCount];
      ASSERT_EQ(record->medium[i].view(), texts[(i + round) % kCount]);
    }
  record->compact[6].clear();
  EXPECT_EQ(record->compact[5].view(), id);
  record.reset();  // the block goes with its record
  EXPECT_EQ(copy.view(), id);
  EXPECT_EQ(moved.view(), texts[9]);
  EXPECT_EQ(movedInto.view(), texts[11]);
}

// Texts of every length around the copy's steps (4, 8, 16, 32, 64 bytes)
// stand whole in the block, each beside the next: no byte of one is lost or
// written over another's.
TEST(TextBlockBuilder, EveryLengthIsCopiedWholeBesideItsNeighbours) {
  constexpr std::size_t kCount = 101;
  std::vector<std::string> texts;
  for (std::size_t n = 0; n < kCount; ++n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('A' + (n * 7 + i) % 50);
    texts.push_back(t);
  }
  // Two records (a builder takes 64 texts): lengths 0 to 50 and 51 to 100.
  struct Record {
    CompactText fields[kCount];
    std::unique_ptr<char[]> block;
  };
  for (const std::size_t from : {std::size_t{0}, std::size_t{51}}) {
    auto record = std::make_unique<Record>();
    TextBlockBuilder builder;
    const std::size_t to = from == 0 ? 51 : kCount;
    for (std::size_t n = from; n < to; ++n) builder.Add(record->fields[n], texts[n]);
    builder.Finish(record->block);
    for (std::size_t n = from; n < to; ++n) EXPECT_EQ(record->fields[n].view(), texts[n]) << n;
  }
}

// A text is kept once however many fields hold it, and only an equal text
// shares its place: texts of one length that differ, and texts whose lengths
// differ by a multiple of 64, each keep their own.
TEST(TextBlockBuilder, OnlyEqualTextsShareTheirPlace) {
  const std::string link = "https://www.easyautosale.de/fahrzeug/1001";  // 41 bytes
  const std::string texts[] = {
      link,
      std::string(41, 'a'),        // as long as the link
      std::string(105, 'a'),       // 64 longer
      link,                        // the link again
      std::string(41, 'b'),
      std::string(41, 'a'),        // an earlier one of the same length again
      link.substr(0, 40) + "2",    // differs in the last byte only
      std::string(169, 'a'),       // 128 longer than the second
      std::string(105, 'a'),
      "12345678" + link};
  constexpr std::size_t kCount = std::size(texts);
  CompactText fields[kCount];
  std::unique_ptr<char[]> block;
  TextBlockBuilder builder;
  for (std::size_t i = 0; i < kCount; ++i) builder.Add(fields[i], texts[i]);
  builder.Finish(block);
  for (std::size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(fields[i].view(), texts[i]) << i;
    for (std::size_t k = 0; k < i; ++k)
      EXPECT_EQ(fields[i].view().data() == fields[k].view().data(), texts[i] == texts[k]) << i << " " << k;
  }
}

TEST(TextBlockBuilder, ARecordWithABlockGetsItsNewTextsInItsFields) {
  std::unique_ptr<char[]> block;
  CompactText a, b;
  TextBlockBuilder first;
  first.Add(a, "https://www.autoscout24.de/angebote/x");
  first.Finish(block);
  const char* firstBlock = block.get();
  ASSERT_NE(firstBlock, nullptr);
  TextBlockBuilder second;
  second.Add(b, "https://prod.pictures.autoscout24.net/listing-images/y");
  second.Finish(block);
  EXPECT_EQ(block.get(), firstBlock);
  EXPECT_EQ(a.view(), "https://www.autoscout24.de/angebote/x");
  EXPECT_EQ(b.view(), "https://prod.pictures.autoscout24.net/listing-images/y");

  // Only short texts: no block at all.
  std::unique_ptr<char[]> none;
  TextBlockBuilder shortOnly;
  ShortText s;
  shortOnly.Add(s, "Audi");
  shortOnly.Finish(none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(s.view(), "Audi");
}

// A rare field and a shown one on the two sides of a choice read as a shown field.
TEST(CompactText, ARareFieldReadsAsAShownOneInAChoice) {
  const CompactText rare("Mercedes-Benz C 200");
  const ShortText shown("Audi");
  for (const bool takeRare : {true, false}) {
    const ShortText chosen = takeRare ? rare : shown;
    EXPECT_EQ(chosen.view(), takeRare ? "Mercedes-Benz C 200" : "Audi");
  }
  const MediumText wide = rare;
  EXPECT_EQ(wide, rare);
}
