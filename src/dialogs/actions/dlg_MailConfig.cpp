#include "dialogs/actions/dlg_MailConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <tuple>

#include "actions/SmtpMail.h"
#include "config/ApplicationConfig.h"
#include "core/AgentFieldRules.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/OptionsPages.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"

namespace {

// Controls, by id.
constexpr int kEnable = 1434, kAllAgents = 1461, kRecipientLabel = 1464, kRecipient = 1468;
constexpr int kMapi = 1462, kSmtp = 1463;
constexpr int kSenderLabel = 1465, kSender = 1469, kServerLabel = 1466, kServer = 1166, kPortLabel = 1470,
              kPort = 1169, kUserLabel = 1442, kUser = 1167, kPasswordLabel = 1467, kPassword = 1168;
constexpr int kSsl = 1435, kTls = 1471, kMobileUrl = 1472;
constexpr const char* kInvalidPortText = "Der Port muss eine Zahl von 1 bis 65535 sein (leer oder 0: der übliche Port).";

// The SMTP controls, enabled and disabled together.
constexpr int kSmtpControls[] = {kSenderLabel, kSender, kServerLabel, kServer,        kPortLabel, kPort,
                                 kUserLabel,   kUser,   kPasswordLabel, kPassword, kSsl,       kTls};
// The check boxes and labels in the dialog grey with the dialog's font.
constexpr int kStyledChecks[] = {kEnable, kAllAgents, kMapi, kSmtp, kMobileUrl, kSsl, kTls};
constexpr int kStyledLabels[] = {kRecipientLabel, kSenderLabel, kServerLabel, kPortLabel, kUserLabel, kPasswordLabel};

QLineEdit* MakeEdit(QWidget* parent, int id, int x, int y, int w, bool masked = false) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(ControlName(id));
  edit->setGeometry(DluX(x), DluY(y), DluX(w), DluY(14));
  if (masked) edit->setEchoMode(QLineEdit::Password);
  return edit;
}

QCheckBox* MakeCheck(QWidget* parent, int id, const char* text, int x, int y, int w, const QFont& font) {
  QCheckBox* box = MakeSettingsCheck(parent, id, text, font);
  box->setGeometry(DluX(x), DluY(y), DluX(w), DluY(10));
  return box;
}

void MakeLabel(QWidget* parent, int id, const char* text, int x, int y, int w, const QFont& font) {
  MakeSettingsLabel(parent, id, text, font)->setGeometry(DluX(x), DluY(y), DluX(w), DluY(10));
}

void MakeLine(QWidget* parent, int y) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(DluX(7), DluY(y), DluX(250), DluY(2));
}

std::string Trimmed(const QLineEdit* edit) { return TrimBlanks(FromQString(edit->text())); }

}  // namespace

dlg_MailConfig::dlg_MailConfig(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("E-Mail Versand konfigurieren"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(264), DluY(274));

  const QFont font = this->font();
  enable_ = MakeCheck(this, kEnable, "E-Mail Versand aktivieren", 7, 7, 250, font);
  allAgents_ = MakeCheck(this, kAllAgents, "E-Mails von allen Agenten senden", 7, 20, 250, font);
  MakeLabel(this, kRecipientLabel, "an", 7, 37, 14, font);
  recipient_ = MakeEdit(this, kRecipient, 24, 35, 233);
  mapi_ = MakeCheck(this, kMapi, "MAPI verwenden", 7, 57, 250, font);
  smtp_ = MakeCheck(this, kSmtp, "Mailserver (SMTP) verwenden", 7, 70, 250, font);
  MakeLine(this, 85);
  MakeLabel(this, kSenderLabel, "Absender", 7, 92, 250, font);
  sender_ = MakeEdit(this, kSender, 7, 102, 250);
  MakeLabel(this, kServerLabel, "Mailserver", 7, 121, 190, font);
  server_ = MakeEdit(this, kServer, 7, 131, 196);
  MakeLabel(this, kPortLabel, "Port", 210, 121, 47, font);
  port_ = MakeEdit(this, kPort, 210, 131, 47);
  MakeLabel(this, kUserLabel, "Benutzername", 7, 150, 250, font);
  user_ = MakeEdit(this, kUser, 7, 160, 250, true);
  MakeLabel(this, kPasswordLabel, "Kennwort", 7, 179, 250, font);
  password_ = MakeEdit(this, kPassword, 7, 189, 250, true);
  ssl_ = MakeCheck(this, kSsl, "SSL verwenden", 7, 209, 100, font);
  tls_ = MakeCheck(this, kTls, "TLS verwenden", 110, 209, 100, font);
  MakeLine(this, 224);
  mobileUrl_ = MakeCheck(this, kMobileUrl, "URL für Mobiletelefon-Browser versenden", 7, 231, 250, font);
  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 62, 137, 251);

  connect(ok_, &QPushButton::clicked, this, &dlg_MailConfig::OnBnClickedOk);
  connect(mapi_, &QCheckBox::clicked, this, &dlg_MailConfig::OnBnClickedMapi);
  connect(smtp_, &QCheckBox::clicked, this, &dlg_MailConfig::OnBnClickedSmtp);
  connect(enable_, &QCheckBox::clicked, this, &dlg_MailConfig::OnBnClickedEnable);
  connect(tls_, &QCheckBox::clicked, this, &dlg_MailConfig::OnBnClickedTls);
  connect(ssl_, &QCheckBox::clicked, this, &dlg_MailConfig::OnBnClickedSsl);
}

dlg_MailConfig::~dlg_MailConfig() = default;

bool dlg_MailConfig::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  style_ = std::make_unique<DialogStyle>(this);
  for (int id : kStyledChecks) FindControl<QWidget>(this, id)->setFont(style_->GetNormalFont());
  for (int id : kStyledLabels) {
    auto* label = FindControl<CColorStatic>(this, id);
    label->SetBkColor(ColorDialogGrey());
    label->setFont(style_->GetNormalFont());
  }
  LoadSettings();
  return true;
}

void dlg_MailConfig::LoadSettings() {
  recipient_->setEnabled(theConfig.email_senden);
  mapi_->setChecked(theConfig.mail_UseMapi);
  smtp_->setChecked(!theConfig.mail_UseMapi);
  EnableSmtpControls(!theConfig.mail_UseMapi);
  enable_->setChecked(theConfig.email_senden);
  mobileUrl_->setChecked(theConfig.mail_use_mobilBrowersUrl);
  allAgents_->setChecked(theConfig.email_senden_alle);
  theConfig.ReadShared([this](const ApplicationConfig& c) {
    recipient_->setText(ToQString(c.emailadresse));
    server_->setText(ToQString(c.mail_ServerHost));
    port_->setText(ToQString(c.mail_ServerPort));
    password_->setText(ToQString(c.mail_Password));
    user_->setText(ToQString(c.mail_Username));
    sender_->setText(ToQString(c.mail_MailSender));
  });
  ssl_->setChecked(theConfig.mail_UseSSL);
  tls_->setChecked(theConfig.mail_UseTLS);
}

void dlg_MailConfig::StoreSettings() {
  theConfig.email_senden = enable_->isChecked();
  theConfig.email_senden_alle = allAgents_->isChecked();
  theConfig.mail_UseMapi = mapi_->isChecked();
  theConfig.mail_UseTLS = tls_->isChecked();
  theConfig.mail_UseSSL = ssl_->isChecked();
  theConfig.mail_use_mobilBrowersUrl = mobileUrl_->isChecked();
  const std::string recipient = Trimmed(recipient_), host = Trimmed(server_), port = Trimmed(port_),
                    sender = Trimmed(sender_), user = Trimmed(user_), password = Trimmed(password_);
  // The mail worker reads these texts together: they change in one step.
  theConfig.WriteShared([&](ApplicationConfig& c) {
    c.emailadresse = recipient;
    c.mail_ServerHost = host;
    c.mail_ServerPort = port;
    c.mail_MailSender = sender;
    c.mail_Username = user;
    c.mail_Password = password;
  });
  theConfig.SaveAndLog();
}

void dlg_MailConfig::EnableSmtpControls(bool on) {
  for (int id : kSmtpControls)
    if (QWidget* w = FindControl<QWidget>(this, id)) w->setEnabled(on);
}

void dlg_MailConfig::OnBnClickedOk() {
  if (RefuseUnstorableText(this)) return;
  // A port outside 0 to 65535 would reach another port: the dialog stays open.
  if (smtp_->isChecked() && !IsSmtpPortText(Trimmed(port_))) {
    ODMessageBox box(this);
    box.caption = kInvalidInputCaption;
    box.text = kInvalidPortText;
    box.DoModal();
    port_->setFocus();
    return;
  }
  StoreSettings();
  accept();
}

void dlg_MailConfig::OnBnClickedMapi() {
  mapi_->setChecked(true);
  smtp_->setChecked(false);
  EnableSmtpControls(false);
}

void dlg_MailConfig::OnBnClickedSmtp() {
  mapi_->setChecked(false);
  smtp_->setChecked(true);
  EnableSmtpControls(true);
}

void dlg_MailConfig::OnBnClickedEnable() { recipient_->setEnabled(enable_->isChecked()); }

void dlg_MailConfig::OnBnClickedTls() {
  if (tls_->isChecked()) ssl_->setChecked(false);
}

void dlg_MailConfig::OnBnClickedSsl() {
  if (ssl_->isChecked()) tls_->setChecked(false);
}
