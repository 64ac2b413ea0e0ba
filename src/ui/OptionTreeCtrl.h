#pragma once
// The option tree: groups with an image, check items and radio items, each
// item known by its number. Shows an OptionTreeModel; a click or the space
// key changes an item by the model's rules and is reported through
// OptionChanged (not when the program sets a state).
#include <QTreeWidget>
#include <string>
#include <vector>

#include "ui/OptionTreeModel.h"

class OptionTreeCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit OptionTreeCtrl(QWidget* parent = nullptr);

  // Replaces the shown tree with the model (states and expansion).
  void SetModel(const OptionTreeModel& model);
  const OptionTreeModel& Model() const { return model_; }

  bool IsChecked(int id) const { return model_.IsChecked(id); }
  // Sets an item as OptionTreeModel::SetCheck does and repaints it.
  void SetCheck(int id, bool on);
  // Runs a change of the model (several items at once) and repaints.
  template <class F>
  void Change(F&& f) {
    f(model_);
    RefreshStates();
  }
  // The dealer's click on an item: the model's click rule, then OptionChanged.
  void ClickItem(int id);
  // The widget item of an item or group node.
  QTreeWidgetItem* ItemOf(int id) const;
  QTreeWidgetItem* GroupItem(const std::string& label) const;

 signals:
  void OptionChanged(int id, bool newState);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RefreshStates();
  void OnItemClicked(QTreeWidgetItem* item, int column);
  QIcon IndicatorIcon(bool radio, bool on) const;

  OptionTreeModel model_;
  std::vector<QTreeWidgetItem*> items_;  // parallel to model_.Nodes()
  QIcon groupIcon_;
  QIcon checkOn_, checkOff_, radioOn_, radioOff_;
};
