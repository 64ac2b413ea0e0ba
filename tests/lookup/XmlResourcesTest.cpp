/*
 * Tests that built-in XML texts load by id, and that their source, like the sinks for lookup
 * messages and log lines, can be replaced for one scope and is back in place afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/UserMessage.h"
#include "lookup/LookupMessages.h"
#include "lookup/XmlResources.h"

TEST(XmlResources, BuiltInTextsAreThere) {
  struct Case {
    int id;
    const char* root;
    bool bom;
  } cases[] = {
      {550, "<AutoscoutLookupData", true}, {551, "<Mesa2HomePage", false}, {556, "<Makes>", false},        {376, "<MarkeDataList>", true},
      {377, "<ModellDataList>", true},     {378, "<MarkeDataList>", true}, {379, "<ModellDataList>", true},
  };
  for (const Case& c : cases) {
    std::string bytes;
    ASSERT_TRUE(LoadXmlResource(c.id, bytes)) << c.id;
    // With position 0, rfind can match only at the very start, which makes this a prefix test for
    // the UTF-8 byte order mark.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.bom) << c.id;
    EXPECT_NE(bytes.find(c.root), std::string::npos) << c.id;
  }
}

TEST(XmlResources, UnknownIdIsMissing) {
  // The old content shows that a failed load empties the buffer.
  std::string bytes = "alt";
  EXPECT_FALSE(LoadXmlResource(552, bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(XmlResources, SourceCanBeReplacedAndRestored) {
  {
    // This source writes text even when it returns false, so id 550 shows that "x550" is
    // discarded.
    ScopedXmlResourceSource source([](int id, std::string& bytes) {
      bytes = "x" + std::to_string(id);
      return id == 1;
    });
    std::string bytes;
    EXPECT_TRUE(LoadXmlResource(1, bytes));
    EXPECT_EQ(bytes, "x1");
    EXPECT_FALSE(LoadXmlResource(550, bytes));
    EXPECT_TRUE(bytes.empty());
  }
  std::string bytes;
  EXPECT_TRUE(LoadXmlResource(550, bytes));
}

TEST(LookupMessages, SinksReceiveTheTextAndAreRestored) {
  std::string message, line;
  {
    ScopedLookupSinks sinks([&](const std::string& t) { message = t; },
                            [&](const std::string& t) { line = t; });
    ShowLookupMessage("Meldung ä");
    LogLookupLine("Zeile");
  }
  EXPECT_EQ(message, "Meldung ä");
  EXPECT_EQ(line, "Zeile");
  // Without a sink of their own, messages take the dealer's message box.
  message.clear();
  std::string shown;
  SetUserMessageHandler([&](const std::string& t, const std::string&, int) { shown = t; });
  ShowLookupMessage("Standard ü");
  // The handler refers to the local variable shown, so it must be removed before shown goes out of
  // scope.
  SetUserMessageHandler({});
  EXPECT_TRUE(message.empty());
  EXPECT_EQ(shown, "Standard ü");
}
