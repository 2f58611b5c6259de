// The group's automatic backup, run by its opening when one is due: a dated folder under
// "Sauvegardes" in the home folder receives a copy of the group and of its accounts marked for
// backups, each under a name that opens again as a document.

#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

namespace {

constexpr std::int16_t kBackupNamesList = 425;
constexpr std::int16_t kBackupsFolderName = 72;
constexpr std::int16_t kNoHomeFolder = 73;
constexpr std::int16_t kNoBackupsFolder = 74;
constexpr std::int16_t kNoDayFolder = 75;
constexpr std::int16_t kDayAlreadySaved = 76;
constexpr std::int16_t kBackupFailedMessage = 77;
constexpr std::int16_t kBackupKind = 11;
const unsigned char kBackupProgressMessage[] = "\x16" "Sauvegarde automatique";
const unsigned char kGroupExtension[] = "\x04" ".soc";

bool EndsWith(ConstStringPtr text, ConstStringPtr end) {
    return text[0] >= end[0] &&
           EqualPStrings(CPPString::FromSubstring(text, text[0] - end[0] + 1, end[0]), end, false);
}

void ReportFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CPException& e) {
        if (e.GetCode() != 0)
            ShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (std::int16_t code) {
        if (code != 0)
            ShowErrorAlertRes(code, kBackupNamesList, kBackupFailedMessage);
    } catch (...) {
        ShowWarningAlertRes(kBackupNamesList, kBackupFailedMessage);
    }
}

// Now plus the delay, kept within the dates a record can hold.
CPDate DateAfterDays(CPDate from, std::int32_t days) {
    return AddDaysToCPDate(from, days);
}

}  // namespace

void QLRUserPreferences::RunAutomaticBackup() {
    QLRUserBackupPrefs prefs;
    GetBackupPrefs(prefs);
    if (prefs.enabled == 0 || CompareCPDates(prefs.nextDate, GetCurrentCPDate(), false) > 0)
        return;
    try {
        if (!RunBackupCopies())
            return;
    } catch (...) {
        ReportFailure(std::current_exception());
        return;
    }
    GetBackupPrefs(prefs);
    prefs.nextDate = DateAfterDays(GetCurrentCPDate(), prefs.delay);
    SetBackupPrefs(prefs);
}

bool QLRUserPreferences::RunBackupCopies() {
    CPFileSpec home;
    if (!GetHomeFolderSpec(home) || !FolderSpecExists(home)) {
        ShowWarningAlertRes(kBackupNamesList, kNoHomeFolder);
        return true;
    }
    CPFileSpec backups;
    if (!CreateFolderInFolder(home, CPPString::FromStringList(kBackupNamesList, kBackupsFolderName), backups)) {
        ShowWarningAlertRes(kBackupNamesList, kNoBackupsFolder);
        return true;
    }

    CPDialDialog progress(kBackupProgressMessage, 0, 0);
    const std::int32_t marked = CountModuleComptes(kBackupKind);
    Str255 fileName;
    GetFileName(fileName);
    Str255 dayName;
    MakeBackupFolderName(fileName, dayName);
    CPFileSpec day;
    MakeFolderSpecInFolder(backups, dayName, day);
    if (day.path[0] != 0 && WarnIfBackupFolderHoldsGroup(day))
        return false;
    if (!CreateFolderInFolder(backups, dayName, day)) {
        ShowWarningAlertRes(kBackupNamesList, kNoDayFolder);
        return false;
    }
    // The group's copy is named after the day folder, its extension put back when the cut took it.
    CPPString copyName = CPPString::FromPString(dayName);
    if (EndsWith(fileName, kGroupExtension) && !EndsWith(dayName, kGroupExtension))
        copyName = CPPString::Concat(copyName, kGroupExtension);
    CPFileSpec copy;
    const bool taken = MakeFileSpecInFolder(day, copyName, copy) || FolderSpecExists(copy);
    if (copy.path[0] == 0)
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    if (taken) {
        ShowWarningAlertRes(kBackupNamesList, kDayAlreadySaved);
        return false;
    }

    QLRUserBackupPrefs prefs;
    GetBackupPrefs(prefs);
    prefs.enabled = 0;
    SetBackupPrefs(prefs);
    progress.SetProgress(0);
    try {
        SaveCopyTo(copy, &progress, 0, 0);
    } catch (...) {
        // Left off, the group would write it so at closing and never back itself up again.
        prefs.enabled = 1;
        SetBackupPrefs(prefs);
        throw;
    }
    prefs.enabled = 1;
    SetBackupPrefs(prefs);
    CopyMarkedComptes(day, marked, progress, true);
    return true;
}
