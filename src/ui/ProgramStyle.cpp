#include "ui/ProgramStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// The sizes in which Qt's common style pictures the arrow pointing right
// (or left, right to left).
constexpr int kArrowSizes[] = {8, 16, 32};

// The arrow from Qt's own PNGs, read by the built-in PNG reader and no
// plugin; a null icon when a picture is missing, so that the wrapped style
// is asked after all.
QIcon CommonExtensionArrow(bool rightToLeft) {
  QIcon icon;
  for (int size : kArrowSizes) {
    const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1%2.png")
                             .arg(rightToLeft ? QStringLiteral("rtl-") : QString())
                             .arg(size);
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) return QIcon();
    icon.addPixmap(QPixmap::fromImage(std::move(image)));
  }
  return icon;
}

}  // namespace

ProgramStyle::ProgramStyle(QStyle* base)
    : QProxyStyle(base),
      // Fusion and Windows draw the arrow from the common pictures; any other
      // style is asked for its own.
      usesCommonArrow_(base && (base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
                                base->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0)) {}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (standardIcon == SP_ToolBarHorizontalExtensionButton && usesCommonArrow_) {
    const bool rightToLeft =
        option ? option->direction == Qt::RightToLeft : QGuiApplication::layoutDirection() == Qt::RightToLeft;
    QIcon& arrow = extensionArrow_[rightToLeft ? 1 : 0];
    if (arrow.isNull()) arrow = CommonExtensionArrow(rightToLeft);
    if (!arrow.isNull()) return arrow;
  }
  return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void InstallProgramStyle(QApplication& app) {
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (!base) return;
  app.setStyle(new ProgramStyle(base));
}
