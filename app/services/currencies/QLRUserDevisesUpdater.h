#pragma once
// One update of the open group's exchange rates from the maker's download script: the user's
// choices come back from the update assistant, the script is fetched through a one-day cache and
// run, every rate it reports is stored in the group's currencies, and the result assistant follows.

#include "framework/dialogs/CPDialogOwner.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <string>

class CPBrowserTarget;
class CPCommandHandler;
class QLRUserPreferences;

// The parameters and result of one update, in memory only.
struct QLRUserDevisesUpdateParams {
    std::uint8_t importerToutes = 0;  // a rate for an unknown currency adds it
    std::uint8_t genererJournal = 0;  // the run writes its connection trace into fichierJournal
    CPFileSpec fichierJournal{};
    std::uint8_t voirListe = 0;  // the result assistant was left asking for the currency list
    std::uint8_t echec = 0;
    Str255 message = {0};
};

// The events the assistants hand back.
namespace devises_event {
constexpr std::int32_t kUpdate = 1;
constexpr std::int32_t kResult = 2;
}  // namespace devises_event

class QLRUserDevisesUpdater : public CPDialogOwner_T<QLRUserDevisesUpdateParams> {
public:
    // With `deleteWhenDone` the updater deletes itself when the result assistant ends.
    QLRUserDevisesUpdater(QLRUserPreferences* document, CPCommandHandler* windowOwner, bool deleteWhenDone);

    // Event 1 with success runs the update; event 2 ends it.
    void DialogReturned(std::int32_t request, const QLRUserDevisesUpdateParams& params, bool success) override;

    QLRUserPreferences* GetDocument() const { return mDocument; }
    CPCommandHandler* GetWindowOwner() const { return mWindowOwner; }
    CPBrowserTarget* GetWebView() const { return mWebView; }
    void SetWebView(CPBrowserTarget* view) { mWebView = view; }
    QLRUserDevisesUpdateParams& GetParams() { return mParams; }

    // The result assistant over what the run left (event 2), not modal.
    virtual void ShowResult(const QLRUserDevisesUpdateParams& params);

private:
    QLRUserPreferences* mDocument;
    CPCommandHandler* mWindowOwner;
    bool mDeleteWhenDone;
    CPBrowserTarget* mWebView = nullptr;
    QLRUserDevisesUpdateParams mParams;
};

// The address of the currency-update script, as the maker's web service gives it (its answer's
// line "URL"); empty while no host is set, when the service does not answer or gives none, `why`
// then saying which in the person's words.
std::string GetDevisesUpdateURL(StringPtr why);
// Runs one update; `echec` and `message` tell how it went: without the script's address nothing
// is fetched, which fails with the reason.
void RunDevisesUpdate(QLRUserDevisesUpdater& updater, QLRUserDevisesUpdateParams& params);
// The script's rate report, with the updater as context; the date is not used.
bool StoreDevisesRate(void* updater, ConstStringPtr code, ConstStringPtr name, CPDate date, double rate);
