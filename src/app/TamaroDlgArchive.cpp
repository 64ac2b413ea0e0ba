// The main window's hit archive: the ".archiv" file behind the commands
// "Trefferarchiv speichern" and "Trefferarchiv laden" and the window
// "Trefferarchiv" that lists the archive list. Both are made with the window
// and handed to the hit commands as their services.
#include <memory>

#include "actions/HitArchiveFile.h"
#include "app/HitCommands.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "dialogs/actions/dlg_archivliste.h"
#include "search/URLCreator.h"

class TamaroDlg::ArchiveParts {
 public:
  explicit ArchiveParts(TamaroDlg& dlg) {
    window_ = new dlg_archivliste(dlg.archiveRows_, &dlg);
    window_->SetOpener([&dlg](const CarContainerPtr& vehicle) {
      vehicle->detailurl = URLCreator().GetDetailUrl(vehicle.get());
      dlg.OpenVehicle(vehicle);
    });
    window_->SetQuestion([&dlg](const std::string& caption, const std::string& text) {
      return dlg.AskQuestion(caption, text, 0);
    });
  }
  HitArchiveFile file_;
  dlg_archivliste* window_ = nullptr;  // a child of the main window
};

void TamaroDlg::AttachHitArchive() {
  if (!archiveParts_) archiveParts_ = std::make_shared<ArchiveParts>(*this);
  if (!hitServices_.archiveStorage) hitServices_.archiveStorage = &archiveParts_->file_;
  if (!hitServices_.archiveWindow) hitServices_.archiveWindow = archiveParts_->window_;
}

dlg_archivliste* TamaroDlg::ArchiveWindow() const { return archiveParts_ ? archiveParts_->window_ : nullptr; }
