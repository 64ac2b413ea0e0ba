#include "dialogs/actions/dlg_archivliste.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>

#include "actions/HitArchiveView.h"
#include "config/ApplicationConfig.h"
#include "core/ColourScheme.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"

namespace hv = hit_archive_view;
namespace vl = vehicle_list;

dlg_archivliste::dlg_archivliste(CarContainerArray& archive, QWidget* parent)
    : ColorDialog(parent), archive_(archive) {
  setWindowTitle(ToQString(hv::kTitle));
  setModal(false);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  list_ = new VehicleListCtrl(this);
  list_->setObjectName(QStringLiteral("archiveList"));  // control 1087
  ok_ = new CButtonST(QStringLiteral("OK"), this);
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] { hide(); });
  list_->SetKeys({[this] { DeleteSelected(); }, {}, [this] { SelectAll(); }, {}});
  list_->SetSorting(&sortSwitch_, [this](int column, bool on) {
    return hv::SortOrder(list_->Records<CarContainer>(), column, on);
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { OnDblclkList(); });
  question_ = [this](const std::string& caption, const std::string& text) {
    ODQuestionBox box(this);
    box.caption = caption;
    box.text = text;
    box.SetButtonTexts("Ja", "Nein");
    return box.DoModal() != IDCANCEL;
  };
  OnInitDialog();
}

dlg_archivliste::~dlg_archivliste() = default;

bool dlg_archivliste::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  style_ = std::make_unique<DialogStyle>(this);
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  list_->SetColumns(vl::HeadingsOf(hv::kColumns));
  for (int i = 0; i < hv::kColumnCount; ++i) list_->setColumnWidth(i, hv::kColumns[static_cast<std::size_t>(i)].width);
  list_->SetEmptyText(hv::kEmptyText, style_->GetArialFont());
  SetListStyle(theConfig.BigLetters);
  resize(885, 530);  // 590 x 326 dialog units
  Layout();
  return true;
}

void dlg_archivliste::SetListStyle(bool large) {
  list_->setFont(large ? style_->GetLargeArialFont() : style_->GetArialFont());
}

void dlg_archivliste::Layout() {
  const int w = width(), h = height();
  list_->setGeometry(4, 4, std::max(0, w - 8), std::max(0, h - 39));
  ok_->setGeometry(w - 96, h - 29, 90, 23);
}

void dlg_archivliste::resizeEvent(QResizeEvent* event) {
  ColorDialog::resizeEvent(event);
  Layout();
}

void dlg_archivliste::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

// ---- Rows ----

void dlg_archivliste::FillList(const CarContainerArray& hits) {
  list_->ClearRows();
  for (const CarContainerPtr& v : hits)
    if (v) list_->AddRow(v, hv::RowCells(*v), true);
}

void dlg_archivliste::ShowNormal() {
  if (QWidget* p = parentWidget(); p && !isVisible()) move(p->geometry().center() - rect().center());
  showNormal();
  raise();
  activateWindow();
}

int dlg_archivliste::RowCount() const { return list_->RowCount(); }

CarContainerPtr dlg_archivliste::RowVehicle(int row) const { return list_->Record<CarContainer>(row); }

std::string dlg_archivliste::CellText(int row, int column) const { return list_->CellText(row, column); }

COLORREF dlg_archivliste::CellColour(int row, int column) const { return list_->CellColour(row, column); }

std::vector<int> dlg_archivliste::MarkedRows() const { return list_->MarkedRows(); }

void dlg_archivliste::MarkRows(const std::vector<int>& rows) { list_->MarkRows(rows); }

// ---- Commands ----

void dlg_archivliste::OnHeaderItemClick(int column) { list_->HeaderClick(column); }

void dlg_archivliste::OnDblclkList() {
  const std::vector<int> marked = MarkedRows();
  if (marked.empty()) return;
  const CarContainerPtr vehicle = RowVehicle(marked.front());
  if (!vehicle) return;
  vehicle->seen = 1;
  if (opener_) opener_(vehicle);
  list_->ColourRow(marked.front(), hv::kOpenedColour);
}

void dlg_archivliste::DeleteSelected() {
  const std::vector<int> marked = MarkedRows();
  if (marked.empty()) return;
  if (theConfig.warnings) {
    const vl::Question q = vl::DeleteQuestion(marked.size());
    if (!question_(q.caption, q.text)) return;
  }
  const int first = marked.front();
  for (auto it = marked.rbegin(); it != marked.rend(); ++it)
    if (const auto vehicle = std::static_pointer_cast<CarContainer>(list_->RemoveRow(*it)))
      hv::RemoveFromArchive(archive_, *vehicle);
  if (first < RowCount()) MarkRows({first});
}

void dlg_archivliste::SelectAll() { list_->MarkAll(); }

// ---- Keys ----

void dlg_archivliste::keyPressEvent(QKeyEvent* event) {
  // The window's keys are the list's, wherever the focus is.
  if (list_->HandleKey(*event)) return;
  ColorDialog::keyPressEvent(event);
}
