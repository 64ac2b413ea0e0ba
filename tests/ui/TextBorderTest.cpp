/*
 * Checks the text conversion both ways at a widget: ToQString into a shown label, FromQString back
 * to the same bytes.
 */
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

TEST(TextBorder, Windows1252TextShowsInALabel) {
  const std::string text = "Fahrzeugsuche über 7,5t – 12.500 €";
  QLabel label;
  label.setText(ToQString(text));
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  // Escapes keep the expected characters independent of this file's encoding.
  const QString expected = QStringLiteral("Fahrzeugsuche \u00fcber 7,5t \u2013 12.500 \u20ac");
  EXPECT_EQ(label.text(), expected);
  EXPECT_EQ(FromQString(label.text()), text);
  // A character outside the code page comes back as '?'.
  EXPECT_EQ(FromQString(QStringLiteral("a\u4e2d")), "a?");
}
