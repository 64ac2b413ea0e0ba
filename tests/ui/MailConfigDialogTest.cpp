// "E-Mail Versand konfigurieren": the settings it shows and stores, the
// MAPI/SMTP pair, SSL/TLS, the recipient switch; a screenshot.
#include <QCheckBox>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <string>
#include <vector>

#include "dialogs/actions/dlg_MailConfig.h"
#include "platform/TextCodec.h"
#include "ui/ODMessageBox.h"
#include "SettingsDialogFixture.h"

namespace {

// Each test starts from the same settings: mailing off, SMTP chosen, SSL and TLS both on, all text
// fields filled. Controls are addressed by their numeric ids.
class MailConfigDialog : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    theConfig.email_senden = false;
    theConfig.email_senden_alle = true;
    theConfig.mail_UseMapi = false;
    theConfig.mail_UseSSL = true;
    theConfig.mail_UseTLS = true;  // both on: shown so
    theConfig.mail_use_mobilBrowersUrl = true;
    theConfig.emailadresse = "haendler@firma.de";
    theConfig.mail_ServerHost = "mail.firma.de";
    theConfig.mail_ServerPort = "465";
    theConfig.mail_Username = "haendler";
    theConfig.mail_Password = "Post-Geheim";
    theConfig.mail_MailSender = "autos@firma.de";
    SaveStart();
  }
  static bool Checked(const QWidget* d, int id) { return Control<QCheckBox>(d, id)->isChecked(); }
  // isEnabled is also false when a parent widget is disabled. Asking for a plain QWidget lets
  // labels, edits and check boxes share this helper.
  static bool Enabled(const QWidget* d, int id) { return Control<QWidget>(d, id)->isEnabled(); }
};

// The SMTP controls: labels and edits of sender, server, port, user,
// password, and the two security boxes.
const int kSmtpControls[] = {1465, 1469, 1466, 1166, 1470, 1169, 1442, 1167, 1467, 1168, 1435, 1471};

}  // namespace

TEST_F(MailConfigDialog, ShowsTheMailSettings) {
  dlg_MailConfig dlg;
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("E-Mail Versand konfigurieren"));
  // 1462 and 1463 show one setting from two sides: mail_UseMapi is false, so MAPI is unchecked and
  // SMTP checked.
  const struct {
    int id;
    const char* text;
    bool checked;
  } checks[] = {
      {1434, "E-Mail Versand aktivieren", false},
      {1461, "E-Mails von allen Agenten senden", true},
      {1462, "MAPI verwenden", false},
      {1463, "Mailserver (SMTP) verwenden", true},
      {1435, "SSL verwenden", true},
      {1471, "TLS verwenden", true},
      {1472, "URL für Mobiletelefon-Browser versenden", true},
  };
  for (const auto& c : checks) {
    EXPECT_EQ(Control<QCheckBox>(&dlg, c.id)->text(), ToQString(c.text)) << c.id;
    EXPECT_EQ(Checked(&dlg, c.id), c.checked) << c.id;
  }
  const struct {
    int id;
    const char* text;
  } edits[] = {{1468, "haendler@firma.de"}, {1166, "mail.firma.de"}, {1169, "465"},
               {1167, "haendler"},          {1168, "Post-Geheim"},  {1469, "autos@firma.de"}};
  for (const auto& e : edits) EXPECT_EQ(Control<QLineEdit>(&dlg, e.id)->text(), ToQString(e.text)) << e.id;
  // The user name is masked like the password. text() returns the real characters whatever the
  // echo mode, so the comparison above works for both.
  EXPECT_EQ(Control<QLineEdit>(&dlg, 1167)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Control<QLineEdit>(&dlg, 1168)->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(Enabled(&dlg, 1468));  // "E-Mail Versand aktivieren" is off
  for (int id : kSmtpControls) EXPECT_TRUE(Enabled(&dlg, id)) << id;
  Shot(&dlg, "mail_config_dialog.png");
}

TEST_F(MailConfigDialog, MapiAndSmtpArePairedAndSwitchTheSmtpControls) {
  dlg_MailConfig dlg;
  dlg.show();
  // A QCheckBox by itself only toggles its own state, so the dialog has to do the rest: this one
  // click must also uncheck SMTP and disable its controls.
  Click(&dlg, 1462);
  EXPECT_TRUE(Checked(&dlg, 1462));
  EXPECT_FALSE(Checked(&dlg, 1463));
  for (int id : kSmtpControls) EXPECT_FALSE(Enabled(&dlg, id)) << id;
  // Clicking it again keeps it checked and the controls disabled.
  Click(&dlg, 1462);
  EXPECT_TRUE(Checked(&dlg, 1462));
  EXPECT_FALSE(Checked(&dlg, 1463));
  EXPECT_FALSE(Enabled(&dlg, 1166));
  Click(&dlg, 1463);
  // The first click moves the choice back to SMTP. The second would clear a plain check box but
  // must leave SMTP chosen, or neither way of sending would be selected.
  Click(&dlg, 1463);
  EXPECT_FALSE(Checked(&dlg, 1462));
  EXPECT_TRUE(Checked(&dlg, 1463));
  for (int id : kSmtpControls) EXPECT_TRUE(Enabled(&dlg, id)) << id;
}

TEST_F(MailConfigDialog, SslAndTlsExcludeEachOtherAndTheRecipientFollowsTheSwitch) {
  dlg_MailConfig dlg;
  dlg.show();
  // Both on from the settings; a click on one leaves at most one.
  Click(&dlg, 1471);  // unchecks TLS: SSL stays
  EXPECT_TRUE(Checked(&dlg, 1435));
  EXPECT_FALSE(Checked(&dlg, 1471));
  Click(&dlg, 1471);  // TLS on: SSL off
  EXPECT_FALSE(Checked(&dlg, 1435));
  EXPECT_TRUE(Checked(&dlg, 1471));
  Click(&dlg, 1435);  // SSL on: TLS off
  EXPECT_TRUE(Checked(&dlg, 1435));
  EXPECT_FALSE(Checked(&dlg, 1471));
  // Both off is allowed here, unlike MAPI and SMTP, where one stays chosen.
  Click(&dlg, 1435);  // SSL off: TLS stays off
  EXPECT_FALSE(Checked(&dlg, 1435));
  EXPECT_FALSE(Checked(&dlg, 1471));

  EXPECT_FALSE(Enabled(&dlg, 1468));
  Click(&dlg, 1434);
  EXPECT_TRUE(Enabled(&dlg, 1468));
  Click(&dlg, 1434);
  EXPECT_FALSE(Enabled(&dlg, 1468));
}

TEST_F(MailConfigDialog, OkStoresTrimmedTextsAndSealsThePassword) {
  {
    dlg_MailConfig dlg;
    dlg.show();
    Click(&dlg, 1434);
    Click(&dlg, 1471);  // TLS off, SSL stays
    Click(&dlg, 1472);
    // Trimming takes only the outer blanks; the one after the semicolon stays in the stored list.
    Control<QLineEdit>(&dlg, 1468)->setText(QStringLiteral("  a@x.de; b@x.de "));
    Control<QLineEdit>(&dlg, 1166)->setText(QStringLiteral(" smtp.firma.de\t"));
    Control<QLineEdit>(&dlg, 1169)->setText(QStringLiteral(" 2525 "));
    Control<QLineEdit>(&dlg, 1167)->setText(QStringLiteral(" neu "));
    Control<QLineEdit>(&dlg, 1168)->setText(QStringLiteral(" Neu-Geheim\u00e4 "));
    Control<QLineEdit>(&dlg, 1469)->setText(QStringLiteral(""));
    Click(&dlg, IDOK);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(theConfig.email_senden);
  EXPECT_TRUE(theConfig.email_senden_alle);
  EXPECT_FALSE(theConfig.mail_UseMapi);
  EXPECT_TRUE(theConfig.mail_UseSSL);
  EXPECT_FALSE(theConfig.mail_UseTLS);
  EXPECT_FALSE(theConfig.mail_use_mobilBrowersUrl);
  EXPECT_EQ(theConfig.emailadresse, "a@x.de; b@x.de");
  EXPECT_EQ(theConfig.mail_ServerHost, "smtp.firma.de");
  EXPECT_EQ(theConfig.mail_ServerPort, "2525");
  EXPECT_EQ(theConfig.mail_Username, "neu");
  // The typed ä is stored as the single byte E4. It can end the literal without harm, whereas a
  // hex digit after it would be read as part of the escape.
  EXPECT_EQ(theConfig.mail_Password, "Neu-Geheim\xe4");
  EXPECT_EQ(theConfig.mail_MailSender, "");

  // Saved at once; the password only sealed in the file; read back whole.
  const std::string file = SettingsFileBytes();
  // The search uses only the ASCII part of the password, so the result does not hang on how the ä
  // is encoded in the file.
  EXPECT_EQ(file.find("Neu-Geheim"), std::string::npos);
  EXPECT_NE(file.find("<mail_Password>{AES256GCM}"), std::string::npos);
  EXPECT_NE(file.find("<mail_ServerHost>smtp.firma.de</mail_ServerHost>"), std::string::npos);
  // A fresh ApplicationConfig is loaded so that the values come from the file and not from
  // theConfig in memory; this also shows that the sealed password can be opened again.
  ApplicationConfig saved;
  saved.Load();
  EXPECT_EQ(saved.mail_Password, "Neu-Geheim\xe4");
  EXPECT_EQ(saved.mail_Username, "neu");
  EXPECT_EQ(saved.emailadresse, "a@x.de; b@x.de");
  EXPECT_TRUE(saved.mail_UseSSL);
  EXPECT_FALSE(saved.mail_UseTLS);
}

TEST_F(MailConfigDialog, CancelStoresNothing) {
  const std::string before = SettingsFileBytes();
  {
    dlg_MailConfig dlg;
    dlg.show();
    Click(&dlg, 1462);
    // setText works on a disabled edit too, so the server text changes although the MAPI click has
    // just switched the control off.
    Control<QLineEdit>(&dlg, 1166)->setText(QStringLiteral("anders"));
    Click(&dlg, IDCANCEL);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_FALSE(theConfig.mail_UseMapi);
  EXPECT_EQ(theConfig.mail_ServerHost, "mail.firma.de");
  EXPECT_EQ(SettingsFileBytes(), before);
}

TEST_F(MailConfigDialog, APortOutsideOneTo65535KeepsTheDialogOpenWithAMessage) {
  // An empty port and zeros of either length pass; 65535 is the highest port accepted and 65536
  // the first refused. Signs and letters are refused as well. 98525 fails with SMTP but passes
  // with MAPI, so the check depends on the choice made.
  struct Case {
    const char* port;
    bool smtp;  // the SMTP choice (with MAPI the port is not used)
    bool accepted;
  } const cases[] = {
      {"", true, true},       {" 1 ", true, true},   {"65535", true, true},  {"587", true, true},
      {"0", true, true},      {"65536", true, false}, {"98525", true, false}, {"-25", true, false},
      {"25a", true, false},   {"-1", true, false},    {"00000", true, true},  {"98525", false, true},
  };
  for (const Case& c : cases) {
    // An accepted case has stored its own port, so the start value is put back before each round.
    theConfig.mail_ServerPort = "465";
    std::vector<std::string> boxes;
    // The message box holds up the OK click until it is closed, so it must be answered from inside
    // its own event loop, which the timer does. The timer is declared after boxes and is therefore
    // destroyed before the vector its lambda refers to.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&boxes] {
      // The cast gives null when there is no modal widget or it is of another class, so the timer
      // then just waits for its next turn.
      auto* box = qobject_cast<ODMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      boxes.push_back(box->caption + "|" + box->text);
      box->accept();
    });
    answerer.start();
    dlg_MailConfig dlg;
    dlg.show();
    if (!c.smtp) Click(&dlg, 1462);
    Control<QLineEdit>(&dlg, 1169)->setText(QString::fromUtf8(c.port));
    Click(&dlg, IDOK);
    if (c.accepted) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.port;
      EXPECT_TRUE(boxes.empty()) << c.port;
      // The port is stored trimmed but otherwise as typed: " 1 " becomes "1", while "00000" stays
      // "00000".
      EXPECT_EQ(theConfig.mail_ServerPort, std::string(QString::fromUtf8(c.port).trimmed().toStdString())) << c.port;
    } else {
      // A dialog that is still open already reports Rejected, the initial result, so it is the
      // visibility that tells a refusal from a cancel.
      EXPECT_TRUE(dlg.isVisible()) << c.port;
      EXPECT_NE(dlg.result(), QDialog::Accepted) << c.port;
      EXPECT_EQ(boxes, std::vector<std::string>{"Ungültige Eingabe|Der Port muss eine Zahl von 1 bis 65535 sein "
                                                "(leer oder 0: der übliche Port)."})
          << c.port;
      EXPECT_EQ(theConfig.mail_ServerPort, "465") << c.port;
    }
  }
}

TEST_F(MailConfigDialog, ACharacterWithoutAFormIsRefusedWithItsFieldNamedAndNothingIsStored) {
  // The last two values are the code point and its place counted from 1: ł is the ninth character
  // of the first text, and the ä before it passes. U+1F600 takes two UTF-16 units but is reported
  // as one character, at place 3.
  const UnstorableTyping cases[] = {
      {1468, u"h\u00E4ndler@\u0142odz.pl", "an", "U+0142", 9},
      {1166, u"smtp.\u0151.de", "Mailserver", "U+0151", 6},
      {1167, u"\u0141ukasz", "Benutzername", "U+0141", 1},
      {1168, u"pw\U0001F600\u00DF", "Kennwort", "U+1F600", 3},
  };
  const std::string before = SettingsFileBytes();
  for (const UnstorableTyping& c : cases) {
    std::vector<std::string> boxes;
    WhenShown<ODMessageBox>([&boxes](ODMessageBox* box) {
      boxes.push_back(box->caption + "|" + box->text);
      box->accept();
    });
    dlg_MailConfig dlg;
    dlg.show();
    const QString typed = QString::fromUtf16(c.typed);
    Control<QLineEdit>(&dlg, c.id)->setText(typed);
    Click(&dlg, IDOK);
    SCOPED_TRACE(c.field);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(boxes, std::vector<std::string>{UnstorableTypingBox(c)});
    EXPECT_EQ(Control<QLineEdit>(&dlg, c.id)->text(), typed);
    // The other fields are checked too, since one refused text must keep the whole dialog from
    // being stored. With nothing stored, the next round needs no reset.
    EXPECT_EQ(theConfig.emailadresse, "haendler@firma.de");
    EXPECT_EQ(theConfig.mail_ServerHost, "mail.firma.de");
    EXPECT_EQ(theConfig.mail_Username, "haendler");
    EXPECT_EQ(theConfig.mail_Password, "Post-Geheim");
    EXPECT_EQ(SettingsFileBytes(), before);
  }
  // What the code page has is stored as typed.
  dlg_MailConfig dlg;
  dlg.show();
  Control<QLineEdit>(&dlg, 1168)->setText(QStringLiteral("pw\u20AC\u0160\u00DF"));
  Click(&dlg, IDOK);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Windows-1252 has a byte for each of the three: € is 80, Š is 8A and ß is DF.
  EXPECT_EQ(theConfig.mail_Password, "pw\x80\x8A\xDF");
}
