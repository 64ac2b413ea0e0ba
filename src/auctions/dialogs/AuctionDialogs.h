#pragma once
// The registration of the BCA and easyautosale agent dialogs in the main
// window's dialog factory. Called once by the main window's start-up, UI
// thread.
class AgentDialogFactory;
class AgentDialogHost;
class QWidget;

// Registers dlg_bcaEdit for "BCA" and dlg_easyautosale for "easyautosale".
void RegisterAuctionDialogs(AgentDialogFactory& factory, AgentDialogHost& host, QWidget* parent);
