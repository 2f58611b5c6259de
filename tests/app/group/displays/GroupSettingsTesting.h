#pragma once
// What the tests of the group's settings lists and allocation tables share: the application open
// on a copy of the sample joinery's group (a year of operations on its business account), with
// two allocations and three budget items added, every group display registered, and readers of
// the menu bar, the lower pane and the pictures.

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeListEditors.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPListView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPControl.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "framework/views/CPMenuBar.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/group/displays/GroupDisplayTesting.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/ViewTesting.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_group_settings {

using namespace testing_mainwindow;
using Strings = std::vector<std::string>;

// A pane's id in its parent; 0 when it is not there.
inline std::uint32_t PaneId(CPPaneContainer* parent, CPPane* pane) {
    std::uint32_t id = 0;
    if (parent != nullptr)
        parent->GetPaneID(pane, id);
    return id;
}

// Those lines (from 0) of a list display selected, the list's commands told.
inline void Select(QLRMainWindowGroupeListEditor& display, std::initializer_list<std::int32_t> lines) {
    CPListView& list = *display.GetListView();
    list.SelectAllLines(false);
    for (const std::int32_t line : lines)
        list.SelectLine(line, true);
    list.CommandStatusChanged();
}

// The id of the record on a line (from 0) of the display's list.
inline std::int16_t RecordOn(QLRMainWindowGroupeListEditor& display, std::int32_t line) {
    auto& list = dynamic_cast<CPDataViewer&>(*display.GetModuleHandler());
    const auto position = static_cast<std::int32_t>(list.GetRecordIDAt(static_cast<std::uint32_t>(line + 1)));
    return display.GetSet()->GetIDAt(position, true);
}

// The toolbar's buttons as "pane id:command", from the left.
inline Strings Buttons(QLRMainWindowGroupeListEditor& display) {
    Strings buttons;
    CPViewToolbarView& toolbar = *display.GetToolbar();
    for (std::uint32_t i = 1; i <= toolbar.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        std::uint32_t id = 0;
        toolbar.GetPaneAt(i, pane);
        toolbar.GetIDAt(i, id);
        if (auto* button = dynamic_cast<CPControl*>(pane))
            buttons.push_back(std::to_string(id) + ":" + std::to_string(button->GetCommand()));
    }
    return buttons;
}

class GroupSettingsFixture : public MainWindowFixture {
protected:
    static constexpr std::int16_t kElsewhere = 1001;
    // The accounts option every account of the group takes part in.
    static constexpr std::int16_t kEveryCompte = 18;

    GroupSettingsFixture() {
        RegisterGroupDisplays(GetDisplayRegistry());
        GetDisplayRegistry().Register(kElsewhere, Recording(log));
    }

    // The joinery's group open, its allocations "Chantier Morel" and "Atelier", its budget items
    // "Matières", "Locaux" and "Personnel".
    QLRUserPreferences& OpenJoinery() {
        namespace fs = std::filesystem;
        const fs::path sample = fs::path(QLR_BUILD_DATA) / "Exemples" / "Menuiserie Durand";
        const fs::path copy = temp.Path() / "Menuiserie Durand";
        fs::copy(sample, copy, fs::copy_options::recursive);
        Start();
        QLRUserPreferences& group = OpenJoineryAgain();
        for (const char* name : {"Chantier Morel", "Atelier"}) {
            CPResourceSet& set = *group.GetAffectationsSet();
            Affectation record{};
            set.Add(set.GetUniqueID(), Mac(name).GetPtr(), &record, sizeof record);
        }
        const std::pair<const char*, const char*> postes[] = {
            {"Achats de bois", "Matières"}, {"Loyer et charges", "Locaux"}, {"Salaires", "Personnel"}};
        for (const auto& [categorie, poste] : postes)
            EXPECT_TRUE(group.MoveCategorieToPoste(Mac(categorie).GetPtr(), Mac(poste).GetPtr(), true));
        return group;
    }

    // The copy opened again, as it was left.
    QLRUserPreferences& OpenJoineryAgain() {
        const std::filesystem::path copy = temp.Path() / "Menuiserie Durand" / "Menuiserie Durand.soc";
        EXPECT_TRUE(app->OpenGroup(testing_files::Spec(copy.string()), false));
        // Its accounts open, as after "Oui" to the group's question.
        QLRUserPreferences& group = *Window().GetUserPreferences();
        group.OpenModuleComptes(kEveryCompte, false);
        return group;
    }

    template <typename Display>
    Display& Show(std::int16_t id) {
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<Display*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr) << id;
        return *display;
    }
    void Leave() { Window().ShowDisplay(kElsewhere, false); }
    // The command obeyed in that display shows `shown` on the window's next tick, not under the
    // command.
    void ExpectShownNext(std::int16_t display, std::int32_t command, std::int16_t shown) {
        SCOPED_TRACE(std::to_string(display) + " " + std::to_string(command));
        Window().ShowDisplay(display, false);
        EXPECT_TRUE(Window().ObeyCommand(command));
        EXPECT_EQ(Window().GetCurrentDisplayId(), display) << "not under its own command";
        ASSERT_TRUE(Window().HasDisplayLater());
        Window().RunDisplayLater();
        EXPECT_EQ(Window().GetCurrentDisplayId(), shown);
    }

    Strings Bar() { return testing_group_displays::BarTitles(Window()); }
    bool InBar(const std::string& title) {
        const Strings titles = Bar();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // The items of the menu with that id, after the window validated them; empty without it.
    Strings MenuItems(std::int32_t menuId) {
        CPMenuBar& bar = *Window().GetMenuBar();
        bar.UpdateMenus(Window().GetCurrentDisplay());
        std::int32_t ref = 0;
        Strings items;
        if (!bar.GetMenuRef(menuId, ref))
            return items;
        Str255 name;
        for (std::int16_t i = 1; i <= bar.CountMenuItems(ref); ++i) {
            name[0] = 0;
            bar.GetMenuItemName(ref, i, name);
            items.push_back(Utf8(name));
        }
        return items;
    }
    static bool Has(const Strings& items, const std::string& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    static std::string LowerText(QLRMainWindowDisplay& display) {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(display.GetSubDisplay());
        return message != nullptr ? Utf8(message->GetMessageView()->GetMessage().GetPtr()) : "(no message)";
    }
    static QLRMainWindowDetailSubDisplay* LowerDetail(QLRMainWindowDisplay& display) {
        return dynamic_cast<QLRMainWindowDetailSubDisplay*>(display.GetSubDisplay());
    }
    void Grab(const std::string& name) {
        Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 780, 1260});
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), name).empty());
    }
};

}  // namespace testing_group_settings
