/*
 * Connects the subsystems to the rest of the program before any document opens.
 * InstallApplicationServices hands process-wide objects and callbacks to setters, and
 * RegisterApplicationDisplays gives the registry the functions that make displays. The small
 * classes here do their work later, when a document or window calls the service it was given.
 * ApplicationDidLoad calls the two in that order and only then makes the application, so the first
 * group opened already finds its services and displays.
 */
#include "app/program/QLRApplicationStartup.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/business/artist/QLRMainWindowSyntheseDisplay.h"
#include "app/business/sales/QLRAddressBookExchange.h"
#include "app/business/artist/displays/QLRMainWindowEditionDisplays.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRDetailWindowServices.h"
#include "app/account/editing/QLRCompteListDialogs.h"
#include "app/account/displays/QLRMainWindowCompteDetailDisplay.h"
#include "app/account/displays/QLRMainWindowCompteInternetDisplay.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/displays/QLRMainWindowCompteListPanes.h"
#include "app/account/modules/QLRMainWindowComptePortefeuilleDisplay.h"
#include "app/account/modules/QLRMainWindowCompteRelevesDisplay.h"
#include "app/account/displays/QLRMainWindowComptePrefsDisplay.h"
#include "app/account/modules/QLRMainWindowCompteNotesDisplay.h"
#include "app/account/web/QLRMainWindowCompteWebDisplay.h"
#include "app/account/modules/QLRMainWindowCompteTresorDisplay.h"
#include "app/business/thirdparties/QLRUserTiers.h"
#include "app/business/reports/QLRReportPreview.h"
#include "app/business/vat/QLRUserTVA.h"
#include "app/exchange/accounting/QLRAccountingWindowServices.h"
#include "app/exchange/bankimport/actions/QLRCompteTelActions.h"
#include "app/exchange/bankimport/formats/StatementLayouts.h"
#include "app/exchange/payment/QLRPaymentFiles.h"
#include "app/exchange/statementimport/QLRStatementImport.h"
#include "app/services/currencies/QLRDevisesAssistants.h"
#include "app/services/mail/QLRSendSoldes.h"
#include "app/services/mail/QLRSmtpMail.h"
#include "app/group/QLRCompteListEditors.h"
#include "app/group/analyses/QLRUserAnalysisDisplays.h"
#include "app/group/analyses/QLRUserModule.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/business/sales/QLRSalesRecordEditors.h"
#include "app/business/sales/ShopOrderImport.h"
#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"
#include "app/group/dialogs/QLRGroupRecordEditors.h"
#include "app/shell/QLRDataFolders.h"
#include "app/shell/addressbook/QLRAddressBookMaker.h"
#include "app/shell/addressbook/QLRSystemCalendarMaker.h"
#include "app/shell/internet/QLRFrameworkInternetServices.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/internet/web/CPWebLinks.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "model/context/QLRInternetServices.h"
#include "model/context/QLRWindowServices.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/files/WriteSteps.h"
#include "platform/graphics/PrintPanels.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The home page: our own page in the application's data.
QLRMainWindowDisplay* BuildHomePage(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView& container, const QLRDisplayDocument&) {
    // A missing index.html does not stop the display from being made: it gets an empty path
    // instead. The object is returned as a raw pointer that nothing here deletes, so it passes to
    // the caller.
    CPFileSpec page;
    const CPPString path =
        FindApplicationDataItem("Accueil/index.html", page) ? CPPString::FromPString(page.path) : CPPString();
    auto* display = new QLRMainWindowWebDisplay(&window, itemId, displayId, &container, nullptr, path.GetPtr(), true);
    display->SetTitle(MacRomanText("Accueil").GetPtr());
    return display;
}

// The "Détail" of an account's lists of payment modes, chequebooks and automatic operations: the
// operations using the record, in a detail window of their own.
class CompteRecordDetailWindows : public QLRCompteRecordDetail {
public:
    // The kind chooses the filter, built from the account and the record's id; kNone leaves before
    // a filter is allocated. A kind added to the enum needs a case of its own, otherwise the
    // switch is passed with filter still null and that null goes on to QLRCompteDetail::New. True
    // means that New gave a window back.
    bool Open(QLRCompte& compte, QLRCompteDetailKind kind, std::int16_t id, bool) override {
        QLRDetailFilter* filter = nullptr;
        switch (kind) {
        case QLRCompteDetailKind::kMode:
            filter = new QLRCompteModeDetailFilter(compte, id);
            break;
        case QLRCompteDetailKind::kChequier:
            filter = new QLRCompteChequierDetailFilter(compte, id);
            break;
        case QLRCompteDetailKind::kAutomatique:
            filter = new QLRCompteAutomatiqueDetailFilter(compte, id);
            break;
        case QLRCompteDetailKind::kNone:
            return false;
        }
        return QLRCompteDetail::New(compte, filter, 0, nullptr, nullptr, true) != nullptr;
    }
};

// The group's category and allocation details are its analyses'.
class GroupAnalysisWindowServices : public QLRAccountingWindowServices {
public:
    void ShowGroupDetail(QLRUserPreferences* group, const QLRGroupDetailRequest& request) override {
        // The order of the test matters: a null group stops it before *group is evaluated. Both a
        // null group and a request the analyses turn down go to the base class, while a request
        // they accept does not, so one request is not handled twice.
        if (group == nullptr || !ShowUserAnalysisDetail(*group, request))
            QLRAccountingWindowServices::ShowGroupDetail(group, request);
    }
    void RunDevisesUpdater(QLRUserPreferences* group) override { RunDevisesUpdaterOn(group); }
    // A null group ends here without a message, whereas the updater above is handed the pointer as
    // it is.
    void RunGroupConvertDeviseAssistant(QLRUserPreferences* group) override {
        if (group != nullptr)
            MakeConvertDeviseAssistantForm(group, nullptr);
    }
};

}  // namespace

// The list is a snapshot, built in full and then moved over in one go. An installed folder that
// appears later is not in it until this runs again.
void AllowCallbacksFromInstalledPages() {
    std::vector<std::string> ownPages;
    for (const CPFileSpec& folder : InstalledDataFolders())
        ownPages.push_back(FileSpecToPath(folder));
    SetOwnPageFolders(std::move(ownPages));
}

void InstallApplicationServices(QLRRunKind run) {
    // One of each for the whole process: the documents keep reaching them until it ends. A service
    // not installed yet keeps the model's default, which does nothing.
    if (run == QLRRunKind::kDesktop) {
        // Declared inside the branch, the Qt prompts and print panels are constructed only on a
        // desktop run. They must be static because the setters receive their addresses, which are
        // used long after this function has returned.
        static platform::QtPromptService prompts;
        platform::SetPromptService(&prompts);
        static platform::QtPrintPanels printPanels;
        platform::SetPrintPanels(&printPanels);
        // A step of the person's that the disk did not take is told, not only traced.
        platform::SetWriteStepFailureReport(&ReportWriteStepFailure);
    }
    // These statics are made on the first call, and another call would hand over the same objects
    // again. They are destroyed at process exit, after main's local MainController has taken the
    // application down, so documents closing at that point still have their services.
    static QLRSalesRecordEditors editors;
    SetEditorServices(&editors);
    InstallFacturesCommands();
    static GroupAnalysisWindowServices windows;
    // One object answers for both subsystems: what GroupAnalysisWindowServices does not override
    // comes from QLRAccountingWindowServices. Installing another window service after this line
    // would replace the two together.
    SetWindowServices(&windows);
    static CompteRecordDetailWindows recordDetails;
    SetCompteRecordDetail(&recordDetails);
    InstallFrameworkInternetServices();
    AllowCallbacksFromInstalledPages();
    InstallPointageDialog();
    // Scripts and templates under a web prefix come through the internet services in use.
    SetFolderRefDownloader([](const std::string& address, Handle& data) {
        // The services are looked up at each download rather than captured at installation, so
        // replacing them later redirects these downloads as well.
        return GetInternetServices().DownloadUrlToHandle(address, data);
    });
    InstallPaymentFileServices();
    InstallSmtpMailServices();
    InstallSoldesSending();
    // In front of the balance sending, which it hands the rest to.
    InstallShopOrderImport();
    InstallInternetActions();
    InstallStatementLayouts();
    InstallStatementImport();
    InstallAddressBookMaker();
    InstallCalendarMaker();
    InstallSalesServices();
    // Module kinds are registered with the services, not with the displays, so they are known
    // before ApplicationDidLoad opens the first group.
    RegisterUserModuleKinds();
    RegisterTVAModuleKind();
    RegisterTiersModuleKinds();
    InstallTVAReportMaker();
}

void RegisterApplicationDisplays(QLRDisplayRegistry& registry) {
    // The function is passed, not called: index.html is looked up each time a home page is made,
    // not once at start.
    registry.Register(qlr_display::kHomePage, BuildHomePage);
    RegisterGroupAnalysisListDisplays(registry);
    RegisterGroupDisplays(registry);
    // Handed over through a setter of its own rather than through the registry, unlike the calls
    // around it.
    SetSyntheseDisplayMaker(MakeSyntheseDisplay);
    RegisterArtistDisplays(registry);
    // GrabMainWindow asks this registry for kCompteList before it selects an account. If no call
    // here registered that id, the picture shows whatever display the window opened with.
    RegisterCompteDisplays(registry);
    RegisterCompteListPanes(registry);
    RegisterCompteTresorDisplay(registry);
    RegisterCompteRelevesDisplay(registry);
    RegisterComptePortefeuilleDisplay(registry);
    RegisterCompteNotesDisplay(registry);
    RegisterComptePrefsDisplay(registry);
    RegisterCompteDetailDisplay(registry);
    RegisterCompteWebDisplay(registry);
    RegisterCompteInternetDisplay(registry);
}
