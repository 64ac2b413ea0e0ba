/*
 * Builds the offer dialog from one table of edit rows and moves texts between ExposeValues and the
 * controls through member pointers, so filling, reading back and reloading loop over the same
 * slots. SetValues stores the input, OnInitDialog shows it, and an accepted OK composes result_
 * from the controls. A reload leaves the UI thread in StartReload and comes back to it in
 * FinishReload. Meanwhile the joinable worker_ is the one sign that a reload runs, and OK, cancel
 * and a second reload are refused on it. The hit's picture (input_.Bild) and the user's pick
 * (chosenPicture_) stay apart until OK decides between them.
 */
#include "dialogs/actions/dlg_expose.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <utility>

#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/RecordConvert.h"
#include "core/SystemInfo.h"
#include "mobile/ExposeReload.h"
#include "platform/FsPath.h"
#include "platform/TextCodec.h"
#include "search/URLCreator.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/FileDialogs.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/UiThread.h"
#include "ui/TypedTextCheck.h"

namespace {

// Controls, by id.
constexpr int kText = 1474, kTextLabel = 1481, kShowPicture = 1434, kPictureState = 1483;
constexpr int kChoosePicture = 1739, kReload = 1482;

// The nine edits with their labels, top to bottom.
struct EditRow {
  int labelId;
  const char* label;
  int editId;
  std::string ExposeValues::*field;
};
// The order here is the order on screen. Each row takes 17 dialog units, so nine rows put the OK
// row at 7 + 9 * 17 + 122 + 50 = 332; a tenth would move it to 349, and the fixed height of 352
// would have to grow too.
constexpr EditRow kEditRows[] = {
    {1108, "Bezeichnung", 1164, &ExposeValues::Fahrzeugname},
    {1189, "Erstzulassung", 1165, &ExposeValues::Erstzulassung},
    {1190, "Kilometerstand", 1166, &ExposeValues::Kilometerstand},
    {1475, "Kraftstoffart", 1167, &ExposeValues::Kraftstoffart},
    {1476, "Getriebeart", 1168, &ExposeValues::Gear},
    {1477, "Leistung", 1169, &ExposeValues::Leistung},
    {1478, "Karosserieform", 1170, &ExposeValues::Kategorie},
    {1479, "Farbe", 1171, &ExposeValues::ExteriorColor},
    {1480, "Preis", 1172, &ExposeValues::Preis},
};

// The markets whose details can be read again.
constexpr const char* kMobileCars = "Mobile (PKW)";
// Both names are compared whole with input_.Boerse; a hit with another spelling gets no reload
// button.
constexpr const char* kAutoScout24 = "AutoScout24";

constexpr const char* kPicturePresent = "Fahrzeugbild vorhanden";
constexpr const char* kPictureMissing = "Fahrzeugbild nicht vorhanden";

// A folder gets a closing slash, but an empty one stays empty: a lone "/" would name the root.
std::string ChoosePictureFile(QWidget* parent, const std::string& startFolder) {
  return ChooseOpenFile(parent, "All Files (*.*)|*.*||", startFolder.empty() ? startFolder : startFolder + "/");
}

}  // namespace

dlg_expose::dlg_expose(ExposeDialogServices services, QWidget* parent)
    : ColorDialog(parent), services_(std::move(services)) {
  // Services left empty are filled in here once, so the handlers call them without a check.
  if (!services_.reloadMobile) services_.reloadMobile = ReloadMobileExpose;
  if (!services_.reloadAutoScout24) services_.reloadAutoScout24 = ReloadAutoScout24Expose;
  if (!services_.detailUrl) services_.detailUrl = [](const CarContainer& hit) { return URLCreator().GetDetailUrl(&hit); };
  if (!services_.choosePicture)
    services_.choosePicture = [this](const std::string& folder) { return ChoosePictureFile(this, folder); };

  setWindowTitle(QStringLiteral("Angebot erstellen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(300), DluY(352));
  const QFont font = this->font();
  // Running top edge in dialog units; DluX and DluY turn it into pixels at each use.
  int y = 7;
  for (const EditRow& row : kEditRows) {
    MakeSettingsLabel(this, row.labelId, row.label, font)->setGeometry(DluX(7), DluY(y + 2), DluX(88), DluY(10));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(row.editId));
    edit->setGeometry(DluX(100), DluY(y), DluX(193), DluY(14));
    edits_.push_back({row.field, edit});
    y += 17;
  }
  MakeSettingsLabel(this, kTextLabel, "Ausstattung / Beschreibung", font)
      ->setGeometry(DluX(7), DluY(y + 4), DluX(286), DluY(10));
  text_ = new QTextEdit(this);
  text_->setObjectName(ControlName(kText));
  text_->setAcceptRichText(false);
  text_->setLineWrapMode(QTextEdit::WidgetWidth);
  text_->setGeometry(DluX(7), DluY(y + 16), DluX(286), DluY(100));
  y += 122;
  showPicture_ = MakeSettingsCheck(this, kShowPicture, "Fahrzeugbild auf dem Angebot anzeigen", font);
  showPicture_->setGeometry(DluX(7), DluY(y), DluX(286), DluY(10));
  pictureState_ = MakeSettingsLabel(this, kPictureState, kPicturePresent, font);
  pictureState_->setGeometry(DluX(7), DluY(y + 13), DluX(286), DluY(10));
  choosePicture_ = new CButtonST(ToQString("Bild wählen"), this);
  choosePicture_->setObjectName(ControlName(kChoosePicture));
  choosePicture_->setGeometry(DluX(7), DluY(y + 28), DluX(80), DluY(16));
  reload_ = new CButtonST(QStringLiteral("Daten nachladen"), this);
  reload_->setObjectName(ControlName(kReload));
  reload_->setGeometry(DluX(93), DluY(y + 28), DluX(80), DluY(16));
  // Otherwise Enter in one of the edits could press one of these buttons and start a reload or
  // open the file dialog.
  for (CButtonST* b : {choosePicture_, reload_}) b->setAutoDefault(false);
  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 158, 228, y + 50);
  ok_->setText(QStringLiteral("Erstellen"));

  connect(ok_, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
  connect(reload_, &QPushButton::clicked, this, [this] { OnBnClickedReload(); });
  connect(choosePicture_, &QPushButton::clicked, this, [this] { OnBnClickedChoosePicture(); });
}

dlg_expose::~dlg_expose() {
  // A reload still running ends within about a second; its result is dropped.
  stop_.store(true);
  // Destroying a joinable std::thread ends the program, and the worker reads stop_ through a
  // pointer into this object, so it has to finish before the members go.
  if (worker_.joinable()) worker_.join();
}

// Only stores the values. The controls are filled once, in OnInitDialog, so a later call does not
// change what is shown.
void dlg_expose::SetValues(const ExposeValues& values) { input_ = values; }

// Finds the edit by comparing member pointers; a field without a row, such as Text or Bild, gives
// null.
QLineEdit* dlg_expose::Edit(std::string ExposeValues::*field) const {
  for (const EditSlot& slot : edits_)
    if (slot.field == field) return slot.edit;
  return nullptr;
}

bool dlg_expose::OnInitDialog() {
  // A second call must not run the set-up again: FillControls would overwrite what the user has
  // typed.
  if (initialised_) return true;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  style_ = std::make_unique<DialogStyle>(this);
  for (const EditRow& row : kEditRows) FindControl<QWidget>(this, row.labelId)->setFont(style_->GetNormalFont());
  for (int id : {kTextLabel, kPictureState, kShowPicture}) FindControl<QWidget>(this, id)->setFont(style_->GetNormalFont());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  reload_->ApplyStyle();
  choosePicture_->ApplyStyle();
  chosenPicture_.clear();
  FillControls();
  ShowReloadButton();
  return true;
}

void dlg_expose::FillControls() {
  showPicture_->setChecked(theConfig.ShowExposePicture);
  for (const EditSlot& slot : edits_) slot.edit->setText(ToQString(input_.*slot.field));
  text_->setPlainText(ToQString(input_.Text));
  ShowPictureState(input_.Bild);
}

void dlg_expose::ShowReloadButton() {
  reload_->setVisible(input_.Boerse == kMobileCars || input_.Boerse == kAutoScout24);
}

void dlg_expose::ShowPictureState(const std::string& picture) {
  pictureState_->setText(ToQString(picture.empty() ? kPictureMissing : kPicturePresent));
}

void dlg_expose::OnBnClickedOk() {
  if (ReloadRunning()) return;
  // A refusal leaves the dialog open and result_ untouched.
  if (RefuseUnstorableText(this)) return;
  // Starts from fresh values: only the edited texts, URLID and, if wanted, the picture are carried
  // over. Boerse and Record are not copied from the input.
  result_ = ExposeValues();
  for (const EditSlot& slot : edits_) result_.*slot.field = FromQString(slot.edit->text());
  result_.Text = FromQString(text_->toPlainText());
  result_.URLID = input_.URLID;
  theConfig.ShowExposePicture = showPicture_->isChecked();
  // Unticked, Bild keeps its default. Ticked, the user's pick wins over the hit's picture: with no
  // pick and "a.jpg" in the input, the result is "a.jpg".
  if (showPicture_->isChecked()) result_.Bild = chosenPicture_.empty() ? input_.Bild : chosenPicture_;
  done(IDOK);
}

void dlg_expose::OnBnClickedCancel() { reject(); }

// Qt also sends Escape and the title bar's close button through reject(), so this one check covers
// them along with the cancel button.
void dlg_expose::reject() {
  if (ReloadRunning()) return;
  ColorDialog::reject();
}

void dlg_expose::OnBnClickedReload() {
  if (ReloadRunning()) return;
  if (input_.Boerse == kMobileCars) ReloadMobile();
  else if (input_.Boerse == kAutoScout24) ReloadAutoScout24();
}

void dlg_expose::ReloadMobile() {
  // The service and the id are copied into the closure, so the worker never reads input_; it
  // shares only the atomic stop_.
  StartReload([load = services_.reloadMobile, id = input_.URLID, stop = &stop_] { return load(id, stop); });
}

void dlg_expose::ReloadAutoScout24() {
  const CarContainer* hit = input_.GetCarContainer();
  if (!hit) return;
  // The page address built from the hit's address trimmed; a hit the caller
  // holds shared keeps the new address while it lives (here, on the UI thread).
  CarContainer asked(*hit);
  asked.detailurl = record_convert::Trim(hit->detailurl.str());
  const std::string url = record_convert::Trim(services_.detailUrl(asked));
  // The lock yields null once the hit is gone, and an empty address never replaces the one the hit
  // has.
  if (const std::shared_ptr<CarContainer> record = input_.Record.lock(); record && !url.empty())
    record->detailurl = url;
  StartReload([load = services_.reloadAutoScout24, url, stop = &stop_] { return load(url, stop); });
}

// Must be called with no reload running: assigning to a joinable worker_ would end the program.
// The edits stay open to typing, but non-empty values that come back overwrite them.
void dlg_expose::StartReload(std::function<std::optional<ExposeValues>()> work) {
  reload_->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{ok_, cancel_, choosePicture_}) w->setEnabled(false);
  // Qt stacks override cursors, so this needs exactly one restoreOverrideCursor, which
  // FinishReload makes.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  QPointer<dlg_expose> self(this);
  worker_ = std::thread([self, work = std::move(work)] {
    // An exception leaving the thread function would end the program, so a std::exception becomes
    // an empty result.
    std::optional<ExposeValues> values;
    try {
      values = work();
    } catch (const std::exception&) {
      values.reset();  // nothing read: the dialog stays as it is
    }
    // This call must not wait for the closure: FinishReload joins this very thread, and each would
    // wait for the other.
    RunOnUiThread(
        [self, values] {
          // Tested on the UI thread, where the dialog is destroyed, so it cannot vanish between
          // the test and the call.
          if (self) self->FinishReload(values);
        },
        false);
  });
}

void dlg_expose::FinishReload(const std::optional<ExposeValues>& values) {
  // After the join worker_ is no longer joinable, which is what makes ReloadRunning() false and
  // lets OK and cancel work again.
  if (worker_.joinable()) worker_.join();
  QApplication::restoreOverrideCursor();
  for (QWidget* w : std::initializer_list<QWidget*>{ok_, cancel_, choosePicture_}) w->setEnabled(true);
  reload_->show();
  if (values) ApplyReloadedValues(*values);
}

// A field that came back empty keeps the text on screen: with Farbe "Rot" and an empty Preis, only
// the colour changes.
void dlg_expose::ApplyReloadedValues(const ExposeValues& values) {
  ShowPictureState(values.Bild);
  for (const EditSlot& slot : edits_)
    if (!(values.*slot.field).empty()) slot.edit->setText(ToQString(values.*slot.field));
  if (!values.Text.empty()) text_->setPlainText(ToQString(values.Text));
  if (!values.Bild.empty()) input_.Bild = values.Bild;
}

void dlg_expose::OnBnClickedChoosePicture() {
  // Closing slashes are cut, "/a/b//" becoming "/a/b", while a lone "/" survives because of the
  // size test.
  std::string folder = theConfig.lastPathForExposePicture;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // With an error code, a folder that cannot be examined counts as no folder instead of throwing,
  // and the program's folder is used.
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(ToFsPath(folder), ec)) folder = GetModuleFolder();
  const std::string chosen = services_.choosePicture(folder);
  if (chosen.empty()) {
    // An earlier choice is dropped: the page falls back to the hit's picture.
    chosenPicture_.clear();
    ShowPictureState(input_.Bild);
    return;
  }
  std::string chosenFolder = FromFsPath(ToFsPath(chosen).parent_path());
  // Remembered and saved at once, so the folder stays known even if the dialog is cancelled
  // afterwards.
  theConfig.lastPathForExposePicture = chosenFolder;
  theConfig.SaveAndLog();
  pictureState_->setText(ToQString(PathText(chosen)));
  chosenPicture_ = chosen;
}
