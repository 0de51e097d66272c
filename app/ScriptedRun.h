#pragma once
// The desktop program's scripted runs: a scenario with its report (--scenario, --report), a
// recording of the game as played (--record) and its replay (--replay).

#include "DesktopOptions.h"

struct Scenario;

/// True when the options ask for a scripted run.
bool wantsScriptedRun(const DesktopOptions& options);
/// Runs the game as the options say; returns the program's exit status (2 for an unreadable
/// scenario or an unwritable report or recording, with one line on stderr).
int runScripted(DesktopOptions options);
/// Puts the scenario's settings-store values over the profile and commits them; run at frame
/// 0, after the start-up's first-run seeding and before any screen reads the store.
void applyScenarioStore(const Scenario& scenario);
