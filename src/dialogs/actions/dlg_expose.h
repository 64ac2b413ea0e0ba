#pragma once
// dlg_expose: the dialog "Angebot erstellen" in which the dealer checks and
// edits the texts of an exposé (ExposeValues) before the page is made, may
// read the vehicle's details again from its marketplace ("Daten nachladen",
// Mobile cars and AutoScout24 only) and may pick a picture file ("Bild
// wählen").
//
// Run modally by the main window's ExposeGenerator hook on the UI thread. The
// reload runs on a worker thread under the wait cursor; its result is applied
// on the UI thread, and the dialog cannot be closed meanwhile. The dialog
// holds copies of the values; the hit they name stays the caller's. An
// AutoScout24 reload writes the detail URL it builds back into the caller's
// shared hit (ExposeValues::Record) while that lives.
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "actions/ExposeValues.h"
#include "ui/ColorDialog.h"

class CButtonST;
class CColorStatic;
class DialogStyle;
class QCheckBox;
class QLineEdit;
class QTextEdit;

// The outside services of the dialog; an empty one takes the program's own.
struct ExposeDialogServices {
  // The details of a Mobile ad / an AutoScout24 page (worker thread); a
  // raised `stop` (the dialog closes) ends the request early.
  std::function<std::optional<ExposeValues>(const std::string& listingId, const std::atomic<bool>* stop)>
      reloadMobile;
  std::function<std::optional<ExposeValues>(const std::string& detailUrl, const std::atomic<bool>* stop)>
      reloadAutoScout24;
  // The detail page's address of a hit (UI thread).
  std::function<std::string(const CarContainer& hit)> detailUrl;
  // The file-open dialog for the picture, opening in the start folder: the
  // chosen file's path, or empty when cancelled.
  std::function<std::string(const std::string& startFolder)> choosePicture;
};

class dlg_expose : public ColorDialog {
  Q_OBJECT
 public:
  explicit dlg_expose(ExposeDialogServices services = {}, QWidget* parent = nullptr);
  ~dlg_expose() override;

  // The input values (all texts and the hit), before the dialog shows.
  void SetValues(const ExposeValues& values);
  // The result values after "Erstellen".
  const ExposeValues& Result() const { return result_; }

  bool OnInitDialog() override;
  void OnBnClickedOk();
  void OnBnClickedCancel();
  void OnBnClickedReload();
  void OnBnClickedChoosePicture();
  // Closing is refused while a reload runs.
  void reject() override;

  // For the tests.
  QLineEdit* Edit(std::string ExposeValues::*field) const;
  QTextEdit* TextEdit() const { return text_; }
  QCheckBox* PictureCheck() const { return showPicture_; }
  CColorStatic* PictureLabel() const { return pictureState_; }
  CButtonST* ReloadButton() const { return reload_; }
  CButtonST* ChoosePictureButton() const { return choosePicture_; }
  CButtonST* OkButton() const { return ok_; }
  bool ReloadRunning() const { return worker_.joinable(); }
  const ExposeValues& InputValues() const { return input_; }

 private:
  void FillControls();
  void ShowReloadButton();
  void ReloadMobile();
  void ReloadAutoScout24();
  // Runs the reload on the worker; `done` applies its result on the UI thread.
  void StartReload(std::function<std::optional<ExposeValues>()> work);
  void FinishReload(const std::optional<ExposeValues>& values);
  void ApplyReloadedValues(const ExposeValues& values);
  void ShowPictureState(const std::string& picture);

  ExposeDialogServices services_;
  ExposeValues input_;
  ExposeValues result_;
  std::unique_ptr<DialogStyle> style_;
  std::string chosenPicture_;
  std::thread worker_;
  std::atomic<bool> stop_{false};  // raised when the dialog goes: the reload ends
  bool initialised_ = false;

  struct EditSlot {
    std::string ExposeValues::*field;
    QLineEdit* edit;
  };
  std::vector<EditSlot> edits_;
  QTextEdit* text_ = nullptr;
  QCheckBox* showPicture_ = nullptr;
  CColorStatic* pictureState_ = nullptr;
  CButtonST* reload_ = nullptr;
  CButtonST* choosePicture_ = nullptr;
  CButtonST* ok_ = nullptr;
  CButtonST* cancel_ = nullptr;
};
