#include "dialogs/actions/dlg_ContractConfig.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <tuple>

#include "actions/ContractConfig.h"
#include "core/DataFolders.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/FileDialogs.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"

namespace {

// Where a field stands: its index in kContractConfigFields, its label's id,
// the row (each a label over its edit) and the edit's place in dialog units.
struct FieldPlace {
  int field;
  int labelId;
  int row;
  int x;
  int width;
};
constexpr int kFull = 253, kHalf = 123, kRight = 137;
constexpr FieldPlace kPlaces[16] = {
    {0, 1523, 0, 7, kFull},     {1, 1362, 1, 7, kFull},      {2, 1363, 2, 7, 50},       {3, 1364, 2, 64, 196},
    {4, 1524, 3, 7, kHalf},     {5, 1525, 3, kRight, kHalf}, {6, 1526, 4, 7, kFull},    {7, 1527, 5, 7, kFull},
    {8, 1528, 6, 7, kHalf},     {9, 1529, 6, kRight, kHalf}, {10, 1530, 7, 7, kHalf},   {11, 1531, 7, kRight, kHalf},
    {14, 1532, 8, 7, kFull},    {13, 1533, 9, 7, kHalf},     {12, 1534, 9, kRight, kHalf}, {15, 1536, 10, 7, 225},
};
constexpr int kRowHeight = 27;

}  // namespace

dlg_ContractConfig::dlg_ContractConfig(ContractConfig& config, QWidget* parent)
    : ColorDialog(parent), config_(config) {
  setWindowTitle(QStringLiteral("Kaufvertragsdaten"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(267), DluY(362));
  const QFont font = this->font();
  for (const FieldPlace& p : kPlaces) {
    const ContractConfigField& f = kContractConfigFields[p.field];
    const int y = 7 + p.row * kRowHeight;
    MakeSettingsLabel(this, p.labelId, f.label, font)->setGeometry(DluX(p.x), DluY(y), DluX(p.width), DluY(10));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(f.editId));
    edit->setGeometry(DluX(p.x), DluY(y + 10), DluX(p.width), DluY(14));
  }
  choose_ = new CButtonST(QStringLiteral("..."), this);
  choose_->setObjectName(ControlName(kChooseSignatureId));
  choose_->setGeometry(DluX(236), DluY(7 + 10 * kRowHeight + 10), DluX(24), DluY(14));
  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 123, 195, 338);
  connect(ok_, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
  connect(choose_, &QPushButton::clicked, this, [this] { OnBnClickedChooseSignature(); });
}

dlg_ContractConfig::~dlg_ContractConfig() = default;

QLineEdit* dlg_ContractConfig::Edit(int editId) const { return FindControl<QLineEdit>(this, editId); }

bool dlg_ContractConfig::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  style_ = std::make_unique<DialogStyle>(this);
  for (const FieldPlace& p : kPlaces) {
    auto* label = FindControl<CColorStatic>(this, p.labelId);
    label->SetBkColor(ColorDialogGrey());
    label->setFont(style_->GetArialFont());
  }
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  choose_->ApplyStyle();
  for (const FieldPlace& p : kPlaces) {
    const ContractConfigField& f = kContractConfigFields[p.field];
    Edit(f.editId)->setText(ToQString(config_.Values().*f.member));
  }
  return true;
}

void dlg_ContractConfig::OnBnClickedOk() {
  if (RefuseUnstorableText(this)) return;
  for (const FieldPlace& p : kPlaces) {
    const ContractConfigField& f = kContractConfigFields[p.field];
    config_.Values().*f.member = FromQString(Edit(f.editId)->text());
  }
  std::string error;
  if (!config_.Save(&error)) ShowODMessageBox(error, "Kaufvertragsdaten", 30);
  done(IDOK);
}

void dlg_ContractConfig::OnBnClickedCancel() { reject(); }

void dlg_ContractConfig::OnBnClickedChooseSignature() {
  const std::string proposed = GetDataRootFolder() + "/Unterschrift.jpg";
  const std::string chosen = chooser_ ? chooser_(proposed)
                                      : ChooseOpenFile(nullptr, "Bilder (*.jpg)|*.jpg|All Files (*.*)|*.*||", proposed);
  // The picker gives file-system bytes; the field holds the dealer's text.
  Edit(kContractConfigFields[15].editId)->setText(QFile::decodeName(QByteArray::fromStdString(chosen)));
}
