#pragma once
// The windows and assistants the application container opens for its commands. They come with
// the framework's dialogs and assistants and the modules that own them; until then each does
// nothing. Tests install services of their own.

class QLRUserPreferences;

class QLRWindowServices {
public:
    virtual ~QLRWindowServices() = default;

    // The new-account assistant on the open group: it creates, types and shows the account itself.
    virtual void OpenNewCompteAssistant(QLRUserPreferences* group);
};

// The services in use: the installed ones, else those that open nothing.
QLRWindowServices& GetWindowServices();
// Null puts the ones that open nothing back.
void SetWindowServices(QLRWindowServices* services);
