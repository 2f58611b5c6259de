#pragma once
// Opening files and folders in the desktop environment, each with the application it prefers, and
// showing an item in the desktop's file manager.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Opens the item at the UTF-8 path; false when nothing could open it or there is no GUI
// application.
bool OpenInDesktop(const std::string& path);

// Replaces the desktop as what OpenInDesktop calls (tests); null restores it.
void SetDesktopOpener(std::function<bool(const std::string& path)> opener);

// Opens a web or mail address with the desktop's application for it; false when nothing could
// open it or there is no GUI application. The caller chooses which addresses it hands over.
bool OpenAddressInDesktop(const std::string& address);
// Replaces the desktop as what OpenAddressInDesktop calls (tests); null restores it.
void SetAddressOpener(std::function<bool(const std::string& address)> opener);

// The first desktop calculator on the search path, in the order gnome-calculator, kcalc,
// mate-calc, galculator, xcalc; empty when there is none.
std::string FindDesktopCalculator();
// Starts it detached, with no arguments and never through a shell; false when there is none or it
// could not start.
bool StartDesktopCalculator();
// Replaces the detached start of a program (tests); null restores it.
void SetDetachedStarter(std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> starter);

// Shows the existing item at the UTF-8 path selected in the desktop's file manager; when no file
// manager answers, opens the folder that holds it instead. False for a missing item, or when
// neither could be done.
bool RevealInDesktop(const std::string& path);

// A method call on the session bus whose arguments are a list of texts and a text, as the
// freedesktop file manager interface takes them.
struct SessionBusCall {
    std::string service;
    std::string objectPath;
    std::string interface;
    std::string method;
    std::vector<std::string> items;
    std::string startupId;
};

// Replaces the session bus as what RevealInDesktop calls (tests); the answer tells whether the
// call was answered without an error. Null restores the bus.
void SetSessionBusCaller(std::function<bool(const SessionBusCall& call)> caller);

}  // namespace platform
