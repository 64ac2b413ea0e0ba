// The choice among a hit's numbers, offscreen.
#include "dialogs/actions/dlg_telefonauswahl.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "core/ButtonTheme.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/SettingsDialogKit.h"
#include "UiTestHelpers.h"

namespace {

// One set of three numbers with what the dialog must show for it; buttonsShown follows the order
// n1, n2, n3, and shot is the screenshot's file name.
struct Case {
  const char* n1;
  const char* n2;
  const char* n3;
  std::vector<bool> buttonsShown;
  bool noNumberShown;
  const char* shot;
};

TEST(dlg_telefonauswahl, ShowsEachNumberAsHeldAndDialsTheClickedOne) {
  const Case cases[] = {
      {"0171 111", "+49 (0)172 222", "", {true, true, false}, false, "dlg_telefonauswahl_zwei.png"},
      {"0171 111", "0172 222", "0173/333", {true, true, true}, false, "dlg_telefonauswahl_drei.png"},
      {"", "0172 222", "", {false, true, false}, true, "dlg_telefonauswahl_keine.png"},
  };
  for (const Case& c : cases) {
    // Declared before the dialog, whose callback writes into it by reference, so it outlives the
    // dialog.
    std::vector<std::string> dialled;
    dlg_telefonauswahl dlg([&](const std::string& n) { dialled.push_back(n); });
    // The numbers go in before OnInitDialog, which the test calls itself ahead of show.
    dlg.SetNumbers(c.n1, c.n2, c.n3);
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(FromQString(dlg.windowTitle()), "Telefonnummer auswählen");
    // Every shown number button in the same grey: none opens in the
    // focus's white while the others are grey.
    QTest::qWait(20);
    for (int id : dlg_telefonauswahl::kNumberButtonIds) {
      auto* b = FindControl<CButtonST>(&dlg, id);
      ASSERT_NE(b, nullptr);
      if (b->isVisible()) {
        EXPECT_EQ(b->CurrentBackground(), PlainButtonTheme().backgroundOutside) << c.shot << " " << id;
      }
    }
    const char* numbers[3] = {c.n1, c.n2, c.n3};
    // Filled only for visible buttons, in click order. In the third case the middle button alone
    // is clicked, so one dial of "0172 222" is expected, even though the "no number" label shows
    // as well.
    std::vector<std::string> expectedDials;
    for (int i = 0; i < 3; ++i) {
      auto* b = FindControl<QPushButton>(&dlg, dlg_telefonauswahl::kNumberButtonIds[i]);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->isVisible(), c.buttonsShown[i]) << c.shot << " button " << i;
      if (!b->isVisible()) continue;
      // The text must match character for character, with the "+", brackets, blanks and slash as
      // given.
      EXPECT_EQ(FromQString(b->text()), numbers[i]);
      b->click();
      expectedDials.push_back(numbers[i]);
      EXPECT_TRUE(dlg.isVisible());  // stays open for another try
    }
    EXPECT_EQ(dialled, expectedDials);
    auto* none = FindControl<CColorStatic>(&dlg, dlg_telefonauswahl::kNoNumberId);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->isVisible(), c.noNumberShown);
    EXPECT_EQ(FromQString(none->text()), "Keine Telefonnummer hinterlegt!");
    ASSERT_TRUE(dlg.grab().save(ScreenshotPath(QString::fromLatin1(c.shot))));
    auto* cancel = FindControl<QPushButton>(&dlg, dlg_telefonauswahl::kCancelId);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(FromQString(cancel->text()), "Abbrechen");
    cancel->click();
    EXPECT_FALSE(dlg.isVisible());
    // Cancel closes the dialog without dialling: the list is the same as before the click.
    EXPECT_EQ(dialled, expectedDials);
  }
}

}  // namespace
