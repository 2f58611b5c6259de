#include "app/program/QLRApplicationStartup.h"

#include "app/shell/QLRDataFolders.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "framework/foundation/io/CPFileSpec.h"

namespace {

// The home page: our own page in the application's data.
QLRMainWindowDisplay* BuildHomePage(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView& container, const QLRDisplayDocument&) {
    CPFileSpec page;
    const CPPString path =
        FindApplicationDataItem("Accueil/index.html", page) ? CPPString::FromPString(page.path) : CPPString();
    auto* display = new QLRMainWindowWebDisplay(&window, itemId, displayId, &container, nullptr, path.GetPtr(), true);
    display->SetTitle(MacRomanText("Accueil").GetPtr());
    return display;
}

}  // namespace

void InstallApplicationServices() {
    // Each service's implementation is installed here as it lands, for instance:
    //     static QLRQtWindowServices windows;
    //     SetWindowServices(&windows);
    // Until then the documents use the model's defaults, which do nothing.
}

void RegisterApplicationDisplays(QLRDisplayRegistry& registry) {
    registry.Register(qlr_display::kHomePage, BuildHomePage);
    // Each subsystem with displays adds its registration here, for instance:
    //     RegisterCompteDisplays(registry);
}
