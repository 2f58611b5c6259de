// New accounts from statement files (QIF, with their cash files, and tab-separated text): each
// file becomes an account of the group, filled by its operation list's import.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRCompteModuleLink.h"
#include "model/context/QLRStatementImportServices.h"

namespace {

// Mac Roman.
constexpr const char* kFileExists =
    "Cr\x8E" "ation du compte impossible, un fichier avec le nom ^1 existe d\x8Ej\x88.";
constexpr const char* kTextQuestion = "Cr\x8E" "er un nouveau compte et importer le fichier TEXT ?";
// The cash-file markers, in the order they are tried.
constexpr const char* kCashMarkers[] = {" (caisse)", " (liquidit\x8Es)"};
constexpr const char* kQifExtension = ".qif";
constexpr const char* kCompteExtension = ".cpt";
constexpr const char* kTextExtension = ".txt";
// A main QIF file imports with this flag, its cash file and a text file with the other.
constexpr std::int16_t kMainFileFlag = 1;
constexpr std::int16_t kOtherFileFlag = 0;

// The position in the list of the file `name` in the folder of `beside`; 0 when the list lacks it.
std::uint32_t FindSibling(const CPArray_T<CPFileSpec>& files, const CPFileSpec& beside, ConstStringPtr name,
                          CPFileSpec& sibling) {
    sibling = beside;
    if (!SetFileSpecName(sibling, name))
        return 0;
    for (std::uint32_t n = 1; n <= files.GetCount(); ++n) {
        CPFileSpec item;
        files.GetItem(n, item);
        if (EqualFileSpecs(item, sibling))
            return n;
    }
    return 0;
}

CPPString Joined(ConstStringPtr name, const char* tail) {
    return CPPString::Concat(name, CPPString::FromCString(tail));
}

}  // namespace

CPPString QLRUserPreferences::CompteFileNameOf(ConstStringPtr name) {
    const CPPString extension = CPPString::FromCString(kCompteExtension);
    if (PStringEndsWith(name, extension, false))
        return CPPString::FromPString(name);
    return CPPString::Concat(name, extension);
}

void QLRUserPreferences::WarnCompteFileExists(ConstStringPtr fileName) {
    CPPString message = CPPString::FromCString(kFileExists);
    ReplaceParam(message, 1, fileName);
    ShowWarningAlert(message);
}

bool QLRUserPreferences::GetNewCompteFileSpec(ConstStringPtr name, CPFileSpec& file) {
    const CPPString fileName = CompteFileNameOf(name);
    GetFileSpec(file);
    if (!SetFileSpecName(file, fileName))
        return false;
    if (FileSpecIsFile(file)) {
        WarnCompteFileExists(fileName);
        return false;
    }
    return true;
}

QLRCompte* QLRUserPreferences::NewStatementCompte(ConstStringPtr name, const CPFileSpec& statement,
                                                  const CPFileSpec* cash) {
    CPFileSpec file;
    if (!GetNewCompteFileSpec(name, file))
        return nullptr;
    // A statement that its import refuses makes no account: nothing is written for it.
    QLRStatementImportServices& import = GetStatementImportServices();
    if (import.RefusesStatementFile(statement) || (cash != nullptr && import.RefusesStatementFile(*cash)))
        return nullptr;
    QLRContainerServices* container = GetApplication();
    QLRContainerCompte* made = nullptr;
    if (container == nullptr || !container->NewCompte(file, made, 0) || made == nullptr)
        return nullptr;
    QLRCompte* compte = made->GetCompteDocument();
    AddCompte(file, 0);
    compte->Show();
    return compte->GetCompteList() != nullptr ? compte : nullptr;
}

bool QLRUserPreferences::CreateCompteFromQif(const CPFileSpec& qif, const CPFileSpec* cash) {
    // The account is made, joins the group and is filled in one step: a crash leaves it whole in
    // the group, or leaves neither it nor its files.
    CPWriteStep step;
    QLRCompte* compte = NewStatementCompte(GetFileSpecName(qif, true), qif, cash);
    if (compte == nullptr)
        return false;
    QLRCompteModuleLink& list = *compte->GetCompteList();
    GetStatementImportServices().ImportStatementFile(list, qif, kMainFileFlag);
    if (cash != nullptr)
        GetStatementImportServices().ImportStatementFile(list, *cash, kOtherFileFlag);
    ShowTotalsOf(compte);
    step.End();
    return true;
}

void QLRUserPreferences::ShowTotalsOf(QLRCompte* compte) {
    // The group's list holds the new account's totals from the import's own step: a crash before
    // the account is closed must not leave it listed at 0,00.
    std::int32_t position = 0;
    if (GetCompteIndexOf(compte, position))
        UpdateCompteEntry(compte, position);
}

bool QLRUserPreferences::CreateCompteFromText(const CPFileSpec& text) {
    if (!AskOkCancel(CPPString::FromCString(kTextQuestion)))
        return false;
    CPPString name = GetFileSpecName(text, true);
    if (FindPString(name, CPPString::FromCString(kTextExtension), false) != 0)
        name.SetLength(static_cast<unsigned char>(name.Length() - 4));
    CPWriteStep step;
    QLRCompte* compte = NewStatementCompte(name, text, nullptr);
    if (compte == nullptr)
        return false;
    GetStatementImportServices().ImportStatementFile(*compte->GetCompteList(), text, kOtherFileFlag);
    ShowTotalsOf(compte);
    step.End();
    return true;
}

bool QLRUserPreferences::CreateComptesFromQifFiles(const CPArray_T<CPFileSpec>& files) {
    CPArray_T<CPFileSpec> work;
    work.AssignFrom(files);
    while (work.GetCount() != 0) {
        CPFileSpec file;
        work.GetItem(1, file);
        work.RemoveItemAt(1);
        const CPPString name = GetFileSpecName(file, false);
        int marker = 0;
        for (const char* text : kCashMarkers) {
            if (name.Length() != 0 && (marker = FindPString(name, CPPString::FromCString(text), false)) != 0)
                break;
        }
        CPFileSpec other;
        std::uint32_t at = 0;
        bool made = false;
        if (marker != 0) {
            // A cash file: with its main file when the list holds it, else an account of its own.
            const CPPString base = CPPString::FromSubstring(name, 1, marker - 1);
            at = FindSibling(work, file, Joined(base, kQifExtension), other);
            if (at != 0) {
                work.RemoveItemAt(at);
                made = CreateCompteFromQif(other, &file);
            } else {
                made = CreateCompteFromQif(file, nullptr);
            }
        } else {
            for (const char* text : kCashMarkers) {
                at = FindSibling(work, file, Joined(Joined(name, text), kQifExtension), other);
                if (at != 0)
                    break;
            }
            if (at != 0)
                work.RemoveItemAt(at);
            made = CreateCompteFromQif(file, at != 0 ? &other : nullptr);
        }
        if (!made)
            return false;
    }
    return true;
}
