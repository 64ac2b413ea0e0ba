#pragma once
// The switches of the options dialog's first tab as a plain tree: groups that
// hold check items and radio items, each item known by its number. A radio
// item belongs to the run of radio items that stand next to each other among
// its siblings; selecting one deselects the others of that run. The tree
// widget shows this model; the rules are kept here so they work without a
// screen.
#include <string>
#include <vector>

enum class OptionKind { Group, Check, Radio };

struct OptionNode {
  OptionKind kind = OptionKind::Group;
  int id = 0;             // items only; groups have 0
  std::string label;      // Windows-1252
  int parent = -1;        // index of the parent group's node; -1 for the root
  bool expanded = false;  // groups only
  bool state = false;     // items: checked or selected
};

class OptionTreeModel {
 public:
  // Each returns the index of the new node. parentGroup is a node index
  // returned by AddGroup, or -1 for the root.
  int AddGroup(const std::string& label, int parentGroup, bool expanded);
  int AddCheck(int id, const std::string& label, int parentGroup, bool checked);
  int AddRadio(int id, const std::string& label, int parentGroup, bool selected);

  bool Has(int id) const { return NodeOf(id) >= 0; }
  // False for a number the tree does not hold.
  bool IsChecked(int id) const;
  // Checks or unchecks an item; checking a radio item deselects the rest of
  // its run. A number the tree does not hold does nothing.
  void SetCheck(int id, bool on);
  // What a click of the dealer does: a check item toggles, a radio item is
  // selected (a selected one stays selected). Returns the new state.
  bool Click(int id);
  // The numbers of the radio run the item belongs to, in tree order (the item
  // alone for a check item; empty for an unknown number).
  std::vector<int> RadioRun(int id) const;

  void SetExpanded(int groupNode, bool expanded);
  // Node index of the first group with that label; -1 when there is none.
  int FindGroup(const std::string& label) const;
  // Node index of the item; -1 when there is none.
  int NodeOf(int id) const;

  const std::vector<OptionNode>& Nodes() const { return nodes_; }

 private:
  int Add(OptionNode node);
  std::vector<OptionNode> nodes_;
};
