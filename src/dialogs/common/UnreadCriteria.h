#pragma once
// The marking of criteria a marketplace's search does not read: the dialog
// keeps such a control and stores its value with the agent, but draws the
// criterion's label grey (ColorDisabledText) with a tooltip, so the dealer
// does not take the search for narrower than it is. A check box is its own
// label. Called by an agent dialog once its form is built; UI thread.
#include <span>

class QWidget;

inline constexpr const char* kUnreadCriterionTip = "Wird bei dieser Börse nicht berücksichtigt";

// The label of a criterion control; controls without a row here (check
// boxes) are their own labels. A label may serve several controls (a
// from/to pair).
struct CriterionLabel {
  int control;
  int label;
};

// The id of the label that names the control.
int LabelOfCriterion(int control, std::span<const CriterionLabel> labels);

// Draws the labels of the unread controls grey and gives them the tooltip.
// An id without a widget is passed over.
void MarkUnreadCriteria(QWidget* dialog, std::span<const int> unreadControls,
                        std::span<const CriterionLabel> labels);

// Whether the label (or check box) is drawn as an unread criterion's.
bool IsMarkedUnread(const QWidget* label);
