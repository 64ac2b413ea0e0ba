// The proxy dialog and the extended settings dialog.
#include <QCheckBox>
#include <QLineEdit>

#include "core/Logger.h"
#include "ui/dlg_optionsExtended.h"
#include "ui/dlg_proxyConfig.h"
#include "SettingsDialogFixture.h"

namespace {

// Puts a known proxy record into theConfig before each test and saves it, so a test can open the
// dialog, click OK or Cancel and compare the outcome with a fixed start. Results are read in three
// places: theConfig in memory, a second ApplicationConfig loaded from disk, and the raw bytes of
// the settings file and the log. The extended settings tests further down use the base fixture
// directly, because they set start values of their own.
class ProxyDialogTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    ProxySettings p;
    // The two flags differ, and so do the four texts, so a dialog that mixed up two controls would
    // fail the tests.
    p.useProxy = false;
    p.isAutoProxy = true;
    p.proxyserver = "proxy.example";
    p.proxyPort = "3128";
    p.proxyuser = "haendler";
    p.proxypass = "Alt-Geheim";
    theConfig.SetProxy(p);
    // Taken after SetProxy, so the bytes already hold this record; CancelStoresNothing compares
    // the file with them.
    startBytes = SaveStart();
  }
  // Reads the whole log as it stands at the moment of the call, so call it after the action under
  // test.
  std::string RunLog() const {
    return ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
  }
  std::string startBytes;
};

}  // namespace

TEST_F(ProxyDialogTest, ShowsTheProxyRecord) {
  dlg_proxyConfig dlg;
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Proxy Server konfigurieren"));
  // Control ids of this dialog: 1434 is useProxy, 1472 isAutoProxy, 1164 the server, 1165 the
  // port, 1444 the user and 1445 the password.
  EXPECT_FALSE(Control<QCheckBox>(&dlg, 1434)->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(&dlg, 1472)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(&dlg, 1164)->text(), QStringLiteral("proxy.example"));
  EXPECT_EQ(Control<QLineEdit>(&dlg, 1165)->text(), QStringLiteral("3128"));
  EXPECT_EQ(Control<QLineEdit>(&dlg, 1444)->text(), QStringLiteral("haendler"));
  QLineEdit* password = Control<QLineEdit>(&dlg, 1445);
  // The echo mode only masks the display; text() still returns the real password, which the next
  // check relies on.
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(password->text(), QStringLiteral("Alt-Geheim"));
  EXPECT_EQ(Control<QWidget>(&dlg, 1441)->property("text").toString(), QStringLiteral("Kennwort"));
  Shot(&dlg, "proxy_dialog.png");
}

TEST_F(ProxyDialogTest, OkStoresTrimmedTextsAndSavesThePasswordProtected) {
  dlg_proxyConfig dlg;
  dlg.show();
  Control<QLineEdit>(&dlg, 1164)->setText(QStringLiteral("  proxy.firma.de \t"));
  Control<QLineEdit>(&dlg, 1165)->setText(QStringLiteral(" 80a "));  // not checked: kept as text
  Control<QLineEdit>(&dlg, 1444)->setText(QStringLiteral(" neu "));
  // The last letter lies outside ASCII, so the check of proxypass below covers the character
  // conversion too.
  Control<QLineEdit>(&dlg, 1445)->setText(QStringLiteral("Neu-Geheim\u00e4"));
  // The box starts off, so one click switches it on; 1472 is left alone and must stay on.
  Click(&dlg, 1434);
  Click(&dlg, IDOK);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  const ProxySettings p = theConfig.GetProxy();
  EXPECT_TRUE(p.useProxy);
  EXPECT_TRUE(p.isAutoProxy);  // both may be on
  EXPECT_EQ(p.proxyserver, "proxy.firma.de");
  EXPECT_EQ(p.proxyPort, "80a");
  EXPECT_EQ(p.proxyuser, "neu");
  // The config holds the letter as the single byte E4. UTF-8 would give the two bytes C3 A4 and
  // fail here.
  EXPECT_EQ(p.proxypass, "Neu-Geheim\xe4");

  // A fresh object loaded from disk shows that the values reached the file and that the protected
  // password can be read back.
  ApplicationConfig saved;
  saved.Load();
  EXPECT_EQ(saved.GetProxy(), p);
  // The password is in the file only in protected form, and never in the log.
  const std::string file = SettingsFileBytes();
  // Searches only the ASCII part, so the result does not hang on how the last letter is encoded.
  EXPECT_EQ(file.find("Neu-Geheim"), std::string::npos);
  // Without this check the one before would also pass if the password had not been written at all.
  EXPECT_NE(file.find("<proxypass>{AES256GCM}"), std::string::npos);
  const std::string log = RunLog();
  // Shows that the save was logged, so the missing password in the next check is not just the
  // result of an empty log.
  EXPECT_NE(log.find("ApplicationConfig gespeichert"), std::string::npos);
  EXPECT_EQ(log.find("Neu-Geheim"), std::string::npos);
}

TEST_F(ProxyDialogTest, OkWithTheProxyOffKeepsTheTexts) {
  dlg_proxyConfig dlg;
  dlg.show();
  Click(&dlg, 1472);  // automatic detection off as well
  Click(&dlg, IDOK);
  ApplicationConfig saved;
  saved.Load();
  const ProxySettings p = saved.GetProxy();
  EXPECT_FALSE(p.useProxy);
  EXPECT_FALSE(p.isAutoProxy);
  EXPECT_EQ(p.proxyserver, "proxy.example");
  EXPECT_EQ(p.proxyPort, "3128");
  EXPECT_EQ(p.proxyuser, "haendler");
  EXPECT_EQ(p.proxypass, "Alt-Geheim");
}

TEST_F(ProxyDialogTest, CancelStoresNothing) {
  const ProxySettings before = theConfig.GetProxy();
  dlg_proxyConfig dlg;
  dlg.show();
  // A text, the password and a box are changed, so Cancel has something of each kind to drop.
  Control<QLineEdit>(&dlg, 1164)->setText(QStringLiteral("other"));
  Control<QLineEdit>(&dlg, 1445)->setText(QStringLiteral("x"));
  Click(&dlg, 1434);
  Click(&dlg, IDCANCEL);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(theConfig.GetProxy(), before);
  // Comparing bytes also notices a change to the file outside the proxy record.
  EXPECT_EQ(SettingsFileBytes(), startBytes);
}

TEST_F(SettingsDialogTest, ExtendedSettingsShowStoreAndSave) {
  theConfig.useMobileOverSpider = false;
  theConfig.useMobileOverPartner = true;
  theConfig.useMobilePartnerAndSpiderCrossReadFiltering = true;
  const std::string start = SaveStart();

  {
    // The inner block destroys the cancelled dialog before the second one is built, so the second
    // starts from theConfig again.
    dlg_optionsExtended dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Erweiterte Einstellungen"));
    EXPECT_FALSE(Control<QCheckBox>(&dlg, 1792)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(&dlg, 1793)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(&dlg, 1795)->isChecked());
    EXPECT_EQ(Control<QCheckBox>(&dlg, 1792)->text(), QStringLiteral("Mobile \u00fcber Server"));
    EXPECT_EQ(Control<QCheckBox>(&dlg, 1793)->text(), QStringLiteral("Mobile direkt"));
    EXPECT_EQ(Control<QWidget>(&dlg, 1794)->property("text").toString(),
              QStringLiteral("(Mehrfachauswahl m\u00f6glich)"));
    Shot(&dlg, "extended_settings_dialog.png");
    // Both sources off is allowed; cancel stores nothing.
    Click(&dlg, 1793);
    Click(&dlg, IDCANCEL);
  }
  EXPECT_TRUE(theConfig.useMobileOverPartner);
  EXPECT_EQ(SettingsFileBytes(), start);

  dlg_optionsExtended dlg;
  dlg.show();
  // One click on each box turns off, on, on into on, off, off. Had the cancelled click on 1793
  // leaked into theConfig, that box would start off here and end up on.
  Click(&dlg, 1792);
  Click(&dlg, 1793);
  Click(&dlg, 1795);
  Click(&dlg, IDOK);
  EXPECT_TRUE(theConfig.useMobileOverSpider);
  EXPECT_FALSE(theConfig.useMobileOverPartner);
  EXPECT_FALSE(theConfig.useMobilePartnerAndSpiderCrossReadFiltering);
  ApplicationConfig saved;
  saved.Load();
  EXPECT_TRUE(saved.useMobileOverSpider);
  EXPECT_FALSE(saved.useMobileOverPartner);
  EXPECT_FALSE(saved.useMobilePartnerAndSpiderCrossReadFiltering);
}

// The customer data and the support upload account: shown, stored trimmed,
// saved at once; the key and the password are not readable on screen.
TEST_F(SettingsDialogTest, ExtendedSettingsHoldTheCustomerDataAndTheSupportAccount) {
  // One row per text field. The member pointer lets the same row address theConfig through GetText
  // and the loaded copy through .*field.
  struct Row {
    int label, edit;
    const char16_t* caption;
    std::string ApplicationConfig::*field;
    const char* typed;
    const char* stored;
    bool hidden;
  };
  // Only the first row is typed with blanks around it, so that row covers the trimming.
  const Row rows[] = {
      {1801, 1796, u"Kundennummer", &ApplicationConfig::ClientID, " KD-4711 ", "KD-4711", false},
      {1802, 1797, u"Kundenschl\u00fcssel", &ApplicationConfig::ClientKey, "Schl-0815", "Schl-0815", true},
      {1803, 1798, u"Support-Server", &ApplicationConfig::SupportFtpHost, "ftp.support.invalid", "ftp.support.invalid",
       false},
      {1804, 1799, u"Support-Benutzer", &ApplicationConfig::SupportFtpUser, "kunde", "kunde", false},
      {1805, 1800, u"Support-Passwort", &ApplicationConfig::SupportFtpPassword, "Pw-1", "Pw-1", true},
  };
  theConfig.SetText(&ApplicationConfig::ClientID, "K-alt");
  SaveStart();
  {
    dlg_optionsExtended dlg;
    dlg.show();
    for (const Row& r : rows) {
      EXPECT_EQ(Control<QWidget>(&dlg, r.label)->property("text").toString(), QString::fromUtf16(r.caption));
      auto* edit = Control<QLineEdit>(&dlg, r.edit);
      // Compares two bools, so a masked field that should be readable fails as well.
      EXPECT_EQ(edit->echoMode() == QLineEdit::Password, r.hidden) << r.edit;
      if (r.field == &ApplicationConfig::ClientID) EXPECT_EQ(edit->text(), QStringLiteral("K-alt"));
      edit->setText(QString::fromUtf8(r.typed));
    }
    Click(&dlg, IDOK);
  }
  ApplicationConfig saved;
  saved.Load();
  for (const Row& r : rows) {
    EXPECT_EQ(theConfig.GetText(r.field), r.stored) << r.edit;
    EXPECT_EQ(saved.*r.field, r.stored) << r.edit;
  }
  // Empties the five texts in theConfig again; this changes memory only, as no save follows.
  for (const Row& r : rows) theConfig.SetText(r.field, "");
}
