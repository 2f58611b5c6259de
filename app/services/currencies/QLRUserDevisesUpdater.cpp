/*
 * Fetches exchange rates by running a downloaded script and stores them in a group's currencies.
 * DialogReturned starts RunDevisesUpdate with the user's choices, which asks GetDevisesUpdateURL
 * for the script's address and runs it with StoreDevisesRate as the callback for the rates. The
 * updater is the callback's context and holds the parameters the callback reads, so they must be
 * copied into it before the run. Success or failure ends in ShowResult, and the event that follows
 * may delete the updater.
 */
#include "app/services/currencies/QLRUserDevisesUpdater.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/access/CPScriptClients.h"
#include "model/context/QLRInternetServices.h"
#include "model/records/GroupListRecords.h"
#include "platform/memory/Handles.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::int16_t kMainDeviseId = 1;
// One day in seconds: 24 * 60 * 60 = 86400. Passed to the run as the greatest age of a cached
// script.
constexpr std::uint32_t kScriptLifetime = 86400;
constexpr OSType kTraceCreator = FourCC("ttxt");
constexpr OSType kTraceType = FourCC("TEXT");
constexpr const char* kCacheFolderName = "Quillora Pro";

// Why no rate was fetched, shown under "Un problème est intervenu lors de la mise à jour de vos
// devises :".
constexpr const char* kNothingFetched = "Aucun cours n'a \x8Et\x8E r\x8E" "cup\x8Er\x8E : ";
// A hex escape takes in every hex digit that follows it, so an escape before a letter from a to f
// needs the literal split in two, as kNothingFetched does before "cup". In the texts here a space,
// a full stop or a letter beyond f ends each escape.
constexpr const char* kNoDevisesHost = "aucun site de mise \x88 jour des cours n'est indiqu\x8E.";
constexpr const char* kDevisesOffline = "pas de connexion \x88 Internet.";
constexpr const char* kNoDevisesAnswer = "le site de mise \x88 jour des cours n'a pas r\x8Epondu.";
constexpr const char* kNoDevisesAddress = "la r\x8Eponse du site de mise \x88 jour des cours est incompl\x8Fte.";

}  // namespace

QLRUserDevisesUpdater::QLRUserDevisesUpdater(QLRUserPreferences* document, CPCommandHandler* windowOwner,
                                             bool deleteWhenDone)
    : mDocument(document), mWindowOwner(windowOwner), mDeleteWhenDone(deleteWhenDone) {}

// An update that was not confirmed does nothing here. The result event deletes the updater
// whatever its success flag, and only if it was built to do so; the delete comes last because no
// member can be used after it.
void QLRUserDevisesUpdater::DialogReturned(std::int32_t request, const QLRUserDevisesUpdateParams& params,
                                           bool success) {
    if (request == devises_event::kUpdate && success) {
        // The run writes its outcome into the parameters it is given, and those received are
        // const, hence the copy.
        QLRUserDevisesUpdateParams run = params;
        RunDevisesUpdate(*this, run);
    } else if (request == devises_event::kResult && mDeleteWhenDone) {
        delete this;
    }
}

// Shows nothing by default; a derived updater that wants a result page overrides it.
void QLRUserDevisesUpdater::ShowResult(const QLRUserDevisesUpdateParams&) {}

// Tries the steps in order and keeps the first reason for failure, so `why` is filled exactly when
// the returned address is empty. On success `why` is an empty Pascal string, its length byte being
// 0. The connection is tested only after the service has failed, to tell a silent site from a
// missing network.
std::string GetDevisesUpdateURL(StringPtr why) {
    why[0] = 0;
    std::string answer;
    const char* reason = nullptr;
    std::string address;
    if (GetMakerHost().empty())
        reason = kNoDevisesHost;
    else if (!AskMakerService("devisesUpdateScript", {}, answer))
        reason = GetInternetServices().IsInternetReachable() ? kNoDevisesAnswer : kDevisesOffline;
    else if ((address = MakerServiceValue(answer, "URL")).empty())
        reason = kNoDevisesAddress;
    if (reason != nullptr)
        CPPString::Concat(CPPString::FromCString(kNothingFetched), CPPString::FromCString(reason)).CopyTo(why);
    return address;
}

void RunDevisesUpdate(QLRUserDevisesUpdater& updater, QLRUserDevisesUpdateParams& params) {
    // StoreDevisesRate sees only the updater, so importerToutes must be there before the script
    // reports its first rate.
    updater.GetParams() = params;
    std::optional<CPFileStream> trace;
    // Opened before the address is asked for, so the trace file is prepared even when the update
    // then fails for want of an address.
    if (params.genererJournal != 0) {
        trace.emplace(CPFileStream::FromFileSpec(params.fichierJournal));
        trace->Create(kTraceCreator, kTraceType, true, false);
        trace->Open(CPFileStream::kReadWrite);
    }
    const std::string address = GetDevisesUpdateURL(params.message);
    if (address.empty()) {
        params.echec = 1;
    } else {
        // Splits after the last slash, which stays with the folder: "x/y/z" has it at 3 and gives
        // base "x/y/" and name "z". Without a slash the whole address is the base and the name is
        // empty.
        const std::size_t slash = address.rfind('/');
        const std::string base = slash == std::string::npos ? address : address.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? std::string() : address.substr(slash + 1);
        CPFileSpec caches;
        CPFileSpec cache;
        // Each step needs the one before, and the first failure stops the chain. The run then goes
        // on with a null cache folder instead of failing.
        const bool cached = GetCachesFolderSpec(caches) && CreateFolder(caches) &&
                            CreateFolderInFolder(caches, CPPString::FromCString(kCacheFolderName).GetPtr(), cache);
        Str255 reference = {0};
        CPResourceSet* devises = updater.GetDocument()->GetDevisesSet();
        if (devises->Exists(kMainDeviseId))
            devises->GetName(kMainDeviseId, reference);
        CPScriptRun run;
        run.place = CPFolderRef::FromNamePrefix(CPPString::FromCString(base.c_str()).GetPtr());
        // Kept in a named variable because run holds only a pointer into it, which must stay valid
        // until the script has ended; cache and trace are declared outside the run for the same
        // reason.
        const CPPString scriptName = CPPString::FromCString(name.c_str());
        run.scriptName = scriptName.GetPtr();
        run.cacheFolder = cached ? &cache : nullptr;
        run.maximumAge = kScriptLifetime;
        run.trace = trace ? &*trace : nullptr;
        params.echec = RunDevisesScript(run, reference, StoreDevisesRate, &updater, params.message,
                                        updater.GetWebView())
                           ? 0
                           : 1;
    }
    // The owner of the result is the updater: it sees what the run left.
    updater.GetParams().echec = params.echec;
    // Only the outcome is copied back, since the choices were already copied at the start.
    CopyPString(updater.GetParams().message, params.message, 255);
    updater.ShowResult(params);
    if (trace)
        trace->Close();
}

// Called once per reported rate. The code in capitals is the record's name, so "usd" and "USD"
// reach the same currency; an empty code is ignored. Each path returns false.
bool StoreDevisesRate(void* context, ConstStringPtr code, ConstStringPtr name, CPDate, double rate) {
    auto& updater = *static_cast<QLRUserDevisesUpdater*>(context);
    Str255 upper;
    CopyPString(upper, code, 255);
    UppercasePString(upper);
    if (upper[0] == 0)
        return false;
    CPResourceSet* devises = updater.GetDocument()->GetDevisesSet();
    Devise devise;
    if (devises->ExistsNamed(upper)) {
        const std::int16_t id = devises->GetIDByName(upper);
        // The record is read first so that its other fields, such as monnaie and symbol, keep
        // their values when it is written back; only taux and base change.
        devises->Get(id, &devise, sizeof devise);
        devise.taux = rate;
        devise.base = 1.0;
        // skip
        devises->Set(id, &devise, sizeof devise);
    } else if (updater.GetParams().importerToutes != 0) {
        devise.taux = rate;
        devise.base = 1.0;
        // The reported name is cut to 31 characters to fit the field. No symbol is reported, so it
        // starts empty.
        CopyPString(devise.monnaie, name, 31);
        devise.symbol[0] = 0;
        devises->Add(devises->GetUniqueID(), upper, &devise, sizeof devise);
    }
    return false;
}
