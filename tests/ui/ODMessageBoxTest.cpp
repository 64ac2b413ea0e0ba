/*
 * Checks the program's own message and question boxes: their look, geometry and texts, and the
 * answer each way of closing them returns. Layout tests show a box without a modal loop and read
 * its controls. The modal tests register a callback with WhenModalShown first, because the modal
 * call returns only after that callback has closed the box. The later tests raise boxes from
 * worker threads, so the test's own thread has to keep its event loop running for them to appear.
 */
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "core/Logger.h"
#include "core/Product.h"
#include "core/SmallServices.h"
#include "core/UserMessage.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/ODMessageBox.h"
#include "ui/UiThread.h"
#include "UiTestHelpers.h"
#include "TextContrast.h"

namespace {

// Client-area geometry of a box's child relative to the bottom right corner.
int BottomMargin(const QWidget* box, const QWidget* child) { return box->height() - child->geometry().bottom() - 1; }
// QRect::right() is left + width - 1, hence the extra -1. In a box 300 wide, a button 90 wide at x
// = 204 has right() 293, and 300 - 293 - 1 gives a margin of 6.
int RightMargin(const QWidget* box, const QWidget* child) { return box->width() - child->geometry().right() - 1; }

}  // namespace

TEST(ODMessageBox, ShowsTextInTheProgramsLook) {
  ODMessageBox box;
  box.text = "Der Agent wurde gespeichert.";
  box.caption = "Agenten";
  box.show();
  // The window title is the caption with one blank in front.
  EXPECT_EQ(box.windowTitle(), QStringLiteral(" Agenten"));
  EXPECT_EQ(box.TextControl()->text(), QStringLiteral("Der Agent wurde gespeichert."));
  EXPECT_EQ(box.TextControl()->GetBkColor(), ColorDialogGrey());
  EXPECT_EQ(box.TextControl()->GetTextColor(), ColorBlack2());
  EXPECT_TRUE(box.TextControl()->font().bold());
  EXPECT_EQ(box.TextControl()->font().pointSizeF(), 9.5);
  // ASSERT rather than EXPECT, since the next line dereferences the optional.
  ASSERT_TRUE(box.OkButton()->Theme().has_value());
  EXPECT_TRUE(box.OkButton()->Theme()->accent);
  EXPECT_EQ(box.OkButton()->size(), QSize(90, 25));
  EXPECT_EQ(BottomMargin(&box, box.OkButton()), 6);
  EXPECT_EQ(RightMargin(&box, box.OkButton()), 6);
  EXPECT_EQ(box.Picture()->pixmap().size(), QSize(65, 65));
}

TEST(ODMessageBox, EmptyCaptionGivesOneBlank) {
  ODMessageBox box;
  box.show();
  EXPECT_EQ(box.windowTitle(), QStringLiteral(" "));
  EXPECT_EQ(box.TextControl()->text(), QString());
}

TEST(ODMessageBox, ExtraHeightMakesBoxAndTextTaller) {
  ODMessageBox plain;
  plain.show();
  ODMessageBox tall;
  tall.extraHeight = 30;
  tall.show();
  EXPECT_EQ(tall.height(), plain.height() + 30);
  EXPECT_EQ(tall.width(), plain.width());
  EXPECT_EQ(tall.TextControl()->height(), plain.TextControl()->height() + 30);
  EXPECT_EQ(tall.TextControl()->y(), plain.TextControl()->y());
  // The button moves down with the bottom edge, so the extra 30 go to the text and not to the
  // margin.
  EXPECT_EQ(BottomMargin(&tall, tall.OkButton()), 6);
}

TEST(ODMessageBox, ShowODMessageBoxPutsTheProductNameIntoAnEmptyCaption) {
  SetProductName("Kolibra Tamaro");
  QString title, text;
  int height = 0;
  WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<ODMessageBox*>(w);
    // ASSERT in a lambda leaves only the lambda; the test body goes on.
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->TextControl()->text();
    height = box->height();
    box->OkButton()->click();
  });
  ShowODMessageBox("Upload fertig.", "", 20);
  EXPECT_EQ(title, QStringLiteral(" Kolibra Tamaro"));
  EXPECT_EQ(text, QStringLiteral("Upload fertig."));
  // 146 is the height without extra, 20 the third argument of the call.
  EXPECT_EQ(height, 146 + 20);
}

TEST(ODMessageBox, AnswersOfTheMessageBox) {
  struct Case {
    const char* how;
    int expected;
  };
  // Return counts as OK, while Escape and closing the window both count as cancel.
  for (const Case& c : {Case{"ok", IDOK}, Case{"enter", IDOK}, Case{"escape", IDCANCEL}, Case{"close", IDCANCEL}}) {
    ODMessageBox box;
    box.text = "x";
    const std::string how = c.how;
    WhenModalShown([how](QWidget* w) {
      auto* b = qobject_cast<ODMessageBox*>(w);
      if (how == "ok") b->OkButton()->click();
      else if (how == "enter") QTest::keyClick(b, Qt::Key_Return);
      else if (how == "escape") QTest::keyClick(b, Qt::Key_Escape);
      else b->close();
    });
    EXPECT_EQ(box.DoModal(), c.expected) << c.how;
  }
}

TEST(ODQuestionBox, ButtonTextsAndPlaces) {
  ODQuestionBox q;
  q.text = "Wollen Sie den Kolibra Tamaro beenden?";
  q.SetButtonTexts("Ja", "Nein");
  q.show();
  EXPECT_EQ(q.OkButton()->text(), QStringLiteral("Ja"));
  EXPECT_EQ(q.CancelButton()->text(), QStringLiteral("Nein"));
  EXPECT_LT(q.OkButton()->x(), q.CancelButton()->x());
  // The gap between the buttons: left edge of the cancel button minus the right end (x + width) of
  // the OK button.
  EXPECT_EQ(q.CancelButton()->x() - (q.OkButton()->x() + q.OkButton()->width()), 6);
  EXPECT_EQ(RightMargin(&q, q.CancelButton()), 6);
  EXPECT_EQ(BottomMargin(&q, q.CancelButton()), 6);
  EXPECT_EQ(q.OkButton()->y(), q.CancelButton()->y());
  EXPECT_EQ(q.CancelButton()->Theme()->accentColour, MakeRgb(255, 59, 48));
  EXPECT_EQ(q.OkButton()->Theme()->accentColour, MakeRgb(76, 217, 100));
}

TEST(ODQuestionBox, DefaultButtonTexts) {
  ODQuestionBox q;
  q.show();
  EXPECT_EQ(q.OkButton()->text(), QStringLiteral("Ok"));
  EXPECT_EQ(q.CancelButton()->text(), QStringLiteral("Abbrechen"));
}

TEST(ODQuestionBox, Answers) {
  struct Case {
    const char* how;
    int expected;
  };
  // Return answers IDOK here too, so OK is what the keyboard confirms even with a second button
  // present.
  for (const Case& c : {Case{"ok", IDOK}, Case{"cancel", IDCANCEL}, Case{"escape", IDCANCEL}, Case{"enter", IDOK}}) {
    ODQuestionBox q;
    q.SetButtonTexts("Ja", "Nein");
    const std::string how = c.how;
    WhenModalShown([how](QWidget* w) {
      auto* b = qobject_cast<ODQuestionBox*>(w);
      if (how == "ok") b->OkButton()->click();
      else if (how == "cancel") b->CancelButton()->click();
      else if (how == "escape") QTest::keyClick(b, Qt::Key_Escape);
      else QTest::keyClick(b, Qt::Key_Return);
    });
    EXPECT_EQ(q.DoModal(), c.expected) << c.how;
  }
}

TEST(ODMessageBox, WorkerHandsTheBoxToTheUiThread) {
  SetProductName("Kolibra Tamaro");
  // Atomic because the worker sets it while the UI thread polls it.
  std::atomic<bool> done{false};
  QString title;
  bool onUiThread = false;
  WhenModalShown([&](QWidget* w) {
    onUiThread = IsUiThread();
    title = w->windowTitle();
    qobject_cast<ODMessageBox*>(w)->OkButton()->click();
  });
  std::thread worker([&] {
    ShowODMessageBox("Export fertig.", "CSV", 0);  // waits until the box is closed
    done = true;
  });
  // qWait runs the event loop that shows the box. Joining first would hang: the worker waits for
  // the box to close, and the box needs this thread. The limit of 10000 rounds ends the wait if
  // the box never comes.
  for (int i = 0; i < 10000 && !done; ++i) QTest::qWait(1);
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_TRUE(onUiThread);
  EXPECT_EQ(title, QStringLiteral(" CSV"));
}

TEST(ODMessageBox, MessagesFromBelowTheWidgetsShowAsBoxes) {
  InstallUiMessageHandler();
  QString title, text;
  int height = 0;
  WhenModalShown([&](QWidget* w) {
    auto* box = qobject_cast<ODMessageBox*>(w);
    title = box->windowTitle();
    text = box->TextControl()->text();
    height = box->height();
    box->OkButton()->click();
  });
  std::thread worker([] { ShowUserMessage("Der in den Optionen angegebene Browser wurde nicht gefunden.", "", 20); });
  worker.join();  // the sender does not wait for the dealer
  // The box comes up only in this loop, after the worker has ended; a filled text shows that the
  // callback has run.
  for (int i = 0; i < 10000 && text.isEmpty(); ++i) QTest::qWait(1);
  // The handlers are global, so they are taken out again before other tests run.
  SetUserMessageHandler(nullptr);
  TheLogger().SetMessageSink(nullptr);
  RandomRange::SetMessageHandler(nullptr);
  // Unlike with ShowODMessageBox, an empty caption stays a single blank here and no product name
  // is filled in.
  EXPECT_EQ(title, QStringLiteral(" "));
  EXPECT_EQ(text, QStringLiteral("Der in den Optionen angegebene Browser wurde nicht gefunden."));
  EXPECT_EQ(height, 166);
}

TEST(ODMessageBox, TextReadsUnderADarkDesktop) {
  textcontrast::ExpectReadableUnderADarkDesktop(
      [] {
        auto box = std::make_unique<ODMessageBox>();
        box->text = "Die Einstellungen konnten nicht gespeichert werden.";
        box->caption = "Einstellungen";
        box->show();
        // EXPECT because ASSERT returns without a value, which a lambda returning the box cannot
        // do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        return box;
      },
      "message_box_dark.png", {QStringLiteral("Die Einstellungen"), QStringLiteral("OK")});
}
