#pragma once
// Web pictures: the thumbnails of the multi-line result list.
//
// A row whose vehicle has a gallery picture keeps a WebPictureState (owned by
// the row, shared with the download worker). CZRWebPicture is the design
// element that draws it: the decoded picture when there is one, else the
// placeholder (the make logo), starting a download when none ran yet.
//
// Downloads run on WebPictureLoader's pool (four at a time) through CWebGrab
// with the program's proxy, certificate checks, a 15 s time-out and a 2 MB
// body cap; only JPEG, PNG, GIF and BMP bodies are decoded, under an
// allocation limit. When a worker is done it posts to the UI thread, which
// calls the list's OnPictureLoaded with the vehicle's id, so the row is redrawn.
//
// The program's end raises the loader's stop first (RequestStop): the
// downloads not yet begun are dropped, the running ones end within about a
// second through their stop flag, and the end joins the pool within what is
// left of its bound (JoinWithin). The loader is a function-local static, so
// a pool left working would hold the process after main returns.
//
// The loader's picture list bounds the decoded pictures: above 500 started
// downloads the pictures of the oldest entries are freed until 250 remain.
// Freeing while a download runs is safe: the state is shared, and a result
// that arrives for a freed picture is dropped (the row downloads it again
// when it is next drawn).
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "core/CarContainer.h"
#include "resultlist/DesignElements.h"

// One decoded picture.
class OlePicture {
 public:
  // Decodes JPEG, PNG, GIF or BMP bytes; false for anything else.
  bool LoadFromBytes(const std::string& bytes);
  QSize GetImageSize() const { return image_.size(); }
  // The whole picture stretched into rect.
  void Render(QPainter& p, const QRect& rect) const;
  bool IsEmpty() const { return image_.isNull(); }

 private:
  QImage image_;
};

class WebPictureState {
 public:
  WebPictureState(std::string url, Guid guid, QPointer<QObject> list)
      : url_(std::move(url)), guid_(guid), list_(std::move(list)) {}
  const std::string& Url() const { return url_; }
  const Guid& VehicleId() const { return guid_; }
  std::shared_ptr<const OlePicture> Picture() const;
  bool IsLoading() const;
  // A download ran and brought no picture; the row keeps its placeholder.
  bool Failed() const;
  void FreePicture();
  // Frees the picture when its download ended more than 30 minutes ago, by
  // the clock's tick: a time of day set back or forward changes nothing.
  void FreeIfOld();
  static constexpr std::uint64_t kKeepMs = 30 * 60 * 1000;

 private:
  friend class WebPictureLoader;
  std::string url_;
  Guid guid_;
  QPointer<QObject> list_;  // receives OnPictureLoaded(QByteArray) on the UI thread
  mutable std::mutex mutex_;
  std::shared_ptr<const OlePicture> picture_;
  bool loading_ = false;
  bool failed_ = false;
  unsigned generation_ = 0;  // bumped by FreePicture; late results of older downloads are dropped
  std::uint64_t loadTickMs_ = 0;  // TheClock().TickMs() when the download ended
};
using WebPicturePtr = std::shared_ptr<WebPictureState>;

class WebPictureLoader {
 public:
  static constexpr std::size_t kListLimit = 500;
  static constexpr std::size_t kListKeep = 250;
  static constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;
  static constexpr unsigned kTimeoutMs = 15000;

  static WebPictureLoader& Instance();
  // Starts a download unless the URL is empty or a picture is held (UI thread).
  void StartDownload(const WebPicturePtr& picture);
  // The URL really requested: AutoScout24 pictures get "/210x157.jpg".
  static std::string RequestUrl(const std::string& url);
  std::size_t ListSize() const { return list_.size(); }
  // The end: no download starts any more, the queued ones are dropped and
  // the running ones are cancelled (UI thread).
  void RequestStop();
  // Waits up to `bound` for the running downloads; false when one still runs.
  bool JoinWithin(std::chrono::milliseconds bound);
  bool Stopped() const { return stop_.load(); }
  // For tests: downloads start again after an end the test ran.
  void ClearStopForTests() { stop_.store(false); }
  // For tests: a shorter time-out, and waiting until the pool is idle.
  void SetTimeoutMs(unsigned ms) { timeoutMs_ = ms; }
  void WaitForDone() { pool_.waitForDone(); }
  void ForgetListForTests() { list_.clear(); }

 private:
  WebPictureLoader();
  static void Run(WebPicturePtr picture, unsigned generation, unsigned timeoutMs, const std::atomic<bool>* stop);
  QThreadPool pool_;
  std::atomic<bool> stop_{false};  // read by each download's progress callback
  std::deque<WebPicturePtr> list_;  // in the order the downloads started (UI thread)
  unsigned timeoutMs_ = kTimeoutMs;
};

class CZRWebPicture : public CZRDesignElement {
 public:
  CZRWebPicture(WebPicturePtr picture, ZRElementPtr placeholder);
  void Draw(QPainter& p, ZRRect rect, COLORREF colour, bool selected) override;
  bool OnClick(QPoint, ZRRect, int) override { return false; }

 private:
  WebPicturePtr picture_;
};
