// The main window's hit mail, mail settings and hit-list exports: the mail
// queue, the automatic CSV export and the exporter are made and installed at
// start-up (OnInitDialog), the mail settings dialog runs on its command, the
// address limit is checked after agent dialogs, and the end sequence waits a
// bounded time for what is still queued. The work itself lives in actions/.
#include <QPointer>
#include <algorithm>
#include <chrono>

#include "actions/CsvAutoExporter.h"
#include "actions/EmailAddressLimit.h"
#include "actions/VehicleActions.h"
#include "actions/VehicleExporter.h"
#include "actions/VehicleMailQueue.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "platform/Clock.h"
#include "dialogs/actions/dlg_MailConfig.h"
#include "search/URLCreator.h"
#include "ui/FileDialogs.h"
#include "ui/UiThread.h"

namespace {

// How long the exit waits for mails still queued, and for CSV lines.
constexpr auto kMailDrainBound = std::chrono::seconds(10);
constexpr auto kCsvDrainBound = std::chrono::seconds(5);
// The whole end, from the signal or the close to the exit, and what it keeps
// for the steps after the mails (the transfer's break-off, the joins).
constexpr auto kEndBound = std::chrono::seconds(12);
constexpr auto kAfterMailReserve = std::chrono::seconds(3);

}  // namespace

// The window side of the mail and the exports, and the services themselves.
struct TamaroDlg::MailAndExports : HitMailHost, VehicleExportHost {
  explicit MailAndExports(TamaroDlg& dlg) : dlg_(&dlg), mail(*this, theConfig), exporter(*this) {}

  // ---- HitMailHost ----
  void ShowMessage(const std::string& text, const std::string& caption, int extraHeight) override {
    ShowUserMessage(text, caption.empty() ? GetProductName() : caption, extraHeight);
  }
  void ShowWorkerMessage(const std::string& text) override { ShowUserMessage(text, GetProductName(), 0); }
  void ShowStatus(const std::string& text) override {
    QPointer<TamaroDlg> dlg = dlg_;
    RunOnUiThread(
        [dlg, text] {
          if (dlg) dlg->ShowStatusMessage(text);
        },
        false);
  }

  // ---- VehicleExportHost ----
  std::string ChooseExportFile(const ExportFileChoice& choice) override {
    if (dlg_->exportFileChooser_) return dlg_->exportFileChooser_(choice.proposedName);
    return ChooseSaveFile(dlg_, choice.filter, choice.proposedName, choice.suffix);
  }

  QPointer<TamaroDlg> dlg_;
  // Declared after the window side they report to, so they go first.
  VehicleMailQueue mail;
  CsvAutoExporter csv;
  VehicleExporter exporter;
  EmailAddressLimit addressLimit;
};

void TamaroDlg::InstallMailAndExports() {
  if (mailAndExports_) return;
  mailAndExports_ = std::make_shared<MailAndExports>(*this);
  MailAndExports& m = *mailAndExports_;
  m.mail.SetMailerName(MainWindowTitle());
  m.mail.SetMobileAdPageUrl([](const std::string& id) { return URLCreator().CreateMobileAdPageUrl(id); });
  m.addressLimit.SetAgents(&m_Agents);
  SetVehicleMailer(&m.mail);
  SetCsvAutoExport(&m.csv);
  // Only the exporter is ours; the other neighbours stay as they are.
  VehicleActionNeighbours neighbours = vehicleActions_->Neighbours();
  neighbours.exporter = &m.exporter;
  SetVehicleActionNeighbours(neighbours);
  AttachCommand(ID_MAIL_CONFIG, [this] { OnMailConfig(); });
}

void TamaroDlg::OnMailConfig() {
  if (terminating_) return;
  dlg_MailConfig dlg(this);
  dlg.DoModal();
}

void TamaroDlg::CheckAgentMailLimit(suchparameter& agent) {
  if (!mailAndExports_) return;
  const auto tell = [](const std::string& text, const std::string& caption, int extraHeight) {
    ShowUserMessage(text, caption, extraHeight);
  };
  if (!mailAndExports_->addressLimit.CheckLimit(tell)) agent.emailRecipient.clear();
}

void TamaroDlg::FinishExports() {
  if (!mailAndExports_) return;
  if (!mailAndExports_->csv.Drain(kCsvDrainBound)) TheLogger().Log("CSV-Export beim Beenden nicht abgeschlossen");
}

void TamaroDlg::FinishMail() {
  if (!mailAndExports_) return;
  // The saves before took their time out of the end's bound; a mail the
  // bound cuts off ends at once, also while its server is silent.
  std::chrono::milliseconds bound = kMailDrainBound;
  if (terminating_) {
    const auto spent = std::chrono::milliseconds(TheClock().TickMs() - endBeganMs_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kEndBound - kAfterMailReserve) - spent;
    bound = std::clamp(left, std::chrono::milliseconds(0), bound);
  }
  mailAndExports_->mail.Drain(bound);
}
