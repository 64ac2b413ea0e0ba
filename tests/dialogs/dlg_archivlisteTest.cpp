// The archive window offscreen: rows newest first, the header sort with its
// one direction switch, opening a vehicle, deleting with and without the
// question, the keys, the empty-list hint, and screenshots of it and of the
// end window.
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/UiTestHelpers.h"
#include "actions/HitArchiveView.h"
#include "config/ApplicationConfig.h"
#include "dialogs/actions/dlg_archivliste.h"
#include "dialogs/actions/dlg_endefenster.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"

namespace hv = hit_archive_view;

namespace {

CarContainerPtr Vehicle(const std::string& name, const std::string& urlId = "1") {
  auto v = std::make_shared<CarContainer>();
  v->Uhrzeit = "2026-06-18T09:15:00Z";
  v->Autoname = name;
  v->URLID = urlId;
  v->Preis = "10.000 EUR";
  v->EZ = "01/20";
  v->KM = "10.000 km";
  v->KW = "100 kW";
  v->Boerse = "AutoScout24";
  return v;
}

class ArchiveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = theConfig.warnings;
    theConfig.warnings = false;
    window_ = std::make_unique<dlg_archivliste>(archive_);
    window_->SetOpener([this](const CarContainerPtr& v) { opened_.push_back(v); });
    window_->SetQuestion([this](const std::string& caption, const std::string& text) {
      questions_.push_back(caption + "|" + text);
      return answer_;
    });
  }
  void TearDown() override {
    window_.reset();
    theConfig.warnings = saved_;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int r = 0; r < window_->RowCount(); ++r) out.push_back(window_->CellText(r, 1));
    return out;
  }
  void Fill(const CarContainerArray& vehicles) {
    archive_ = vehicles;
    window_->FillList(archive_);
  }

  CarContainerArray archive_;
  std::unique_ptr<dlg_archivliste> window_;
  std::vector<CarContainerPtr> opened_;
  std::vector<std::string> questions_;
  bool answer_ = true;
  bool saved_ = false;
};

TEST_F(ArchiveWindow, RowsShowTheNewestFirstWithTheirColumns) {
  Fill({Vehicle("A"), Vehicle("B"), Vehicle("C")});
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(window_->RowVehicle(0), archive_[2]);
  EXPECT_EQ(window_->CellText(0, 0), "2026-06-18 - 09:15:00");  // "T" as " - ", no "Z"
  EXPECT_EQ(window_->CellColour(0, 1), 0x000000u);
  const char* headings[] = {"Datum - Uhrzeit ", "Autoname", "Preis", "EZ", "Aufbau", "km", "kW",
                            "Farbe", "Getriebeart", "Kraftstoff", "Ort", "Telefon", "Entfernung", "Autobörse"};
  ASSERT_EQ(window_->List()->columnCount(), 14);
  for (int c = 0; c < 14; ++c)
    EXPECT_EQ(FromQString(window_->List()->headerItem()->text(c)), headings[c]) << c;
  EXPECT_EQ(FromQString(window_->windowTitle()), "Trefferarchiv");
  EXPECT_EQ(window_->List()->EmptyText(),
            "\nKlicken Die auf die Tabellen Überschriften\num die Fahrzeuge nach den verschiedenen Kriterien zu "
            "sortieren.");
}

TEST_F(ArchiveWindow, HeaderClicksSortWithOneSwitch) {
  struct Case {
    int column;
    std::vector<std::string> texts;     // the column's texts of A, B, C
    std::vector<std::string> first;     // names after the first click
    std::vector<std::string> second;    // after a second click on the same heading
  };
  const Case cases[] = {
      // Price: dots, "EUR" and "CHF" removed; the first click falls.
      {2, {"12.500 EUR", "CHF 9.900", "950 EUR"}, {"A", "B", "C"}, {"C", "B", "A"}},
      // First registration: 05/39 is May 2039, after 05/99.
      {3, {"05/39", "05/99", "04/39"}, {"A", "C", "B"}, {"B", "C", "A"}},
      {5, {"9.000 km", "100.000 km", "85.000 km"}, {"B", "C", "A"}, {"A", "C", "B"}},
      {6, {"90 kW", "110 kW", "55 kW"}, {"B", "A", "C"}, {"C", "A", "B"}},
      // Found time: the first click rises by text.
      {0, {"18.06.26 - 10:00:00 ", "17.06.26 - 10:00:00 ", "19.06.26 - 10:00:00 "}, {"B", "A", "C"},
       {"C", "A", "B"}},
      {1, {"A", "B", "C"}, {"C", "B", "A"}, {"A", "B", "C"}},
      {4, {"Kombi", "Cabrio", "Van"}, {"C", "A", "B"}, {"B", "A", "C"}},
      // Location, phone, distance and market: equal, the order stays.
      {10, {"Ulm", "Bonn", "Zwickau"}, {"C", "B", "A"}, {"C", "B", "A"}},
      {11, {"1", "3", "2"}, {"C", "B", "A"}, {"C", "B", "A"}},
      {12, {"5 km", "50 km", "1 km"}, {"C", "B", "A"}, {"C", "B", "A"}},
      {13, {"Mobile", "AutoScout24", "eBay"}, {"C", "B", "A"}, {"C", "B", "A"}},
  };
  const auto set = [](CarContainer& v, int column, const std::string& text) {
    switch (column) {
      case 0: v.Uhrzeit = text; break;
      case 1: v.Autoname = text; break;
      case 2: v.Preis = text; break;
      case 3: v.EZ = text; break;
      case 4: v.Aufbau = text; break;
      case 5: v.KM = text; break;
      case 6: v.KW = text; break;
      case 10: v.Ort = text; break;
      case 11: v.Telefon = text; break;
      case 12: v.Entfernung = text; break;
      case 13: v.Boerse = text; break;
      default: break;
    }
  };
  for (const Case& c : cases) {
    CarContainerArray list = {Vehicle("A"), Vehicle("B"), Vehicle("C")};
    for (int i = 0; i < 3; ++i) set(*list[static_cast<std::size_t>(i)], c.column, c.texts[static_cast<std::size_t>(i)]);
    window_ = std::make_unique<dlg_archivliste>(archive_);
    Fill(list);
    const auto names = [&] {
      std::vector<std::string> out;
      for (int r = 0; r < window_->RowCount(); ++r) out.push_back(window_->RowVehicle(r)->Autoname.str());
      return out;
    };
    EXPECT_FALSE(window_->SortSwitch());
    window_->List()->header()->sectionClicked(c.column);
    EXPECT_EQ(names(), c.first) << c.column;
    EXPECT_TRUE(window_->SortSwitch()) << c.column;  // flipped by every click
    window_->OnHeaderItemClick(c.column);
    EXPECT_EQ(names(), c.second) << c.column;
    EXPECT_FALSE(window_->SortSwitch()) << c.column;
  }
  // The numbers the price order reads.
  EXPECT_GT(hv::CompareCells("12.500 EUR", "CHF 9.900", 2), 0);
  EXPECT_LT(hv::CompareCells("05/99", "05/39", 3), 0);
}

// The first registration's two-digit year: below 40 is 20xx, 40 and above
// 19xx; within a year the month decides.
TEST_F(ArchiveWindow, FirstRegistrationYearsTurnAtForty) {
  const std::pair<const char*, const char*> rows[] = {
      {"A", "12/39"}, {"B", "01/40"}, {"C", "01/00"}, {"D", "12/99"}, {"E", "11/39"}, {"F", "02/40"}, {"G", "06/41"},
  };
  CarContainerArray list;
  for (const auto& [name, ez] : rows) {
    list.push_back(Vehicle(name));
    list.back()->EZ = ez;
  }
  Fill(list);
  const auto names = [&] {
    std::vector<std::string> out;
    for (int r = 0; r < window_->RowCount(); ++r) out.push_back(window_->RowVehicle(r)->Autoname.str());
    return out;
  };
  // 1940-01, 1940-02, 1941-06, 1999-12, 2000-01, 2039-11, 2039-12.
  const std::vector<std::string> rising = {"B", "F", "G", "D", "C", "E", "A"};
  window_->OnHeaderItemClick(3);  // the first click falls
  EXPECT_EQ(names(), std::vector<std::string>(rising.rbegin(), rising.rend()));
  window_->OnHeaderItemClick(3);
  EXPECT_EQ(names(), rising);
}

TEST_F(ArchiveWindow, DoubleClickOpensTheVehicleAndTurnsTheRowBlue) {
  Fill({Vehicle("A", "11"), Vehicle("B", "22")});
  window_->OnDblclkList();  // nothing marked: nothing happens
  EXPECT_TRUE(opened_.empty());
  window_->MarkRows({1});
  window_->OnDblclkList();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], archive_[0]);
  EXPECT_EQ(opened_[0]->seen, 1);
  for (int c = 0; c < 14; ++c) EXPECT_EQ(window_->CellColour(1, c), 0xFF0000u) << c;
  EXPECT_EQ(window_->CellColour(0, 1), 0x000000u);
}

TEST_F(ArchiveWindow, DeletingRemovesExactlyTheRowsVehicles) {
  struct Case {
    bool warnings;
    std::vector<int> marked;
    bool answer;
    std::vector<std::string> question;  // empty: none asked
    std::vector<std::string> rowsAfter;
  };
  const Case cases[] = {
      {false, {1}, true, {}, {"C", "A"}},
      {true, {1}, false, {"Fahrzeug löschen|Soll das markierte Fahrzeug gelöscht werden?"}, {"C", "B", "A"}},
      {true, {0, 2}, true, {"Fahrzeuge löschen|Sollen die markierten Fahrzeuge gelöscht werden?"}, {"B"}},
      {false, {}, true, {}, {"C", "B", "A"}},
  };
  for (const Case& c : cases) {
    theConfig.warnings = c.warnings;
    answer_ = c.answer;
    questions_.clear();
    // Two vehicles with the same URL id: the row's own one goes.
    Fill({Vehicle("A", "7"), Vehicle("B", "7"), Vehicle("C", "9")});
    const CarContainerArray before = archive_;
    window_->MarkRows(c.marked);
    window_->DeleteSelected();
    EXPECT_EQ(questions_, c.question);
    EXPECT_EQ(Names(), c.rowsAfter);
    std::vector<std::string> archived;
    for (const auto& v : archive_) archived.push_back(v->Autoname.str());
    std::vector<std::string> expectedArchive(c.rowsAfter.rbegin(), c.rowsAfter.rend());
    EXPECT_EQ(archived, expectedArchive);
    if (!c.marked.empty() && !c.rowsAfter.empty() && c.rowsAfter.size() < 3)
      EXPECT_EQ(window_->MarkedRows(), std::vector<int>{std::min<int>(c.marked.front(), window_->RowCount() - 1)});
  }
}

TEST_F(ArchiveWindow, KeysDeleteSelectAllAndEnterStays) {
  Fill({Vehicle("A"), Vehicle("B"), Vehicle("C")});
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  window_->List()->setFocus();
  QTest::keyClick(window_->List(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(window_->MarkedRows(), (std::vector<int>{0, 1, 2}));
  QTest::keyClick(window_->List(), Qt::Key_Return);
  EXPECT_TRUE(window_->isVisible());
  window_->MarkRows({0});
  QTest::keyClick(window_->List(), Qt::Key_Delete);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
  window_->MarkRows({1});
  QTest::keyClick(window_->List(), Qt::Key_Backspace);
  EXPECT_EQ(Names(), std::vector<std::string>{"B"});
  window_->OkButton()->click();
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(ArchiveWindow, BigLettersGiveTheLargeFont) {
  window_->SetListStyle(false);
  const QFontInfo normal(window_->List()->font());
  window_->SetListStyle(true);
  const QFontInfo large(window_->List()->font());
  EXPECT_GT(large.pixelSize(), normal.pixelSize());
}

TEST_F(ArchiveWindow, ScreenshotsOfTheListTheEmptyHintAndTheEndWindow) {
  window_->resize(885, 530);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  const QImage empty = window_->grab().toImage();
  EXPECT_TRUE(empty.save(ScreenshotPath(QStringLiteral("archive-window-empty.png"))));
  CarContainerArray list;
  for (int i = 0; i < 6; ++i) {
    auto v = Vehicle("VW Golf " + std::to_string(i), std::to_string(i));
    v->Ort = "D-89073 Ulm";
    v->Farbe = "silber";
    list.push_back(v);
  }
  Fill(list);
  window_->MarkRows({2});
  window_->OnDblclkList();
  QTest::qWait(20);
  const QImage shot = window_->grab().toImage();
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("archive-window.png"))));
  EXPECT_NE(shot, empty);  // the hint is gone once there are rows

  dlg_endefenster end;
  end.Open();
  end.ShowStage("Fahrzeuge speichern");
  EXPECT_EQ(end.StatusText(), "Fahrzeuge speichern");
  const QImage endShot = end.grab().toImage();
  EXPECT_TRUE(endShot.save(ScreenshotPath(QStringLiteral("end-window.png"))));
  EXPECT_EQ(endShot.width(), dlg_endefenster::kWidth);
  // The status line: white text on black.
  EXPECT_EQ(endShot.pixelColor(2, dlg_endefenster::kPictureHeight + 2), QColor(0, 0, 0));
  end.Close();
  EXPECT_FALSE(end.isVisible());
}

}  // namespace
