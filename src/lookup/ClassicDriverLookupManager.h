#pragma once
// The makes and models of the Classic Driver marketplace (classic and
// collector cars) with their numeric ids. Filled once at start-up on the UI
// thread from the built-in XML text, before any worker runs; afterwards only
// read (the agent dialog and the search-URL builder), without a lock.
#include <functional>
#include <string>

#include "lookup/LookupData.h"

class ClassicDriverLookupManager {
 public:
  using StatusWindow = std::function<void(const std::string&)>;

  ClassicDriverLookupManager();
  ~ClassicDriverLookupManager();
  ClassicDriverLookupManager(const ClassicDriverLookupManager&) = delete;
  ClassicDriverLookupManager& operator=(const ClassicDriverLookupManager&) = delete;

  void SetStatusWindow(StatusWindow window) { statusWindow_ = std::move(window); }

  // Reads the built-in text (resource 556): each make and model as
  // (id, name, id, name), in the order of the text. A missing or broken text
  // shows one message and leaves the list empty. Once loaded, further calls
  // do nothing.
  void LoadFromResource();
  bool IsLoaded() const { return loaded_; }

  const LookupTree& Makes() const { return m_Makes; }
  // The first make (model of the make) whose name matches, upper-cased and
  // trimmed; null when none does or without a make.
  const HierarchicalLookupData* FindMake(const std::string& name) const;
  const HierarchicalLookupData* FindModel(const HierarchicalLookupData* make, const std::string& name) const;

  void ShowLoadStatus(const std::string& name) const;

 private:
  LookupTree m_Makes;
  StatusWindow statusWindow_;
  bool loaded_ = false;
};

// The one instance of the program.
extern ClassicDriverLookupManager theClassicDriverLookup;
