#pragma once
// The developer view: a process-wide switch, off at start, that the main
// window's key handler turns on for the rest of the run. While it is on, hit
// texts of the AutoScout24 feed carry the vehicle's known key in place of the
// body type. Any thread reads it.

// True once the developer view has been switched on.
bool DeveloperView();
// Switches it (the key handler; tests).
void SetDeveloperView(bool on);
