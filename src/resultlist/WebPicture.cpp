/*
 * Fetches, decodes and paints row thumbnails. Painting drives it: when Draw finds no picture it
 * calls StartDownload, which marks the state as loading and queues Run; Run fetches and decodes
 * without a lock, stores the result and posts a notice to the list. A state's mutex guards its
 * picture, flags, generation and tick, while its URL, id and list pointer are set at construction.
 * The loader's deque has no lock and belongs to the UI thread.
 */
#include "resultlist/WebPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <chrono>

#include "config/ApplicationConfig.h"
#include "core/WebGrab.h"
#include "platform/Clock.h"
#include "ui/QtColour.h"

bool OlePicture::LoadFromBytes(const std::string& bytes) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Detected from the bytes, as the reader is given no format or file name. On every failure here
  // image_ keeps its former content.
  const QByteArray format = reader.format();
  if (format != "jpeg" && format != "png" && format != "gif" && format != "bmp") return false;
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  image_ = std::move(image);
  return true;
}

void OlePicture::Render(QPainter& p, const QRect& rect) const {
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect, image_);
  p.restore();
}

std::shared_ptr<const OlePicture> WebPictureState::Picture() const {
  std::lock_guard lock(mutex_);
  return picture_;
}

bool WebPictureState::IsLoading() const {
  std::lock_guard lock(mutex_);
  return loading_;
}

bool WebPictureState::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

// loading_ stays as it is, so a row freed in mid-download cannot start a second one; the running
// worker clears the flag when it ends.
void WebPictureState::FreePicture() {
  std::lock_guard lock(mutex_);
  picture_.reset();
  ++generation_;
}

void WebPictureState::FreeIfOld() {
  const std::uint64_t now = TheClock().TickMs();
  std::lock_guard lock(mutex_);
  if (picture_ && now - loadTickMs_ > kKeepMs) {
    picture_.reset();
    ++generation_;
  }
}

// The allocation limit counts megabytes and is static in QImageReader, so it binds readers in the
// whole process. At 4 bytes a pixel, 4000 x 4000 (about 61 MB) passes and 5000 x 5000 (about 95
// MB) is refused.
WebPictureLoader::WebPictureLoader() {
  pool_.setMaxThreadCount(4);
  // A picture header may promise any size; no thumbnail needs more than this.
  QImageReader::setAllocationLimit(64);
}

WebPictureLoader& WebPictureLoader::Instance() {
  static WebPictureLoader loader;
  return loader;
}

std::string WebPictureLoader::RequestUrl(const std::string& url) {
  return url.find("autoscout24") != std::string::npos ? url + "/210x157.jpg" : url;
}

void WebPictureLoader::StartDownload(const WebPicturePtr& picture) {
  if (!picture || picture->Url().empty() || stop_.load()) return;
  unsigned generation = 0;
  {
    std::lock_guard lock(picture->mutex_);
    if (picture->picture_ || picture->loading_) return;
    picture->loading_ = true;
    generation = picture->generation_;
  }
  list_.push_back(picture);
  // With 501 entries, 251 leave from the front. The state's lock must be released by now:
  // FreePicture locks again, and a picture downloaded a second time may still stand at the front.
  if (list_.size() > kListLimit) {
    while (list_.size() > kListKeep) {
      list_.front()->FreePicture();
      list_.pop_front();
    }
  }
  const unsigned timeout = timeoutMs_;
  const std::atomic<bool>* stop = &stop_;
  pool_.start([picture, generation, timeout, stop] {
    // Dropped at the end before it began: the row keeps its placeholder.
    if (!stop->load()) Run(picture, generation, timeout, stop);
  });
}

void WebPictureLoader::RequestStop() {
  stop_.store(true);
  // The downloads that wait for a thread never start.
  pool_.clear();
}

// waitForDone takes -1 as no limit, so a bound already used up, say -1 ms, has to become 0.
bool WebPictureLoader::JoinWithin(std::chrono::milliseconds bound) {
  return pool_.waitForDone(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, bound.count())));
}

void WebPictureLoader::Run(WebPicturePtr picture, unsigned generation, unsigned timeoutMs,
                           const std::atomic<bool>* stop) {
  std::shared_ptr<OlePicture> decoded;
  {
    CWebGrab grab;
    grab.SetCancelFlag(stop);
    grab.SetConnectTimeout(timeoutMs);
    grab.SetTimeout(timeoutMs);
    grab.SetTotalTimeout(timeoutMs);
    grab.SetMaxBodyBytes(kMaxBodyBytes);
    grab.SetBinary(true);
    grab.SetProxy(theConfig.GetProxy());
    std::string body;
    if (grab.GetFile(RequestUrl(picture->Url()), body, std::string())) {
      auto p = std::make_shared<OlePicture>();
      if (p->LoadFromBytes(body)) decoded = std::move(p);
    }
  }
  const std::uint64_t now = TheClock().TickMs();
  {
    std::lock_guard lock(picture->mutex_);
    if (picture->generation_ == generation) {
      picture->picture_ = decoded;
      picture->failed_ = !decoded;
    }
    // Cleared for a stale result too: left set, it would keep StartDownload from ever fetching
    // this picture again.
    picture->loading_ = false;
    picture->loadTickMs_ = now;
  }
  const QPointer<QObject> list = picture->list_;
  const Guid id = picture->guid_;
  if (QCoreApplication* app = QCoreApplication::instance()) {
    // The list may be destroyed before the queued call runs, so its pointer is tested inside the
    // call, on the UI thread.
    QMetaObject::invokeMethod(
        app,
        [list, id] {
          if (list)
            QMetaObject::invokeMethod(list.data(), "OnPictureLoaded",
                                      Q_ARG(QByteArray, QByteArray(reinterpret_cast<const char*>(id.bytes.data()),
                                                                   static_cast<qsizetype>(id.bytes.size()))));
        },
        Qt::QueuedConnection);
  }
}

CZRWebPicture::CZRWebPicture(WebPicturePtr picture, ZRElementPtr placeholder) : picture_(std::move(picture)) {
  inner_ = std::move(placeholder);
}

void CZRWebPicture::Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) {
  p.fillRect(ToQRect(rect), ToQColor(colour));
  if (const auto pic = picture_ ? picture_->Picture() : nullptr) {
    const QSize s = pic->GetImageSize();
    pic->Render(p, ToQRect(FitWebPicture(s.width(), s.height(), rect)));
    return;
  }
  // A download that brought nothing is not repeated at every paint.
  if (picture_ && !picture_->IsLoading() && !picture_->Failed()) WebPictureLoader::Instance().StartDownload(picture_);
  if (inner_) inner_->Draw(p, rect, colour, false);
}
