#include "dialogs/common/UnreadCriteria.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

#include "core/ColourScheme.h"
#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/QtColour.h"
#include "ui/SettingsDialogKit.h"

namespace {

constexpr const char* kMarkProperty = "unreadCriterion";

}  // namespace

int LabelOfCriterion(int control, std::span<const CriterionLabel> labels) {
  for (const CriterionLabel& l : labels)
    if (l.control == control) return l.label;
  return control;
}

void MarkUnreadCriteria(QWidget* dialog, std::span<const int> unreadControls,
                        std::span<const CriterionLabel> labels) {
  const QString tip = ToQString(kUnreadCriterionTip);
  const QColor grey = ToQColor(ColorDisabledText());
  for (int control : unreadControls) {
    QWidget* label = FindControl<QWidget>(dialog, LabelOfCriterion(control, labels));
    if (!label) continue;
    if (auto* coloured = qobject_cast<CColorStatic*>(label)) {
      coloured->SetTextColor(ColorDisabledText());
    } else {
      QPalette pal = label->palette();
      pal.setColor(QPalette::WindowText, grey);
      pal.setColor(QPalette::ButtonText, grey);
      label->setPalette(pal);
    }
    label->setToolTip(tip);
    label->setProperty(kMarkProperty, true);
  }
}

bool IsMarkedUnread(const QWidget* label) {
  if (!label || !label->property(kMarkProperty).toBool()) return false;
  if (label->toolTip() != ToQString(kUnreadCriterionTip)) return false;
  if (const auto* coloured = qobject_cast<const CColorStatic*>(label))
    return coloured->GetTextColor() == ColorDisabledText();
  return label->palette().color(QPalette::WindowText) == ToQColor(ColorDisabledText());
}
