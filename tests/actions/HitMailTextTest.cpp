// Subject, body and message of a hit mail.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MailFixtures.h"
#include "MailMessageReader.h"
#include "actions/HitMailText.h"

TEST(HitMailText, SubjectAndBodyOfTheFixture) {
  const CarContainerPtr v = MailFixtureVehicle();
  const HitMailText mail = BuildHitMail(*v, v->detailurl);
  EXPECT_EQ(mail.subject, "BMW 320d Touring 18.900 Euro");
  EXPECT_EQ(mail.body, kMailFixtureBody);
}

TEST(HitMailText, PriceNameAndBlocks) {
  struct Case {
    const char* what;
    const char* price;
    const char* features;
    const char* freetext;
    const char* subject;
    const char* priceLine;
    const char* ending;  // the end of the body
  } const cases[] = {
      {"empty price", "", "", "", "BMW 320d Touring  Euro", "\nPreis:  Euro\n",
       "Zum Inserat:\nhttps://www.autoscout24.de/angebote/bmw-320d-abc"},
      {"price ending in a blank and the euro sign", " 9.999 €", "", "", "BMW 320d Touring 9.999 Euro",
       "\nPreis: 9.999 Euro\n", "bmw-320d-abc"},
      {"features only", "1 €", "Klima, ABS", "", "BMW 320d Touring 1 Euro", "\nPreis: 1 Euro\n",
       "bmw-320d-abc\n\nAusstattung:\nKlima, ABS"},
      {"features before the description", "1", "Klima", "Top &amp; gepflegt", "BMW 320d Touring 1 Euro",
       "\nPreis: 1 Euro\n", "bmw-320d-abc\n\nAusstattung:\nKlima\n\nBeschreibung:\nTop & gepflegt"},
  };
  for (const Case& c : cases) {
    CarContainerPtr v = MailFixtureVehicle();
    v->Preis = c.price;
    v->Features = c.features;
    v->freetext = c.freetext;
    const HitMailText mail = BuildHitMail(*v, v->detailurl);
    EXPECT_EQ(mail.subject, c.subject) << c.what;
    EXPECT_NE(mail.body.find(c.priceLine), std::string::npos) << c.what << "\n" << mail.body;
    const std::string ending = c.ending;
    ASSERT_GE(mail.body.size(), ending.size()) << c.what;
    EXPECT_EQ(mail.body.substr(mail.body.size() - ending.size()), ending) << c.what;
  }
}

TEST(HitMailText, ValuesAreNotReadAsMarkers) {
  CarContainerPtr v = MailFixtureVehicle();
  v->Autoname = "<subject>X</subject> <preis>";
  v->Farbe = "<!--link-->";
  const HitMailText mail = BuildHitMail(*v, "https://l");
  EXPECT_EQ(mail.subject, "<subject>X</subject> <preis> 18.900 Euro");
  EXPECT_NE(mail.body.find("\nFarbe: <!--link-->\n"), std::string::npos);
}

TEST(HitMailText, MobileLinkOption) {
  struct Case {
    const char* market;
    bool option;
    const char* link;
  } const cases[] = {
      {"Mobile (PKW)", true, "https://m.mobile.de/ad/abc"},
      {"Mobile (PKW)", false, "https://www.autoscout24.de/angebote/bmw-320d-abc"},
      {"AutoScout24", true, "https://www.autoscout24.de/angebote/bmw-320d-abc"},
  };
  for (const Case& c : cases) {
    CarContainerPtr v = MailFixtureVehicle();
    v->Boerse = c.market;
    EXPECT_EQ(HitMailLink(*v, c.option, "https://m.mobile.de/ad/abc"), c.link) << c.market << c.option;
  }
}

TEST(HitMailText, RecipientsAndControlCharacters) {
  EXPECT_EQ(SplitRecipients(" a@x.de ; B@y.de;;\r\nc@z.de\r\n"),
            (std::vector<std::string>{"a@x.de", "B@y.de", "c@z.de"}));
  EXPECT_TRUE(SplitRecipients(" ; ").empty());
  EXPECT_EQ(WithoutControlCharacters("a\r\nb\tc\x7F" "d"), "abcd");
}

TEST(HitMailText, SubjectHeaderEncoding) {
  EXPECT_EQ(EncodeSubjectHeader("VW Golf 1 Euro"), "VW Golf 1 Euro");
  EXPECT_EQ(EncodeSubjectHeader("VW\r\nBcc: x@y.de"), "VWBcc: x@y.de");
  // Non-ASCII: encoded words, each line short, decoding gives the text back.
  const std::string name = "Škoda Fabia Grün € " + std::string(80, 'x');
  const std::string header = EncodeSubjectHeader(name);
  EXPECT_EQ(header.rfind("=?UTF-8?B?", 0), 0u);
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find("\r\n", start);
    if (end == std::string::npos) end = header.size();
    EXPECT_LE(end - start, 76u);
    start = end + 2;
  }
  EXPECT_EQ(ReadSmtpData("Subject: " + header + "\r\n\r\n").subject, name);
}

TEST(HitMailText, MessageHeadersAndBody) {
  SmtpMessageParts parts;
  parts.sender = "haendler@firma.de";
  parts.recipients = {"a@x.de", "b@y.de"};
  parts.text = {"Audi A4\r\nBcc: spy@evil.de 1 Euro", "Zeile 1\n.\nGrün und \xFC" "ber " + std::string(100, 'y')};
  parts.mailer = "Kolibra Tamaro Version 1.0";
  parts.date = 0;
  const ReadMail mail = ReadSmtpData(BuildSmtpMessage(parts));
  EXPECT_EQ(mail.headers.at("From"), "<haendler@firma.de>");
  EXPECT_EQ(mail.headers.at("Reply-To"), "<haendler@firma.de>");
  EXPECT_EQ(mail.headers.at("To"), "<a@x.de>, <b@y.de>");
  EXPECT_EQ(mail.headers.at("Content-Type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(mail.headers.at("X-Mailer"), "Kolibra Tamaro Version 1.0");
  EXPECT_EQ(mail.headers.at("Date"), "Thu, 01 Jan 1970 00:00:00 +0000");
  EXPECT_EQ(mail.headers.count("Bcc"), 0u);
  EXPECT_EQ(mail.subject, "Audi A4Bcc: spy@evil.de 1 Euro");
  EXPECT_EQ(mail.body, parts.text.body);
  // No line of the message is longer than 78 characters.
  const std::string raw = BuildSmtpMessage(parts);
  std::size_t start = 0;
  while (start < raw.size()) {
    const std::size_t end = raw.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, 78u);
    start = end + 2;
  }
}

// Every message carries a Message-ID of its own: a random part and the
// sender's domain, "kolibra-tamaro.local" when the sender has none a header
// can carry.
TEST(HitMailText, MessageIdOfTheSendersDomainAndNewForEachMessage) {
  struct Case {
    const char* sender;
    const char* domain;
  } const cases[] = {
      {"haendler@firma.de", "firma.de"},
      {" verkauf@Auto-Haus24.example.com ", "Auto-Haus24.example.com"},
      {"a@b@mail.firma.de", "mail.firma.de"},
      {"Autohaus <info@firma.de>", "firma.de"},
      {"haendler", "kolibra-tamaro.local"},
      {"", "kolibra-tamaro.local"},
      {"haendler@", "kolibra-tamaro.local"},
      {"haendler@firma.de\r\n", "firma.de"},
      {"haendler@m\xFCller.de", "kolibra-tamaro.local"},
      {"haendler@firma..de", "kolibra-tamaro.local"},
      {"haendler@.firma.de", "kolibra-tamaro.local"},
      {"haendler@firma de", "kolibra-tamaro.local"},
  };
  const auto idOfMessageFrom = [](const std::string& sender) {
    SmtpMessageParts parts;
    parts.sender = sender;
    parts.recipients = {"kunde@x.de"};
    parts.text = {"Audi A4 1 Euro", "Audi A4"};
    return ReadSmtpData(BuildSmtpMessage(parts)).headers["Message-ID"];
  };
  for (const Case& c : cases) {
    const std::string id = idOfMessageFrom(c.sender);
    EXPECT_EQ(mail_reader::MessageIdDomain(id), c.domain) << c.sender << ": " << id;
  }
  // One per message: the same parts built again get another id.
  std::set<std::string> ids;
  for (int i = 0; i < 50; ++i) ids.insert(idOfMessageFrom("haendler@firma.de"));
  EXPECT_EQ(ids.size(), 50u);
}
