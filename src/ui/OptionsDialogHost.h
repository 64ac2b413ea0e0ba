#pragma once
// What the options dialog needs of the main window: its column layout, the
// two result lists' current column widths, the balloon and sound toggle
// buttons and the list styles. The main window implements it; tests use a
// fake.
class ColumnListView;
class TableColumnsManagment;

class OptionsDialogHost {
 public:
  virtual ~OptionsDialogHost() = default;
  // The column layout whose pending lists the dialog fills.
  virtual TableColumnsManagment& TableColumns() = 0;
  // The hit list and the sort list as they are shown now.
  virtual const ColumnListView& HitListControl() const = 0;
  virtual const ColumnListView& SortListControl() const = 0;
  // The toggle buttons show the new state at once (balloon: bitmap 188 on,
  // 189 off; sound: 388 on, 386 off).
  virtual void ShowBalloonButton(bool on) = 0;
  virtual void ShowSoundButton(bool on) = 0;
  // Re-applies the list fonts and styles from BigLetters.
  virtual void ApplyListStyles() = 0;
};
