#pragma once
// The program's search-request dispatcher: the direct search's binders and
// builders (search/SearchUrlDispatcher.h) with the Mobile bridge's search
// parameters (mobile/ServiceParameterGenerator.h) as the step after every
// Mobile binder. Put together here, where the program is wired, so that the
// direct search does not reach the bridge client that builds on it.
//
// TamaroDlg::CreateSearchUrl and the agent-file reader's request hook use
// TheSearchUrlDispatcher; UI thread only, before an agent's search thread
// starts.
#include <functional>

#include "search/SearchUrlDispatcher.h"

// Every step of the program; the AutoScout24 and Mobile bridge start delays
// drawn from `random` (the program's random range unless a test gives its
// own).
SearchUrlSteps ProgramSearchUrlSteps();
SearchUrlSteps ProgramSearchUrlSteps(const std::function<int(int low, int high)>& random);

// The program's dispatcher.
const SearchUrlDispatcher& TheSearchUrlDispatcher();

// Makes the program's dispatcher the request hooks of every agent manager
// (AgentenManager::SetDefaultRequestHooks): a loaded agent is bound to its
// make and model at once (with the seller flags a Mobile generation would
// rewrite), its request is built on first use (suchparameter::EnsureRequest).
// Start-up calls it once.
void InstallSearchUrlDispatcher();
