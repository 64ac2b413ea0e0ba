/*
 * Looks for the client under two program names, in that order, and leaves starting it and opening
 * addresses to TheLauncher().
 */
#include "platform/SkypeTransport.h"

#include "platform/Launcher.h"

std::string DesktopSkypeTransport::ClientPath() {
  for (const char* name : {"skypeforlinux", "skype"})
    if (TheLauncher().IsAvailable(name)) return name;
  return {};
}

bool DesktopSkypeTransport::StartClient(const std::string& path) { return TheLauncher().Run({path}, false); }

bool DesktopSkypeTransport::OpenUri(const std::string& uri) { return TheLauncher().Run({"xdg-open", uri}, false); }
