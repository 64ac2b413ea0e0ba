#pragma once
// The program's own message box (one OK button) and question box (a
// confirming and a declining button), in the program's colours, fonts and
// button theme. A caller makes one, sets text, caption and, for long texts,
// an extra height, and runs it with DoModal.
#include <QDialog>
#include <memory>
#include <string>

class CButtonST;
class CColorStatic;
class DialogStyle;
class QLabel;

// Results of DoModal.
enum DialogResult { IDOK = 1, IDCANCEL = 2 };

// What both boxes share: picture, text field, title rule, extra height.
class ODBoxBase : public QDialog {
  Q_OBJECT
 public:
  ~ODBoxBase() override;

  std::string text;     // the message (Windows-1252)
  std::string caption;  // the title, shown with one blank in front
  int extraHeight = 0;  // pixels added to the box and its text field

  // Runs the box modally: IDOK for the OK button, IDCANCEL for the cancel
  // button, Escape or the window's close button.
  int DoModal();
  // Sets up the box as it opens (runs once; DoModal and show() call it).
  void InitDialog();

  CColorStatic* TextControl() const { return textControl_; }
  CButtonST* OkButton() const { return okButton_; }
  QLabel* Picture() const { return picture_; }

 protected:
  ODBoxBase(QWidget* parent, const QPixmap& picture, QRect textGeometry);
  void showEvent(QShowEvent* event) override;
  virtual void OnInitButtons() = 0;

  CColorStatic* textControl_ = nullptr;
  CButtonST* okButton_ = nullptr;
  QLabel* picture_ = nullptr;
  std::unique_ptr<DialogStyle> style_;

 private:
  bool initialised_ = false;
};

class ODMessageBox : public ODBoxBase {
  Q_OBJECT
 public:
  explicit ODMessageBox(QWidget* parent = nullptr);

 protected:
  void OnInitButtons() override;
};

class ODQuestionBox : public ODBoxBase {
  Q_OBJECT
 public:
  explicit ODQuestionBox(QWidget* parent = nullptr);
  // Replaces the texts of the confirming and the declining button ("Ok" and
  // "Abbrechen" until then).
  void SetButtonTexts(const std::string& confirm, const std::string& decline);
  CButtonST* CancelButton() const { return cancelButton_; }

 protected:
  void OnInitButtons() override;

 private:
  CButtonST* cancelButton_ = nullptr;
  std::string confirmText_ = "Ok";
  std::string declineText_ = "Abbrechen";
};

// Shows an ODMessageBox without a parent and returns when it is closed; an
// empty caption becomes the product name. From a worker thread the box is
// shown on the UI thread and the worker waits for it.
void ShowODMessageBox(const std::string& text, const std::string& caption, int extraHeight);
// "Die Fahrzeugdaten konnten nicht ermittelt werden." under "Angebot erstellen".
void ShowNoVehicleDataBox();
