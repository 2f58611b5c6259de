#pragma once
// Helpers for the main window's tests: an application started in the test's own folders (its
// preferences, its data, a fixed clock in Paris, fr_FR), real groups made on disk through the
// documents, displays that write each call of the protocol in a log, and the display tree read
// back as text.

#include "app/shell/QLRContainer.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "app/shell/QLRUpdateCheck.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowDocumentItem.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPHierarchicView.h"
#include "model/records/OperationRecords.h"
#include "platform/text/StringBridge.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "platform/views/ViewAnimation.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QModelIndex>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_mainwindow {

using Log = std::vector<std::string>;

inline std::string Utf8(ConstStringPtr text) {
    return platform::StringWithPString(text).toStdString();
}

inline CPPString Mac(const std::string& utf8) {
    return MacRomanText(utf8.c_str());
}

// A display that writes what the main window asks of it: "<verb> <name>".
class RecordingDisplay : public QLRMainWindowDisplay {
public:
    static constexpr std::int32_t kOwnCommand = 7001;

    RecordingDisplay(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId, CPContainerView& container,
                     Log& log, std::string name, std::string title)
        : QLRMainWindowDisplay(&window, itemId, displayId, &container),
          mLog(log),
          mName(std::move(name)),
          mTitle(std::move(title)) {
        mLog.push_back("build " + mName);
    }
    ~RecordingDisplay() override { mLog.push_back("delete " + mName); }

    void SetNeedsUpdate() override {
        QLRMainWindowDisplay::SetNeedsUpdate();
        mLog.push_back("update " + mName);
    }
    void RestoreLayout() override { mLog.push_back("layout " + mName); }
    void RestoreDisplayState(QLRDisplayState& state) override {
        scroll = state.scrollPosition;
        std::string line = "restore " + mName + " at " + std::to_string(state.scrollPosition);
        auto ids = [](const CPArray_T<std::uint32_t>& array) {
            std::string text;
            for (std::uint32_t i = 1; i <= array.GetCount(); ++i) {
                std::uint32_t id = 0;
                array.GetItem(i, id);
                text += (text.empty() ? "" : ",") + std::to_string(id);
            }
            return text;
        };
        if (state.HasRecordedOperations())
            line += " +" + ids(state.addedOperations) + " ~" + ids(state.changedOperations) + " -" +
                    ids(state.deletedOperations);
        mLog.push_back(line);
        // As a list does: what was replayed is done with.
        state.addedOperations.RemoveAll();
        state.changedOperations.RemoveAll();
        state.deletedOperations.RemoveAll();
    }
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override {
        mLog.push_back("save " + mName);
        auto state = std::make_unique<QLRDisplayState>();
        state->scrollPosition = scroll;
        return state;
    }
    void Activate() override {
        QLRMainWindowDisplay::Activate();
        mLog.push_back("activate " + mName);
    }
    void Deactivate() override { mLog.push_back("deactivate " + mName); }
    void GetTitle(StringPtr title) override { CopyPString(title, Mac(mTitle).GetPtr(), 255); }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        if (command != kOwnCommand)
            return QLRMainWindowDisplay::ValidateCommand(command, enabled, marked);
        enabled = true;
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        if (command != kOwnCommand)
            return QLRMainWindowDisplay::ProcessCommand(command);
        mLog.push_back("command " + std::to_string(command) + " in " + mName);
        return true;
    }

    std::int64_t scroll = 0;

private:
    Log& mLog;
    std::string mName;
    std::string mTitle;
};

// The builder of a recording display named after its id.
inline QLRDisplayBuilder Recording(Log& log, std::string title = "") {
    return [&log, title](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument&) -> QLRMainWindowDisplay* {
        return new RecordingDisplay(window, itemId, displayId, container, log, std::to_string(displayId), title);
    };
}

// The last display built, as the recording display it is.
inline RecordingDisplay* Shown(QLRMainWindow& window) {
    return dynamic_cast<RecordingDisplay*>(window.GetCurrentDisplay());
}

class CountingUpdateCheck : public QLRUpdateCheck {
public:
    void CheckForUpdate() override { ++asked; }
    int asked = 0;
};

// The application of the tests: sounds are counted, not played.
class WindowApplication : public QLRCocoaApplication {
public:
    using QLRContainer::MakeMenuBar;
    void PlaySound(const CPFileSpec& sound) override { sounds.push_back(FileSpecToPath(sound)); }
    std::vector<std::string> sounds;
};

// An account of a group to make.
struct CompteSpec {
    std::string name;
    std::uint8_t type = 1;
    bool titres = false;
    int operations = 0;
};

// The test's own folders and clock, the animations off, an empty display registry and a counted
// update check; the application is made by the test (Start shows the first main window).
class MainWindowFixture : public testing_shell::ShellFixture {
protected:
    MainWindowFixture() {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        GetDisplayRegistry().Clear();
        SetUpdateCheck(&updates);
    }
    ~MainWindowFixture() override {
        app.reset();
        SetUpdateCheck(nullptr);
        GetDisplayRegistry().Clear();
        platform::SetViewAnimationAvailable(true);
    }

    WindowApplication& Start() {
        app = std::make_unique<WindowApplication>();
        app->Start();
        return *app;
    }
    QLRMainWindow& Window() { return *app->GetMainWindow(1); }

    // A group of those accounts on disk, closed again; its file.
    CPFileSpec MakeGroup(const std::string& name, const std::vector<CompteSpec>& comptes) {
        const std::filesystem::path folder = temp.Path() / name;
        std::filesystem::create_directories(folder);
        WindowApplication maker;
        const CPFileSpec file = testing_files::Spec((folder / (name + ".soc")).string());
        EXPECT_TRUE(maker.OpenGroup(file, true));
        auto* group = dynamic_cast<QLRUserPreferences*>(maker.GetUserPreferences());
        for (const CompteSpec& spec : comptes) {
            const CPFileSpec compteFile = testing_files::Spec((folder / (spec.name + ".cpt")).string());
            QLRContainerCompte* made = nullptr;
            EXPECT_TRUE(maker.NewCompte(compteFile, made, 0));
            QLRCompte* compte = made->GetCompteDocument();
            compte->SetType(spec.type);
            compte->SetTitres(spec.titres, false);
            for (int i = 1; i <= spec.operations; ++i)
                AddOperation(*compte, "Opération " + std::to_string(i), -10.0 * i);
            delete made;
            group->AddCompte(compteFile, 0);
        }
        maker.CloseGroup();
        return file;
    }

    static std::uint32_t AddOperation(QLRCompte& compte, const std::string& label, double montant) {
        Operation operation;
        CopyPString(operation.libelle, Mac(label).GetPtr(), 99);
        operation.montant = montant;
        operation.status = 1;
        operation.date = 0xE26A3820;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }

    // The application open on a group of those accounts, the group chosen in the sidebar.
    QLRMainWindow& OpenGroup(const std::vector<CompteSpec>& comptes) {
        const CPFileSpec file = MakeGroup("Famille", comptes);
        Start();
        EXPECT_TRUE(app->OpenGroup(file, false));
        return Window();
    }

    // The same with its accounts open, as after "Oui" to the group's question: the group's
    // analyses count them without asking.
    QLRMainWindow& OpenGroupWithComptesOpen(const std::vector<CompteSpec>& comptes) {
        OpenGroup(comptes);
        QLRUserPreferences& group = *Window().GetUserPreferences();
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            EXPECT_NE(group.TakeCompte(position), nullptr);
        return Window();
    }

    // The item of the account at that place of the group's list.
    static std::int16_t CompteItem(int position) {
        return static_cast<std::int16_t>(qlr_item::kFirstCompte + position - 1);
    }
    QLRCompte* CurrentCompte() {
        QLRDisplayDocument document;
        if (Window().GetCurrentItem() != nullptr)
            document = Window().GetCurrentItem()->GetDocument();
        return document.compte;
    }

    testing_group::ParisPin pin;
    testing_prompts::ScriptedPrompts prompts;
    CountingUpdateCheck updates;
    // What the recording displays write; it outlives the application and its displays.
    Log log;
    std::unique_ptr<WindowApplication> app;
};

// A tree as "<id>" per entry: "_" for a space, "<id>+[...]" or "<id>-[...]" for an expanded or
// collapsed group and its entries.
inline std::string TreeIds(CPHierarchicView& tree, std::int64_t groupRef = 0) {
    std::string text;
    CPHierarchicViewItem item;
    bool expanded = false;
    std::int64_t ref = 0;
    for (std::int32_t i = 1; tree.GetNthChildItem(groupRef, i, item, expanded, ref); ++i) {
        if (!text.empty())
            text += " ";
        if (item.id == 0 && item.title[0] == 0 && tree.CountChildItems(ref) == 0) {
            text += "_";
            continue;
        }
        text += std::to_string(item.id);
        if (tree.CountChildItems(ref) > 0 || item.selectable == 0)
            text += std::string(expanded ? "+" : "-") + "[" + TreeIds(tree, ref) + "]";
    }
    return text;
}

// The titles of a tree's entries at one level, spaces left out.
inline std::vector<std::string> TreeTitles(CPHierarchicView& tree, std::int64_t groupRef = 0) {
    std::vector<std::string> titles;
    CPHierarchicViewItem item;
    bool expanded = false;
    std::int64_t ref = 0;
    for (std::int32_t i = 1; tree.GetNthChildItem(groupRef, i, item, expanded, ref); ++i)
        if (item.title[0] != 0)
            titles.push_back(Utf8(item.title));
    return titles;
}

// A sidebar's row that shows the text, among the rows opened; invalid when none does.
inline QModelIndex SidebarRow(CPHierarchicView& tree, const std::string& text) {
    auto* view = static_cast<QTreeView*>(tree.GetNSView()->GetWidget());
    for (QModelIndex row = view->model()->index(0, 0); row.isValid(); row = view->indexBelow(row))
        if (row.data().toString().toStdString() == text)
            return row;
    return {};
}

// A click on that row of a sidebar, as a person gives it; false when no row shows the text.
inline bool ClickSidebarRow(CPHierarchicView& tree, const std::string& text) {
    auto* view = static_cast<QTreeView*>(tree.GetNSView()->GetWidget());
    const QModelIndex row = SidebarRow(tree, text);
    if (!row.isValid())
        return false;
    view->scrollTo(row);
    testing_views::Click(view->viewport(), view->visualRect(row).center());
    return true;
}

// The text of the sidebar's rows drawn selected, in order.
inline std::vector<std::string> SelectedSidebarRows(CPHierarchicView& tree) {
    auto* view = static_cast<QTreeView*>(tree.GetNSView()->GetWidget());
    std::vector<std::string> rows;
    for (const QModelIndex& row : view->selectionModel()->selectedRows())
        rows.push_back(row.data().toString().toStdString());
    return rows;
}

// The reference of the root group of that id.
inline std::int64_t RootGroup(CPHierarchicView& tree, std::int64_t id) {
    std::int32_t position = 0;
    std::int64_t ref = 0;
    tree.GetChildByID(0, id, position, nullptr, nullptr, &ref);
    return ref;
}

}  // namespace testing_mainwindow
