/*
 * Checks the values an ApplicationConfig holds right after it is built. Tables pair a field's name
 * and member pointer with its expected value, and ExpectInitialValues walks them against the
 * object it is given: once a fresh heap object, once a stack object built while the global
 * theConfig holds other settings. The remaining tests cover the order of the routing fields, the
 * year, the copy rules and the address text for a URL. Tests that expect a made-up year install a
 * FakeClock through ScopedClock and set it before they build the object, because the year is taken
 * at construction.
 */
#include "config/ApplicationConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Clock.h"

namespace {

// The member pointer lets one loop read the same field from whichever object it is given; the name
// serves only as the label of a failed check.
struct FlagCase {
  const char* name;
  bool ApplicationConfig::*field;
  bool initial;
};

struct IntCase {
  const char* name;
  int ApplicationConfig::*field;
  int initial;
};

struct TextCase {
  const char* name;
  std::string ApplicationConfig::*field;
  const char* initial;
};

// A COLORREF keeps red in its lowest byte, so the hex number reads blue, green, red from left to
// right. The channels are listed apart from the number so that a value typed in the web order, red
// first, fails the check.
struct ColourCase {
  const char* name;
  COLORREF ApplicationConfig::*field;
  COLORREF initial;
  int red, green, blue;
};

// One argument yields both the label and the member pointer, so the two cannot drift apart:
// F(sound, false) becomes FlagCase{"sound", &ApplicationConfig::sound, false}. A renamed field
// stops the build instead of dropping out of the test. The one-letter names are undefined again
// after the tables to keep them away from later code.
#define F(field, v) FlagCase{#field, &ApplicationConfig::field, v}
#define I(field, v) IntCase{#field, &ApplicationConfig::field, v}
#define T(field, v) TextCase{#field, &ApplicationConfig::field, v}

const std::vector<FlagCase> kFlags = {
    F(sound, false),
    F(soundwav, false),
    F(loadvehiclesonstartup, false),
    F(showAdvancedFilterForStockView, false),
    F(movePricedVehiclesToParkdeck, true),
    F(ShowExposePicture, true),
    F(showPricingMargin, false),
    F(includeFeaturesForPricing, false),
    F(SaveParkdeck, true),
    F(WriteCSVFile, false),
    F(ballon, false),
    F(warnings, false),
    F(show_traffic, false),
    F(archiveSortFlag, false),
    F(hitListSortFlag, false),
    F(BrowserAutomatisch, false),
    F(BigLetters, false),
    F(Phoner, false),
    F(Skype, false),
    F(useMobileOverSpider, false),
    F(useMobileOverPartner, true),
    F(useMobilePartnerAndSpiderCrossReadFiltering, true),
    F(choosePhoneNumber, false),
    F(directdial, false),
    F(markprivatesearch, true),
    F(markAuctionVehicles, true),
    F(markLoadedVehicles, true),
    F(markSuppressedVehicles, true),
    F(parkdeckSortFlag, false),
    F(auctionSortFlag, false),
    F(showAllChangedVehicleMobile, true),
    F(ballon_links, false),
    F(Ersatzteilfilter, false),
    F(Postleitzahlfilter, false),
    F(automaticColorAgents, false),
    F(UseMobileDealerWebpages, false),
    F(ReadAutoscoutInventory, true),
    F(UseReaderInterfaces, true),
    F(exposeShowPicture, true),
    F(fullScreen, false),
    F(inTray, false),
    F(controlsShown, false),
    F(config_writeWebErrorLog, false),
    F(config_writeErrorLog, false),
    F(config_writeSoapLog2, false),
    F(DoWriteExtendedRunLog, false),
    F(ShowMwst, false),
    F(useDoubleCountingEX, true),
    F(filterBcaVehicles, true),
    F(filterEasyautosaleVehicles, true),
    F(abortIfTooMuchVehicles, false),
    F(showVehicleDetailList, false),
    F(reloadVehicleImages2, false),
    F(fillBothVehicleLists2, false),
    F(showAuctionNotificationsFirstRound, false),
    F(email_senden, false),
    F(email_senden_alle, false),
    F(mail_UseMapi, true),
    F(mail_use_mobilBrowersUrl, false),
    F(mail_UseSSL, false),
    F(mail_UseTLS, false),
    F(mail_ShowSmtpMessage, false),
    F(auslandsvorwahl, true),
    F(serviceMode, false),
    F(skipUpdate, false),
    F(UseMobileServersiteLookup, true),
};

// A new number field is checked only once it has a row here; the loop knows nothing of fields that
// are missing from the table.
const std::vector<IntCase> kInts = {
    I(hitListMaxRows, 125000),
    I(hitListTrimRows, 25000),
    I(tage_fahrzeuge_speichern, 0),
    I(tage_parkplatz_speichern, 0),
    I(autoscoutTooManyLimit, 500),
    I(mobileBridgeTooManyLimit, 300),
    I(erste_runde, 1),
    I(httpTimeoutMs, 30000),
    I(config_waitcycle, 0),
    I(listTop, 42),
    I(bcaFetchFirstBeforeAuctionsStartHours, 24),
    I(liveFeedPort, 80),
    I(maxConcurrentSearchThreadCount, 500),
};

const std::vector<TextCase> kTexts = {
    T(EigeneAdresseStrasse, ""),
    T(EigeneAdressePLZ, ""),
    T(EigeneAdresseStadt, ""),
    T(bcaETag, ""),
    T(tableheight, ""),
    T(ClientID, ""),
    T(doppelklick, ""),
    T(liveFeedHost, "push.kolibra-software.de"),
    T(serviceCredential, ""),
    T(amtskennziffer, ""),
    T(phoneNumberPostfix, ""),
    T(PathToPhoner, ""),
    T(emailadresse, ""),
    T(mail_ServerHost, ""),
    T(mail_ServerPort, ""),
    T(mail_Username, ""),
    T(mail_Password, ""),
    T(mail_MailSender, ""),
    T(ClientKey, ""),
    T(lastPathForExposePicture, ""),
    T(detailPageCreditSuffixes, ""),
};

// Worked example: 0xD670DA has the low byte DA = 218 for red, 70 = 112 for green and D6 = 214 for
// blue.
const std::vector<ColourCase> kColours = {
    {"defaultAgentenfarbeImport", &ApplicationConfig::defaultAgentenfarbeImport, 0xFFFFFF, 255, 255, 255},
    {"privateColor", &ApplicationConfig::privateColor, 0xB4B4FF, 255, 180, 180},
    {"auctionColor", &ApplicationConfig::auctionColor, 0xB4B49B, 155, 180, 180},
    {"loadedColor", &ApplicationConfig::loadedColor, 0x6E6E6E, 110, 110, 110},
    {"suppressedColor", &ApplicationConfig::suppressedColor, 0xD670DA, 218, 112, 214},
};

#undef F
#undef I
#undef T

// Takes the object by reference because ApplicationConfig cannot be copied. The checks are EXPECT
// and not ASSERT, so one wrong field does not hide the others. currentYear is left to the callers,
// since it depends on the clock they set.
void ExpectInitialValues(const ApplicationConfig& c) {
  for (const auto& f : kFlags) EXPECT_EQ(c.*(f.field), f.initial) << f.name;
  for (const auto& i : kInts) EXPECT_EQ(c.*(i.field), i.initial) << i.name;
  for (const auto& t : kTexts) EXPECT_EQ(c.*(t.field), t.initial) << t.name;
  for (const auto& col : kColours) {
    // Splits the colour by shifting: for 0xB4B49B the low byte 9B gives red 155, the next B4 green
    // 180 and the third B4 blue 180.
    COLORREF v = c.*(col.field);
    EXPECT_EQ(v, col.initial) << col.name;
    EXPECT_EQ(static_cast<int>(v & 0xFF), col.red) << col.name;
    EXPECT_EQ(static_cast<int>((v >> 8) & 0xFF), col.green) << col.name;
    EXPECT_EQ(static_cast<int>((v >> 16) & 0xFF), col.blue) << col.name;
  }

  // Among these flags only IsActive and IncludePlatform start as false. The mixture means that
  // neither clearing the whole struct nor setting it all to true would pass.
  const SupressConfig& s = c.supress;
  EXPECT_FALSE(s.IsActive);
  EXPECT_TRUE(s.IncludeMakeModell);
  EXPECT_TRUE(s.IncludeCategory);
  EXPECT_TRUE(s.IncludePrice);
  EXPECT_TRUE(s.IncludeFirstRegistration);
  EXPECT_TRUE(s.IncludeMileage);
  EXPECT_TRUE(s.IncludePower);
  EXPECT_TRUE(s.IncludeColor);
  EXPECT_TRUE(s.IncludeCity);
  EXPECT_FALSE(s.IncludePlatform);
  EXPECT_TRUE(s.SuppressDuplicateIncludeLoadedVehicle);
  EXPECT_TRUE(s.SuppressIncludeAgentID);
  EXPECT_TRUE(s.ShowSuppressedDuplicatesInSortlist);
  EXPECT_TRUE(s.ShowSuppressedSparePartsInSortlist);
  EXPECT_TRUE(s.ShowSuppressedZipFilterInSortlist);

  EXPECT_TRUE(c.ignore.IgnoreMissingInspectionDate);
  EXPECT_TRUE(c.ignore.IgnoreMissingDistance);
  EXPECT_TRUE(c.ignore.IgnoreMissingFirstRegistration);
  EXPECT_TRUE(c.ignore.IgnoreMissingLicenseWeight);

  // Routing: hosts and the AutoScout24 destination and the delay text empty,
  // the twelve Mobile destinations "MarketDB".
  for (std::size_t i = 0; i < MarketServerConfig::kFields.size(); ++i) {
    // Both ends are included, so 5 to 16 makes twelve entries. The range relies on the order of
    // kFields, which RoutingFieldsFollowTheRoutingNumbering pins at its borders; a field inserted
    // before index 17 moves the range and both places must follow.
    bool marketDb = i >= 5 && i <= 16;
    EXPECT_EQ(c.markets.*(MarketServerConfig::kFields[i]), marketDb ? "MarketDB" : "") << "routing field " << i;
  }

  EXPECT_FALSE(c.proxy.useProxy);
  EXPECT_FALSE(c.proxy.isAutoProxy);
  EXPECT_EQ(c.proxy.proxyserver, "");
  EXPECT_EQ(c.proxy.proxyPort, "");
  EXPECT_EQ(c.proxy.proxyuser, "");
  EXPECT_EQ(c.proxy.proxypass, "");

  // Equality with a default ServiceSession would still hold if the struct itself began with some
  // text, so the four texts are compared with the empty string as well.
  EXPECT_EQ(c.session, ServiceSession{});
  EXPECT_EQ(c.session.adClientToken, "");
  EXPECT_EQ(c.session.searchClientToken, "");
  EXPECT_EQ(c.session.adSessionId, "");
  EXPECT_EQ(c.session.searchSessionId, "");

  // Noon on 1 January 2016, local time (11:00 UTC in Berlin).
  std::tm tm = LocalTime(static_cast<std::time_t>(c.bcaLastPullRequest));
  // tm_year counts from 1900 and tm_mon from 0, so 2016 is stored as 116 and January as 0.
  EXPECT_EQ(tm.tm_year + 1900, 2016);
  EXPECT_EQ(tm.tm_mon, 0);
  EXPECT_EQ(tm.tm_mday, 1);
  EXPECT_EQ(tm.tm_hour, 12);
  EXPECT_EQ(tm.tm_min, 0);
  EXPECT_EQ(tm.tm_sec, 0);
}

}  // namespace

TEST(ApplicationConfig, FreshObjectHoldsEveryInitialValue) {
  FakeClock clock;
  ScopedClock scope(&clock);
  // Must come before the object is built; setting the clock afterwards would leave the year of
  // construction in currentYear.
  clock.SetLocal(2027, 6, 15, 10, 0, 0);
  auto c = std::make_unique<ApplicationConfig>();
  ExpectInitialValues(*c);
  EXPECT_EQ(c->currentYear, 2027);
}

// Compares addresses, not contents, because many of these fields hold the same text and a swap
// would go unseen. The indices checked are the borders of the groups: 0 and 4 for the hosts, 5 and
// 16 for the destinations with "MarketDB", then 17 and 18. The closing loop compares each entry
// with the later ones, so a field listed twice is found.
TEST(ApplicationConfig, RoutingFieldsFollowTheRoutingNumbering) {
  ApplicationConfig c;
  EXPECT_EQ(&(c.markets.*(MarketServerConfig::kFields[0])), &c.markets.mobileBridgeSearchHost);
  EXPECT_EQ(&(c.markets.*(MarketServerConfig::kFields[4])), &c.markets.mobileSpiderHost);
  EXPECT_EQ(&(c.markets.*(MarketServerConfig::kFields[5])), &c.markets.checkDeletedDestination);
  EXPECT_EQ(&(c.markets.*(MarketServerConfig::kFields[16])), &c.markets.getSearchReducedDestination);
  EXPECT_EQ(&(c.markets.*(MarketServerConfig::kFields[17])), &c.markets.as24CheckDeletedDestination);
  EXPECT_EQ(&(c.markets.*(MarketServerConfig::kFields[18])), &c.markets.mobileApiDelay);
  // Every text appears once.
  for (std::size_t i = 0; i < MarketServerConfig::kFields.size(); ++i)
    for (std::size_t j = i + 1; j < MarketServerConfig::kFields.size(); ++j)
      EXPECT_NE(MarketServerConfig::kFields[i], MarketServerConfig::kFields[j]) << i << " " << j;
}

// Midnight UTC on 1 January 2016 is 1451606400; eleven hours add 39600 and give 1451646000.
// Comparing the plain number keeps this check independent of LocalTime, which ExpectInitialValues
// uses for the same field.
TEST(ApplicationConfig, BcaLastPullRequestIsNoonBerlinTime) {
  ApplicationConfig c;
  // 2016-01-01 12:00:00 CET = 11:00:00 UTC.
  EXPECT_EQ(c.bcaLastPullRequest, 1451646000);
}

TEST(ApplicationConfig, CurrentYearIsTheLocalYear) {
  FakeClock clock;
  ScopedClock scope(&clock);
  // Half past midnight on New Year's Day in Berlin is still the old year in UTC.
  clock.SetLocal(2031, 1, 1, 0, 30, 0);
  ApplicationConfig newYear;
  EXPECT_EQ(newYear.currentYear, 2031);
  // Last second of the old year. The clock goes backwards here, so a year remembered from the
  // first object would show up as 2031.
  clock.SetLocal(2030, 12, 31, 23, 59, 59);
  ApplicationConfig lastDay;
  EXPECT_EQ(lastDay.currentYear, 2030);
}

// The global object gets values that differ from the initial ones, such as listTop 2 against 42.
// If a new object shared or copied anything from it, ExpectInitialValues would fail on that field.
TEST(ApplicationConfig, StackCopyIgnoresTheProgramsSettings) {
  // An agent dialog builds its own object only for the year; whatever the
  // program's settings hold, the copy has the initial values.
  const bool oldSound = theConfig.sound;
  // theConfig outlives this test, so the old values are kept and put back at the end.
  const int oldListTop = theConfig.listTop;
  const std::string oldClientId = theConfig.GetText(&ApplicationConfig::ClientID);
  const bool oldIsActive = theConfig.supress.IsActive;
  theConfig.sound = true;
  theConfig.listTop = 2;
  theConfig.supress.IsActive = true;
  theConfig.SetText(&ApplicationConfig::ClientID, "K-4711");
  theConfig.SetText(&ServiceSession::adSessionId, "session-from-a-worker");

  FakeClock clock;
  ScopedClock scope(&clock);
  clock.SetLocal(2029, 3, 3, 8, 0, 0);
  {
    // The inner block destroys the copy before the checks below, so they cover its destructor as
    // well as its constructor.
    ApplicationConfig dialogCopy;
    ExpectInitialValues(dialogCopy);
    EXPECT_EQ(dialogCopy.currentYear, 2029);
  }
  // Building and dropping the copy left the program's settings alone.
  EXPECT_TRUE(theConfig.sound);
  EXPECT_EQ(theConfig.listTop, 2);
  EXPECT_EQ(theConfig.GetText(&ApplicationConfig::ClientID), "K-4711");

  // Reached after a failed check too, since EXPECT does not leave the function.
  theConfig.sound = oldSound;
  theConfig.listTop = oldListTop;
  theConfig.supress.IsActive = oldIsActive;
  theConfig.SetText(&ApplicationConfig::ClientID, oldClientId);
  theConfig.SetText(&ServiceSession::adSessionId, "");
}

// No fake clock is installed here, so both sides of the year check come from the system clock. The
// two other values are ones that no test in this file changes on theConfig.
TEST(ApplicationConfig, GlobalObjectIsBuiltWithTheYear) {
  // theConfig was built before the tests ran, on the system clock.
  EXPECT_EQ(theConfig.currentYear, NowLocal().tm_year + 1900);
  EXPECT_EQ(theConfig.maxConcurrentSearchThreadCount, 500);
  EXPECT_EQ(theConfig.markets.getAdDestination, "MarketDB");
}

// The conditions are settled at compile time: a violation stops the build, and the running test
// has nothing left to do. A 64-bit time does not overflow in 2038 as a signed 32-bit one would,
// and four bytes are the size COLORREF has on Windows.
TEST(ApplicationConfig, ObjectIsNotCopyable) {
  static_assert(!std::is_copy_constructible_v<ApplicationConfig>);
  static_assert(!std::is_copy_assignable_v<ApplicationConfig>);
  static_assert(std::has_virtual_destructor_v<ApplicationConfig>);
  static_assert(std::is_same_v<decltype(ApplicationConfig::bcaLastPullRequest), std::int64_t>);
  static_assert(sizeof(COLORREF) == 4);
}

// The result looks as if street, postcode and town were joined with one blank each and every blank
// then turned into a plus. Nothing is trimmed or merged, so three empty fields still give "++",
// and "  Weg  2 " keeps its trailing blank as a plus in front of the separator's own.
TEST(ApplicationConfig, OwnAddressForUrl) {
  struct Case {
    const char* street;
    const char* zip;
    const char* town;
    const char* url;
  };
  const Case cases[] = {
      {"Am Markt 5", "12345", "Bad Essen", "Am+Markt+5+12345+Bad+Essen"},
      {"", "", "", "++"},
      {"Hauptstraße 1", "", "", "Hauptstraße+1++"},
      {"  Weg  2 ", "49152", "Bad  Essen", "++Weg++2++49152+Bad++Essen"},
      // Only blanks are replaced; a tab stays.
      {"A\tB", "1", "C", "A\tB+1+C"},
  };
  for (const Case& k : cases) {
    ApplicationConfig c;
    c.SetText(&ApplicationConfig::EigeneAdresseStrasse, k.street);
    c.SetText(&ApplicationConfig::EigeneAdressePLZ, k.zip);
    c.SetText(&ApplicationConfig::EigeneAdresseStadt, k.town);
    EXPECT_EQ(c.GetOwnAddressForUrl(), k.url) << k.street << "|" << k.zip << "|" << k.town;
    // The fields themselves keep their blanks.
    EXPECT_EQ(c.EigeneAdresseStrasse, k.street);
  }
}

// The letter ö has to be the single byte F6 at index 1. As UTF-8 it would be the two bytes C3 B6
// and the check would see C3, so the literals must reach the program in Windows-1252. The empty
// postcode explains the two pluses in a row.
TEST(ApplicationConfig, OwnAddressKeepsWindows1252Bytes) {
  ApplicationConfig c;
  c.EigeneAdresseStrasse = "Königsallee 1";
  c.EigeneAdresseStadt = "Düsseldorf";
  const std::string url = c.GetOwnAddressForUrl();
  EXPECT_EQ(url, "Königsallee+1++Düsseldorf");
  // Plain char may be signed, in which case F6 would compare as -10; hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(url[1]), 0xF6);  // ö in Windows-1252
}
