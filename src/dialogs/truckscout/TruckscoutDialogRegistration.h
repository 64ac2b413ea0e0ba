#pragma once
// Puts the TruckScout24 agent dialogs into the main window's
// AgentDialogFactory for their market keys. Called once by the main window's
// start-up (TamaroDlg::BuildAgentList), UI thread.
class AgentDialogFactory;
class AgentDialogHost;
class QWidget;

void RegisterTruckscoutDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent);
