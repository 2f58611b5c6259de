#pragma once
// The base of the group's modules, each over the accounts of the open group that its module
// number admits: the accounts list, the balances, the cash flow, the analyses, the budget, the
// dashboard and the business modules. It registers with the group (which deletes it when it goes),
// empties and rebuilds its content between 'UMOD' 1 and 'UMOD' 2, tells its views of the group's
// invoices ('UMOD' 3 to 5), and answers the commands of the statuses shown and of the backup.
//
// A module has three identifiers: its module number (which accounts take part, the group's
// answer), its module id (under which its display preferences are kept) and its type code
// (GetModuleKind, answered to scripts).

#include "app/shell/QLRModule.h"
#include "framework/foundation/core/CPLifeControler.h"
#include "model/context/QLRUserModuleLink.h"

#include <cstdint>

class CPControl;
class CPTableView;
class Facture;

// 'UMOD' messages of a group module; no parameter.
namespace qlr_umod_message {
constexpr OSType kKind = FourCC("UMOD");
constexpr std::int32_t kCleared = 1;
constexpr std::int32_t kRebuilt = 2;
constexpr std::int32_t kFactureAdded = 3;
constexpr std::int32_t kFactureChanged = 4;
constexpr std::int32_t kFactureRemoved = 5;
}  // namespace qlr_umod_message

class QLRUserModule : public QLRModule, public CPLifeDependant, public QLRUserModuleLink {
public:
    // "Sauvegarder…": the group's backup, enabled in every group module.
    static constexpr std::int32_t kBackupCommand = 18;

    // On the group's window positions and module preferences, read under the module id; a
    // dependant of the group, and one of its modules.
    QLRUserModule(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t moduleID);
    // Leaves the group's modules.
    ~QLRUserModule() override;

    QLRUserPreferences& GetUserPreferences() const { return *mGroup; }
    CPResourceSet* GetComptesSet() const { return mComptes; }
    std::uint8_t GetModuleNumber() const { return mModuleNumber; }
    // The invoices added since the last rebuild.
    std::uint64_t GetFacturesAdded() const { return mFacturesAdded; }

    // With the window given, or one of its own (1000 x 500) when none is; then follows the
    // application, the group, its currencies and its account set, and empties and rebuilds.
    virtual void Open(CPWindow* window);
    // The counter back to 0; 'UMOD' 1.
    virtual void BeginRebuild();
    // Each open, not closed account taking part to AttachCompte; 'UMOD' 2.
    virtual void Rebuild();
    // Hooks of the subclasses: an account offered by a rebuild, an account of the module opened,
    // one closing.
    virtual void AttachCompte(QLRCompte& compte);
    virtual void CompteOpened(QLRCompte& compte);
    virtual void CompteClosing(QLRCompte& compte);
    // The group's accounts taking part, and the group position of the n-th of them (1-based).
    virtual std::int16_t CountComptes();
    virtual bool GetCompteIndex(std::int16_t n, std::int32_t& index);
    // 1-based, among the group's modules.
    virtual bool GetModuleIndex(std::uint32_t& index);
    // The module's print preview, titled with its window's title.
    virtual QLRPrintPreview* NewPrintPreview(CPPrintable* printable, CPPrintFormat* format);
    // 'UMOD' 3 (the counter grows), 4 and 5.
    virtual void FactureAdded(std::uint32_t position, const Facture& facture);
    virtual void FactureChanged(std::uint32_t position, const Facture& former, const Facture& current);
    virtual void FactureRemoved(std::uint32_t position, const Facture& facture);

    // 'CONT' 1: the group just opened becomes the module's, with its account set; the module is
    // neither registered there nor rebuilt.
    void StartListening() override;
    // 18 enabled, the statuses shown (1900 to 1903), then the module base, the group and the
    // application in turn.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The group's 'USER' messages: 1 (closing) stops following the application, the currencies
    // and the account set, and nothing more; 7 and 8 for the accounts taking part; 17 to 19 the
    // invoices. The rest, and those once handled, go to the module base.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) override;
    CPModelObject* GetModelObject() override { return this; }

protected:
    bool TakesPart(QLRCompte& compte);
    // A command the module's table view answers for, else the module base's.
    bool ValidateWithTableView(CPTableView* view, std::int32_t command, bool& enabled, bool& marked);
    bool ProcessWithTableView(CPTableView* view, std::int32_t command);
    // The group's currency chosen in a host's pop-up (0 without one), and a code shown there.
    OSType ReadDeviseControl(CPControl* control);
    void ShowDeviseInControl(CPControl* control, OSType code);
    void Broadcast(std::int32_t number) { BroadcastMessage(qlr_umod_message::kKind, number, nullptr); }

private:
    // The group the module registered with, which deletes it.
    QLRUserPreferences* mHome;
    QLRUserPreferences* mGroup;
    CPResourceSet* mComptes;
    std::uint8_t mModuleNumber;
    std::uint64_t mFacturesAdded = 0;
};

// The type codes by which scripts reach the group's open modules, with the module number whose
// accounts are offered for opening first: the balances, the four modes of the balance, the budget,
// the filters, the portfolio, the cash flow and the dashboard.
void RegisterUserModuleKinds();
