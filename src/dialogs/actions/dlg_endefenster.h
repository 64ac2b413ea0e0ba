#pragma once
// dlg_endefenster: the small picture window the program shows while it ends.
// A tool window without caption or frame: our own picture (the program's
// name on a night road, painted at run time) and below it a status line,
// white bold text on black, that shows each stage of the end as the main
// window's end sequence (TamaroDlg::RunEndSequence) announces it. The window
// runs no stages of its own: it is the picture of that sequence.
//
// Made by the main window at its end, opened before the first stage, closed
// after the last. UI thread only.
#include <QImage>
#include <memory>
#include <string>

#include "actions/EndSequence.h"
#include "ui/ColorDialog.h"

class CColorStatic;
class DialogStyle;
class QLabel;

class dlg_endefenster : public ColorDialog, public EndWindowService {
  Q_OBJECT
 public:
  // 400 x 197 dialog units; the picture fills the top 186, the status line
  // the 10 below.
  static constexpr int kWidth = 600;
  static constexpr int kPictureHeight = 302;
  static constexpr int kStatusHeight = 16;

  explicit dlg_endefenster(QWidget* parent = nullptr);
  ~dlg_endefenster() override;

  bool OnInitDialog() override;

  // ---- EndWindowService ----
  // Shows the window centred on its parent and paints it at once.
  void Open() override;
  // Puts the text into the status line and paints it at once.
  void ShowStage(const std::string& text) override;
  void Close() override;

  std::string StatusText() const;
  // The picture (drawn once per window).
  static QImage Picture();

 private:
  std::unique_ptr<DialogStyle> style_;
  QLabel* picture_ = nullptr;
  CColorStatic* status_ = nullptr;
};
