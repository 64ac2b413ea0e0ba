/*
 * Keeps the option tree as one flat vector in which a node refers to its parent by index, so a
 * parent stands before its children and indexes stay valid as nodes are appended. Item numbers are
 * resolved to indexes by a linear search on each call. Once a node is added, its state changes
 * through SetCheck, which clears the neighbouring radio items before it selects one.
 */
#include "ui/OptionTreeModel.h"

int OptionTreeModel::Add(OptionNode node) {
  // A parent must be an existing group: with three nodes only 0 to 2 can qualify, and anything
  // else puts the node at the root.
  if (node.parent < -1 || node.parent >= static_cast<int>(nodes_.size()) ||
      (node.parent >= 0 && nodes_[node.parent].kind != OptionKind::Group))
    node.parent = -1;
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

int OptionTreeModel::AddGroup(const std::string& label, int parentGroup, bool expanded) {
  OptionNode n;
  n.kind = OptionKind::Group;
  n.label = label;
  n.parent = parentGroup;
  n.expanded = expanded;
  return Add(std::move(n));
}

int OptionTreeModel::AddCheck(int id, const std::string& label, int parentGroup, bool checked) {
  OptionNode n;
  n.kind = OptionKind::Check;
  n.id = id;
  n.label = label;
  n.parent = parentGroup;
  n.state = checked;
  return Add(std::move(n));
}

int OptionTreeModel::AddRadio(int id, const std::string& label, int parentGroup, bool selected) {
  OptionNode n;
  n.kind = OptionKind::Radio;
  n.id = id;
  n.label = label;
  n.parent = parentGroup;
  int index = Add(std::move(n));
  // Selected only after the node is stored, because SetCheck looks it up by number and clears an
  // earlier selection in its run.
  if (selected) SetCheck(id, true);
  return index;
}

// Groups are skipped because they carry id 0; with duplicate numbers the first node wins.
int OptionTreeModel::NodeOf(int id) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].kind != OptionKind::Group && nodes_[i].id == id) return static_cast<int>(i);
  return -1;
}

int OptionTreeModel::FindGroup(const std::string& label) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].kind == OptionKind::Group && nodes_[i].label == label) return static_cast<int>(i);
  return -1;
}

bool OptionTreeModel::IsChecked(int id) const {
  int n = NodeOf(id);
  return n >= 0 && nodes_[n].state;
}

std::vector<int> OptionTreeModel::RadioRun(int id) const {
  const int n = NodeOf(id);
  if (n < 0) return {};
  if (nodes_[n].kind != OptionKind::Radio) return {id};
  // The siblings in tree order, cut into runs of adjacent radio items.
  std::vector<int> run;
  bool inRun = false;
  bool found = false;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    // Nodes of other parents do not end a run; a sibling check item or group does.
    if (nodes_[i].parent != nodes_[n].parent) continue;
    if (nodes_[i].kind == OptionKind::Radio) {
      if (!inRun) {
        if (found) break;
        run.clear();
        inRun = true;
      }
      run.push_back(nodes_[i].id);
      if (static_cast<int>(i) == n) found = true;
    } else {
      inRun = false;
      if (found) break;
    }
  }
  return found ? run : std::vector<int>{id};
}

void OptionTreeModel::SetCheck(int id, bool on) {
  const int n = NodeOf(id);
  if (n < 0) return;
  if (on && nodes_[n].kind == OptionKind::Radio) {
    // Unchecking a radio item skips this, so a run can end up with no selection.
    for (int other : RadioRun(id)) nodes_[NodeOf(other)].state = false;
  }
  nodes_[n].state = on;
}

bool OptionTreeModel::Click(int id) {
  const int n = NodeOf(id);
  if (n < 0) return false;
  if (nodes_[n].kind == OptionKind::Radio) SetCheck(id, true);
  else SetCheck(id, !nodes_[n].state);
  return nodes_[n].state;
}

void OptionTreeModel::SetExpanded(int groupNode, bool expanded) {
  if (groupNode < 0 || groupNode >= static_cast<int>(nodes_.size())) return;
  if (nodes_[groupNode].kind != OptionKind::Group) return;
  nodes_[groupNode].expanded = expanded;
}
