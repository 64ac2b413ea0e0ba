// The program's windows on the dealer's screen: the real main window, its
// options with "Erweiterte Einstellungen", the agent dialogs of Mobile (PKW)
// and AutoScout24, the Parkdeck and the "Bestandsverwaltung" stand within the
// screen's area or scroll with "OK" and "Abbrechen" in sight; no two buttons
// lie over each other and no label is lower than its text. The test program
// runs these on the usual desktop and again on a laptop screen, at a bigger
// font and under the desktop's scaling (tests/CMakeLists.txt); the pictures
// are named after the screen they were taken on.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui/UiTestHelpers.h"
#include "MainWindowDialogFixture.h"
#include "agents/AgentDialogFactory.h"
#include "app/MainMenuModel.h"
#include "app/TamaroDlg.h"
#include "app/dlg_sortlist.h"
#include "dialogs/actions/dlg_parkplatz.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "platform/TextCodec.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/dlg_optionsExtended.h"

namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

std::string NameOf(const QWidget* w) {
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  return FromQString(w->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\""));
}

// Where the window breaks its fit with the screen and font.
std::vector<std::string> FitFaults(QWidget* window) {
  std::vector<std::string> faults;
  const QRect area = window->screen()->availableGeometry();
  if (!area.contains(window->frameGeometry()))
    faults.push_back("frame " + Text(window->frameGeometry()) + " past the screen's " + Text(area));
  for (int id : {int{IDOK}, int{IDCANCEL}})
    if (auto* b = window->findChild<QPushButton*>(ControlName(id)); b && !InSight(window, b))
      faults.push_back(NameOf(b) + " out of sight");
  const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
  for (qsizetype i = 0; i < buttons.size(); ++i)
    for (qsizetype j = i + 1; j < buttons.size(); ++j) {
      QPushButton *a = buttons[i], *b = buttons[j];
      if (!a->isVisible() || !b->isVisible() || a->parentWidget() != b->parentWidget()) continue;
      if (a->geometry().intersects(b->geometry())) faults.push_back(NameOf(a) + " over " + NameOf(b));
    }
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull()) text = l->text();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) text = static_cast<QAbstractButton*>(w)->text();
    if (text.trimmed().isEmpty() || text.contains(QLatin1Char('\n')) || Qt::mightBeRichText(text)) continue;
    const int need = QFontMetrics(w->font()).height();
    if (w->contentsRect().height() < need)
      faults.push_back(NameOf(w) + " " + std::to_string(w->contentsRect().height()) + " px high for " +
                       std::to_string(need) + " px of text");
  }
  return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

// The screen the run shows on, for the pictures' names: its size in the
// program's pixels, the program font's height and the scaling.
QString ScreenTag() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return QStringLiteral("%1x%2_font%3px_scale%4")
      .arg(s->size().width())
      .arg(s->size().height())
      .arg(QFontInfo(QApplication::font()).pixelSize())
      .arg(s->devicePixelRatio());
}

void Check(QWidget* window, const char* name) {
  const std::vector<std::string> faults = FitFaults(window);
  EXPECT_TRUE(faults.empty()) << name << " on " << FromQString(ScreenTag()) << ":" << Joined(faults);
  EXPECT_TRUE(window->grab().save(ScreenshotPath(QStringLiteral("fit_%1_%2.png").arg(QLatin1String(name), ScreenTag()))))
      << name;
}

class WindowsOnTheScreen : public MainWindowDialogTest {
 protected:
  // Runs `open`, which shows a modal dialog of type T; checks it once it
  // shows, runs `more` on it and closes it.
  template <class T>
  void CheckModal(const char* name, const std::function<void()>& open, const std::function<void(T*)>& more = {}) {
    bool checked = false;
    WhenShown<T>([&](T* w) {
      QTest::qWait(30);
      Check(w, name);
      if (more) more(w);
      checked = true;
      w->reject();
    });
    open();
    EXPECT_TRUE(checked) << name;
  }
};

TEST_F(WindowsOnTheScreen, MainWindowAndItsMenuBar) {
  dlg_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.get()));
  QTest::qWait(30);
  Check(dlg_.get(), "main_window");
  // Each item of the menu bar as wide as its text and high enough for it.
  QMenuBar* bar = dlg_->menuBar();
  const QFontMetrics fm(bar->font());
  for (QAction* a : bar->actions()) {
    const QString text = QString(a->text()).remove(QLatin1Char('&'));
    const QRect r = bar->actionGeometry(a);
    EXPECT_GE(r.width(), fm.horizontalAdvance(text) + 10) << FromQString(text);
    EXPECT_GE(r.height(), fm.height()) << FromQString(text);
  }
}

TEST_F(WindowsOnTheScreen, OptionsWithTheirExtendedSettings) {
  bool extended = false;
  CheckModal<QDialog>(
      "options", [&] { dlg_->OnCommand(ID_OPTIONS); },
      [&](QDialog* options) {
        auto* button = FindControl<QPushButton>(options, 135);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(InSight(options, button));
        WhenShown<dlg_optionsExtended>([&](dlg_optionsExtended* d) {
          QTest::qWait(30);
          Check(d, "options_extended");
          extended = true;
          d->reject();
        });
        button->click();
      });
  EXPECT_TRUE(extended);
}

TEST_F(WindowsOnTheScreen, AgentDialogsOfMobileAndAutoScout24) {
  for (const char* key : {dlg_mobile::kMarketKey, dlg_autoscout::kMarketKey}) {
    const std::string name = std::string("agent_") + (key == dlg_mobile::kMarketKey ? "mobile_pkw" : "autoscout24");
    CheckModal<QDialog>(name.c_str(), [&] { dlg_->AgentDialogs().Run(key, nullptr); });
  }
}

TEST_F(WindowsOnTheScreen, ParkdeckAndStockWindows) {
  theConfig.warnings = false;
  dlg_->OnInitDialog();
  dlg_->AfterInitDialog();
  dlg_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.get()));
  ASSERT_TRUE(dlg_->OnCommand(ID_SHOW_PARKDECK));
  dlg_parkplatz* parkdeck = dlg_->ParkdeckDialog();
  ASSERT_NE(parkdeck, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parkdeck));
  QTest::qWait(30);
  Check(parkdeck, "parkdeck");
  parkdeck->close();

  auto agent = std::make_shared<suchparameter>();
  agent->ID = agent->Agentname = "STOCKAGENT";
  agent->Boerse = "AutoScout24";
  dlg_->m_Agents = {agent};
  dlg_->RefreshAgentList();
  ASSERT_TRUE(dlg_->OnCommand(ID_SHOW_STOCK));
  dlg_sortlist* stock = dlg_->SortList();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(stock));
  QTest::qWait(30);
  Check(stock, "stock");
  stock->OnClose();
}

}  // namespace
