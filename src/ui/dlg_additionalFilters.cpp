/*
 * Edits the post-code, spare-part and duplicate filters in a dialog of three tabs, with a small
 * second dialog to type a new term. OnInitDialog fills the lists and check boxes from the global
 * term lists and theConfig. Adding and deleting change the list widgets only; OnOK alone writes
 * everything back and saves it, so Abbrechen leaves the settings as they were. Control ids double
 * as object names, and creation, layout, filling and storing find a control by the same number.
 */
#include "ui/dlg_additionalFilters.h"

#include <tuple>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include "config/ItemComponent.h"
#include "platform/Cp1252.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/OptionsPages.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"

// ---- dlg_ersatzteile_add ----

dlg_ersatzteile_add::dlg_ersatzteile_add(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("Hinzufügen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // With the 6 x 13 base this is 186 * 6 / 4 = 279 by 85 * 13 / 8 = 138 pixels, the division
  // rounding down.
  setFixedSize(DluX(186), DluY(85));
  auto* label = MakeSettingsLabel(this, 1217, "Neuer Filter", font());
  label->setGeometry(DluX(7), DluY(7), DluX(172), DluY(9));
  edit_ = new QLineEdit(this);
  // In the larger dialog 1217 and 1218 are the spare-part list and its switch. This dialog is a
  // child of that one only while its prompt runs, so searches by id there do not meet these two
  // controls at other times.
  edit_->setObjectName(ControlName(1218));
  edit_->setGeometry(DluX(7), DluY(17), DluX(172), DluY(14));
  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 41, 114, 62);
  connect(ok_, &QPushButton::clicked, this, &dlg_ersatzteile_add::OnOK);
}

dlg_ersatzteile_add::~dlg_ersatzteile_add() = default;

bool dlg_ersatzteile_add::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  edit_->setFocus();
  return true;
}

// A refused text leaves before accept(), so the dialog stays open and `text` keeps its old value.
void dlg_ersatzteile_add::OnOK() {
  if (RefuseUnstorableText(this)) return;
  // May end up empty, as OK does not insist on an entry; AddTerm drops an empty term.
  text = TrimBlanks(FromQString(edit_->text()));
  accept();
}

void dlg_ersatzteile_add::showEvent(QShowEvent* event) {
  ColorDialog::showEvent(event);
  // OnInitDialog sets the focus on its first run only, so each show asks for it again.
  edit_->setFocus();
}

// ---- dlg_additionalFilters ----

namespace {

// Builds a table entry from a control id and a member path; `expr` is pasted behind "c.", so
// nested members work too. The plus turns the captureless lambda into a plain function pointer. It
// returns a reference, which lets the same entry read the flag in FillControls and write it in
// OnOK.
#define SWITCH(id, expr) FilterSwitch{id, +[](ApplicationConfig& c) -> bool& { return c.expr; }}

// The ids whose controls follow "Identische Inserate unterdrücken".
constexpr int kDuplicateControls[] = {1378, 1545, 1596, 1435, 1436, 1597, 1473,
                                      1474, 1475, 1476, 1477, 1599, 1598, 1438};

constexpr const char* kZipText =
    "In diese Liste können Sie Postleitzahlen eintragen um Inserate von bestimmten Händlern oder aus bestimmten "
    "Regionen zu unterdrücken.Sie können auch nur den Anfang einer Postleitzahl eingeben.";
constexpr const char* kPartText =
    "In diese Liste können Sie Schlagworte eintragen um die Anzeige von Ersatzteilinseraten oder speziellen "
    "Ausstattungen zu unterdrücken. Es wird aber nur der Text im Fahrzeugnamen überprüft.";

// One digit anywhere is enough: "D-8" passes, "Bayern" and an empty text do not.
bool HasDigit(const std::string& text) {
  for (char c : text)
    if (cp1252::IsDigit(c)) return true;
  return false;
}

}  // namespace

// Built at the first call and then shared. FillControls and OnOK both walk this table, so a check
// box without an entry here is neither loaded nor stored.
const std::vector<FilterSwitch>& FilterDialogSwitches() {
  static const std::vector<FilterSwitch> switches = {
      SWITCH(1212, Postleitzahlfilter),
      SWITCH(1761, supress.ShowSuppressedZipFilterInSortlist),
      SWITCH(1218, Ersatzteilfilter),
      SWITCH(1437, supress.ShowSuppressedSparePartsInSortlist),
      SWITCH(1376, supress.IsActive),
      SWITCH(1378, supress.SuppressIncludeAgentID),
      SWITCH(1545, supress.SuppressDuplicateIncludeLoadedVehicle),
      SWITCH(1438, supress.ShowSuppressedDuplicatesInSortlist),
      SWITCH(1596, supress.IncludeMakeModell),
      SWITCH(1435, supress.IncludeCategory),
      SWITCH(1436, supress.IncludePrice),
      SWITCH(1597, supress.IncludeFirstRegistration),
      SWITCH(1473, supress.IncludeMileage),
      SWITCH(1474, supress.IncludePower),
      SWITCH(1475, supress.IncludeColor),
      SWITCH(1476, supress.IncludeCity),
      SWITCH(1477, supress.IncludePlatform),
  };
  return switches;
}

#undef SWITCH

// Expects `entries` to be sorted by the same comparison, as it stops at the first greater one. An
// equal entry is passed over, so a repeated term lands behind its twin: "20" into {"10", "20",
// "30"} gives 2. The order is that of text, not of numbers: "100" into {"20"} gives 0.
int SortedInsertPosition(const std::vector<std::string>& entries, const std::string& entry) {
  int pos = 0;
  while (pos < static_cast<int>(entries.size()) && cp1252::CompareNoCase(entries[pos], entry) <= 0) ++pos;
  return pos;
}

dlg_additionalFilters::dlg_additionalFilters(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("Zusätzliche Filter"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // 495 x 419 pixels with the 6 x 13 base. It is the minimum as well because LayoutControls puts
  // most controls at fixed heights: the last criterion then ends at about 361, the tab widget at
  // 384.
  resize(DluX(330), DluY(258));
  setMinimumSize(DluX(330), DluY(258));

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(ControlName(1083));
  const char* titles[] = {"Postleitzahlfilter", "Ersatzteilfilter", "Duplikatefilter"};
  for (int i = 0; i < 3; ++i) {
    // Made without a parent; addTab hands the page to the tab widget, which deletes it.
    pages_[i] = new QWidget;
    PaintBackground(pages_[i], ColorDialogGrey());
    tabs_->addTab(pages_[i], ToQString(titles[i]));
  }
  const QFont f = font();

  // Pages 0 and 1 share their layout.
  struct ListPage {
    // Control ids in the order that LayoutControls repeats in its own table.
    int text, list, add, del, enable, show;
    const char* textBody;
    const char* enableLabel;
    const char* showLabel;
  };
  const ListPage listPages[2] = {
      {1216, 1215, 1214, 1213, 1212, 1761, kZipText, "Postleitzahlenfilter aktivieren",
       "Gefilterte Postleitzahlen in der Bestandsverwaltung anzeigen"},
      {1221, 1217, 1219, 1220, 1218, 1437, kPartText, "Einzeilteilfilter aktivieren",
       "Gefilterte Ersatzteile in der Bestandsverwaltung anzeigen"},
  };
  for (int i = 0; i < 2; ++i) {
    const ListPage& p = listPages[i];
    QWidget* page = pages_[i];
    auto* text = MakeSettingsLabel(page, p.text, p.textBody, f);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* list = new QListWidget(page);
    list->setObjectName(ControlName(p.list));
    (i == 0 ? zipList_ : partList_) = list;
    auto* add = new CButtonST(QStringLiteral("Hinzufügen"), page);
    add->setObjectName(ControlName(p.add));
    // A push button in a dialog is otherwise auto-default and, once focused, would take the Enter
    // key from OK.
    add->setAutoDefault(false);
    auto* del = new CButtonST(QStringLiteral("Löschen"), page);
    del->setObjectName(ControlName(p.del));
    del->setAutoDefault(false);
    MakeSettingsCheck(page, p.enable, p.enableLabel, f);
    MakeSettingsCheck(page, p.show, p.showLabel, f);
  }
  connect(FindControl<QPushButton>(pages_[0], 1214), &QPushButton::clicked, this,
          &dlg_additionalFilters::OnBnClickedAddZipCode);
  connect(FindControl<QPushButton>(pages_[0], 1213), &QPushButton::clicked, this,
          &dlg_additionalFilters::OnBnClickedDeleteZipCode);
  connect(FindControl<QPushButton>(pages_[1], 1219), &QPushButton::clicked, this,
          &dlg_additionalFilters::OnBnClickedAddSparePart);
  connect(FindControl<QPushButton>(pages_[1], 1220), &QPushButton::clicked, this,
          &dlg_additionalFilters::OnBnClickedDeleteSparePart);

  QWidget* dup = pages_[2];
  MakeSettingsCheck(dup, 1376, "Identische Inserate unterdrücken", f);
  MakeSettingsCheck(dup, 1378, "Duplikate pro Suchagent verwalten", f);
  auto* note = MakeSettingsLabel(
      dup, 1599, "Ist diese Option deaktiviert, werden alle Fahrzeuge einmalig im Programm geführt", f);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  MakeSettingsCheck(dup, 1545, "Gespeicherte Fahrzeuge in Duplikate einbeziehen", f);
  MakeSettingsCheck(dup, 1438, "Gefilterte Duplikate in der Bestandsverwaltung anzeigen", f);
  MakeSettingsLabel(dup, 1598, "Folgende Eigenschaften bei der Duplikatserkennung berücksichtigen:", f);
  const std::pair<int, const char*> criteria[] = {
      {1596, "Marke + Model"}, {1435, "Kategorie/Fahrzeugtyp"}, {1436, "Preis"}, {1597, "Erstzulassung"},
      {1473, "Kilometerstand"}, {1474, "Leistung"},             {1475, "Farbe"}, {1476, "Ort"},
      {1477, "Börse"}};
  for (const auto& [id, label] : criteria) MakeSettingsCheck(dup, id, label, f);
  // clicked comes from the user only, not from setChecked, so FillControls does not trigger it and
  // OnInitDialog has to call UpdateDuplicateControls itself.
  connect(FindControl<QCheckBox>(dup, 1376), &QCheckBox::clicked, this,
          &dlg_additionalFilters::OnBnClickedSuppressDuplicates);

  std::tie(ok_, cancel_) = MakeOkCancelButtons(this);
  connect(ok_, &QPushButton::clicked, this, &dlg_additionalFilters::OnOK);

  // AddTerm reaches the input dialog and the message box only through these two function objects,
  // so either can be exchanged without touching it. The prompt returns false on anything but OK
  // and then leaves `term` alone.
  prompt_ = [this](std::string& term) {
    dlg_ersatzteile_add add(this);
    if (add.DoModal() != IDOK) return false;
    term = add.text;
    return true;
  };
  message_ = [](const std::string& text) { ShowODMessageBox(text, "Zusätzliche Filter", 0); };
}

dlg_additionalFilters::~dlg_additionalFilters() = default;

// Runs its set-up once. The order matters: the tab font is set before LayoutControls, which
// measures the tab row, and the boxes are filled before UpdateDuplicateControls, which reads one
// of them.
bool dlg_additionalFilters::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  style_ = std::make_unique<DialogStyle>(this);
  const QFont& arial = style_->GetArialFont();
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setFont(arial);
  for (CColorStatic* label : findChildren<CColorStatic*>()) {
    label->SetBkColor(ColorDialogGrey());
    label->SetTextColor(ColorBlack2());
    label->setFont(arial);
  }
  zipList_->setFont(arial);
  partList_->setFont(arial);
  tabs_->setFont(arial);
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  // The result is used without a null test, so each id here must belong to a CButtonST made in the
  // constructor.
  for (int id : {1214, 1213, 1219, 1220}) FindControl<CButtonST>(this, id)->ApplyStyle();
  LayoutControls();
  FillControls();
  UpdateDuplicateControls();
  tabs_->setCurrentIndex(0);
  return true;
}

// Positions are given in pixels of the dialog, while a control's geometry counts from its page, so
// the page's origin is subtracted. With a tab row 25 pixels high the origin is (6, 36), and a list
// meant for (15, 100) gets (9, 64).
void dlg_additionalFilters::LayoutControls() {
  const int W = width(), H = height();
  tabs_->setGeometry(5, 10, W - 10, H - 45);
  // Both buttons keep to the lower right corner: at a width of 495 OK spans 304 to 394 and
  // Abbrechen 399 to 489.
  ok_->setGeometry(W - 191, H - 29, 90, 23);
  cancel_->setGeometry(W - 96, H - 29, 90, 23);
  // The rectangles are the dialog's; the pages start below the tab row.
  const QPoint page(5 + 1, 10 + tabs_->tabBar()->sizeHint().height() + 1);
  // The duplicate page keeps a little air below the tab row.
  auto place = [&](int id, int x, int y, int w, int h) {
    if (auto* c = FindControl<QWidget>(pages_[2], id)) c->setGeometry(x - page.x(), y - page.y() + 6, w, h);
  };
  // The same ids in the same order as listPages in the constructor: text, list, add, delete,
  // enable, show. The two tables have to change together.
  const int pageIds[2][6] = {{1216, 1215, 1214, 1213, 1212, 1761}, {1221, 1217, 1219, 1220, 1218, 1437}};
  for (int i = 0; i < 2; ++i) {
    QWidget* p = pages_[i];
    auto at = [&](int id, int x, int y, int w, int h) {
      if (auto* c = FindControl<QWidget>(p, id)) c->setGeometry(x - page.x(), y - page.y(), w, h);
    };
    at(pageIds[i][0], 15, 42, W - 30, 48);
    at(pageIds[i][1], 15, 100, 285, 150);
    at(pageIds[i][2], 310, 100, 80, 20);
    at(pageIds[i][3], 310, 130, 80, 20);
    at(pageIds[i][4], 15, 260, 285, 20);
    at(pageIds[i][5], 15, 280, 385, 20);
  }
  place(1376, 15, 35, W - 30, 20);
  place(1378, 15, 55, W - 30, 20);
  place(1599, 34, 77, W - 49, 40);
  place(1545, 15, 115, W - 30, 20);
  place(1438, 15, 135, W - 30, 20);
  place(1598, 15, 155, W - 30, 20);
  const int criteria[] = {1596, 1435, 1436, 1597, 1473, 1474, 1475, 1476, 1477};
  // The nine criteria stand 20 pixels apart, from 175 down to 335, indented by 15 against the
  // boxes above.
  for (int i = 0; i < 9; ++i) place(criteria[i], 30, 175 + 20 * i, W - 45, 20);
}

void dlg_additionalFilters::resizeEvent(QResizeEvent* event) {
  ColorDialog::resizeEvent(event);
  // Resizes before the set-up are skipped; OnInitDialog does the first layout once the fonts are
  // in place.
  if (initialised_) LayoutControls();
}

// Keeps the list sorted as long as terms enter through here only. The texts are read back from the
// widget for every insertion, so filling a list costs time in the square of its length.
void dlg_additionalFilters::AddSorted(QListWidget* list, const std::string& entry) {
  std::vector<std::string> entries;
  for (int i = 0; i < list->count(); ++i) entries.push_back(FromQString(list->item(i)->text()));
  list->insertItem(SortedInsertPosition(entries, entry), ToQString(entry));
}

// Clears both lists first, so that a repeated call does not double the terms. The stored terms may
// come in any order, since AddSorted finds the place of each.
void dlg_additionalFilters::FillControls() {
  zipList_->clear();
  partList_->clear();
  for (int i = 0; i < ZipCodeTerms.GetCount(); ++i) AddSorted(zipList_, ZipCodeTerms.GetAt(i));
  for (int i = 0; i < SparePartTerms.GetCount(); ++i) AddSorted(partList_, SparePartTerms.GetAt(i));
  // Searched from the dialog rather than from one page, as the switches are spread over all three
  // tabs.
  for (const FilterSwitch& s : FilterDialogSwitches())
    if (auto* box = FindControl<QCheckBox>(this, s.id)) box->setChecked(s.flag(theConfig));
}

// The main switch 1376 is not among the controls it governs, or it could not be turned on again.
// Disabled boxes keep their check marks.
void dlg_additionalFilters::UpdateDuplicateControls() {
  const bool on = FindControl<QCheckBox>(this, 1376)->isChecked();
  for (int id : kDuplicateControls)
    if (auto* c = FindControl<QWidget>(pages_[2], id)) c->setEnabled(on);
}

void dlg_additionalFilters::OnBnClickedSuppressDuplicates() { UpdateDuplicateControls(); }

// Changes the widget only; the stored term list follows at OK. A cancelled prompt, an empty term
// or a refused one leaves the list as it is.
void dlg_additionalFilters::AddTerm(QListWidget* list, bool postCode) {
  std::string term;
  if (!prompt_ || !prompt_(term)) return;
  // Trimmed here too, because the prompt can be another function than the dialog that already does
  // it.
  term = TrimBlanks(term);
  if (term.empty()) return;
  // A post-code term without a digit would suppress every vehicle; the term
  // lists never take one.
  if (postCode && !HasDigit(term)) {
    // The term is refused even when no message function is set.
    if (message_) message_("Der Postleitzahlfilter \"" + term +
                           "\" enthält keine Ziffer und wurde nicht übernommen.");
    return;
  }
  AddSorted(list, term);
}

void dlg_additionalFilters::OnBnClickedAddZipCode() { AddTerm(zipList_, true); }
// Spare-part terms are matched as words, so they need no digit.
void dlg_additionalFilters::OnBnClickedAddSparePart() { AddTerm(partList_, false); }

// Does nothing without a selection, and otherwise removes the first selected item only.
void dlg_additionalFilters::DeleteSelected(QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return;
  // takeItem detaches the item and gives up its ownership, so it has to be deleted here.
  delete list->takeItem(list->row(selected.first()));
}

void dlg_additionalFilters::OnBnClickedDeleteZipCode() { DeleteSelected(zipList_); }
void dlg_additionalFilters::OnBnClickedDeleteSparePart() { DeleteSelected(partList_); }

// Returns copies of the texts in the order shown; an id other than the two lists' gives an empty
// vector.
std::vector<std::string> dlg_additionalFilters::Entries(int listId) const {
  std::vector<std::string> entries;
  const QListWidget* list = listId == 1215 ? zipList_ : listId == 1217 ? partList_ : nullptr;
  if (!list) return entries;
  for (int i = 0; i < list->count(); ++i) entries.push_back(FromQString(list->item(i)->text()));
  return entries;
}

// Replaces both term lists as a whole, so deleted terms vanish and the stored order becomes the
// sorted one on screen.
void dlg_additionalFilters::OnOK() {
  ZipCodeTerms.RemoveAll();
  for (const std::string& term : Entries(1215)) ZipCodeTerms.Add(term);
  SparePartTerms.RemoveAll();
  for (const std::string& term : Entries(1217)) SparePartTerms.Add(term);
  // Disabled boxes are stored as well, so the chosen criteria outlast a time with duplicate
  // suppression switched off.
  for (const FilterSwitch& s : FilterDialogSwitches())
    if (auto* box = FindControl<QCheckBox>(this, s.id)) s.flag(theConfig) = box->isChecked();
  // Saved at once, so the lists do not depend on a clean exit: the settings
  // and the two lists edited here (the phone list is no business of this
  // dialog), each only when it was loaded from its file.
  theConfig.SaveAndLog();
  SaveFilterFile(FilterFileOf(ZipCodeTerms));
  SaveFilterFile(FilterFileOf(SparePartTerms));
  accept();
}

