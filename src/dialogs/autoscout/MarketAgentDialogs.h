#pragma once
// Registers the agent dialogs of Classic Driver, Autoanzeigen (cars,
// motorbikes, motorhomes) and CaraWorld (caravans, motorhomes) for their
// market keys; their menu commands and "Agent bearbeiten" then open them.
// Called once by the main window's start-up (TamaroDlg::BuildAgentList), UI
// thread.
class AgentDialogFactory;
class AgentDialogHost;
class QWidget;

void RegisterMarketAgentDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent);
