#pragma once
// Notification balloons of new hits: small frameless windows in a lower corner
// of the screen, stacked upwards, each closing after 10 seconds.
//
// BallonDlg is one balloon window: it shows the vehicle's logo, name and key
// data, a red "NEU" for just-listed vehicles and a close cross; painted with
// QPainter. A click on the cross hides it (it keeps its slot until its time
// is up); a click elsewhere calls the seller when direct dialling is on and
// opens the vehicle in the browser.
//
// BallonManager owns the balloons of the main window. Windows are reused: a
// closed balloon's window waits hidden for the next vehicle, so no more
// windows exist than fit one above the other on the screen. Balloons are tool
// windows on top of the others, shown without taking the focus.
//
// Each balloon holds its record (CarContainerPtr), so a vehicle the hit
// container drops meanwhile stays readable. UI thread only.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BallonGeometry.h"
#include "core/CarContainerList.h"

class ApplicationConfig;
class BallonManager;
class CallingController;
class QPainter;

class BallonDlg : public QWidget {
  Q_OBJECT

 public:
  BallonDlg(BallonManager& manager, const ApplicationConfig& settings);

  static int GetBalloonHeight() { return kBalloonHeight; }
  static int GetBalloonWidth() { return kBalloonWidth; }
  // The first 30 characters of the vehicle name.
  static std::string GetTitleText(const CarContainer& hit);
  // Price, "\nEZ: " first registration, then mileage, power and body, one a line.
  static std::string GetDetailText(const CarContainer& hit);

  // Shows the vehicle at the rectangle and starts the close delay.
  void Present(const CarContainerPtr& hit, const BalloonPlace& place);
  // Moves the window to its place (after the stack moved).
  void UpdatePosition(const BalloonPlace& place);
  // Hidden and idle, ready to be used again.
  void Retire();
  const CarContainerPtr& Hit() const { return hit_; }
  const BalloonPlace& Place() const { return place_; }

  // Paints the balloon of the vehicle into a 300 x 100 area, every pixel of
  // it (the window is not cleared before).
  void DrawBalloon(QPainter& p) const;
  // The flat background of the balloon's inner area (not used by the painting).
  void FillGradient(QPainter& p) const;
  // A click at a client point, as the mouse gives it.
  void OnLButtonDown(int x, int y);
  // The close delay ran out.
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool PrivateFrame() const;

  BallonManager& manager_;
  const ApplicationConfig& settings_;
  CarContainerPtr hit_;
  BalloonPlace place_;
  QTimer closeTimer_;
};

class BallonManager {
 public:
  using VehicleOpener = std::function<void(const CarContainerPtr& hit)>;

  explicit BallonManager(const ApplicationConfig& settings);
  ~BallonManager();
  BallonManager(const BallonManager&) = delete;
  BallonManager& operator=(const BallonManager&) = delete;

  // The anchors for the primary screen's available area; balloons already
  // open keep theirs.
  void UpdateTaskbarRect(bool lowerLeft);
  void UpdateTaskbarRect(bool lowerLeft, const BalloonRect& available);
  const BalloonAnchors& Anchors() const { return anchors_; }

  // One balloon for the vehicle, at the bottom; the open ones move up.
  void ShowBalloon(const CarContainerPtr& hit);
  // The vehicles one after the other, as ShowBalloon for each; every window
  // moves, shows or hides at most once.
  void ShowBalloons(const CarContainerArray& hits);
  // Closes the oldest open balloon (a balloon's close delay ran out).
  void RemoveBalloon();

  // What a click on a balloon does: call the seller, open the vehicle.
  void SetCallingController(CallingController* caller) { caller_ = caller; }
  CallingController* Caller() const { return caller_; }
  void SetVehicleOpener(VehicleOpener opener) { open_ = std::move(opener); }
  void OnBalloonClicked(const CarContainerPtr& hit);

  // The open balloons, oldest first, and every window made so far.
  const std::vector<BallonDlg*>& OpenBalloons() const { return open_balloons_; }
  std::size_t WindowCount() const { return windows_.size(); }

 private:
  BallonDlg* IdleWindow();

  const ApplicationConfig& settings_;
  BalloonAnchors anchors_;
  std::vector<std::unique_ptr<BallonDlg>> windows_;
  std::vector<BallonDlg*> open_balloons_;
  CallingController* caller_ = nullptr;
  VehicleOpener open_;
};
