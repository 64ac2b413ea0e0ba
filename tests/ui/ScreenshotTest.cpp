// Pictures of the kit for a look by eye: build/screenshots/*.png.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "core/AgentIdentity.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/ChoiceLists.h"
#include "ui/ColorDialog.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "UiTestHelpers.h"

namespace {

// An agent dialog in miniature, as the settings and agent dialogs are built.
class DemoDialog : public ColorDialog {
 public:
  // Positions are absolute within the fixed 420 by 250 area, with no layout to adjust them. Each
  // control gets the dialog as parent, so Qt deletes it with the dialog. The fixed size has to be
  // set before the buttons, which are placed from width() and height().
  DemoDialog() {
    SetBackgroundColour(ColorDialogGrey());
    setWindowTitle(QStringLiteral(" Agent bearbeiten"));
    setFixedSize(420, 250);
    DialogStyle style(this);

    auto* heading = new CColorStatic(QStringLiteral("Mobile (PKW) \u2013 Suchkriterien"), this);
    heading->SetBkColor(ColorDialogGrey());
    heading->setFont(style.GetLargeArialFont());
    heading->setGeometry(12, 10, 396, 28);

    const char* labels[] = {"Marke", "Modell", "Preis bis"};
    // Rows start at 50 and lie 32 pixels apart, giving 50, 82 and 114. The three combo boxes
    // repeat these numbers by hand, so a new step must be changed there too.
    for (int i = 0; i < 3; ++i) {
      auto* l = new CColorStatic(ToQString(labels[i]), this);
      l->SetBkColor(ColorDialogGrey());
      l->SetTextColor(ColorBlack2());
      l->setFont(style.GetArialFont());
      l->setGeometry(14, 50 + i * 32, 90, 22);
      l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    }
    auto* make = new QComboBox(this);
    make->setGeometry(110, 50, 200, 24);
    for (const char* e : {"(beliebig)", "Audi", "BMW", "Mercedes-Benz"}) make->addItem(ToQString(e));
    // Asked for in lower case while the entry reads "BMW", so the picture shows how the choice
    // treats case.
    SelectComboTextOrAny(make, "bmw");
    auto* model = new QComboBox(this);
    model->setGeometry(110, 82, 200, 24);
    model->addItem(QStringLiteral("(beliebig)"));
    auto* price = new QComboBox(this);
    // Editable, because 25000 is not among the entries added here.
    price->setEditable(true);
    price->setGeometry(110, 114, 200, 24);
    price->addItem(QStringLiteral("(beliebig)"));
    ShowComboNumber(price, 25000);
    for (QWidget* w : std::initializer_list<QWidget*>{make, model, price}) w->setFont(style.GetArialFont());

    auto* mail = new QCheckBox(QStringLiteral("Treffer per E-Mail senden"), this);
    mail->setFont(style.GetArialFont());
    mail->setGeometry(110, 146, 220, 22);
    mail->setChecked(true);

    auto* swatch = new CColorStatic(this);
    swatch->SetBkColor(AgentColourFromDraws(0, 180, 220, 240));
    swatch->setGeometry(320, 50, 88, 24);
    swatch->setFrameStyle(QFrame::Box);

    colour = new CButtonST(QStringLiteral("Farbe\u2026"), this);
    colour->setGeometry(320, 82, 88, 25);
    colour->ApplyStyle();

    ok = new CButtonST(QStringLiteral("Speichern"), this);
    // With a width of 420 this button spans 228 to 318 and the next one 324 to 414, leaving 6
    // pixels between them and at the right edge. The bottom margin is also 6: 219 + 25 = 244 of
    // 250.
    ok->setGeometry(width() - 192, height() - 31, 90, 25);
    ok->ApplyOkStyle();
    cancel = new CButtonST(QStringLiteral("Abbrechen"), this);
    cancel->setGeometry(width() - 96, height() - 31, 90, 25);
    cancel->ApplyCancelStyle();
  }
  // Public so that the test can reach the buttons; the dialog owns them, so they are valid only
  // while it lives.
  CButtonST *colour, *ok, *cancel;
};

// A failed assertion returns from this helper only, so the test still goes on to the remaining
// pictures.
void SaveShot(QWidget* w, const char* name) {
  const QString path = ScreenshotPath(QString::fromLatin1(name));
  ASSERT_TRUE(w->grab().save(path)) << name;
}

}  // namespace

TEST(Screenshots, ThemedDialogMessageBoxAndQuestionBox) {
  DemoDialog demo;
  demo.show();
  demo.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&demo));
  // Focus is set by hand after activation, so the picture does not depend on which control Qt
  // focuses first.
  demo.ok->setFocus();
  SaveShot(&demo, "themed_dialog.png");

  ODMessageBox box;
  box.caption = "Agenten";
  box.text = "Der Agent \"BMW 3er Touring\" wurde gespeichert und wird in K\xfcrze gestartet.";
  box.show();
  box.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  SaveShot(&box, "message_box.png");

  ODQuestionBox question;
  question.caption = "Kolibra Tamaro";
  question.text = "Wollen Sie den Kolibra Tamaro beenden?";
  question.SetButtonTexts("Ja", "Nein");
  question.show();
  question.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
  SaveShot(&question, "question_box.png");

  // The caption stays unset here, unlike in the boxes before.
  ODMessageBox tall;
  // The literal is split after \xfc, the single Latin-1 byte for ü, because a hex escape takes
  // every hex digit that follows: unsplit, "\xfcfen" would be read as \xfcfe and "n".
  tall.text = "Die Verbindung zum Server konnte nicht hergestellt werden.\n\nBitte pr\xfc"
              "fen Sie die Proxy-Einstellungen in den Optionen und versuchen Sie es erneut.";
  tall.extraHeight = 30;
  tall.show();
  tall.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tall));
  SaveShot(&tall, "message_box_tall.png");
}
