// The filter dialog and its add dialog.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "platform/TextCodec.h"
#include "ui/QtColour.h"
#include "ui/dlg_additionalFilters.h"
#include "SettingsDialogFixture.h"

namespace {

class FilterDialogTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    LoadFilterFiles();  // as start-up does; there are no files yet
    PhoneTerms.Add("089 123456");
    for (const char* t : {"80", "12345", "4"}) ZipCodeTerms.Add(t);
    for (const char* t : {"motor", "Ersatzteil", "Achse", "\xc4rmel", "bremse"}) SparePartTerms.Add(t);
    theConfig.Postleitzahlfilter = true;
    theConfig.Ersatzteilfilter = false;
    theConfig.supress = SupressConfig{};
    theConfig.supress.IsActive = true;
    theConfig.supress.IncludePrice = false;
    theConfig.supress.ShowSuppressedSparePartsInSortlist = false;
    startBytes = SaveStart();
    dlg = std::make_unique<dlg_additionalFilters>();
    dlg->SetTermPrompt([this](std::string& term) {
      if (prompts.empty()) return false;
      term = prompts.front();
      prompts.erase(prompts.begin());
      return true;
    });
    dlg->SetMessageSink([this](const std::string& m) { messages.push_back(m); });
    dlg->show();
  }
  void TearDown() override {
    dlg.reset();
    SettingsDialogTest::TearDown();
  }
  QCheckBox* Box(int id) { return Control<QCheckBox>(dlg.get(), id); }
  static std::vector<std::string> Terms(const CItemComponent& list) {
    std::vector<std::string> terms;
    for (int i = 0; i < list.GetCount(); ++i) terms.push_back(list.GetAt(i));
    return terms;
  }
  static std::vector<std::string> FileTerms(const std::string& name, CItemComponent::TermKind kind) {
    CItemComponent list(kind);
    EXPECT_TRUE(list.Load(GetConfigFolder() + "/" + name));
    return Terms(list);
  }

  std::unique_ptr<dlg_additionalFilters> dlg;
  std::vector<std::string> prompts;
  std::vector<std::string> messages;
  std::string startBytes;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(FilterDialog, SortedInsertIgnoresCase) {
  Strings entries = {"achse", "Bremse", "motor"};
  EXPECT_EQ(SortedInsertPosition(entries, "Auspuff"), 1);
  EXPECT_EQ(SortedInsertPosition(entries, "BREMSE"), 2);  // after an equal entry
  EXPECT_EQ(SortedInsertPosition(entries, "Zylinder"), 3);
  EXPECT_EQ(SortedInsertPosition({}, "x"), 0);
}

TEST_F(FilterDialogTest, OpensOnThePostCodePageWithSortedListsAndTheSwitches) {
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Zus\u00e4tzliche Filter"));
  auto* tabs = Control<QTabWidget>(dlg.get(), 1083);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Duplikatefilter"));
  EXPECT_EQ(dlg->Entries(1215), (Strings{"12345", "4", "80"}));
  EXPECT_EQ(dlg->Entries(1217), (Strings{"Achse", "bremse", "Ersatzteil", "motor", "\xc4rmel"}));
  EXPECT_TRUE(Box(1212)->isChecked());
  EXPECT_FALSE(Box(1218)->isChecked());
  EXPECT_EQ(Box(1218)->text(), QStringLiteral("Einzeilteilfilter aktivieren"));
  EXPECT_FALSE(Box(1437)->isChecked());
  EXPECT_TRUE(Box(1761)->isChecked());
  EXPECT_TRUE(Box(1376)->isChecked());
  EXPECT_FALSE(Box(1436)->isChecked());
  EXPECT_TRUE(Box(1596)->isChecked());
  EXPECT_TRUE(Box(1378)->isEnabled());
  Shot(dlg.get(), "filter_0_postleitzahlen.png");
  tabs->setCurrentIndex(1);
  Control<QListWidget>(dlg.get(), 1217)->setCurrentRow(2);
  Shot(dlg.get(), "filter_1_ersatzteile.png");
  tabs->setCurrentIndex(2);
  Shot(dlg.get(), "filter_2_duplikate.png");
}

TEST_F(FilterDialogTest, OkStoresTheListsAsShownAndSavesFilesAndSettings) {
  prompts = {"  70 ", "4", "", "   "};
  Click(dlg.get(), 1214);  // "70" trimmed, sorted in
  Click(dlg.get(), 1214);  // a second "4" is taken
  Click(dlg.get(), 1214);  // empty: nothing
  Click(dlg.get(), 1214);  // blanks only: nothing
  Click(dlg.get(), 1214);  // cancelled: nothing
  EXPECT_EQ(dlg->Entries(1215), (Strings{"12345", "4", "4", "70", "80"}));
  // "Löschen" without a selection does nothing; with one it removes it.
  auto* parts = Control<QListWidget>(dlg.get(), 1217);
  Control<QTabWidget>(dlg.get(), 1083)->setCurrentIndex(1);
  parts->clearSelection();
  Click(dlg.get(), 1220);
  EXPECT_EQ(parts->count(), 5);
  parts->item(3)->setSelected(true);  // "motor"
  Click(dlg.get(), 1220);
  prompts = {"Auspuff"};
  Click(dlg.get(), 1219);
  EXPECT_EQ(dlg->Entries(1217), (Strings{"Achse", "Auspuff", "bremse", "Ersatzteil", "\xc4rmel"}));
  Click(dlg.get(), 1218);
  Click(dlg.get(), IDOK);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);

  EXPECT_EQ(Terms(ZipCodeTerms), (Strings{"12345", "4", "4", "70", "80"}));
  EXPECT_EQ(Terms(SparePartTerms), (Strings{"Achse", "Auspuff", "bremse", "Ersatzteil", "\xc4rmel"}));
  EXPECT_TRUE(theConfig.Ersatzteilfilter);
  EXPECT_EQ(FileTerms("plz.xml", CItemComponent::TermKind::ZipCode), (Strings{"12345", "4", "4", "70", "80"}));
  EXPECT_EQ(FileTerms("content.xml", CItemComponent::TermKind::Text),
            (Strings{"Achse", "Auspuff", "bremse", "Ersatzteil", "\xc4rmel"}));
  // The phone list is not edited here, so its file is not written.
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(GetConfigFolder()) / "telefon.xml"));
  ApplicationConfig saved;
  saved.Load();
  EXPECT_TRUE(saved.Ersatzteilfilter);
  EXPECT_TRUE(saved.Postleitzahlfilter);
  EXPECT_FALSE(saved.supress.IncludePrice);
  EXPECT_TRUE(saved.supress.IsActive);
}

TEST_F(FilterDialogTest, APostCodeWithoutADigitIsRefusedWithAMessage) {
  prompts = {"Berlin"};
  Click(dlg.get(), 1214);
  EXPECT_EQ(dlg->Entries(1215), (Strings{"12345", "4", "80"}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Berlin"), std::string::npos);
  // A spare-part term needs no digit; a post code may hold letters.
  prompts = {"Berlin", "D-803"};
  Click(dlg.get(), 1219);
  Click(dlg.get(), 1214);
  EXPECT_EQ(dlg->Entries(1217).front(), "Achse");
  EXPECT_EQ(dlg->Entries(1217).size(), 6u);
  EXPECT_EQ(dlg->Entries(1215).back(), "D-803");
}

TEST_F(FilterDialogTest, DuplicateSwitchGreysTheCriteriaButKeepsThem) {
  Control<QTabWidget>(dlg.get(), 1083)->setCurrentIndex(2);
  Click(dlg.get(), 1376);
  for (int id : {1378, 1545, 1596, 1435, 1436, 1597, 1473, 1474, 1475, 1476, 1477, 1599, 1598, 1438})
    EXPECT_FALSE(Control<QWidget>(dlg.get(), id)->isEnabled()) << id;
  EXPECT_TRUE(Box(1376)->isEnabled());
  EXPECT_TRUE(Box(1596)->isChecked());
  EXPECT_FALSE(Box(1436)->isChecked());
  Shot(dlg.get(), "filter_2_duplikate_aus.png");
  // The label of a disabled criterion is grey, not black, and still readable
  // on the dialog grey; the main switch's label stays black.
  const QColor background = ToQColor(ColorDialogGrey());
  auto labelInk = [](QCheckBox* box) {
    const QImage img = box->grab().toImage();
    return DarkestPixel(img, QRect(20, 0, img.width() - 20, img.height()));
  };
  const QColor off = labelInk(Box(1436));
  EXPECT_GE(off.value(), 100) << off.name().toStdString();
  EXPECT_GE(ContrastRatio(off, background), 3.0) << off.name().toStdString();
  EXPECT_LT(labelInk(Box(1376)).value(), 60);
  Click(dlg.get(), IDOK);
  EXPECT_FALSE(theConfig.supress.IsActive);
  EXPECT_TRUE(theConfig.supress.IncludeMakeModell);
  EXPECT_FALSE(theConfig.supress.IncludePrice);
}

TEST_F(FilterDialogTest, CancelStoresNothing) {
  prompts = {"999"};
  Click(dlg.get(), 1214);
  Control<QListWidget>(dlg.get(), 1215)->item(0)->setSelected(true);
  Click(dlg.get(), 1213);
  Click(dlg.get(), 1212);
  Click(dlg.get(), IDCANCEL);
  EXPECT_EQ(Terms(ZipCodeTerms), (Strings{"80", "12345", "4"}));
  EXPECT_TRUE(theConfig.Postleitzahlfilter);
  EXPECT_EQ(SettingsFileBytes(), startBytes);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(GetConfigFolder()) / "plz.xml"));
}

TEST_F(SettingsDialogTest, AddDialogTakesTheTrimmedEntry) {
  dlg_ersatzteile_add add;
  WhenModalShown([](QWidget* w) {
    auto* edit = FindControl<QLineEdit>(w, 1218);
    ASSERT_NE(edit, nullptr);
    // The dialog hands the focus to the entry; whether the window is already
    // active when the timer fires depends on the machine's load.
    EXPECT_EQ(w->focusWidget(), edit);
    edit->setText(QStringLiteral("  Motor \t"));
    Shot(w, "filter_add_dialog.png");
    FindControl<QAbstractButton>(w, IDOK)->click();
  });
  EXPECT_EQ(add.DoModal(), IDOK);
  EXPECT_EQ(add.text, "Motor");

  dlg_ersatzteile_add cancelled;
  WhenModalShown([](QWidget* w) {
    FindControl<QLineEdit>(w, 1218)->setText(QStringLiteral("Motor"));
    FindControl<QAbstractButton>(w, IDCANCEL)->click();
  });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.text, "");
}

TEST_F(SettingsDialogTest, FilterDialogRunsTheAddDialog) {
  dlg_additionalFilters dlg;
  dlg.show();
  WhenModalShown([](QWidget* w) {
    FindControl<QLineEdit>(w, 1218)->setText(QStringLiteral("Kotfl\u00fcgel"));
    FindControl<QAbstractButton>(w, IDOK)->click();
  });
  dlg.OnBnClickedAddSparePart();
  EXPECT_EQ(dlg.Entries(1217), Strings{"Kotfl\xfcgel"});
}
