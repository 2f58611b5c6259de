#pragma once
// The base of every module, the parts of a document that the user opens in a window or a pane of
// the main window: the operation list and the analyses of an account, the group's analyses. A
// module keeps its stored display layout under its module id, the currency it shows its amounts
// in, which operation statuses it shows, and one level of undo for its actions; it follows the
// open group and its currencies, and draws the header and footer bands of its printed pages.

#include "app/shell/QLRDevisesSource.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPLifeControler.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/storage/describe/CPModelObject.h"
#include "framework/views/CPPrintableWindowOwner.h"
#include "framework/views/CPWindow.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

class CPGraphicEnv;
class CPResourceSet;
class QLRCompte;
class QLRPrintPreview;
class QLRUserPreferences;

// 'MODU' messages of a module.
namespace qlr_module_message {
constexpr OSType kKind = FourCC("MODU");
constexpr std::int32_t kDeviseChanged = 1;      // the OSType code shown now
constexpr std::int32_t kShowStatusChanged = 2;  // null
}  // namespace qlr_module_message

// The commands a module answers itself.
namespace qlr_module_command {
constexpr std::int32_t kContainer = 100;
constexpr std::int32_t kShowPrevu = 1900;
constexpr std::int32_t kShowEngage = 1901;
constexpr std::int32_t kShowPointe = 1902;
constexpr std::int32_t kShowAll = 1903;
}  // namespace qlr_module_command

class QLRModule : public CPLifeControler,
                  public CPDefinedModelObject,
                  public CPListener,
                  public CPBroadcaster,
                  public CPPrintableWindowOwner,
                  public QLRDevisesSource {
public:
    static constexpr OSType kModelClass = FourCC("Modu");
    // The scripting function that answers the module's type code.
    static constexpr OSType kTypeFunction = FourCC("Type");
    static constexpr std::int16_t kPrintHeaderHeight = 21;
    static constexpr std::int16_t kPrintFooterHeight = 20;
    static constexpr std::int16_t kPrintHeaderSize = 10;
    static constexpr std::int16_t kPrintFooterSize = 9;

    // The owner document is the next command handler and the model parent; the two sets are the
    // owner's (none: nothing is read). Init runs here.
    QLRModule(CPCommandHandler* owner, CPModelObject* modelParent, std::int16_t moduleID,
              CPResourceSet* windowPositions, CPResourceSet* displayPrefs);
    // Stops listening to everything.
    ~QLRModule() override;

    // Keeps the id and the set, and reads the stored layout of that id when the set holds one.
    virtual void Init(CPResourceSet* displayPrefs, std::int16_t moduleID);
    std::int16_t GetModuleID() const { return mModuleID; }
    const QLRModuleDisplayPrefs& GetDisplayPrefs() const { return mDisplayPrefs; }
    CPResourceSet* GetWindowPositions() const { return mWindowPositions; }
    CPResourceSet* GetDisplayPrefsSet() const { return mDisplayPrefsSet; }
    CPModelObject* GetModelParent() const { return mModelParent; }

    // Which statuses are shown. The base keeps nothing: it answers true for each, and a change
    // is only broadcast ('MODU' 2).
    virtual void SetShowStatus(bool prevu, bool engage, bool pointe);
    virtual bool GetShowPrevu() { return true; }
    virtual bool GetShowEngage() { return true; }
    virtual bool GetShowPointe() { return true; }

    // Follows the open group (the process-wide current group) and its currency set, leaving the
    // group followed before; then shows the currency again.
    virtual void StartListening();
    // The group followed, null before StartListening or once it closed.
    QLRUserPreferences* GetGroup() const { return mGroup; }

    // Keeps the code (0: none) and broadcasts 'MODU' 1 with it.
    virtual void SetDevise(OSType code);
    // The module's own currency, else the group's main currency (0 without a group).
    OSType GetDevise() override;
    // The group followed: what a currency pop-up of the module lists.
    QLRUserPreferences* GetDevisesGroup() override { return mGroup; }
    // The currency's record id in the group, 0 when it has none.
    virtual std::int16_t GetDeviseId();
    // Its name in the group; empty without one.
    virtual void GetDeviseName(StringPtr name);
    // SetDevise with GetDevise.
    virtual void RefreshDevise();
    // An amount of the source currency in the module's currency; code 0 stands for the main
    // currency. A source that is the module's currency, or 0 while the module shows the main
    // currency, keeps the amount; an other currency given (not 0) that is the module's gives the
    // other amount; anything else goes through the main currency.
    virtual double ConvertAmount(OSType source, OSType other, double amount, double otherAmount);
    // An amount of the account's currency.
    double ConvertFromAccount(QLRCompte& compte, double amount);

    virtual void ShowInfo(ConstStringPtr message);

    // The module's four-character type code.
    virtual OSType GetModuleKind() = 0;
    // 'Type' answers the type code; other functions are not known.
    virtual bool DoModelFunction(OSType function, OSType& result);

    // 11 through the action handler, 100 to the application container; 12 to 16, 18, 500 and
    // 501 are known and disabled; page setup, print and preview (8, 9, 930) as a printable window
    // owner; anything else is not handled.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    CPActionHandler& GetActionHandler() { return mActionHandler; }
    // The action goes to the action handler, which keeps it for undo when it succeeds.
    virtual bool PostAction(CPAction* action) { return mActionHandler.PostAction(action); }

    // 'CONT' 1: StartListening; 'RSRC' from the followed group's currency set: RefreshDevise;
    // 'USER' 1 from the followed group: the group is let go.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPModelObject* GetObject() override { return this; }

    // The module's preview, titled with its window's title; the module keeps the last one made
    // until its window closes it.
    CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) override;
    QLRPrintPreview* GetPrintPreview() const { return mPreview; }

    // The bands of a printed page: the header from the page's top, 21 high; the footer over the
    // page's last 20.
    static Rect GetPrintHeaderRect(const Rect& page);
    static Rect GetPrintFooterRect(const Rect& page);
    // "^1 - ^2" with the title and today's date, followed by " [^4]" with the period's text when
    // one is given (null or empty: none); centred in the band.
    virtual void DrawPrintHeader(CPGraphicEnv& env, const Rect& band, ConstStringPtr title,
                                 ConstStringPtr period = nullptr);
    // "Page ^1/^2", centred in the band at size 9.
    virtual void DrawPrintFooter(CPGraphicEnv& env, const Rect& band, std::int32_t page, std::int32_t count);

protected:
    // StartListening with that group (null: none).
    void FollowGroup(QLRUserPreferences* group);
    // The statuses shown: 1900 to 1902 are enabled, and marked while their status is shown; 1903
    // is enabled unless every status is shown. False for the other commands.
    bool ValidateShowStatusCommand(std::int32_t command, bool& enabled, bool& marked);
    // 1900 to 1902 switch their status, 1903 shows them all (SetShowStatus); false for the others.
    bool ProcessShowStatusCommand(std::int32_t command);

private:
    void LeaveGroup();

    CPModelObject* mModelParent;
    std::int16_t mModuleID = 0;
    CPResourceSet* mWindowPositions;
    CPResourceSet* mDisplayPrefsSet = nullptr;
    QLRModuleDisplayPrefs mDisplayPrefs;
    OSType mDevise = 0;
    QLRUserPreferences* mGroup = nullptr;
    CPResourceSet* mGroupDevises = nullptr;
    CPActionHandler mActionHandler{this};
    // Kept by this pointer alone (SetKeeper).
    QLRPrintPreview* mPreview = nullptr;
};
