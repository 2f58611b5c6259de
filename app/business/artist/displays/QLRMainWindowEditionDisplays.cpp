/*
 * Builds the three artist-author edition displays and makes them known to the main window.
 * RegisterArtistDisplays stores one factory per display number; when a factory is called with a
 * group, it constructs the display, whose constructor draws the preview and then opens the
 * assistant. The settings chosen there are kept in the group through StoreReportSettings. The
 * three displays share one template and differ by edition class, by the number that selects the
 * assistant's texts, and by title.
 */
#include "app/business/artist/displays/QLRMainWindowEditionDisplays.h"

#include "app/business/artist/QLRMainWindowDeclarationDisplay.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPButton.h"

namespace {

// Position in the button list of the base display; it must follow that list if its order changes.
constexpr std::size_t kPreviousPageButton = 4;

}  // namespace

void StoreReportSettings(QLRUserPreferences& group, const QLRLivreComptesInfos& infos) {
    group.SetLivreComptesInfos(infos);
}

template <typename Edition, std::int16_t kTexts>
QLRMainWindowEditionDisplay_T<Edition, kTexts>::QLRMainWindowEditionDisplay_T(QLRMainWindow* owner,
                                                                              std::int16_t itemId,
                                                                              std::int16_t displayId,
                                                                              CPContainerView* container,
                                                                              QLRUserPreferences& group,
                                                                              ConstStringPtr title)
    : QLRMainWindowGroupeReportDisplay_T<Edition, QLRLivreComptesInfos>(
          owner, itemId, displayId, container, group, title,
          [](QLRUserPreferences* user, CPDialogOwner_T<QLRLivreComptesInfos>* receiver, std::int32_t request,
             CPCommandHandler* window) { RunEditionAssistant<kTexts>(user, receiver, request, window); },
          false) {
    // The editions' previous-page button says what the first-page one says.
    if (CPImageButton* previous = this->GetButtons()[kPreviousPageButton])
        previous->SetToolTip(MacRomanText("Aller à la première page").GetPtr());
    // The preview is drawn first so that there is a page behind the assistant, and one left if it
    // is quitted.
    this->Render();
    this->ShowReportSettings();
}

// The constructor's body is visible only here, so a new edition needs its line here and in the
// header's extern list, or linking fails.
template class QLRMainWindowEditionDisplay_T<QLRUserEditionDroits, 662>;
template class QLRMainWindowEditionDisplay_T<QLRUserEditionRevenus, 663>;
template class QLRMainWindowEditionDisplay_T<QLRUserEditionCharges, 664>;

namespace {

// The factory keeps the title's pointer, not its text, so pass a string literal or another string
// that outlives the registry.
template <typename Display>
void RegisterEditionDisplay(QLRDisplayRegistry& registry, std::int16_t displayId, const char* title) {
    registry.Register(displayId, [title](QLRMainWindow& window, std::int16_t itemId, std::int16_t id,
                                         CPContainerView& container,
                                         const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        // The display takes the group by reference, so a document without one gets no display.
        if (document.group == nullptr)
            return nullptr;
        return new Display(&window, itemId, id, &container, *document.group, MacRomanText(title).GetPtr());
    });
}

}  // namespace

void RegisterArtistDisplays(QLRDisplayRegistry& registry) {
    RegisterDeclarationDisplay(registry);
    RegisterEditionDisplay<QLRMainWindowGroupeDroitsDisplay>(registry, 3910, "Édition des droits");
    RegisterEditionDisplay<QLRMainWindowGroupeRevenusDisplay>(registry, 3911, "Edition des revenus");
    RegisterEditionDisplay<QLRMainWindowGroupeChargesDisplay>(registry, 3912, "Edition des charges");
}
