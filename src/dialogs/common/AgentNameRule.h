#pragma once
// The name rule of the agent dialogs whose automatic name is the make and a
// text other than the model alone (model and variant, the category): the
// common rule (AgentNameOnOk) with that text as the model, of the edited agent
// and of the new record. Called by a dialog's SaveMore; UI thread.
#include <string>

#include "core/Suchparameter.h"

class AgentForm;

// `editedTail` and `recordTail` are the texts after the make and one blank.
std::string AgentNameWithTail(const AgentForm& form, int nameId, bool editing, const suchparameter* edited,
                              const std::string& editedTail, const suchparameter& record,
                              const std::string& recordTail);
