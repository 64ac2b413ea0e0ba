#pragma once
// Fixtures of the lookup tests: resource texts given by the test, and the
// messages and run-log lines the loaders and binders write.
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "lookup/LookupData.h"
#include "lookup/LookupMessages.h"
#include "lookup/XmlResources.h"

// Serves the given texts as resources; every other id is missing.
class FixtureResources {
 public:
  explicit FixtureResources(std::map<int, std::string> texts)
      : texts_(std::move(texts)), scope_([this](int id, std::string& bytes) {
          auto it = texts_.find(id);
          if (it == texts_.end()) return false;
          bytes = it->second;
          return true;
        }) {}

 private:
  std::map<int, std::string> texts_;
  ScopedXmlResourceSource scope_;
};

// Collects what the lookups report instead of writing it to stderr.
class CapturedReports {
 public:
  CapturedReports()
      : scope_([this](const std::string& t) { messages.push_back(t); },
               [this](const std::string& t) { logLines.push_back(t); }) {}
  std::vector<std::string> messages;
  std::vector<std::string> logLines;

 private:
  ScopedLookupSinks scope_;
};

// An agent as far as the binders see it.
struct FakeAgent {
  std::string make{};
  std::string model{};
  std::string category{};
  std::string name = "Mein Agent";
  std::atomic<unsigned char> active{1};
  std::atomic<int> runState{0};
  const HierarchicalLookupData* makeRecord = nullptr;
  const HierarchicalLookupData* modelRecord = nullptr;

  AgentLookupFields Fields() {
    return {make, model, name, category, active, runState, makeRecord, modelRecord};
  }
};
