/*
 * Builds the proxy dialog and moves one proxy record between its controls and theConfig. The
 * constructor creates and places the controls, then OnInitDialog styles them once and has
 * ShowSettings fill them from a copy of the record. OK first lets the typed texts be refused;
 * otherwise StoreSettings builds a new record from the controls, hands it over whole and saves,
 * and the dialog closes.
 */
#include "ui/dlg_proxyConfig.h"

#include <tuple>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>

#include "config/ApplicationConfig.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/OptionsPages.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"

namespace {

// Position and size are in dialog units, converted here. The parent owns the edit, and the object
// name is made from the id.
QLineEdit* MakeEdit(QWidget* parent, int id, int x, int y, int w, int h) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(ControlName(id));
  edit->setGeometry(DluX(x), DluY(y), DluX(w), DluY(h));
  return edit;
}

}  // namespace

dlg_proxyConfig::dlg_proxyConfig(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("Proxy Server konfigurieren"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(204), DluY(158));

  // Serves while the controls are built; OnInitDialog gives the boxes and labels the font of
  // DialogStyle.
  const QFont font = this->font();
  useProxy_ = MakeSettingsCheck(this, 1434, "Proxy Server verwenden", font);
  useProxy_->setGeometry(DluX(7), DluY(7), DluX(190), DluY(10));
  autoProxy_ = MakeSettingsCheck(this, 1472, "Proxy Server automatisch erkennen", font);
  autoProxy_->setGeometry(DluX(7), DluY(20), DluX(190), DluY(10));

  MakeSettingsLabel(this, 1466, "Proxy Server", font)->setGeometry(DluX(7), DluY(42), DluX(132), DluY(10));
  // The server edit spans 7 to 150 and the port edit 157 to 197, which leaves a margin of 7 in the
  // width of 204.
  server_ = MakeEdit(this, 1164, 7, 52, 143, 14);
  MakeSettingsLabel(this, 1473, "Port", font)->setGeometry(DluX(158), DluY(42), DluX(39), DluY(10));
  port_ = MakeEdit(this, 1165, 157, 52, 40, 14);
  MakeSettingsLabel(this, 1442, "Benutzername", font)->setGeometry(DluX(7), DluY(71), DluX(190), DluY(10));
  user_ = MakeEdit(this, 1444, 7, 81, 190, 14);
  MakeSettingsLabel(this, 1441, "Kennwort", font)->setGeometry(DluX(7), DluY(100), DluX(190), DluY(10));
  password_ = MakeEdit(this, 1445, 7, 110, 190, 14);
  password_->setEchoMode(QLineEdit::Password);

  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 59, 132, 135);
  connect(ok_, &QPushButton::clicked, this, &dlg_proxyConfig::OnBnClickedOk);
}

dlg_proxyConfig::~dlg_proxyConfig() = default;

bool dlg_proxyConfig::OnInitDialog() {
  // DoModal and the first show both come here; the second call must not fill the edits again over
  // typed text.
  if (initialised_) return true;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  style_ = std::make_unique<DialogStyle>(this);
  for (int id : {1434, 1472}) FindControl<QWidget>(this, id)->setFont(style_->GetNormalFont());
  for (int id : {1466, 1473, 1442, 1441}) {
    auto* label = FindControl<CColorStatic>(this, id);
    label->SetBkColor(ColorDialogGrey());
    label->setFont(style_->GetNormalFont());
  }
  ShowSettings();
  // Typing starts at the first switch, whatever control would get the focus by default.
  useProxy_->setFocus();
  return true;
}

void dlg_proxyConfig::ShowSettings() {
  // One copy is taken, so the texts and both switches shown belong to the same record.
  const ProxySettings proxy = theConfig.GetProxy();
  server_->setText(ToQString(proxy.proxyserver));
  port_->setText(ToQString(proxy.proxyPort));
  user_->setText(ToQString(proxy.proxyuser));
  password_->setText(ToQString(proxy.proxypass));
  // A new check box is unticked, so only a set flag needs work.
  if (proxy.useProxy) useProxy_->setChecked(true);
  if (proxy.isAutoProxy) autoProxy_->setChecked(true);
}

void dlg_proxyConfig::StoreSettings() {
  // Starts from a new record, not from the stored one: a field added to ProxySettings must be
  // filled here too, or OK puts it back to its default.
  ProxySettings proxy;
  proxy.proxyserver = TrimBlanks(FromQString(server_->text()));
  proxy.proxyPort = TrimBlanks(FromQString(port_->text()));
  proxy.proxyuser = TrimBlanks(FromQString(user_->text()));
  proxy.proxypass = TrimBlanks(FromQString(password_->text()));
  proxy.useProxy = useProxy_->isChecked();
  proxy.isAutoProxy = autoProxy_->isChecked();
  // Flags and texts change together, so a request never sees half a record.
  theConfig.SetProxy(std::move(proxy));
  // Comes after SetProxy, so that the file receives the new record.
  theConfig.SaveAndLog();
}

void dlg_proxyConfig::OnBnClickedOk() {
  // Must stay ahead of StoreSettings, which both changes theConfig and writes the file; a refusal
  // leaves both as they were and the dialog open.
  if (RefuseUnstorableText(this)) return;
  StoreSettings();
  accept();
}

