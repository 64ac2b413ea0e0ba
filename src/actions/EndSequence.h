#pragma once
// The stages of the program's end: what the end window shows and the run log
// records while the main window saves everything (TamaroDlg::RunEndSequence
// runs them, in this order, on the UI thread), and the window that shows
// them (dlg_endefenster implements EndWindowService; tests record it).
#include <array>
#include <string>
#include <vector>

// The end window shows the stages of the exit while they save.
class EndWindowService {
 public:
  virtual ~EndWindowService() = default;
  // Shown (modeless, painted at once) before the first stage.
  virtual void Open() {}
  virtual void ShowStage(const std::string& text) = 0;
  virtual void Close() = 0;
};

enum class EndStage {
  kSettings,         // settings, pruning of their backups, view configuration
  kAgents,           // the agent file (the default file when none is set)
  kSparePartFilter,  // "content.xml"
  kZipFilter,        // "plz.xml"
  kPhoneFilter,      // "telefon.xml"
  kVehicles,         // the stored vehicles, when "loadvehiclesonstartup" is on
  kParkdeck,         // the Parkdeck, when "SaveParkdeck" is on
  kTemporaryFiles,   // "*.html" of the HTML folder and "*.csv" of the CSV folder
};

// How a stage's text is announced: in the window only, in the window and
// then in the run log, or in the run log and then in the window.
enum class EndAnnounce { kShown, kShownThenLogged, kLoggedThenShown };

struct EndStageInfo {
  EndStage stage;
  const char* text;
  EndAnnounce announce;
};

inline constexpr std::array<EndStageInfo, 8> kEndStages = {{
    {EndStage::kSettings, "Einstellungen speichern", EndAnnounce::kShown},
    {EndStage::kAgents, "Suchparameter speichern", EndAnnounce::kShown},
    {EndStage::kSparePartFilter, "Ersatzteilfilter speichern", EndAnnounce::kShownThenLogged},
    {EndStage::kZipFilter, "Postleitzahlenfilter speichern", EndAnnounce::kShown},
    {EndStage::kPhoneFilter, "Telefonfilter speichern", EndAnnounce::kShown},
    {EndStage::kVehicles, "Fahrzeuge speichern", EndAnnounce::kLoggedThenShown},
    {EndStage::kParkdeck, "Parkplatz speichern", EndAnnounce::kLoggedThenShown},
    {EndStage::kTemporaryFiles, "Temporäre Dateien löschen", EndAnnounce::kLoggedThenShown},
}};

// Logged after the agents' stage.
inline constexpr const char* kAgentsSavedLog = "Suchparameter gespeichert";
// Logged after the temporary files are deleted, behind the number of files.
inline constexpr const char* kHtmlDeletedLog = " HTML Dateien gelöscht";
inline constexpr const char* kCsvDeletedLog = " CSV Dateien gelöscht";

// The one message of an end the dealer asked for at the screen: every file
// the end could not save, each with its reason (the texts gathered from the
// saves, in their order), in the program's message box grown to hold them.
inline constexpr const char* kEndFailureCaption = "Nicht gespeichert";
struct EndFailureMessage {
  std::string text;
  int extraHeight = 0;  // pixels the box grows by
};
EndFailureMessage ComposeEndFailureMessage(const std::vector<std::string>& failures);
