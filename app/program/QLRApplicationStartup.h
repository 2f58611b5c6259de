#pragma once
// What the program installs before its application object starts. Each subsystem that gives the
// documents a service (model/context: windows, editors, internet, statement import, payment
// files, mail...) installs its implementation in InstallApplicationServices, and each one that
// shows displays in the main window registers them in RegisterApplicationDisplays; the shell
// itself knows neither.

class QLRDisplayRegistry;

// A desktop run asks a person: its questions, alerts, file choosers, dialogs and print panels are
// the desktop's. A headless run (a picture taken without a screen, the tests) has nobody to ask
// and keeps the prompts and print panels it has (the default answers as cancelled).
enum class QLRRunKind { kDesktop, kHeadless };

void InstallApplicationServices(QLRRunKind run);
// Call-back links run commands from the installed data's pages, which no other program of the
// user can write, and from the allowed hosts; from nothing else. Part of the services above.
void AllowCallbacksFromInstalledPages();
void RegisterApplicationDisplays(QLRDisplayRegistry& registry);
