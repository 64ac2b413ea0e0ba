#pragma once
// The application style of the program: the desktop's own style, unchanged,
// except that the toolbar and menu bar extension arrow is read straight from
// its PNG pictures. Qt would otherwise load and ask every image-format plugin
// (SVG, JPEG, GIF, ICO) for those PNGs when the main window makes its menu
// bar — a few milliseconds of every start for an arrow that is shown only
// when the menus do not fit.
#include <QIcon>
#include <QProxyStyle>

class QApplication;

class ProgramStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Wraps `base` (owned from then on).
  explicit ProgramStyle(QStyle* base);
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  mutable QIcon extensionArrow_[2];  // left to right, right to left; null until first asked
  bool usesCommonArrow_;     // the wrapped style takes Qt's common pictures for the arrow
};

// Makes a ProgramStyle around the style the application would use the
// application's style. Called once at start, after the QApplication exists
// and before any widget.
void InstallProgramStyle(QApplication& app);
