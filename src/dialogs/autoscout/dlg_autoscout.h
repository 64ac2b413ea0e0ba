#pragma once
// dlg_autoscout: the AutoScout24 car agent dialog ("AutoScout24"). The
// binding table of the agent dialog kit holds its lists, boxes and the 83
// equipment boxes; the dialog adds the six number lists whose typed values
// OK maps onto the marketplace's steps (AutoscoutStepMappers), the seller
// list, the 14 colour boxes that may be combined, the two grids in pixels,
// the version box that follows the make and the name rule that takes the
// version into account. Opened by command 40001 and by "Agent bearbeiten"
// for an agent of its key (RegisterAutoscout24Dialogs); modal, UI thread.
#include <memory>
#include <span>
#include <string>

#include "dialogs/common/AgentDialog.h"

class AgentDialogFactory;
class DialogStyle;

class dlg_autoscout : public AgentDialog {
  Q_OBJECT
 public:
  static constexpr const char* kMarketKey = "AutoScout24";
  // The grids in client pixels: box n at left + 180 * (n / rows), top +
  // 17 * (n % rows), 150 x 20.
  static constexpr int kGridColumnStep = 180, kGridRowStep = 17, kGridBoxWidth = 178, kGridBoxHeight = 20;
  static constexpr int kFeatureRows = 22, kFeatureTop = 20, kColourRows = 4, kColourTop = 430;
  static constexpr int kColourLabelTop = 410;

  dlg_autoscout(AgentDialogHost& host, QWidget* parent);
  ~dlg_autoscout() override;

  static std::span<const FieldBinding> Bindings();
  // The equipment boxes' ids in grid order; the colour boxes' ids in grid order.
  static std::span<const int> FeatureBoxIds();
  static std::span<const int> ColourBoxIds();

  // The colour names of the ticked colour boxes, each followed by a blank.
  std::string GetFarbe() const;
  // Ticks each colour box whose name occurs in the text.
  void SetFarbe(const std::string& farbe);
  // The x of the seller list, where both grids begin.
  int GetGridLeft() const;

 protected:
  // The number lists beside the binding table take an entry, a number or nothing.
  std::string CheckForm() const override;
  void LoadMore(const suchparameter& agent) override;
  void SaveMore(suchparameter& record) const override;

 private:
  void BuildExtraControls();
  void ArrangeFeatureBoxes();
  void ArrangeColorBoxes();
  bool IsDefaultAgentName() const;

  std::unique_ptr<DialogStyle> extraStyle_;
  bool editing_ = false;
  std::string storedName_, storedMake_, storedModel_, storedVariant_;
};

// Registers the AutoScout24 car and motorbike dialogs for their market keys.
void RegisterAutoscout24Dialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent);
