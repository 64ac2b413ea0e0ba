/*
 * Lays out and runs the program's modal boxes. The constructors create the controls at fixed
 * positions; the caller then fills the public fields, and InitDialog carries them into the
 * controls when the box opens. It leaves the buttons to the derived class through OnInitButtons,
 * once the final size is known. ShowODMessageBox wraps these steps and moves them to the UI
 * thread.
 */
#include "ui/ODMessageBox.h"

#include <QLabel>

#include "core/ColourScheme.h"
#include "core/Product.h"
#include "platform/TextCodec.h"
#include "ui/Artwork.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/QtColour.h"
#include "ui/UiThread.h"

namespace {

// The boxes were laid out in dialog units of an 8-point dialog font
// (1.5 pixels across, 1.625 down); these are the pixel sizes.
constexpr int kBoxWidth = 450;   // 300 units
// 90 × 1.625 is 146.25, cut to whole pixels.
constexpr int kBoxHeight = 146;  // 90 units
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;

}  // namespace

ODBoxBase::ODBoxBase(QWidget* parent, const QPixmap& picture, QRect textGeometry) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("Dialog"));
  setFixedSize(kBoxWidth, kBoxHeight);
  setAutoFillBackground(true);

  picture_ = new QLabel(this);
  picture_->setPixmap(picture);
  picture_->setGeometry(11, 11, picture.width(), picture.height());

  textControl_ = new CColorStatic(this);
  textControl_->setGeometry(textGeometry);
  textControl_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  textControl_->setWordWrap(true);
  textControl_->setTextFormat(Qt::PlainText);

  okButton_ = new CButtonST(QStringLiteral("OK"), this);
  okButton_->setGeometry(kBoxWidth - 96, kBoxHeight - 31, kButtonWidth, kButtonHeight);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because the header only declares DialogStyle, and the unique_ptr needs the complete
// type to delete it.
ODBoxBase::~ODBoxBase() = default;

void ODBoxBase::InitDialog() {
  // DoModal calls this and then exec shows the box, which calls it again through showEvent.
  // Without the guard extraHeight would be added twice. Fields changed after the first call no
  // longer reach the controls.
  if (initialised_) return;
  initialised_ = true;

  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(ColorDialogGrey()));
  KeepTextReadable(pal, QPalette::Window, QPalette::WindowText);
  setPalette(pal);
  textControl_->SetBkColor(ColorDialogGrey());
  textControl_->SetTextColor(ColorBlack2());

  okButton_->ApplyOkStyle();

  style_ = std::make_unique<DialogStyle>(this);
  textControl_->setFont(style_->GetBoldFont());

  setWindowTitle(ToQString(" " + caption));
  textControl_->setText(ToQString(text));

  if (extraHeight != 0) {
    // With extraHeight 30 the box grows from 146 to 176 pixels, and the message box's text field
    // from 88 to 118.
    setFixedSize(width(), height() + extraHeight);
    const QRect g = textControl_->geometry();
    textControl_->setGeometry(g.x(), g.y(), g.width(), g.height() + extraHeight);
  }

  // Must follow the resize, since the buttons are placed from the bottom edge. It cannot move into
  // the constructor, where the derived class's version is not yet reachable.
  OnInitButtons();
  okButton_->setFocus();
}

void ODBoxBase::showEvent(QShowEvent* event) {
  InitDialog();
  QDialog::showEvent(event);
}

int ODBoxBase::DoModal() {
  InitDialog();
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

ODMessageBox::ODMessageBox(QWidget* parent) : ODBoxBase(parent, InformationPicture(), QRect(86, 13, 353, 88)) {}

void ODMessageBox::OnInitButtons() {
  const QRect c = rect();
  okButton_->setGeometry(c.width() - 96, c.height() - 31, kButtonWidth, kButtonHeight);
}

ODQuestionBox::ODQuestionBox(QWidget* parent) : ODBoxBase(parent, QuestionPicture(), QRect(89, 15, 353, 85)) {
  cancelButton_ = new CButtonST(QStringLiteral("Abbrechen"), this);
  // Lies exactly over the OK button until OnInitButtons moves that one to the left.
  cancelButton_->setGeometry(kBoxWidth - 96, kBoxHeight - 31, kButtonWidth, kButtonHeight);
  // Without auto-default, Enter does not press this button merely because it has the focus.
  cancelButton_->setAutoDefault(false);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void ODQuestionBox::SetButtonTexts(const std::string& confirm, const std::string& decline) {
  // Only stored here; the buttons take the texts in OnInitButtons, so call this before the box
  // opens.
  confirmText_ = confirm;
  declineText_ = decline;
}

void ODQuestionBox::OnInitButtons() {
  okButton_->setText(ToQString(confirmText_));
  cancelButton_->setText(ToQString(declineText_));
  // After the texts, so that the buttons take the width their texts need.
  okButton_->ApplyOkStyle();
  cancelButton_->ApplyCancelStyle();
  const QRect c = rect();
  // At width 450 this button spans 354 to 444 and the confirming one 258 to 348, which leaves a
  // gap of 6 pixels.
  cancelButton_->setGeometry(c.width() - 96, c.height() - 31, kButtonWidth, kButtonHeight);
  okButton_->setGeometry(c.width() - 192, c.height() - 31, kButtonWidth, kButtonHeight);
}

void ShowODMessageBox(const std::string& text, const std::string& caption, int extraHeight) {
  RunOnUiThread(
      [text, caption, extraHeight] {
        // Built inside the function that is passed on, because Qt widgets may be created only on
        // the UI thread. The texts are captured by copy.
        ODMessageBox box(nullptr);
        box.text = text;
        box.caption = caption.empty() ? GetProductName() : caption;
        box.extraHeight = extraHeight;
        box.DoModal();
      },
      true);
}

void ShowNoVehicleDataBox() {
  // Makes the box on the calling thread, so it must be called from the UI thread.
  ODMessageBox box(nullptr);
  box.caption = "Angebot erstellen";
  box.text = "Die Fahrzeugdaten konnten nicht ermittelt werden.";
  box.extraHeight = 30;
  box.DoModal();
}
