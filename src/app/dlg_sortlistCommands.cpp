// The commands of the sort list window: context menu 210, keys, double
// clicks, the links of the multi-line rows, drag and drop onto the hit lists
// and the Parkdeck, delete and export. They act on the visible list's
// selection and reuse the main window's hit commands through SortListHost.
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>

#include <exception>

#include "actions/VehicleActions.h"
#include "agents/AgentCommands.h"
#include "app/SortListHost.h"
#include "app/SortListModel.h"
#include "app/dlg_sortlist.h"
#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "core/PricingRule.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"

namespace {

constexpr COLORREF kOpenedText = VehicleActions::kOpenedTextColour;

// Takes drops of sort-list vehicles on one widget of another window and hands
// them to the sort list under the widget's target name.
class SortListDropTarget : public QObject {
 public:
  // The target widget is passed as parent, so this filter lives as long as the widget it watches
  // and needs no other owner. The sort list can end earlier or later than that widget.
  SortListDropTarget(dlg_sortlist* list, std::string name, QObject* parent)
      : QObject(parent), list_(list), name_(std::move(name)) {}

 protected:
  // Returning true ends the event here. A drag without the sort-list format gets false, so the
  // target widget still handles other kinds of drags itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // One cast serves both cases because QDragEnterEvent derives from QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData()->hasFormat(QString::fromLatin1(dlg_sortlist::kDragMimeType))) return false;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasFormat(QString::fromLatin1(dlg_sortlist::kDragMimeType))) return false;
        drop->acceptProposedAction();
        // The pointer turns null once the sort list is destroyed; a late drop is then consumed
        // without running a command.
        if (list_) list_->OnDrop(name_);
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  QPointer<dlg_sortlist> list_;
  std::string name_;
};

}  // namespace

// ---- Rows ----

std::vector<int> dlg_sortlist::SelectedRows() const {
  // Row numbers refer to the model of the visible list, chosen by displayMode_ (1 is the
  // multi-line list), so they may only be passed to GetVehicleAtRow while the mode stays the same.
  std::vector<int> rows;
  if (displayMode_ == 1) {
    multiModel_->GetSelectedRows(rows);
  } else if (QItemSelectionModel* sel = singleList_->selectionModel()) {
    for (const QModelIndex& i : sel->selectedRows()) rows.push_back(i.row());
  }
  // Qt reports selected rows in no guaranteed order. Sorting and removing repeats turns 7, 2, 7
  // into 2, 7, which lets GetSelectedVehicle take the front as the topmost row and
  // GetMarkedVehicles walk backwards.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

CarContainerPtr dlg_sortlist::GetVehicleAtRow(int row) const {
  return displayMode_ == 1 ? multiModel_->GetVehicle(row) : singleModel_->Vehicle(row);
}

// With several rows selected this is the topmost one, not the one clicked last; without a
// selection it is null, which the callers test.
CarContainerPtr dlg_sortlist::GetSelectedVehicle() const {
  const std::vector<int> rows = SelectedRows();
  return rows.empty() ? nullptr : GetVehicleAtRow(rows.front());
}

// The result is a snapshot that holds its own references, so callers may remove rows or change the
// selection while they walk it. Rows without a vehicle are skipped, so it can be shorter than
// GetSelectedCount.
CarContainerArray dlg_sortlist::GetMarkedVehicles() const {
  CarContainerArray out;
  const std::vector<int> rows = SelectedRows();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (CarContainerPtr v = GetVehicleAtRow(*it)) out.push_back(std::move(v));
  return out;
}

int dlg_sortlist::GetSelectedCount() const { return static_cast<int>(SelectedRows().size()); }

int dlg_sortlist::GetRowCount() const { return displayMode_ == 1 ? multiModel_->GetCount() : singleModel_->RowCount(); }

void dlg_sortlist::SetRowColor(const CarContainer* vehicle, COLORREF colour) {
  singleModel_->SetVehicleColour(vehicle, colour);
}

// The vehicle is looked up by its pointer in both models, so no row number goes stale when several
// are removed in a loop, and the hidden list drops it too.
void dlg_sortlist::RemoveVehicleRow(const CarContainer* vehicle) {
  singleModel_->RemoveVehicle(vehicle);
  multiModel_->RemoveVehicle(vehicle);
}

void dlg_sortlist::SelectAll() {
  QWidget* list = VisibleList();
  list->setFocus();
  if (displayMode_ == 1) multiModel_->SelectAll();
  else singleList_->selectAll();
}

// ---- Context menu ----

QMenu* dlg_sortlist::OnContextMenu(const QPoint& globalPos) {
  // Compares in screen coordinates, since the point comes from the screen. The hidden list fails
  // the visibility test even where its rectangle covers the point.
  const auto over = [&](QWidget* w) {
    return w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(globalPos);
  };
  if (!over(singleList_) && !over(multiList_)) return nullptr;
  // The menu is prepared for the topmost selected vehicle, whichever row the pointer is over; with
  // several selected, its caption and pricing state come from that one.
  const CarContainerPtr vehicle = GetSelectedVehicle();
  if (!vehicle) return nullptr;
  const HitMenuState state = HitContextMenuState(*vehicle);
  MenuAction(40138)->setText(ToQString(state.openCaption));
  MenuAction(40245)->setEnabled(state.pricingEnabled);
  MenuAction(40061)->setEnabled(host_.HasVehicleMailer());
  MenuAction(40131)->setEnabled(host_.HasCallingService());
  // The captions are set first because they affect the width. The menu is centred on the point: at
  // x = 500 and 200 wide it opens at x = 400. popup returns at once, without waiting for a choice.
  contextMenu_->popup(globalPos - QPoint(contextMenu_->sizeHint().width() / 2, 0));
  return contextMenu_;
}

// ---- Opening and marking ----

void dlg_sortlist::OnContextOpenInBrowser() {
  // Works from the bottom row to the top. Each vehicle gets its page address before it goes to the
  // host for opening, and then its seen state goes to the row, the container and the main window.
  for (const CarContainerPtr& v : GetMarkedVehicles()) {
    v->seen = 1;
    v->detailurl = host_.DetailUrl(*v);
    host_.OpenVehicle(v);
    SetRowColor(v.get(), kOpenedText);
    theHitContainer.MarkSeen(v.get(), kOpenedText);
    host_.MarkVehicleOpened(v);
  }
}

void dlg_sortlist::OnListDblClk() {
  const CarContainerPtr v = GetSelectedVehicle();
  if (!v) return;
  v->seen = 1;
  SetRowColor(v.get(), kOpenedText);
  v->detailurl = host_.DetailUrl(*v);
  theHitContainer.MarkSeen(v.get(), kOpenedText);
  host_.MarkVehicleOpened(v);
  if (theConfig.directdial) host_.CallSeller(*v);
  host_.OpenVehicle(v);
}

// Asks the multi-line model directly instead of going through displayMode_, as this double click
// can only come from that list.
void dlg_sortlist::OnZRListDblClk() {
  const CarContainerPtr v = multiModel_->GetSelectedVehicle();
  if (!v) return;
  multiModel_->SetVehicleColor(v.get(), VehicleActions::kOpenedRowColour);
  v->detailurl = host_.DetailUrl(*v);
  host_.OpenVehicle(v);
  if (theConfig.directdial) host_.CallSeller(*v);
  theHitContainer.MarkSeen(v.get(), kOpenedText);
}

// Does the bookkeeping of opening without opening a page, and colours the rows of both lists: the
// text in the single-line one, the row in the multi-line one.
void dlg_sortlist::OnMarkSeen() {
  for (const CarContainerPtr& v : GetMarkedVehicles()) {
    v->seen = 1;
    SetRowColor(v.get(), kOpenedText);
    multiModel_->SetVehicleColor(v.get(), VehicleActions::kOpenedRowColour);
    theHitContainer.MarkSeen(v.get(), kOpenedText);
    host_.MarkVehicleOpened(v);
  }
}

void dlg_sortlist::OnCopyToHitList() {
  for (const CarContainerPtr& v : GetMarkedVehicles()) {
    host_.InsertHitRow(v);
    TheLogger().Log("Fahrzeug vom Bestand in Trefferliste kopiert : " + v->Autoname);
  }
}

// ---- Mail, call, route ----

void dlg_sortlist::OnContextSendEmail() {
  // The address is checked before the selection, so a missing one is reported even when no vehicle
  // is selected.
  const std::string recipient = theConfig.GetText(&ApplicationConfig::emailadresse);
  if (recipient.empty()) {
    host_.ShowMessage("Sie müssen eine E-Mail Adresse in den Optionen eintragen.", "Funktion nicht möglich!", 20);
    return;
  }
  // Only the first selected vehicle, not every marked one.
  const CarContainerPtr v = GetSelectedVehicle();
  if (!v) return;
  // Failures end here in the log; an exception must not leave a handler that Qt's event loop
  // called.
  try {
    v->detailurl = host_.DetailUrl(*v);
    host_.SendVehicleMail(v, recipient);
  } catch (const std::exception& e) {
    TheLogger().LogError("dlg_sortlist::OnContextSendEmail", "SendEmail", e.what());
  } catch (...) {
    TheLogger().LogError("dlg_sortlist::OnContextSendEmail", "SendEmail", "unbekannter Fehler");
  }
}

void dlg_sortlist::OnCallSeller() {
  const CarContainerPtr v = GetSelectedVehicle();
  if (!v) return;
  host_.CallSeller(*v);
  v->detailurl = host_.DetailUrl(*v);
  host_.OpenVehicle(v);
}

void dlg_sortlist::OnRoute() {
  if (const CarContainerPtr v = GetSelectedVehicle()) host_.ShowRoute(*v);
}

// ---- Park, offer, contract, pricing ----

void dlg_sortlist::OnPark() {
  // Without a selection even the refresh of the Parkdeck is left out.
  if (GetSelectedCount() == 0) return;
  bool full = false;
  for (const CarContainerPtr& v : GetMarkedVehicles()) {
    // The limit holds before every vehicle, not only before the first.
    if (host_.ParkdeckActiveCount() >= VehicleActions::kParkdeckLimit) {
      full = true;
      break;
    }
    host_.ParkVehicle(v);
  }
  // One refresh after the loop covers all parked vehicles, also when the limit cut the loop short.
  // If each parking raises the active count, five marked vehicles and two free places mean the two
  // bottom rows are parked before the message comes.
  host_.RefreshParkdeck();
  if (full) host_.TellParkdeckFull();
}

void dlg_sortlist::OnCreateOffer() {
  if (const CarContainerPtr v = GetSelectedVehicle()) host_.CreateOffer(v);
  else host_.ShowMessage(VehicleActions::kNoVehicleText, VehicleActions::kNoVehicleCaption, 30);
}

void dlg_sortlist::OnCreateContract() {
  if (const CarContainerPtr v = GetSelectedVehicle()) host_.CreateContract(v);
  else host_.ShowMessage(VehicleActions::kNoVehicleText, "Kaufvertrag erstellen", 30);
}

void dlg_sortlist::OnPricing() {
  if (const CarContainerPtr v = GetSelectedVehicle()) PriceVehicle(v);
}

// Shared by the menu command and the pricing link. The multi-line cell is updated after the host
// returns, so that it can show the outcome.
void dlg_sortlist::PriceVehicle(const CarContainerPtr& vehicle) {
  if (!vehicle) return;
  host_.PriceVehicle(vehicle);
  multiModel_->UpdatePricingCell(vehicle.get());
}

void dlg_sortlist::OpenPricingPage(const CarContainerPtr& vehicle) {
  if (vehicle) host_.OpenPricingPage(vehicle);
}

void dlg_sortlist::ShowHitInfo() {
  if (const CarContainerPtr v = GetSelectedVehicle()) host_.ShowHitInfo(v);
}

// The vehicle comes from the row whose link was clicked, not from the selection, so a link also
// works on an unselected row.
long dlg_sortlist::OnZRListAction(int action, int row) {
  const CarContainerPtr v = multiModel_->GetVehicle(row);
  if (!v) return 0;
  switch (action) {
    case ZRActionRoute: host_.ShowRoute(*v); break;
    case ZRActionPricing:
      // The menu can disable its entry beforehand; the link has no such step, so the check is made
      // at the click.
      if (CanPriceVehicle(*v)) PriceVehicle(v);  // the context menu's rule
      break;
    case ZRActionMarketAnalysis: OpenPricingPage(v); break;
    case ZRActionCall:
      v->detailurl = host_.DetailUrl(*v);
      host_.OpenVehicle(v);
      host_.CallSeller(*v);
      break;
    default: break;  // the auction link works in the main window only
  }
  return 0;
}

// ---- Delete ----

void dlg_sortlist::OnDeleteSelection() {
  const int selected = GetSelectedCount();
  if (selected == 0) return;
  if (theConfig.warnings) {
    const bool one = selected == 1;
    if (!host_.AskQuestion(one ? "Fahrzeug löschen" : "Fahrzeuge löschen",
                           one ? "Soll das markierte Fahrzeug gelöscht werden?"
                               : "Sollen die markierten Fahrzeuge gelöscht werden?",
                           0))
      return;
  }
  // Collected before the first removal, because removing rows changes the selection. The array
  // must also outlive RemoveSelection: records holds bare pointers, and these references keep the
  // vehicles alive.
  const CarContainerArray marked = GetMarkedVehicles();
  std::vector<const CarContainer*> records;
  for (const CarContainerPtr& v : marked) {
    RemoveVehicleRow(v.get());
    records.push_back(v.get());
  }
  // The container's entries go in one pass; the main window's lists keep
  // their rows (they hold their own references).
  theHitContainer.RemoveSelection(records);
  // The list is not rebuilt, so the counter is set from the rows left: 12 rows less 3 deleted
  // shows 9.
  SetCounterText("  Angezeigte Fahrzeuge: " + std::to_string(GetRowCount()));
}

// Covers the rows of the visible list, so vehicles hidden by the filter stay in the container. The
// question of OnDeleteSelection applies here too.
void dlg_sortlist::OnDeleteAll() {
  SelectAll();
  OnDeleteSelection();
}

// ---- Export ----

void dlg_sortlist::OnExportCsv() {
  // The export is built anew from the container with the current list keys and filter; the
  // selection plays no part. An empty result exports nothing.
  builder_.SetFilter(filter_.get());
  const CarContainerArray vehicles = builder_.BuildList(keys_, theHitContainer.GetArray());
  if (!vehicles.empty()) host_.ExportVehicles(vehicles, false);
}

void dlg_sortlist::OnExportHtml() {
  builder_.SetFilter(filter_.get());
  const CarContainerArray vehicles = builder_.BuildList(keys_, theHitContainer.GetArray());
  if (!vehicles.empty()) host_.ExportVehicles(vehicles, true);
}

// ---- Drag and drop ----

void dlg_sortlist::OnBeginDrag() {
  // The drag carries only the number of vehicles. The drop handler reads the selection again, so
  // it must stay unchanged until the drop.
  if (GetSelectedCount() == 0) return;
  dragging_ = true;
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kDragMimeType), QByteArray::number(GetSelectedCount()));
  drag->setMimeData(data);
  // Blocks in its own event loop until the drag ends, so OnDrop runs inside this call and
  // dragging_ is true meanwhile. The drag owns the MIME data, and Qt disposes of the drag.
  drag->exec(Qt::CopyAction);
  dragging_ = false;
}

void dlg_sortlist::AcceptDropsOn(QWidget* target, const std::string& targetName) {
  if (!target) return;
  target->setAcceptDrops(true);
  // Call this once per widget: a second call adds another filter, and as Qt asks the newest first,
  // the later name would take the drops.
  target->installEventFilter(new SortListDropTarget(this, targetName, target));
}

void dlg_sortlist::OnDrop(const std::string& targetName) {
  if (targetName == "Parkdeck") OnPark();
  else if (targetName == "Treffer") OnCopyToHitList();
  dragging_ = false;
}

// ---- Keys and the mouse on the lists ----

bool dlg_sortlist::HandleKey(QKeyEvent* key) {
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  switch (key->key()) {
    case Qt::Key_Delete: OnDeleteSelection(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnContextOpenInBrowser(); return true;
    case Qt::Key_A:
      if (!ctrl) return false;
      SelectAll();
      return true;
    case Qt::Key_I:
      if (!ctrl) return false;
      ShowHitInfo();
      return true;
    // Uses the mouse position, so the key shows no menu while the pointer is outside the visible
    // list.
    case Qt::Key_Menu: OnContextMenu(QCursor::pos()); return true;
    default: return false;
  }
}

// Qt sends keys to the list itself but mouse events to its viewport, which is why both are
// watched.
bool dlg_sortlist::eventFilter(QObject* watched, QEvent* event) {
  const bool onList = watched == singleList_ || watched == multiList_;
  const bool onViewport = watched == singleViewport_ || watched == multiViewport_;
  if (onList && event->type() == QEvent::KeyPress) return HandleKey(static_cast<QKeyEvent*>(event));
  if (onViewport) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        // A drag starts only from a row that is selected already.
        auto* m = static_cast<QMouseEvent*>(event);
        QAbstractItemView* view = watched == singleViewport_ ? static_cast<QAbstractItemView*>(singleList_)
                                                                     : static_cast<QAbstractItemView*>(multiList_);
        dragStart_ = m->position().toPoint();
        const QModelIndex at = view->indexAt(dragStart_);
        pressed_ = m->button() == Qt::LeftButton && at.isValid() && view->selectionModel() &&
                   view->selectionModel()->isRowSelected(at.row(), at.parent());
        // The press is withheld from the view, which would otherwise reduce the selection to this
        // row at once, and a drag of five vehicles would carry one. The release makes up for it
        // when no drag follows.
        if (pressed_ && !(m->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) return true;
        break;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Horizontal and vertical distance are added: with a threshold of 10, a move by 6 and 5
        // pixels starts the drag, one by 4 and 5 does not.
        if (pressed_ && (m->buttons() & Qt::LeftButton) &&
            (m->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
          // Cleared before the drag because exec blocks and may take the release event; a later
          // move or release must not act on this press.
          pressed_ = false;
          OnBeginDrag();
          return true;
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        // A click without a drag on a selected row selects that row alone.
        if (pressed_) {
          QAbstractItemView* view = watched == singleViewport_
                                        ? static_cast<QAbstractItemView*>(singleList_)
                                        : static_cast<QAbstractItemView*>(multiList_);
          const QModelIndex at = view->indexAt(dragStart_);
          if (at.isValid() && view->selectionModel()) {
            view->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // Moves the keyboard position to the row as well; NoUpdate keeps this from changing
            // the selection just made.
            view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
          }
        }
        pressed_ = false;
        break;
      }
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}
