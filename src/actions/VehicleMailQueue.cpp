#include "actions/VehicleMailQueue.h"

#include <memory>

#include "actions/MapiSession.h"
#include "actions/SmtpMail.h"
#include "config/ApplicationConfig.h"
#include "core/Logger.h"
#include "platform/Clock.h"

namespace {

constexpr const char* kCaption = "E-Mail Versand";
constexpr const char* kNoMapi = "Kein MAPI auf diesem System installiert";
constexpr const char* kNoRecipient = "Es wurde keine Email-Adresse für einen Empfänger hinterlegt.";
constexpr const char* kIncomplete = "Fahrzeugdaten konnten nicht vollständig ermittelt werden:\n";
constexpr const char* kSmtpSuccess = "Mail was send successfully.";

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

VehicleMailQueue::VehicleMailQueue(HitMailHost& host, const ApplicationConfig& config)
    : host_(host), config_(config) {}

VehicleMailQueue::~VehicleMailQueue() {
  abort_.store(true);
  worker_.Stop();
}

void VehicleMailQueue::Refuse(const std::string& text, const std::string& caption, int extraHeight,
                              MailTrigger trigger) {
  if (trigger == MailTrigger::Command) {
    host_.ShowMessage(text, caption, extraHeight);
    return;
  }
  const std::string line = std::string(kCaption) + ": " + OneLine(text);
  TheLogger().Log(line);
  host_.ShowStatus(line);
}

void VehicleMailQueue::SendVehicleMail(const CarContainerPtr& hit, const std::string& recipient,
                                       MailTrigger trigger) {
  if (!hit) return;
  HitMailSettings settings = HitMailSettings::From(config_);
  if (settings.useMapi && !MapiSession().IsLoaded()) {
    Refuse(kNoMapi, "", 0, trigger);
    return;
  }
  const std::string name = hit->Autoname;
  const bool hasRecipient = !SplitRecipients(recipient).empty();
  if (!hit->detailurl.empty() && hasRecipient && !name.empty()) {
    TheLogger().Log("E-Mail Versand wird vorbereitet: " + name);
    std::string mobileUrl;
    if (settings.mobileBrowserUrl && mobileAdPageUrl_) mobileUrl = mobileAdPageUrl_(hit->URLID);
    auto job = std::make_shared<Job>(Job{*hit, recipient, std::move(settings), {}, mailerName_});
    job->link = HitMailLink(job->vehicle, job->settings.mobileBrowserUrl, mobileUrl);
    if (!worker_.Post([this, job] { MailThread(*job); }))
      TheLogger().Log("E-Mail Versand nach dem Beenden verworfen: " + name);
    return;
  }
  if (!hasRecipient) {
    Refuse(kNoRecipient, kCaption, 30, trigger);
    return;
  }
  std::string missing;
  if (name.empty()) missing = "Fahrzeugname";
  if (hit->detailurl.empty()) missing += " URL";
  Refuse(kIncomplete + missing, kCaption, 30, trigger);
}

void VehicleMailQueue::MailThread(const Job& job) {
  if (abort_.load()) return;
  TheLogger().Log("E-Mail Content wird erstellt");
  const HitMailText mail = BuildHitMail(job.vehicle, job.link);
  TheLogger().Log("E-Mail Subject erstellt");
  if (job.settings.useMapi) SendMailMapi(job, mail);
  else SendMailSmtp(job, mail);
}

void VehicleMailQueue::SendMailSmtp(const Job& job, const HitMailText& mail) {
  const HitMailSettings& s = job.settings;
  SmtpRequest request;
  request.host = s.serverHost;
  request.portText = s.serverPort;
  request.useSsl = s.useSsl;
  request.useTls = s.useTls;
  request.username = s.username;
  request.password = s.password;
  request.sender = s.sender;
  request.recipients = SplitRecipients(job.recipient);
  SmtpMessageParts parts;
  parts.sender = s.sender;
  parts.recipients = request.recipients;
  parts.text = mail;
  parts.mailer = job.mailer;
  parts.date = std::chrono::system_clock::to_time_t(TheClock().Now());
  request.message = BuildSmtpMessage(parts);

  const SmtpResult result = SendSmtpMail(request, &abort_);
  if (result.ok) {
    TheLogger().Log("E-Mail versendet (SMTP): " + WithoutControlCharacters(mail.subject));
    if (s.showSmtpMessage) host_.ShowWorkerMessage(kSmtpSuccess);
    return;
  }
  // libcurl's text goes to the logs; the dealer reads one German line.
  TheLogger().Log("E-Mail Versand fehlgeschlagen (SMTP): " + result.error);
  TheLogger().LogWebError("VehicleMailer::SendMailSmtp", "ECSmtp", result.error);
  std::string to;
  for (const std::string& r : request.recipients) to += (to.empty() ? "" : ", ") + r;
  const std::string line = OneLine("E-Mail an " + to + " nicht gesendet: " + result.reason);
  TheLogger().Log(line);
  host_.ShowStatus(line);
  if (s.showSmtpMessage) host_.ShowWorkerMessage(line);
}

void VehicleMailQueue::SendMailMapi(const Job& job, const HitMailText& mail) {
  MapiMailMessage message;
  message.to = SplitRecipients(job.recipient);
  if (message.to.empty()) return;
  message.subject = mail.subject;
  message.body = mail.body;
  MapiSession session;
  if (session.Send(message)) {
    TheLogger().Log("E-Mail versendet (MAPI): " + WithoutControlCharacters(mail.subject));
    return;
  }
  TheLogger().Log("E-Mail Versand fehlgeschlagen (MAPI): " + session.ErrorText());
  host_.ShowWorkerMessage(session.ErrorText());
}

bool VehicleMailQueue::Drain(std::chrono::milliseconds bound) {
  if (worker_.Drain(bound)) return true;
  const std::size_t left = worker_.Pending();
  TheLogger().Log("E-Mail Versand beim Beenden abgebrochen, offene Mails: " + std::to_string(left));
  abort_.store(true);
  worker_.Stop();
  return false;
}
