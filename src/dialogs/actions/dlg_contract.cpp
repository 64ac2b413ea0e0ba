/*
 * Builds the entry form of a sales contract from a table of places, collects the typed texts in a
 * ContractData record and turns that record into a printable document. ContractPrinter::Create
 * drives it: it hands the vehicle to the dialog, runs it modally, and only after OK lays out the
 * page and opens the preview. The vehicle has to be set before the dialog runs, because
 * OnInitDialog does the prefilling. Form and record share kContractDataFields, whose entries tie a
 * field's label and edit to the member that gets its text.
 */
#include "dialogs/actions/dlg_contract.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>
#include <tuple>

#include "actions/ContractGenerator.h"
#include "core/CarContainer.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"

namespace {

// Where a field of kContractDataFields stands: its index, and its label's
// place in dialog units (the edit lies 10 units below, 14 high).
struct FieldPlace {
  int field;
  int x;
  int y;
  int width;
};
// The columns stand 15 units apart (7 + 163 + 15 = 185), and the third ends at 363 + 163 = 526,
// which leaves a margin of 7 in the 533 wide dialog. The sixth row starts at 22 + 5 * 26 = 152 and
// its edit ends at 152 + 10 + 14 = 176, just above the full-width field at 178.
constexpr int kCol1 = 7, kCol2 = 185, kCol3 = 363, kColWidth = 163, kStep = 26, kTop = 22;
constexpr int kExtrasY = 218, kExtrasWidth = 100;
// Each index from 0 to 23 stands here exactly once; OnBnClickedOk uses the edits unchecked, so a
// field dropped here would leave it with no edit to read. The edits are created in this order,
// which is also Qt's default tab order, so rows follow the form and not the field numbers (9 comes
// before 8).
constexpr FieldPlace kPlaces[24] = {
    // Seller.
    {0, kCol1, kTop, kColWidth}, {1, kCol1, kTop + kStep, kColWidth}, {2, kCol1, kTop + 2 * kStep, kColWidth},
    {3, kCol1, kTop + 3 * kStep, kColWidth}, {4, kCol1, kTop + 4 * kStep, kColWidth},
    {5, kCol1, kTop + 5 * kStep, kColWidth},
    // Vehicle.
    {6, kCol2, kTop, kColWidth}, {7, kCol2, kTop + kStep, kColWidth}, {9, kCol2, kTop + 2 * kStep, kColWidth},
    {8, kCol2, kTop + 3 * kStep, kColWidth}, {10, kCol2, kTop + 4 * kStep, kColWidth},
    {12, kCol2, kTop + 5 * kStep, kColWidth},
    // Papers, handover and price.
    {13, kCol3, kTop, kColWidth}, {11, kCol3, kTop + kStep, kColWidth}, {14, kCol3, kTop + 2 * kStep, kColWidth},
    {21, kCol3, kTop + 3 * kStep, kColWidth}, {22, kCol3, kTop + 4 * kStep, kColWidth},
    // Accidents, accessories, side agreements.
    {15, kCol1, 178, 519},
    {16, 7, kExtrasY, kExtrasWidth}, {17, 111, kExtrasY, kExtrasWidth}, {18, 215, kExtrasY, kExtrasWidth},
    {19, 319, kExtrasY, kExtrasWidth}, {20, 423, kExtrasY, 103},
    {23, kCol1, 252, 519},
};
// The headings: id, text, place.
struct Heading {
  int id;
  const char* text;
  int x;
  int y;
};
constexpr Heading kHeadings[] = {
    {1558, "Verkäufer", kCol1, 7}, {1559, "Fahrzeugdaten", kCol2, 7}, {1572, "Zubehör/Extras", kCol1, 205}};
// The labels in the heavy font: the headings and "Mündliche Vereinbarungen".
constexpr int kHeavyLabels[] = {1558, 1559, 1572, 1535};

}  // namespace

dlg_contract::dlg_contract(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("Kaufvertrag"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(533), DluY(344));
  const QFont font = this->font();
  for (const Heading& h : kHeadings)
    MakeSettingsLabel(this, h.id, h.text, font)->setGeometry(DluX(h.x), DluY(h.y), DluX(kColWidth), DluY(11));
  for (const FieldPlace& p : kPlaces) {
    const ContractDataField& f = kContractDataFields[p.field];
    MakeSettingsLabel(this, f.labelId, f.label, font)->setGeometry(DluX(p.x), DluY(p.y), DluX(p.width), DluY(10));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(f.editId));
    edit->setGeometry(DluX(p.x), DluY(p.y + 10), DluX(p.width), DluY(14));
  }
  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 390, 461, 320);
  connect(ok_, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
}

dlg_contract::~dlg_contract() = default;

QLineEdit* dlg_contract::Edit(int editId) const { return FindControl<QLineEdit>(this, editId); }

// Copies the four texts, so the dialog does not hold on to the vehicle. Null keeps older texts but
// clears the flag, and FillFromVehicle then writes nothing.
void dlg_contract::SetCarContainer(const CarContainer* vehicle) {
  haveVehicle_ = vehicle != nullptr;
  if (!vehicle) return;
  name_ = vehicle->GetDisplayName();
  mileage_ = vehicle->KM;
  power_ = vehicle->KW;
  firstRegistration_ = vehicle->EZ;
}

bool dlg_contract::OnInitDialog() {
  // A second call must not prefill again, as that would overwrite what the user typed into the
  // vehicle fields.
  if (initialised_) return true;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  style_ = std::make_unique<DialogStyle>(this);
  for (CColorStatic* label : findChildren<CColorStatic*>()) {
    label->SetBkColor(ColorDialogGrey());
    label->setFont(style_->GetArialFont());
  }
  // Has to follow the loop above, which gives the normal font to these labels too.
  for (int id : kHeavyLabels) FindControl<CColorStatic>(this, id)->setFont(style_->GetBoldArialFont());
  FillFromVehicle();
  return true;
}

void dlg_contract::FillFromVehicle() {
  if (!haveVehicle_) return;
  Edit(1578)->setText(ToQString(name_));
  Edit(1581)->setText(ToQString(mileage_));
  Edit(1582)->setText(ToQString(power_));
  Edit(1583)->setText(ToQString(firstRegistration_));
  // A long name shows from its beginning (the make), not its end.
  for (int id : {1578, 1581, 1582, 1583}) Edit(id)->setCursorPosition(0);
}

void dlg_contract::OnBnClickedOk() {
  // A refusal leaves the dialog open with its texts intact and builds no record.
  if (RefuseUnstorableText(this)) return;
  ContractData data(NowTime());
  for (const ContractDataField& f : kContractDataFields) data.*f.member = FromQString(Edit(f.editId)->text());
  // Stored before done(), so that GetContractData has the record as soon as DoModal returns IDOK.
  data_ = std::move(data);
  done(IDOK);
}

// ---- ContractPrinter ----

ContractPrinter::ContractPrinter(const ContractConfig& company, QWidget* parent)
    : company_(company), parent_(parent) {}

std::unique_ptr<QTextDocument> ContractPrinter::MakeDocument(const ContractData& data,
                                                             const ContractConfigValues& company) {
  auto document = std::make_unique<QTextDocument>();
  QImage signature;
  if (!company.signaturPicture.empty()) {
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(TextToFsBytes(company.signaturPicture))));
    signature = reader.read();
  }
  // The picture is registered before setHtml so that the page finds it under its resource name. An
  // empty path or an unreadable file leaves the image null; the page is then filled with the flag
  // false and no resource is added.
  if (!signature.isNull())
    document->addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(kContractSignatureResource)),
                          signature);
  document->setHtml(QString::fromUtf8(FillContractHtml(data, company, !signature.isNull())));
  return document;
}

void ContractPrinter::Create(const CarContainer& vehicle) {
  dlg_contract dlg;
  dlg.SetCarContainer(&vehicle);
  if (dlg.DoModal() != IDOK || !dlg.GetContractData()) return;
  const std::unique_ptr<QTextDocument> document = MakeDocument(*dlg.GetContractData(), company_.Values());
  ShowPreview(*document);
}

void ContractPrinter::ShowPreview(QTextDocument& document) {
  if (preview_) {
    preview_(document);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Kaufvertrag"));
  QPrintPreviewDialog preview(&printer, parent_);
  // The preview asks for the pages whenever it has to paint them, so the document is printed anew
  // into the given printer each time. Capturing it by reference works because exec() blocks until
  // the preview closes, while Create still owns the document.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&document](QPrinter* target) { document.print(target); });
  preview.exec();
}
