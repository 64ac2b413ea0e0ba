// The grey marking of criteria a marketplace does not read: a coloured
// label and a check box marked with the colour and tooltip, a label shared
// by a from/to pair, and ids without a widget passed over.
#include <QCheckBox>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/ColourScheme.h"
#include "dialogs/common/UnreadCriteria.h"
#include "platform/TextCodec.h"
#include "ui/CColorStatic.h"
#include "ui/SettingsDialogKit.h"

TEST(UnreadCriteria, LabelsAndBoxesOfUnreadCriteriaTurnGreyWithTheTooltip) {
  QWidget dialog;
  const QFont font;
  CColorStatic* price = MakeSettingsLabel(&dialog, 1008, "Preis (von/bis)", font);
  CColorStatic* make = MakeSettingsLabel(&dialog, 1006, "Marke", font);
  QCheckBox* crane = MakeSettingsCheck(&dialog, 1056, "Kran", font);
  QCheckBox* abs = MakeSettingsCheck(&dialog, 1045, "ABS", font);
  const CriterionLabel labels[] = {{1009, 1008}, {1010, 1008}, {1004, 1006}};
  EXPECT_EQ(LabelOfCriterion(1010, labels), 1008);
  EXPECT_EQ(LabelOfCriterion(1056, labels), 1056);  // a box is its own label
  const int unread[] = {1010, 1056, 4711};          // 4711: no such widget
  MarkUnreadCriteria(&dialog, unread, labels);
  EXPECT_TRUE(IsMarkedUnread(price));
  EXPECT_EQ(price->GetTextColor(), ColorDisabledText());
  EXPECT_EQ(FromQString(price->toolTip()), "Wird bei dieser Börse nicht berücksichtigt");
  EXPECT_TRUE(IsMarkedUnread(crane));
  EXPECT_EQ(FromQString(crane->toolTip()), kUnreadCriterionTip);
  EXPECT_FALSE(IsMarkedUnread(make));
  EXPECT_EQ(make->GetTextColor(), ColorBlack2());
  EXPECT_TRUE(make->toolTip().isEmpty());
  EXPECT_FALSE(IsMarkedUnread(abs));
  EXPECT_FALSE(IsMarkedUnread(nullptr));
}
