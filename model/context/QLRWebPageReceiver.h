#pragma once
// Where a web page found for the user goes: the main window's web display, which opens it. The
// account hands it the address of a security's page; tests record what they get.

#include <string>

class QLRWebPageReceiver {
public:
    virtual ~QLRWebPageReceiver() = default;
    virtual void OpenPage(const std::string& address) = 0;
};
