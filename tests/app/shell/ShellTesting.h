#pragma once
// Helpers for the shell's tests: a preferences file and XDG folders of the test's own, and the
// documents, note windows and application that the container meets, as doubles that write what
// happens to them in one shared log.

#include "app/shell/QLRContainer.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPText.h"
#include "model/context/QLRUserServices.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScopedEnvironment.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_shell {

using Log = std::vector<std::string>;

inline std::string FourChars(OSType code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code)};
}

// A currency code's text: its characters from the lowest byte up.
inline std::string CurrencyText(OSType code) {
    return {static_cast<char>(code), static_cast<char>(code >> 8), static_cast<char>(code >> 16),
            static_cast<char>(code >> 24)};
}

using testing_environment::ScopedEnvironment;

// The test's own preferences file and user data folder, and no installed data unless the test
// makes some.
class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        environment.Set("XDG_DATA_HOME", temp / "data");
        environment.Set("XDG_DATA_DIRS", temp / "installed");
    }
    ~ShellFixture() override { platform::SetPreferencesFileOverride(""); }

    CPFileSpec Item(const std::string& name) const { return testing_files::Spec(temp / name); }

    testing_files::TempFolder temp;
    ScopedEnvironment environment;
};

// The names of the living document doubles, by the address the container broadcasts.
inline std::map<const void*, std::string>& DocumentNames() {
    static std::map<const void*, std::string> names;
    return names;
}

// Every 'CONT' message as "CONT <number>:<the document's name>" ("null" for none).
class ContRecorder : public CPListener {
public:
    ContRecorder(CPBroadcaster& container, Log& log) : mLog(log) { container.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_cont_message::kKind)
            return;
        const auto named = DocumentNames().find(parameter);
        const std::string name = parameter == nullptr                ? "null"
                                 : named != DocumentNames().end() ? named->second
                                                                  : "a document gone";
        mLog.push_back("CONT " + std::to_string(number) + ":" + name);
    }

private:
    Log& mLog;
};

// A note holder that logs what it is given.
class NoteHolder : public QLRSmallNoteHandler {
public:
    NoteHolder(std::string name, Log& log) : mName(std::move(name)), mHolderLog(log) {}

    void SetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, const CPText& note,
                 const QLRSmallNoteInfos& window) override {
        Str255 text;
        note.GetPString(text);
        mHolderLog.push_back(mName + " note " + FourChars(kind) + " " + std::to_string(key) + "/" +
                             std::to_string(subkey) + " \"" + testing_pstring::Bytes(text) + "\" at " +
                             std::to_string(window.position.top) + "," + std::to_string(window.position.left) +
                             "," + std::to_string(window.position.bottom) + "," +
                             std::to_string(window.position.right) + " colour " + std::to_string(window.color));
    }
    bool GetNote(OSType, std::uint32_t, std::uint32_t, CPText&, QLRSmallNoteInfos&) override { return false; }
    void DeleteNote(OSType, std::uint32_t, std::uint32_t) override {}

private:
    std::string mName;
    Log& mHolderLog;
};

// An account double: when `notifies`, it leaves the container as it goes, as the account
// document does.
class FakeCompte : public QLRContainerCompte, public NoteHolder {
public:
    FakeCompte(std::string name, CPFileSpec file, Log& log, QLRContainer* container = nullptr)
        : NoteHolder(name, log), mName(std::move(name)), mFile(file), mLog(log), mContainer(container) {
        DocumentNames()[GetCompteDocument()] = mName;
    }
    ~FakeCompte() override {
        mLog.push_back("delete " + mName);
        if (mContainer != nullptr)
            mContainer->CloseCompteNotify(this);
        DocumentNames().erase(GetCompteDocument());
    }
    bool IsFile(const CPFileSpec& file) const override { return EqualFileSpecs(file, mFile); }
    // A distinct address standing for the account document; nothing calls through it.
    QLRCompte* GetCompteDocument() override { return reinterpret_cast<QLRCompte*>(&mDocumentToken); }

private:
    std::string mName;
    CPFileSpec mFile;
    Log& mLog;
    QLRContainer* mContainer;
    char mDocumentToken = 0;
};

// A group double that tells the container as it goes, as the group document does.
class FakeGroup : public QLRContainerGroup, public NoteHolder {
public:
    FakeGroup(std::string name, Log& log, QLRContainer& container)
        : NoteHolder(name, log), mName(std::move(name)), mLog(log), mContainer(container) {
        DocumentNames()[GetGroupDocument()] = mName;
    }
    ~FakeGroup() override {
        mLog.push_back("delete " + mName);
        mContainer.UserPreferencesDeleted(this);
        DocumentNames().erase(GetGroupDocument());
    }
    // A distinct address standing for the group's services; nothing calls through it.
    QLRUserServices* GetUserServices() override { return reinterpret_cast<QLRUserServices*>(&mServicesToken); }
    // Another address standing for the group document.
    QLRUserPreferences* GetGroupDocument() override { return reinterpret_cast<QLRUserPreferences*>(&mDocumentToken); }

    // Keeps the file open for writing until the group goes, as the group document does.
    void Hold(const CPFileSpec& file) {
        mFile = std::make_unique<CPFileStream>(CPFileStream::FromFileSpec(file));
        mFile->Open(CPFileStream::kReadWrite);
    }

private:
    std::string mName;
    Log& mLog;
    QLRContainer& mContainer;
    char mServicesToken = 0;
    char mDocumentToken = 0;
    std::unique_ptr<CPFileStream> mFile;
};

// A note window that hands the text and frame it was given to the container when it closes.
class FakeNoteWindow : public QLRSmallNoteWindow {
public:
    FakeNoteWindow(std::string title, QLRContainer& container, Log& log)
        : mTitle(std::move(title)), mContainer(container), mLog(log) {}

    void BringToFront() override { mLog.push_back("front " + mTitle); }
    void CloseAndSave() override {
        mLog.push_back("close " + mTitle);
        const CPText text = CPText::FromPString(testing_pstring::P(editedText));
        mContainer.SmallNoteClosed(this, text, frame);
        delete this;
    }

    std::string editedText = "edited";
    Rect frame{5, 6, 105, 206};

private:
    std::string mTitle;
    QLRContainer& mContainer;
    Log& mLog;
};

// The application with the document and window slots played by the doubles above.
class TestApplication : public QLRCocoaApplication {
public:
    explicit TestApplication(Log& log) : mLog(log) {}

    // What the next document slot call does instead of building a document.
    std::function<void()> failure;
    bool makesNoteWindows = true;
    QLRUserServices* currentAtOpening = nullptr;  // the current group as the group document opened
    bool groupsHoldTheirFile = false;  // an opened group keeps its file open for writing

    QLRContainerCompte* Open(const std::string& name, const std::string& path) {
        auto* compte = new FakeCompte(name, testing_files::Spec(path), mLog, this);
        RegisterCompte(compte);
        return compte;
    }

protected:
    QLRContainerCompte* OpenCompteDocument(const CPFileSpec& file, bool isNew, std::uint32_t option) override {
        const std::string path = FileSpecToPath(file);
        mLog.push_back("open compte " + path.substr(path.rfind('/') + 1) + (isNew ? " new" : " existing") +
                       (option != 0 ? " " + CurrencyText(option) : "") +
                       (FileSpecIsFile(file) ? " (file there)" : " (no file)"));
        if (failure)
            failure();
        return Open(path.substr(path.rfind('/') + 1), path);
    }
    QLRContainerGroup* NewGroupDocument(const CPFileSpec& file) override {
        const std::string path = FileSpecToPath(file);
        mLog.push_back("new group " + path.substr(path.rfind('/') + 1));
        mGroupFile = file;
        return new FakeGroup("group", mLog, *this);
    }
    void OpenGroupDocument(QLRContainerGroup& group, bool create) override {
        mLog.push_back(std::string("open group") + (create ? " create" : ""));
        currentAtOpening = GetCurrentUserPreferences();
        if (failure)
            failure();
        if (groupsHoldTheirFile)
            static_cast<FakeGroup&>(group).Hold(mGroupFile);
    }
    QLRSmallNoteWindow* MakeSmallNote(ConstStringPtr title, const CPText&, const QLRSmallNoteInfos&) override {
        if (!makesNoteWindows)
            return nullptr;
        const std::string name = testing_pstring::Bytes(title);
        mLog.push_back("window " + name);
        return new FakeNoteWindow(name, *this, mLog);
    }

private:
    Log& mLog;
    CPFileSpec mGroupFile;
};

}  // namespace testing_shell
