#pragma once
// The cap on distinct mail recipients over all agents: at most 10 addresses.
// The main window hands over its agent array at start-up and checks the
// limit each time an agent dialog was closed with OK; on false it empties
// the recipient of the agent just created or edited.
//
// Addresses are counted from the listed agents' "emailRecipient" texts, each
// split at ";" and "," as the mail is sent, trimmed and in lower case, so case and blanks count once.
// UI thread only; the array is the window's and is held unowned.
#include <functional>
#include <string>
#include <vector>

#include "core/Suchparameter.h"

class EmailAddressLimit {
 public:
  static constexpr int kMaximum = 10;
  using Tell = std::function<void(const std::string& text, const std::string& caption, int extraHeight)>;

  void SetAgents(const AgentArray* agents) { agents_ = agents; }
  // Rebuilds the list of distinct addresses; true when it holds at most the maximum.
  bool CountAddresses();
  // CountAddresses; beyond the maximum the dealer is told (through `tell`) and the result is false.
  bool CheckLimit(const Tell& tell);
  const std::vector<std::string>& Addresses() const { return addresses_; }

  // The text told when the limit is passed.
  static std::string LimitText();

 private:
  const AgentArray* agents_ = nullptr;
  std::vector<std::string> addresses_;
};
