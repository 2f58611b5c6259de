#pragma once
// The automatic check for a newer version of the program, asked once per start. The online
// updates give it its body (its delay, the network's reachability, the maker's answer); until
// then it reaches nothing. Tests install doubles.

class QLRUpdateCheck {
public:
    virtual ~QLRUpdateCheck() = default;
    virtual void CheckForUpdate();
};

// The check in use: the installed one, else the one that reaches nothing.
QLRUpdateCheck& GetUpdateCheck();
// Null puts the one that reaches nothing back.
void SetUpdateCheck(QLRUpdateCheck* check);
