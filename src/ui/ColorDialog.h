#pragma once
// A dialog painted, with all its controls, in one solid background colour.
// Pure red until the derived dialog sets its own colour (usually
// ColorDialogGrey()).
#include <QBrush>
#include <QDialog>

#include "core/ColourScheme.h"

class ColorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ColorDialog(QWidget* parent = nullptr);

  void SetBackgroundColour(COLORREF colour);
  COLORREF GetBackgroundColour() const { return backgroundColour_; }
  // The background brush; made anew only when the colour changed since.
  const QBrush& BackgroundBrush();
  int BrushesMade() const { return brushesMade_; }

  // The dialog's own set-up (styles, controls filled from the settings).
  // DoModal and every show call it; a dialog that must set up only once
  // guards that itself.
  virtual bool OnInitDialog() { return true; }
  // Runs the dialog modally after OnInitDialog: IDOK or IDCANCEL.
  int DoModal();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  COLORREF backgroundColour_ = 0x0000FF;
  COLORREF brushColour_ = 0;
  bool haveBrush_ = false;
  int brushesMade_ = 0;
  QBrush brush_;
};
