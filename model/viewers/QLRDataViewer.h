#pragma once
// The base of the application's list windows over one set of records: the framework's data viewer
// that keeps, in the document's records, its sort, its column header and its page setup (read
// when the viewer is built, written when it goes, never in between); answers the edit and search
// commands; builds the list's contextual menu; and prints page titles and footers.

#include "framework/lists/CPDataViewer.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class CPMenu;
class CPResourceSet;

// Commands of the application's record lists.
namespace record_viewer_command {
constexpr std::int32_t kEditRecord = 9050;
constexpr std::int32_t kListCommand = 9051;
constexpr std::int32_t kExtraCommand = 9052;
constexpr std::int32_t kSearch = 9201;
constexpr std::int32_t kSearchAgain = 9203;
}  // namespace record_viewer_command

// The bands the modules print at the top and the bottom of their pages: the title, and
// "Page ^1/^2". The plain body here draws both as text; the modules' printing gives its own.
class QLRPrintPageBands {
public:
    virtual ~QLRPrintPageBands() = default;
    virtual void DrawPageHeader(CPGraphicEnv* env, const Rect& band, ConstStringPtr title);
    virtual void DrawPageFooter(CPGraphicEnv* env, const Rect& band, std::uint16_t page, std::uint16_t count);
};

// The bands every viewer prints with; none given: the plain ones.
void SetPrintPageBands(QLRPrintPageBands* bands);
QLRPrintPageBands& GetPrintPageBands();

class QLRDataViewer : public CPDataViewer {
public:
    static constexpr std::int16_t kHeaderBand = 21;
    static constexpr std::int16_t kFooterBand = 20;

    // The sets are the document's, not owned; an id of 0 names no record. The stored column
    // header and page setup are read here.
    QLRDataViewer(CPCommandHandler* owner, bool listFlag, CPResourceSet* pageSetupSet, std::int16_t pageSetupID,
                  CPResourceSet* prefsSet, std::int16_t prefsID, std::int16_t columnHeaderID);
    // Writes the column header, the sort and the page setup back.
    ~QLRDataViewer() override;

    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
    // The provider (none: no data), then its name becomes the viewer's.
    virtual void SetData(CPDataViewerDataProvider* provider, bool owns);
    void LoadPrefs(void* host) override;
    void SavePrefs() override;
    // Dragging rows is allowed exactly while a list with the user's order is sorted on it.
    void SetSort(std::int16_t column, bool ascending, std::int16_t secondColumn, bool secondAscending) override;
    virtual void SortByColumn(std::int16_t column, bool ascending);
    // Only while the list pane is active.
    virtual void ShowContextMenu(Point point);
    // A context click the provider does not take opens the contextual menu.
    bool ContextClickRow(std::int32_t row, Point point) override;
    // The rows lie between the page's title band and its footer band.
    void ComputePageLayout(const Rect& pageRect, CPDataViewerPageLayout& layout) override;
    void DrawPageHeader(CPGraphicEnv* env, const Rect& area, std::uint16_t page) override;
    void DrawPageFooter(CPGraphicEnv* env, const Rect& area, std::uint16_t page) override;

    // Each selected record, in the selection's order.
    virtual void EditSelectedRecords();
    // The record of that index (from 1); nothing here.
    virtual void EditListRecord(std::int32_t index);
    virtual void LoadPrintSettings();
    virtual void SavePrintSettings();
    // Sets whose records the contextual menu offers (menus 16 and 13); none here.
    virtual CPResourceSet* GetFirstMenuSet();
    virtual void FirstMenuSetChosen(std::int16_t id);
    virtual CPResourceSet* GetSecondMenuSet();
    virtual void SecondMenuSetChosen(std::int16_t id);

    // The contextual menu's optional entries: 9052; 603 and 604; 605; 606; 607.
    void SetOptionFlags(bool extra, bool pair603, bool with605, bool with606, bool with607);
    // The list command 9051 and the extra command 9052 are offered.
    bool GetListFlag() const { return mListFlag; }
    bool GetExtraFlag() const { return mExtraFlag; }
    ConstStringPtr GetName() const { return mName; }
    std::int16_t GetPageSetupID() const { return mPageSetupID; }
    void SetAttachedObject(std::size_t slot, void* object) { mAttached.at(slot) = object; }
    void* GetAttachedObject(std::size_t slot) const { return mAttached.at(slot); }

protected:
    // The menu built for the point's contextual menu, with the command of each item (0 for the
    // others) and the places of the two sets' submenus; then popped up.
    struct ContextMenuItems {
        std::vector<std::int32_t> commands;
        std::int16_t firstSetItem = 0;
        std::int16_t secondSetItem = 0;
        std::vector<std::unique_ptr<CPMenu>> subMenus;
    };
    void BuildContextMenu(CPMenu& menu, ContextMenuItems& items);

    // The viewer's own answer first, then each document's in turn (null ones skipped): the lists
    // hand what they do not take to the documents they show.
    bool FindCommandStatusThen(std::initializer_list<CPCommandHandler*> next, std::int32_t command, bool& enabled,
                               bool& checked);
    bool ObeyCommandThen(std::initializer_list<CPCommandHandler*> next, std::int32_t command);

private:
    // Appends the command when this viewer knows it; the item's text is the menu bar's.
    void AppendCommand(CPMenu& menu, ContextMenuItems& items, std::int32_t command, ConstStringPtr title = nullptr);
    void AppendSeparator(CPMenu& menu, ContextMenuItems& items);

    bool mListFlag;
    bool mExtraFlag = false;
    bool mPairFlag = false;
    bool m605Flag = false;
    bool m606Flag = false;
    bool m607Flag = false;
    CPResourceSet* mPageSetupSet;
    std::int16_t mPageSetupID;
    CPResourceSet* mPrefsSet;
    std::int16_t mPrefsID;
    std::int16_t mColumnHeaderID;
    Str255 mName{};
    std::array<void*, 5> mAttached{};
};
