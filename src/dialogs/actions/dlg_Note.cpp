#include "dialogs/actions/dlg_Note.h"

#include <QKeyEvent>
#include <utility>

#include "core/ColourScheme.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/ODMessageBox.h"
#include "ui/TypedTextCheck.h"

dlg_Note::dlg_Note(const std::string& vehicleName, std::string note, QWidget* parent)
    : ColorDialog(parent), vehicleName_(vehicleName), note_(std::move(note)) {
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(QStringLiteral("noteEdit"));  // control 1164
  ok_ = new CButtonST(QStringLiteral("OK"), this);
  cancel_ = new CButtonST(QStringLiteral("Abbrechen"), this);
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  resize(360, 220);
  edit_->setGeometry(10, 10, 340, 160);
  ok_->setGeometry(170, 180, 85, 25);
  cancel_->setGeometry(265, 180, 85, 25);
  connect(ok_, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { OnBnClickedCancel(); });
}

bool dlg_Note::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  setWindowTitle(ToQString("Notiz: " + vehicleName_));
  edit_->setPlainText(ToQString(note_));
  return true;
}

void dlg_Note::OnBnClickedOk() {
  if (RefuseUnstorableText(this)) return;
  note_ = FromQString(edit_->toPlainText());
  done(IDOK);
}

void dlg_Note::OnBnClickedCancel() { done(IDCANCEL); }

void dlg_Note::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    OnBnClickedCancel();
    return;
  }
  ColorDialog::keyPressEvent(event);
}
