#pragma once
// SkypeTransport: what the Skype bridge (actions/SkypeApi.h) needs of the
// system: finding, starting and addressing the Skype client. The bridge keeps
// the protocol; a transport only carries it. DesktopSkypeTransport is the
// Linux one: the client has no window-message interface here, so it offers
// only the "skype:" address way (the client found on PATH; its version is
// unknown and counts as new). Tests use a fake. UI thread.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/VersionNumber.h"

// The client's API window as the attach answer names it; 0 is none.
using SkypeWindow = std::uintptr_t;

class SkypeTransport {
 public:
  virtual ~SkypeTransport() = default;
  // False when the bridge's messages could not be set up.
  virtual bool MessagesRegistered() = 0;
  // The client's program; empty when none is installed.
  virtual std::string ClientPath() = 0;
  // The program's file version; none when it tells none (counts as new).
  virtual std::optional<VersionNumber> ClientVersion(const std::string& path) = 0;
  virtual bool IsClientRunning() = 0;
  // Starts the client; false when it could not be started.
  virtual bool StartClient(const std::string& path) = 0;
  // Announces the bridge to every window; false when the send failed.
  virtual bool BroadcastDiscover() = 0;
  // Sends a command text to the client's window (answer not examined).
  virtual void SendToClient(SkypeWindow window, const std::string& command) = 0;
  // Opens an address ("skype:...") with the desktop's handler.
  virtual bool OpenUri(const std::string& uri) = 0;
  // False where the client has no control interface to attach to: every call
  // then goes through a "skype:" address at once.
  virtual bool CanAttach() const { return true; }
};

class DesktopSkypeTransport final : public SkypeTransport {
 public:
  bool MessagesRegistered() override { return true; }
  std::string ClientPath() override;
  std::optional<VersionNumber> ClientVersion(const std::string&) override { return std::nullopt; }
  bool IsClientRunning() override { return false; }
  bool StartClient(const std::string& path) override;
  bool BroadcastDiscover() override { return false; }
  void SendToClient(SkypeWindow, const std::string&) override {}
  bool OpenUri(const std::string& uri) override;
  bool CanAttach() const override { return false; }
};
