#pragma once
// Which commands of the main window need a service besides their handler,
// and whether that service is there. A command whose service is missing is
// greyed, whatever handler it has:
//  * a new-agent command ("Fahrzeugsuche", Alt+A, Alt+M) needs the agent
//    dialog of its market key registered with the AgentDialogFactory;
//  * "Agent bearbeiten" and "Agent kopieren" need the dialog of the selected
//    agent's market;
//  * "Als eMail versenden" needs the VehicleMailer (TamaroDlg::SetVehicleMailer);
//  * "Anbieter anrufen" needs the calling service
//    (TamaroDlg::SetCallingController);
//  * "Fernwartung starten" needs the remote-support program beside this one;
//  * "Suchparameter speichern" (F2) and "Suchparameter speichern unter ..."
//    need at least one agent the list shows (a deleted agent is not shown).
// TamaroDlg asks this whenever it refreshes its command states, and refreshes
// them when a dialog is registered or a service installed, and each menu's
// commands again as the menu opens (agents and programs come and go). Widget-free; UI
// thread.
#include <functional>
#include <string>

struct CommandServices {
  std::function<bool(const std::string& marketKey)> hasAgentDialog;
  bool vehicleMailer = false;
  bool callingService = false;
  bool remoteSupport = false;
  bool hasAgents = false;
};

// True when the command needs no service or its service is there.
bool CommandServiceReady(int command, const CommandServices& services);
// "Agent bearbeiten" and "Agent kopieren" for an agent of this market.
bool AgentDialogCommandReady(const std::string& marketKey, const CommandServices& services);
