#pragma once
// Window owners and windows that note what reaches them, into a log that outlives them, and what
// the platform menus show.

#include "framework/views/CPWindow.h"
#include "platform/views/CocoaMenuBar.h"
#include "platform/views/CocoaMenuController.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/MenuItems.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_windows {

using Log = std::vector<std::string>;

// Answers the commands it is given a state for; notes validations, commands and keys.
class RecordingOwner : public CPWindowOwner {
public:
    explicit RecordingOwner(Log* log, CPCommandHandler* next = nullptr) : CPWindowOwner(next), mLog(log) {}
    ~RecordingOwner() override { mLog->push_back("delete owner"); }

    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override {
        const auto known = states.find(command);
        if (known == states.end())
            return CPWindowOwner::FindCommandStatus(command, enabled, checked);
        enabled = known->second.first;
        checked = known->second.second;
        return true;
    }
    bool ObeyCommand(std::int32_t command) override {
        mLog->push_back("process " + std::to_string(command));
        if (command == throwing)
            throw std::runtime_error("refused");
        return CPWindowOwner::ObeyCommand(command);
    }
    bool HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) override {
        mLog->push_back("key " + std::to_string(character) + " " + std::to_string(modifiers));
        return takesKeys;
    }
    void Activated() override { mLog->push_back("activated"); }
    void Deactivated() override { mLog->push_back("deactivated"); }

    // Command → (enabled, marked).
    std::map<std::int32_t, std::pair<bool, bool>> states;
    std::int32_t throwing = 0;
    bool takesKeys = false;

private:
    Log* mLog;
};

class RecordingWindow : public CPWindow {
public:
    RecordingWindow(Log* log, CPWindowOwner* owner, std::int16_t kind, std::uint32_t attributes,
                    const PaneRect* rect = nullptr)
        : CPWindow(owner, kind, nullptr, attributes, rect), mLog(log) {
        if (owner != nullptr)
            owner->SetWindow(this);
    }
    ~RecordingWindow() override { mLog->push_back("delete window"); }

    QMainWindow* Widget() { return static_cast<QMainWindow*>(GetNSWindow()->GetWidget()); }

private:
    Log* mLog;
};

inline QMenu* MenuOfRef(int ref) {
    platform::PlatformMenu* menu = platform::CocoaMenuBar::SharedManager().GetMenu(ref);
    return menu != nullptr ? menu->GetMenu() : nullptr;
}

// The visible items of a menu: titles, "-" for separators, "*" before a marked title, "(…)"
// around a disabled one, and the key after a tab.
inline std::vector<std::string> Shown(const QMenu* menu) {
    std::vector<std::string> shown;
    for (const QAction* item : menu->actions()) {
        if (!item->isVisible())
            continue;
        if (item->isSeparator()) {
            shown.push_back("-");
            continue;
        }
        std::string title = (item->isChecked() ? "*" : "") + platform::TitleOfMenuText(item->text()).toStdString();
        if (!item->shortcut().isEmpty())
            title += "\t" + item->shortcut().toString(QKeySequence::PortableText).toStdString();
        shown.push_back(item->isEnabled() ? title : "(" + title + ")");
    }
    return shown;
}

// The titles a window's menu bar shows, in order.
inline std::vector<std::string> BarTitles(QMainWindow* window) {
    std::vector<std::string> titles;
    for (const QAction* menu : window->menuBar()->actions())
        titles.push_back(platform::TitleOfMenuText(menu->text()).toStdString());
    return titles;
}

}  // namespace testing_windows
