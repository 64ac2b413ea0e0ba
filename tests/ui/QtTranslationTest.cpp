// Qt's own dialogs speak German: the program's file dialogs and the
// contract's print preview, as the dealer meets them, whatever the
// desktop's language (the test runs under the C locale).
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestHelpers.h"
#include "actions/ContractConfig.h"
#include "actions/ContractGenerator.h"
#include "core/CarContainer.h"
#include "dialogs/actions/dlg_contract.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/FileDialogs.h"
#include "ui/QtTranslation.h"
#include "ui/SettingsDialogKit.h"

namespace {

// The texts a window shows: labels, buttons and its actions.
QStringList ShownTexts(QWidget* w) {
  QStringList texts;
  // Asking for visibility relative to the window leaves out labels and buttons the dialog keeps
  // hidden, so an unused English text on one of them can't fail a test. Actions get no such
  // filter: each one counts, with its tooltip as well as its text.
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->isVisibleTo(w)) texts << l->text();
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(w)) texts << b->text();
  for (QAction* a : w->findChildren<QAction*>()) texts << a->text() << a->toolTip();
  return texts;
}

// The mnemonic mark is removed from a copy and the whole text must then match: "&Cancel" counts as
// "Cancel", but "Open" is not found in "Open file".
bool Holds(const QStringList& texts, const QString& wanted) {
  for (const QString& t : texts)
    if (QString(t).remove(QLatin1Char('&')) == wanted) return true;
  return false;
}

TEST(QtTranslation, IsInstalledAtStart) {
  // The test program's main installs it as the program's start does.
  EXPECT_TRUE(InstallGermanQtTranslation(*qApp)) << QtTranslationFolder();
  // Qt looks up the captions of its standard buttons in the context "QPlatformTheme", so this
  // shows that the catalogue is in effect and not just that the call returned true.
  EXPECT_EQ(QApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST(QtTranslation, FileDialogsAreGerman) {
  struct Case {
    bool save;
    const char* shot;
    QString accept;
  } cases[] = {{false, "file_dialog_open_german.png", QStringLiteral("\u00d6ffnen")},
               {true, "file_dialog_save_german.png", QStringLiteral("Speichern")}};
  for (const Case& c : cases) {
    QStringList texts;
    // The handler has to be in place before the dialog is opened below, and its reject() ends the
    // dialog so that the chooser can return. The texts are copied out here because the checks run
    // after that.
    WhenShown<QFileDialog>([&](QFileDialog* d) {
      QTest::qWait(30);
      texts = ShownTexts(d);
      ASSERT_TRUE(d->grab().save(ScreenshotPath(QString::fromLatin1(c.shot))));
      d->reject();
    });
    if (c.save)
      ChooseSaveFile(nullptr, "Suchparameter (*.suchparameter)|*.suchparameter||", "/tmp/agenten.suchparameter",
                     "suchparameter");
    else
      ChooseOpenFile(nullptr, "Suchparameter (*.suchparameter)|*.suchparameter||", "");
    // An empty list would satisfy the checks for absent English words, so a handler that never ran
    // has to stop the test here.
    ASSERT_FALSE(texts.isEmpty()) << c.shot;
    EXPECT_TRUE(Holds(texts, c.accept)) << c.shot << ": " << FromQString(texts.join(QLatin1Char('|')));
    EXPECT_TRUE(Holds(texts, QStringLiteral("Abbrechen"))) << c.shot;
    for (const char* english : {"Cancel", "Open", "Save", "Look in:", "File name:", "Files of type:"})
      EXPECT_FALSE(Holds(texts, QString::fromLatin1(english))) << c.shot << ": " << english;
  }
}

// The contract's print preview through the program's printer (no preview
// hook set): its commands in German.
TEST(QtTranslation, ThePrintPreviewIsGerman) {
  ScopedDataDir data;
  ContractConfig company;
  ContractPrinter printer(company, nullptr);
  // Both lists of expectations are read after Create returns; the flag tells a preview without
  // texts from one that never opened.
  QStringList texts;
  bool shown = false;
  // Two dialogs are expected from the one Create call, and both handlers must be registered before
  // it. Their order here doesn't matter, since each waits for its own dialog type: the contract
  // form is filled in first, and the preview follows it.
  WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
    QTest::qWait(50);
    texts = ShownTexts(d);
    shown = true;
    // The resize serves the picture only; the texts were read before it.
    d->resize(900, 700);
    QTest::qWait(30);
    EXPECT_TRUE(d->grab().save(ScreenshotPath(QStringLiteral("print_preview_german.png"))));
    d->reject();
  });
  WhenShown<dlg_contract>([](dlg_contract* d) {
    d->Edit(1121)->setText(QStringLiteral("Erika Musterfrau"));
    FindControl<QPushButton>(d, 1)->click();
  });
  CarContainer hit;
  hit.Autoname = "Audi A4 Avant";
  printer.Create(hit);
  ASSERT_TRUE(shown);
  // The preview's commands are actions on a toolbar, which is why ShownTexts gathers actions too.
  EXPECT_TRUE(Holds(texts, QStringLiteral("Drucken"))) << FromQString(texts.join(QLatin1Char('|')));
  for (const char* english : {"Print", "Page setup", "Next page", "Previous page", "Close"})
    EXPECT_FALSE(Holds(texts, QString::fromLatin1(english))) << english;
}

}  // namespace
