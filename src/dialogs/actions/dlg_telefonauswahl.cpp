/*
 * Builds a fixed dialog of three number buttons, a hint and a cancel button, and fills it in a
 * second step when it opens. The constructor creates and places the controls; SetNumbers stores
 * the texts, and OnInitDialog then puts them on the buttons and hides the buttons that have none.
 * A click passes the stored text, not the button's caption, to the dial function.
 */
#include "dialogs/actions/dlg_telefonauswahl.h"

#include <QFont>
#include <utility>

#include "core/ColourScheme.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

dlg_telefonauswahl::dlg_telefonauswahl(DialFunction dial, QWidget* parent)
    : ColorDialog(parent), dial_(std::move(dial)) {
  setWindowTitle(ToQString("Telefonnummer auswählen"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(10);
  // The tops are 15, 53 and 91. With auto-default off, Enter does not press a number button and so
  // starts no call.
  for (int i = 0; i < 3; ++i) {
    buttons_[i] = new CButtonST(QStringLiteral("Button%1").arg(i + 1), this);
    buttons_[i]->setObjectName(ControlName(kNumberButtonIds[i]));
    buttons_[i]->setAutoDefault(false);
    buttons_[i]->setGeometry(15, 15 + i * 38, 230, 30);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { OnNumberClicked(i); });
  }
  noNumber_ = new CColorStatic(ToQString("Keine Telefonnummer hinterlegt!"), this);
  noNumber_->setObjectName(ControlName(kNoNumberId));
  // Same place as the first button: OnInitDialog shows one of the two, depending on whether the
  // first number is empty.
  noNumber_->setGeometry(15, 15, 230, 30);
  noNumber_->setAlignment(Qt::AlignCenter);
  noNumber_->hide();
  cancel_ = new CButtonST(QStringLiteral("Abbrechen"), this);
  cancel_->setObjectName(ControlName(kCancelId));
  cancel_->setAutoDefault(false);
  cancel_->setGeometry(15, 15 + 3 * 38 + 8, 230, 30);
  connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
  resize(260, 15 + 3 * 38 + 8 + 30 + 15);
}

void dlg_telefonauswahl::SetNumbers(const std::string& number1, const std::string& number2,
                                    const std::string& number3) {
  numbers_[0] = number1;
  numbers_[1] = number2;
  numbers_[2] = number3;
}

bool dlg_telefonauswahl::OnInitDialog() {
  // The texts are copied to the buttons once, so SetNumbers has to come before the first call.
  if (initialised_) return true;
  initialised_ = true;
  SetBackgroundColour(ColorDialogGrey());
  noNumber_->SetBkColor(ColorDialogGrey());
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(10);
  for (int i = 0; i < 3; ++i) {
    buttons_[i]->ApplyStyle();
    buttons_[i]->setFont(arial);
    buttons_[i]->setText(ToQString(numbers_[i]));
    buttons_[i]->setVisible(!numbers_[i].empty());
  }
  cancel_->ApplyCancelStyle();
  cancel_->setFont(arial);
  noNumber_->setFont(arial);
  noNumber_->setVisible(numbers_[0].empty());
  // The dialog opens with the focus on itself: no number button is drawn
  // in the white of the focus while the others are grey. Tab reaches them.
  setFocusPolicy(Qt::StrongFocus);
  setFocus(Qt::OtherFocusReason);
  return true;
}

void dlg_telefonauswahl::OnNumberClicked(int index) {
  if (index < 0 || index > 2 || numbers_[index].empty()) return;
  // Calling an empty std::function would throw, hence the test.
  if (dial_) dial_(numbers_[index]);
}

void dlg_telefonauswahl::OnCancel() { done(IDCANCEL); }
