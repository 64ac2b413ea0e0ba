#include "app/CommandServices.h"

#include "agents/AgentDialogFactory.h"
#include "app/MainMenuModel.h"

namespace {

bool HasDialog(const CommandServices& s, const std::string& marketKey) {
  return s.hasAgentDialog && s.hasAgentDialog(marketKey);
}

}  // namespace

bool CommandServiceReady(int command, const CommandServices& services) {
  switch (command) {
    case ID_HITLIST_SENDMAIL:
    case ID_ZRLIST_SENDMAIL:
      return services.vehicleMailer;
    case ID_HITLIST_CALLSELLER:
    case ID_ZRLIST_CALLSELLER:
      return services.callingService;
    case ID_REMOTE_SUPPORT:
      return services.remoteSupport;
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_SAVE_AS_OLD:
      return services.hasAgents;
    default:
      break;
  }
  std::size_t count = 0;
  const NewAgentCommand* commands = NewAgentCommands(&count);
  for (std::size_t i = 0; i < count; ++i)
    if (commands[i].command == command) return commands[i].marketKey && HasDialog(services, commands[i].marketKey);
  return true;
}

bool AgentDialogCommandReady(const std::string& marketKey, const CommandServices& services) {
  // The car master's agents are never edited through a dialog.
  return marketKey != "PKWMaster" && HasDialog(services, marketKey);
}
