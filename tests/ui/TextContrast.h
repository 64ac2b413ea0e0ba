#pragma once
// The contrast of a window's texts as they are drawn: the window is drawn
// once into a picture and once into a recorder that keeps, for every text
// the widgets hand the painter, the text, the pen it is drawn with, where it
// lands and which widget draws it. A text's ink is that pen; its background
// is the colour found most often in the picture where the text lands. Both
// drawings are of the same moment, so nothing moves between them. Texts of
// disabled widgets and the place holders of empty fields do not count. A
// window under a dark desktop is held against the same window under a light
// one: each text reads (4.5:1) or keeps the contrast it has there.
// Widget tests only (UI thread).
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiTestHelpers.h"

namespace textcontrast {

// One drawn text: what, in which pen, where in the window (clipped to what
// shows) and by which widget.
struct DrawnText {
  QString text;
  QColor ink;
  QRect where;
  QWidget* widget = nullptr;
};

// Keeps the texts; everything else it is given is dropped.
class RecordingEngine : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    QPainter* painter = this->painter();
    if (!painter || item.text().trimmed().isEmpty()) return;
    const QColor ink = painter->pen().color();
    if (ink.alpha() == 0 || painter->pen().style() == Qt::NoPen) return;
    const QTransform toDevice = painter->deviceTransform();
    QRect where = toDevice.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()))
                      .toAlignedRect();
    if (painter->hasClipping()) where &= toDevice.mapRect(painter->clipBoundingRect()).toAlignedRect();
    if (!systemClip().isEmpty()) where &= systemClip().boundingRect();
    if (where.isEmpty()) return;
    QWidget* widget = nullptr;
    if (QPaintDevice* d = painter->device(); d && d->devType() == QInternal::Widget) widget = static_cast<QWidget*>(d);
    texts.push_back({item.text(), ink, where, widget});
  }

  std::vector<DrawnText> texts;
};

// A device of the window's size and resolution that draws into the recorder.
class RecordingDevice : public QPaintDevice {
 public:
  explicit RecordingDevice(const QWidget* window) : window_(window) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<DrawnText>& Texts() { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return window_->width();
      case PdmHeight: return window_->height();
      case PdmWidthMM: return window_->widthMM();
      case PdmHeightMM: return window_->heightMM();
      case PdmNumColors: return 0;
      case PdmDepth: return 32;
      case PdmDpiX: return window_->logicalDpiX();
      case PdmDpiY: return window_->logicalDpiY();
      case PdmPhysicalDpiX: return window_->physicalDpiX();
      case PdmPhysicalDpiY: return window_->physicalDpiY();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  const QWidget* window_;
  mutable RecordingEngine engine_;
};

// A drawn text with its background and contrast.
struct MeasuredText {
  DrawnText drawn;
  QColor background;
  double contrast = 21.0;

  std::string Describe() const {
    return QStringLiteral("\"%1\" (%2) %3 on %4: %5:1 at %6,%7")
        .arg(drawn.text, drawn.widget ? QString::fromLatin1(drawn.widget->metaObject()->className()) : QString(),
             drawn.ink.name(), background.name())
        .arg(contrast, 0, 'f', 2)
        .arg(drawn.where.x())
        .arg(drawn.where.y())
        .toStdString();
  }
};

// Whether a widget's texts count: not disabled, not an empty field's place
// holder.
inline bool Counts(const QWidget* w) {
  if (!w) return true;
  if (!w->isEnabled()) return false;
  if (auto* edit = qobject_cast<const QLineEdit*>(w); edit && edit->text().isEmpty()) return false;
  return true;
}

// Every counted text `window` draws now, with its contrast.
inline std::vector<MeasuredText> MeasureTexts(QWidget* window) {
  const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  RecordingDevice recorder(window);
  window->render(&recorder);
  std::vector<MeasuredText> measured;
  for (const DrawnText& d : recorder.Texts()) {
    if (!Counts(d.widget)) continue;
    const QRect area = d.where & picture.rect();
    if (area.isEmpty()) continue;
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
    QRgb most = counts.begin()->first;
    for (const auto& [colour, n] : counts)
      if (n > counts[most]) most = colour;
    MeasuredText m{d, QColor(most), 0};
    m.contrast = ContrastRatio(d.ink, m.background);
    measured.push_back(m);
  }
  return measured;
}

// The texts of `dark` below 4.5:1 that do not keep the contrast the same
// text has at the same place in `light` (the window under a light desktop),
// one line each; "" when none.
inline std::string TextsLessReadable(const std::vector<MeasuredText>& dark, const std::vector<MeasuredText>& light) {
  std::string lines;
  for (const MeasuredText& m : dark) {
    if (m.contrast >= kReadableContrast) continue;
    const MeasuredText* before = nullptr;
    for (const MeasuredText& l : light)
      if (l.drawn.text == m.drawn.text && l.drawn.where == m.drawn.where) before = &l;
    // A pair the program fixes both colours of (a green status on a white
    // row) may shift a little with the desktop's tint of the current row.
    if (before && m.contrast >= 0.8 * before->contrast) continue;
    lines += m.Describe() +
             (before ? QStringLiteral(" (light: %1 on %2, %3:1)")
                           .arg(before->drawn.ink.name(), before->background.name())
                           .arg(before->contrast, 0, 'f', 2)
                           .toStdString()
                     : std::string(" (not there under a light desktop)")) +
             "\n";
  }
  return lines;
}

// The measured text that starts with `text`, or null.
inline const MeasuredText* FindText(const std::vector<MeasuredText>& texts, const QString& text) {
  for (const MeasuredText& m : texts)
    if (m.drawn.text.startsWith(text)) return &m;
  return nullptr;
}

// Every text of `dark` reads (see TextsLessReadable), and each of `named`
// (the start of a text) is among them with at least 4.5:1.
inline void ExpectReadable(const std::vector<MeasuredText>& dark, const std::vector<MeasuredText>& light,
                           const char* picture, const std::vector<QString>& named = {}) {
  EXPECT_GT(dark.size(), 0u) << picture;
  const std::string unreadable = TextsLessReadable(dark, light);
  EXPECT_TRUE(unreadable.empty()) << picture << ":\n" << unreadable;
  for (const QString& text : named) {
    const MeasuredText* m = FindText(dark, text);
    EXPECT_NE(m, nullptr) << picture << ": \"" << text.toStdString() << "\" is not drawn";
    if (m) EXPECT_GE(m->contrast, kReadableContrast) << picture << ": " << m->Describe();
  }
}

// The widgets of `window` that fill their own background (the window too)
// and whose palette's text would not read on it, one line each: a text put
// there later takes that colour.
inline std::string BackgroundsWithoutReadableText(QWidget* window) {
  std::string lines;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.push_front(window);
  for (const QWidget* w : widgets) {
    if (!w->autoFillBackground() || !w->isVisible()) continue;
    const QColor back = w->palette().color(QPalette::Active, QPalette::Window);
    const QColor text = w->palette().color(QPalette::Active, QPalette::WindowText);
    if (ContrastRatio(back, text) < kReadableContrast)
      lines += QStringLiteral("%1 \"%2\": %3 on %4\n")
                   .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.name(), back.name())
                   .toStdString();
  }
  return lines;
}

// The shown window's picture saved as `picture` and its texts checked
// against `light`, the same window's texts under a light desktop; each
// background it fills itself holds a readable text colour.
inline void ExpectEveryTextReadable(QWidget* window, const char* picture, const std::vector<MeasuredText>& light,
                                    const std::vector<QString>& named = {}) {
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(ScreenshotPath(QString::fromLatin1(picture)))) << picture;
  ExpectReadable(MeasureTexts(window), light, picture, named);
  const std::string backgrounds = BackgroundsWithoutReadableText(window);
  EXPECT_TRUE(backgrounds.empty()) << picture << ":\n" << backgrounds;
}

// The window `make` makes and shows, made twice: under the light desktop for
// each text's contrast there, then under a dark one, where every text must
// read (ExpectEveryTextReadable).
template <typename Make>
void ExpectReadableUnderADarkDesktop(Make make, const char* picture, const std::vector<QString>& named = {}) {
  std::vector<MeasuredText> light;
  {
    const auto window = make();
    light = MeasureTexts(window.get());
  }
  const ScopedDarkDesktop dark;
  const auto window = make();
  ExpectEveryTextReadable(window.get(), picture, light, named);
}

// The texts of the open list of every shown drop-down of `window`: each is
// opened, its entries measured, and closed again. The first open list is
// saved as `picture` unless that is null.
inline std::vector<MeasuredText> MeasureDropDowns(QWidget* window, const char* picture = nullptr) {
  std::vector<MeasuredText> texts;
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (!combo->isVisible() || !combo->isEnabled() || combo->count() == 0) continue;
    combo->showPopup();
    QApplication::processEvents();
    QWidget* popup = combo->view()->window();
    if (picture) EXPECT_TRUE(popup->grab().save(ScreenshotPath(QString::fromLatin1(picture)))) << picture;
    picture = nullptr;
    for (MeasuredText& m : MeasureTexts(popup)) texts.push_back(std::move(m));
    combo->hidePopup();
    QApplication::processEvents();
  }
  return texts;
}

}  // namespace textcontrast
