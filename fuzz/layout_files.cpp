// The layout files of the Config folder (config/): the column layout
// (tablesconfig.xml), the window layout (viewconfig.xml) and the filter term
// lists, each fed the input as its file. Loading never crashes; a file that
// does not load is kept aside before the next save, never written over; a
// file that loaded is written, read and written again with the same content.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "config/ColumnListView.h"
#include "config/ItemComponent.h"
#include "config/LayoutFileIo.h"
#include "config/TableColumnsManagment.h"
#include "config/ViewConfig.h"
#include "core/DataFolders.h"

namespace {

// Far larger than any of these files.
constexpr std::size_t kMaxInput = 1 << 20;

// A list control of the main window: headers and widths.
class FakeList : public ColumnListView {
 public:
  explicit FakeList(int columns) : widths_(static_cast<std::size_t>(columns), 50) {}
  int ColumnCount() const override { return static_cast<int>(widths_.size()); }
  std::string ColumnHeaderText(int column) const override {
    return InRange(column) ? "Spalte " + std::to_string(column) : std::string();
  }
  int ColumnWidth(int column) const override { return InRange(column) ? widths_[column] : 0; }
  void SetColumnWidth(int column, int width) override {
    if (InRange(column)) widths_[column] = width;
  }
  const std::vector<int>& Widths() const { return widths_; }

 private:
  bool InRange(int column) const { return column >= 0 && column < ColumnCount(); }
  std::vector<int> widths_;
};

std::string ColumnsOf(const TableColumnsManagment& t) {
  std::string s;
  for (int list : {TableColumnsManagment::kHitList, TableColumnsManagment::kSortList})
    for (int i = 0; i < t.GetColumnCount(list); ++i)
      s += std::to_string(list) + ":" + t.GetColumnName(list, i) + "|" +
           std::to_string(t.GetColumnOrientation(list, i)) + "|" + std::to_string(t.GetColumnWidth(list, i)) + "\n";
  return s;
}

void ColumnLayout(const std::string& input) {
  FuzzClearDataFolder();
  const std::string path = TableColumnsManagment::FilePath();
  FuzzWriteFile(path, input);
  TableColumnsManagment first;
  first.Load();
  FUZZ_CHECK(first.Save());
  if (first.LoadFailed()) {
    FUZZ_CHECK(FuzzFolderHoldsFile(GetConfigFolder(), input));
    return;
  }
  const std::string written = FuzzReadFile(path);
  TableColumnsManagment second;
  second.Load();
  FUZZ_CHECK(!second.LoadFailed());
  FuzzCheckSame("column layout read twice", ColumnsOf(first), ColumnsOf(second));
  FUZZ_CHECK(second.Save());
  FuzzCheckSame("column layout written twice", written, FuzzReadFile(path));
}

void WindowLayout(const std::string& input) {
  FuzzClearDataFolder();
  theViewLayout = ViewLayoutValues();
  FakeList agents(ViewConfig::kAgentListColumns), grid(ViewConfig::kResultGridColumns);
  ViewConfig first;
  first.SetAgentList(&agents);
  first.SetResultGrid(&grid);
  FuzzWriteFile(first.Path(), input);
  first.Load();
  FUZZ_CHECK(first.Save());
  if (first.LoadFailed()) {
    FUZZ_CHECK(FuzzFolderHoldsFile(GetConfigFolder(), input));
    return;
  }
  const std::string written = FuzzReadFile(first.Path());

  theViewLayout = ViewLayoutValues();
  FakeList agents2(ViewConfig::kAgentListColumns), grid2(ViewConfig::kResultGridColumns);
  ViewConfig second;
  second.SetAgentList(&agents2);
  second.SetResultGrid(&grid2);
  second.Load();
  FUZZ_CHECK(!second.LoadFailed());
  FUZZ_CHECK(agents2.Widths() == agents.Widths() && grid2.Widths() == grid.Widths());
  FUZZ_CHECK(second.Save());
  FuzzCheckSame("window layout written twice", written, FuzzReadFile(second.Path()));
}

void FilterTerms(const std::string& input, CItemComponent::TermKind kind) {
  FuzzClearDataFolder();
  const std::string path = GetConfigFolder() + "/Teileliste.xml";
  FuzzWriteFile(path, input);
  CItemComponent first(kind);
  const bool loaded = first.Load(path);
  FUZZ_CHECK(first.Save(path));
  if (!loaded) {
    FUZZ_CHECK(FuzzFolderHoldsFile(GetConfigFolder(), input));
    return;
  }
  const std::string written = FuzzReadFile(path);
  CItemComponent second(kind);
  FUZZ_CHECK(second.Load(path));
  FUZZ_CHECK(second.GetCount() == first.GetCount());
  for (int i = 0; i < first.GetCount(); ++i) FuzzCheckSame("filter term", first.GetAt(i), second.GetAt(i));
  (void)second.Matches(input.substr(0, 64));
  FUZZ_CHECK(second.Save(path));
  FuzzCheckSame("filter list written twice", written, FuzzReadFile(path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input;
  if (!FuzzInput(data, size, kMaxInput, input)) return 0;
  // Messages to the dealer go to the run log only.
  SetLayoutMessageHandler(nullptr);
  ColumnLayout(input);
  WindowLayout(input);
  FilterTerms(input, CItemComponent::TermKind::Text);
  FilterTerms(input, CItemComponent::TermKind::ZipCode);
  return 0;
}
