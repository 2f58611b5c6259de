// The account's own commands: copies under another name, conversions into another currency, the
// rewrite with a new history date, joining the group, letter and bank-details documents, the
// detail windows of selections and statements, the assistants and the preferences.

#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteCopyMaker.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "model/context/QLRCompteModuleLink.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/MaskSelections.h"
#include "model/sets/QLRSelectionMaskSet.h"

#include <string>

namespace {

namespace command {
constexpr std::int32_t kClose = 5;
constexpr std::int32_t kSave = 6;
constexpr std::int32_t kBackup = 18;
constexpr std::int32_t kConvertDevise = 1027;
constexpr std::int32_t kConvertEuro = 1033;
constexpr std::int32_t kHistorique = 1034;
// The list commands run from 1100 to 1121, both ends included. ValidateCommand and ProcessCommand
// treat a number inside this range as known unless a case of their own says otherwise.
constexpr std::int32_t kFirstListCommand = 1100;
constexpr std::int32_t kLastListCommand = 1121;
constexpr std::int32_t kNewSelection = 1106;
constexpr std::int32_t kTitresOnly = 1107;
constexpr std::int32_t kCourrier = 1109;
constexpr std::int32_t kRIB = 1110;
constexpr std::int32_t kAddToGroup = 1111;
constexpr std::int32_t kSetup = 1112;
constexpr std::int32_t kPreferences = 1113;
constexpr std::int32_t kUnknown = 1114;
constexpr std::int32_t kNotKnown = 1120;
}  // namespace command

// "Traitement en cours...", "Une erreur est intervenue !"
constexpr std::int16_t kFrameworkProgress = 270;
constexpr std::int16_t kProcessing = 11;
// "Une erreur s'est produite lors du changement de date limite d'historique !"
constexpr std::int16_t kErrors = 351;
constexpr std::int16_t kHistoryFailed = 16;
// "Veuillez indiquer le numéro de relevé :", "Nom de la sauvegarde :", "La date d'historique a
// été modifiée au ^1.", "... supprimée.", "Convertir en devise :"
constexpr std::int16_t kMessages = 353;
constexpr std::int16_t kAskReleve = 55;
constexpr std::int16_t kBackupName = 62;
constexpr std::int16_t kHistoryChanged = 64;
constexpr std::int16_t kHistoryRemoved = 65;
constexpr std::int16_t kConvertTo = 75;
// "^1 - Copie"
constexpr std::int16_t kCopyNames = 361;
constexpr std::int16_t kCopyName = 1;
// "personnalisé"
constexpr std::int16_t kSelectionNames = 376;
constexpr std::int16_t kCustom = 15;
// The template variables.
constexpr std::int16_t kVariables = 400;
// "Détail", "Convertir en devise..."
constexpr std::int16_t kTitles = 408;
constexpr std::int16_t kDetail = 12;
constexpr std::int16_t kConvertMenu = 13;
// " [Temp]"
constexpr std::int16_t kTexts = 430;
constexpr std::int16_t kTemp = 41;

constexpr std::int16_t kCourrierModeles = 12;
constexpr std::int16_t kRIBModeles = 14;
// Counted without the ".cpt", which SaveBackupCopy adds after MakeBackupName has cut the name.
constexpr int kBackupLength = 31;
constexpr std::uint16_t kOptionKey = 0x0800;

// A Pascal string: the first byte is the length, 4. WithoutCptExtension reads that byte as the
// number of characters to drop, so it must stay in step with the text.
const unsigned char kCptExtension[] = "\x04.cpt";

// An account can stand outside a group; the null test here lets callers announce their steps
// without testing first.
void Broadcast(QLRUserPreferences* group, std::int32_t number, void* parameter = nullptr) {
    if (group != nullptr)
        group->BroadcastMessage(qlr_user_message::kKind, number, parameter);
}

// The bytes go over as they are, with no change of encoding; the length byte is left behind.
std::string Bytes(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The way back from Bytes. A Pascal string holds at most 255 characters because its length is one
// byte, so anything longer is cut there.
CPPString FromBytes(const std::string& text) {
    CPPString value;
    const std::size_t length = text.size() < 255 ? text.size() : 255;
    // The length goes in first, then the characters one place further on, since index 0 of the
    // result is its length byte.
    value.SetLength(static_cast<unsigned char>(length));
    for (std::size_t i = 0; i < length; ++i)
        static_cast<StringPtr>(value)[i + 1] = static_cast<unsigned char>(text[i]);
    return value;
}

// A copy of the account into the file, between 'USER' 20 and 21 with the progress window; a
// failure is told and answers false, without 'USER' 21.
bool CopyWithProgress(QLRCompte& compte, QLRUserPreferences* group, const CPFileSpec& file, OSType devise,
                      CPDate historyDate) {
    Broadcast(group, qlr_user_message::kCompteRewriting);
    try {
        // Declared inside the try, so the dialog is destroyed before a handler puts up its alert
        // and before 'USER' 21 goes out.
        CPDialDialog dialog(kFrameworkProgress, kProcessing, 0, 0);
        compte.CopyToFile(file, &dialog, devise, historyDate);
    } catch (const CPException& e) {
        // Code 0: the copy told it already.
        if (e.GetCode() != cp_error::kAlreadyReported)
            ShowErrorAlert(e.GetCode(), CPPString::FromStringList(cp_error_text::kList, cp_error_text::kGeneral));
        return false;
    } catch (...) {
        // Whatever else was thrown carries no code that could be shown, so the general text stands
        // in for it.
        ShowWarningAlertRes(cp_error_text::kList, cp_error_text::kGeneral);
        return false;
    }
    Broadcast(group, qlr_user_message::kCompteRewritten);
    return true;
}

// Whether the group lists the account; its entry's position.
bool FindGroupEntry(QLRUserPreferences* group, QLRCompte& compte, std::int32_t& position) {
    // Without a group the answer is false and the position is left untouched, so callers read the
    // position after a true answer.
    return group != nullptr && group->GetCompteIndexOf(&compte, position);
}

}  // namespace

// ---- Account file names -----------------------------------------------------------------------

CPPString WithCptExtension(ConstStringPtr name) {
    // A name that has the extension already comes back unchanged, so passing a name through twice
    // does not double it: "Livret" gives "Livret.cpt", and so does "Livret.cpt".
    if (PStringEndsWith(name, kCptExtension, false))
        return CPPString::FromPString(name);
    return CPPString::ConcatTruncated(name, kCptExtension, 255);
}

// The same rule for a file specification. It is applied after the save dialog, where the user may
// have typed a name without the extension.
void EnsureCptExtension(CPFileSpec& file) {
    if (!FileSpecNameEndsWith(file, kCptExtension, false))
        AppendToFileSpecPath(file, kCptExtension);
}

CPPString WithoutCptExtension(ConstStringPtr name) {
    // "Livret.cpt" has 10 characters; taking off 4 leaves a length of 6, "Livret". A name without
    // the extension comes back as it was.
    CPPString bare = CPPString::FromPString(name);
    // A name that is only ".cpt" keeps it: nothing would be left to show.
    if (name[0] > kCptExtension[0] && PStringEndsWith(name, kCptExtension, false))
        bare.SetLength(static_cast<unsigned char>(bare.Length() - kCptExtension[0]));
    return bare;
}

// ---- Commands ---------------------------------------------------------------------------------

bool QLRCompte::ValidateCommand(std::int32_t number, bool& enabled, bool&) {
    // The answer says whether the command is known to the account, and `enabled` whether it can be
    // chosen now. A known command can therefore answer true and still be disabled.
    switch (number) {
    case command::kClose:
    case command::kSave:
    case command::kBackup:
        enabled = true;
        return true;
    case command::kConvertDevise:
        // The command's text is set again from the string list at each validation.
        SetCommandText(number, CPPString::FromStringList(kTitles, kConvertMenu));
        enabled = true;
        return true;
    case command::kConvertEuro:
        // An account already in euros has nothing to convert.
        enabled = GetDevise() != qlr_devise::kEuro;
        return true;
    case command::kHistorique:
        // An account with securities cannot be given a history date, so the command is disabled
        // for it.
        enabled = !HasTitres();
        return true;
    // Offered when there is a group and the group does not list this account yet. The position
    // found on the way is not used.
    case command::kAddToGroup: {
        std::int32_t position = 0;
        enabled = mGroupe != nullptr && !FindGroupEntry(mGroupe, *this, position);
        return true;
    }
    case command::kTitresOnly:
        enabled = HasTitres();
        return true;
    case command::kNotKnown:
        return false;
    // Inside the range of list commands but not available here: known, and disabled. 1120 differs,
    // since it answers false as if the account had never heard of it.
    case 1104:
    case 1115:
    case 1116:
    case 1117:
    case 1118:
    case 1119:
        enabled = false;
        return true;
    default:
        // 1105 passes and is enabled; 1099 and 1122 fall outside the range, and 1114 is taken out
        // of it by name.
        if (number < command::kFirstListCommand || number > command::kLastListCommand || number == command::kUnknown)
            return false;
        enabled = true;
        return true;
    }
}

// The conditions of ValidateCommand are not tested again here, so a caller that bypasses the menu
// has to check them first.
bool QLRCompte::ProcessCommand(std::int32_t number) {
    switch (number) {
    case command::kBackup:
        SaveBackupCopy();
        return true;
    case command::kConvertDevise:
        RunConvertDeviseAssistant();
        return true;
    case command::kConvertEuro:
        ConvertToEuro();
        return true;
    case command::kHistorique:
        RunHistoriqueAssistant();
        return true;
    case command::kFirstListCommand:
        SelectListRow(0);
        return true;
    case command::kNewSelection:
        NewEmptySelection();
        return true;
    case command::kCourrier:
        MakeCourrier();
        return true;
    case command::kRIB:
        MakeRIB();
        return true;
    case command::kAddToGroup:
        AddToGroup();
        return true;
    case command::kSetup:
        RunSetupAssistant();
        return true;
    case command::kPreferences:
        ShowComptePreferences();
        return true;
    case command::kUnknown:
    case command::kNotKnown:
        return false;
    // 1107, for one, lands here and answers true with nothing done, while 5 and 6, closing and
    // saving, answer false and are left to others. 1100 has a case of its own, hence the strict
    // comparison.
    default:
        // The others of the range are known and left empty here.
        return number > command::kFirstListCommand && number <= command::kLastListCommand;
    }
}

// ---- Names ------------------------------------------------------------------------------------

void QLRCompte::MakeBackupName(ConstStringPtr name, StringPtr backup) {
    // With the pattern "^1 - Copie", the fixed part takes 8 characters. A name of 28 gives 36,
    // which is 5 too many; the name is cut to 23 and the result is exactly 31. The name is
    // shortened and not the whole text, so the ending that marks a copy survives.
    CPPString text = CPPString::FromStringList(kCopyNames, kCopyName);
    ReplaceParam(text, 1, name);
    if (text.Length() > kBackupLength) {
        const int excess = text.Length() - kBackupLength;
        CPPString shorter = CPPString::FromPString(name);
        // When the excess is as long as the name or longer, the name becomes empty; a plain
        // subtraction would go negative and wrap round in the length byte.
        shorter.SetLength(static_cast<unsigned char>(excess < shorter.Length() ? shorter.Length() - excess : 0));
        // The first ReplaceParam has used up the "^1", so the pattern is fetched afresh before the
        // shorter name goes in.
        text = CPPString::FromStringList(kCopyNames, kCopyName);
        ReplaceParam(text, 1, shorter);
    }
    text.CopyTo(backup);
}

void QLRCompte::MakeDeviseName(ConstStringPtr name, OSType code, bool blankToBracket, StringPtr converted) {
    // Replaces a currency code at the end of the name or adds one. "Compte[FRF]" converted to a
    // code written EUR becomes "Compte[EUR]", and a plain "Compte" becomes the same.
    std::string text = Bytes(name);
    const std::size_t open = text.find('[');
    if (open != std::string::npos) {
        const std::size_t close = text.find(']');
        // Exactly three characters must stand between the brackets for them to count as a currency
        // code: in "Compte[FRF]" the brackets are at 6 and 10. "Compte[2024]" is kept whole and
        // gets its code after it. The erasure runs from the bracket to the end of the name, so
        // text after the old code goes too.
        if (close != std::string::npos && close == open + 4)
            text.erase(open);
    }
    // A name of 255 characters has no room even for the opening bracket and is returned without a
    // code.
    if (text.size() <= 254) {
        // Erasing the code from "Compte [FRF]" leaves "Compte ". With blankToBracket the trailing
        // blank turns into the bracket, giving "Compte[EUR]"; without it the result is "Compte
        // [EUR]".
        if (blankToBracket && !text.empty() && text.back() == ' ')
            text.back() = '[';
        else
            text += '[';
        Str255 codeText;
        QLRUserPreferences::GetDeviseCodeText(code, codeText);
        // Blanks inside the code text are dropped, and each character is added after a length test
        // so that the name never passes 255.
        for (int i = 1; i <= codeText[0]; ++i)
            if (codeText[i] != ' ' && text.size() < 255)
                text += static_cast<char>(codeText[i]);
        if (text.size() < 255)
            text += ']';
    }
    FromBytes(text).CopyTo(converted);
}

// ---- Copies -----------------------------------------------------------------------------------

void QLRCompte::CopyToFile(const CPFileSpec& file, CPDialDialog* progress, OSType devise, CPDate historyDate) {
    // The new account is opened on the file handed to the callback, which need not be `file`
    // itself. The callback runs from opening to the last write, and the target account is gone
    // when it returns.
    QLRUserPreferences::MakeCopyInPlace(file, [&](const CPFileSpec& made) {
        QLR3Compte target(GetContainer(), mGroupe, made);
        // Must come before Open, so that what the opening itself writes is held as well.
        target.HoldWritesFromOpening();
        target.Open(true, true, false);
        // Dispatches to the QLR3Compte version, which runs a copy maker; an exception from it
        // skips the closing records and the held writes below.
        CopyIntoAccountWithHistory(target, progress, devise, historyDate);
        // The closing records have to be made before WriteHeld, which comes last, so that they go
        // out with the rest.
        target.WriteClosingRecords();
        target.WriteHeld();
    });
}

void QLRCompte::CopyIntoAccountWithHistory(QLRCompte&, CPDialDialog*, OSType, CPDate) {
    // The general account has no copy of its own and refuses with the general error; QLR3Compte
    // supplies the working version.
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

void QLRCompte::CopyIntoAccount(QLRCompte&, CPDialDialog*, OSType, CPDate) {
    // Refused here for the same reason as the copy with a history date.
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

void QLR3Compte::CopyIntoAccountWithHistory(QLRCompte& target, CPDialDialog* progress, OSType devise,
                                            CPDate historyDate) {
    // A maker serves a single copy: it collects the operations' keys and the loaded data as it
    // goes, and both end with this call.
    QLR3CompteCopyMaker maker(*this, progress);
    maker.CopyWithHistoryDate(target, devise, historyDate);
}

void QLR3Compte::CopyIntoAccount(QLRCompte& target, CPDialDialog* progress, OSType devise, CPDate historyDate) {
    // The history date is handed on for the sake of the common signature; CopyTo does not use it
    // and makes a copy without a history.
    QLR3CompteCopyMaker maker(*this, progress);
    maker.CopyTo(target, devise, historyDate);
}

void QLRCompte::SetHistorique(CPDate date, std::uint32_t offset, std::uint16_t count, const MontantSet& total) {
    // The date, offset, count and total describe one and the same cut through the operations, so
    // they change together and are written once. The copy maker passes an offset counted from the
    // start of the operations, not an operation's number.
    QLR3CompteInfos& infos = Infos();
    infos.historiqueDate = date;
    infos.historiqueOffset = offset;
    infos.nbOfOperations = count;
    infos.total = total;
    WriteInfos();
}

void QLRCompte::SetReloadFlag() {
    // Set by CopyWithHistoryDate as its last act on the copy, after the balances are in place.
    Infos().reload = 1;
    WriteInfos();
}

void QLRCompte::SetConvertedFlag() {
    // Set on the account that was converted, not on the copy that came out of the conversion.
    Infos().converted = 1;
    WriteInfos();
}

void QLRCompte::SaveBackupCopy() {
    // The account stays open under its own name and the group is not pointed at the copy; nothing
    // but a new file results.
    Str255 name;
    static_cast<QLRCompteServices&>(*this).GetName(name);
    Str255 backup;
    MakeBackupName(name, backup);
    CPFileSpec file;
    bool replace = false;
    if (!ChooseSaveFile(CPPString::FromStringList(kMessages, kBackupName), WithCptExtension(backup), nullptr,
                        FourCC("CPT3"), file, replace, 0))
        return;
    EnsureCptExtension(file);
    // A currency of 0 means no conversion, and passing the account's own history date gives the
    // copy the same cut.
    CopyWithProgress(*this, mGroupe, file, 0, GetHistoriqueDate());
}

void QLRCompte::ConvertToEuro() {
    Str255 name;
    static_cast<QLRCompteServices&>(*this).GetName(name);
    Str255 converted;
    // False keeps a trailing blank of the account's name; ConvertToCurrency, which starts from the
    // file name, passes true.
    MakeDeviseName(name, qlr_devise::kEuro, false, converted);
    CPFileSpec file;
    bool replace = false;
    if (!ChooseSaveFile(CPPString::FromStringList(kMessages, kConvertTo), WithCptExtension(converted), nullptr,
                        FourCC("CPT3"), file, replace, 0))
        return;
    EnsureCptExtension(file);
    QLRUserPreferences* group = mGroupe;
    // Without a group the converted file stays where the user saved it and is not opened.
    if (!CopyWithProgress(*this, group, file, qlr_devise::kEuro, GetHistoriqueDate()) || group == nullptr)
        return;
    // If the group lists this account, its entry now leads to the converted file. The old file
    // remains, with its converted flag set by the copy maker.
    std::int32_t position = 0;
    if (FindGroupEntry(group, *this, position))
        group->SetCompteFileSpec(position, file);
    group->OpenCompteFile(file, true);
}

void QLRCompte::ConvertToCurrency(OSType code, bool replaceInGroup, bool reopen) {
    // Asks for no file name: the converted account goes beside the original, under the original's
    // file name with the new code. "Compte.cpt" to a code written USD gives "Compte[USD].cpt".
    CPFileSpec own;
    GetFileSpec(own);
    Str255 converted;
    // The extension comes off before the code is added and goes back on afterwards; otherwise the
    // brackets would land behind the ".cpt".
    MakeDeviseName(WithoutCptExtension(GetFileSpecName(own, true)), code, true, converted);
    // Starting from the account's own specification and changing the name alone keeps the same
    // folder.
    CPFileSpec file = own;
    if (!SetFileSpecName(file, WithCptExtension(converted))) {
        ShowWarningAlertRes(cp_error_text::kList, cp_error_text::kFile);
        return;
    }
    QLRUserPreferences* group = mGroupe;
    if (!CopyWithProgress(*this, group, file, code, GetHistoriqueDate()) || group == nullptr)
        return;
    std::int32_t position = 0;
    // With replaceInGroup false the group keeps listing the original, and the copy can still be
    // opened below.
    if (replaceInGroup && FindGroupEntry(group, *this, position))
        group->SetCompteFileSpec(position, file);
    if (reopen)
        group->OpenCompteFile(file, true);
}

void QLRCompte::SetHistoryDate(CPDate date) {
    // The rewrite copies the whole account, closes it and deletes this object, so an unchanged
    // date ends here.
    if (date == GetHistoriqueDate())
        return;
    // What follows the closing uses only these.
    CPFileSpec file;
    GetFileSpec(file);
    CPFileSpec temp = file;
    // The working copy is the account's path with " [Temp]" after it, beside the account:
    // "Compte.cpt" gives "Compte.cpt [Temp]".
    AppendToFileSpecPath(temp, CPPString::FromStringList(kTexts, kTemp));
    QLRContainerServices* container = GetContainer();
    QLRUserPreferences* group = mGroupe;
    // Kept as a mark of identity for the last broadcast. The object is deleted by then, so
    // receivers may compare this pointer but must not follow it.
    QLRCompte* former = this;
    // A working copy left over from an earlier attempt would be in the way of the new one.
    if (container != nullptr)
        container->DeleteFileIfExists(temp);

    Broadcast(group, qlr_user_message::kCompteRewriting);
    Broadcast(group, qlr_user_message::kHistoryRewriting, this);
    // `closed` tells that this object no longer exists, `replaced` that the new file has taken the
    // account's place. `reported` starts true because the handlers below put up their own alerts;
    // it turns false when the try block runs to its end.
    bool closed = false;
    bool replaced = false;
    bool reported = true;
    try {
        {
            CPDialDialog dialog(kFrameworkProgress, kProcessing, 0, 0);
            // Written while the account is still open, since the copy reads from it. If this
            // throws, the account is untouched and stays open.
            CopyToFile(temp, &dialog, 0, date);
            // Only a finished copy gets this far. An exception from Close leaves `closed` false,
            // and the object lives on.
            Close();
            closed = true;
            // From here on no member may be read or called, only the locals taken above; the
            // dialog is one of them and can still be destroyed at the end of the block. The
            // account must have been made with new, and the caller must not use it after this
            // call.
            delete this;
        }
        Broadcast(group, qlr_user_message::kCompteRewritten);
        // Comes after the closing, so the account no longer holds the file that is being replaced.
        replaced = container != nullptr ? container->ReplaceFile(file, temp) : ReplaceFileWithFile(file, temp);
        // Whatever the replacement left under the temporary name is removed, whether it succeeded
        // or not.
        if (container != nullptr)
            container->DeleteFileIfExists(temp);
        else
            DeleteFileSpec(temp);
        // The copy took the file references into the new file itself: a side file left beside it
        // would hide them.
        if (replaced) {
            CPFileSpec side = file;
            AppendToFileSpecPath(side, CPPString::FromCString(QLRCarbonCompte::kAliasSideSuffix));
            if (container != nullptr)
                container->DeleteFileIfExists(side);
            else if (FileSpecIsFile(side))
                DeleteFileSpec(side);
        }
        // Nothing was thrown, so no alert has been shown. A replacement that answered false
        // without throwing is told further down because of this.
        reported = false;
    } catch (const CPException& e) {
        // Code 0 marks a failure that the copy maker has already shown to the user.
        if (e.GetCode() != 0)
            ShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (std::int16_t code) {
        if (code != 0)
            ShowErrorAlertRes(code, kErrors, kHistoryFailed);
    } catch (...) {
        ShowWarningAlertRes(kErrors, kHistoryFailed);
    }
    if (!replaced) {
        // The account file stays as it was; the half-made copy goes.
        if (container != nullptr)
            container->DeleteFileIfExists(temp);
        else if (FileSpecIsFile(temp))
            DeleteFileSpec(temp);
    }
    // The failure came before the closing: the user has been told, and the account is still open
    // as it was.
    if (!closed)
        return;
    if (group != nullptr) {
        // Opens the file under the original name in both outcomes: the rewritten account if it was
        // replaced, the untouched one if not. This object is gone, so without it the user would be
        // left with no open account.
        group->OpenCompteFile(file, true);
        if (replaced)
            Broadcast(group, qlr_user_message::kHistoryRewritten, former);
    }
    // Without `reported` the user would get a second alert after one of the handlers, or none at
    // all when the replacement merely answered false.
    if (!replaced) {
        if (!reported)
            ShowWarningAlertRes(kErrors, kHistoryFailed);
        return;
    }
    // A date of 0 means an account without history, so there is no date to put in the message.
    if (date == 0) {
        ShowInfoAlertRes(kMessages, kHistoryRemoved);
        return;
    }
    CPPString message = CPPString::FromStringList(kMessages, kHistoryChanged);
    Str255 dateText;
    DateToPString(date, dateText);
    ReplaceParam(message, 1, dateText);
    ShowInfoAlert(message);
}

void QLRCompte::AddToGroup() {
    // The group is the one thing tested here; that the account is not listed yet is checked in
    // ValidateCommand.
    if (mGroupe == nullptr)
        return;
    CPFileSpec file;
    GetFileSpec(file);
    mGroupe->AddCompte(file, 0);
}

// ---- Documents from templates -----------------------------------------------------------------

namespace {

// A template of the kind, then the file to fill; false when the user cancels one.
bool ChooseTemplateAndTarget(QLRContainerServices* container, std::int16_t kind, bool deleteReplaced,
                             CPFileSpec& modele, CPFileSpec& target) {
    // Also stops when there is no container, so the container can be used below without another
    // test.
    if (container == nullptr || !container->ChooseModeleFile(kind, modele))
        return false;
    bool replace = false;
    // The document to make takes the file type of the chosen template.
    if (!ChooseSaveFile(CPPString(), CPPString(), nullptr, GetFileSpecType(modele), target, replace, 0))
        return false;
    if (deleteReplaced)
        container->DeleteFileIfExists(target);
    return true;
}

}  // namespace

void QLRCompte::MakeCourrier() {
    // Variables 12 to 14 describe a contact at the bank, so one is settled before any file is
    // asked for; without it no letter is made.
    if (!ChooseContact())
        return;
    CPFileSpec modele;
    CPFileSpec target;
    // The chooser asked before replacing: the old file goes first.
    if (!ChooseTemplateAndTarget(GetContainer(), kCourrierModeles, true, modele, target))
        return;
    // The function passed along looks up each variable by name and answers false for a name it
    // does not know. The document is opened only when filling it succeeded.
    if (GetDocumentMakerServices().FillDocumentTemplate(
            modele, target, [this](ConstStringPtr name, StringPtr text) { return GetDocumentVariable(name, text); }))
        OpenFileSpec(target);
}

void QLRCompte::MakeRIB() {
    CPFileSpec modele;
    CPFileSpec target;
    // The bank-details document needs no contact, and a file chosen for replacement is not deleted
    // beforehand.
    if (!ChooseTemplateAndTarget(GetContainer(), kRIBModeles, false, modele, target))
        return;
    if (GetDocumentMakerServices().FillDocumentTemplate(
            modele, target, [this](ConstStringPtr name, StringPtr text) { return GetDocumentVariable(name, text); }))
        OpenFileSpec(target);
}

bool QLRCompte::GetDocumentVariable(ConstStringPtr name, StringPtr text) {
    int entry = 0;
    // The position of the name in the string list, 1 to 26, becomes the case number below, so the
    // order of the list and of the cases must change together.
    for (int i = 1; i <= 26 && entry == 0; ++i)
        if (EqualPStrings(name, CPPString::FromStringList(kVariables, static_cast<std::int16_t>(i)), true))
            entry = i;
    if (entry == 0)
        return false;

    // The account's own address comes first; the group's stands in when the account has none.
    QLRUserAddress holder = mUserAddress;
    if (holder.IsEmpty() && mGroupe != nullptr)
        mGroupe->GetUserAddress(holder);
    const QLRCompteBanqueInfos& bank = mBanqueInfos;
    // The choice counts from 1 while the array counts from 0. A value outside 1 to 3 gives no
    // contact, and variables 12 to 14 then come out empty.
    const QLRCompteBanqueContact* contact =
        mContactChoisi >= 1 && mContactChoisi <= 3 ? &bank.contacts[mContactChoisi - 1] : nullptr;
    const auto copy = [text](ConstStringPtr from) { CopyPString(text, from, 255); };
    const unsigned char empty[] = {0};
    // Postcode, blank and town on one line, for instance "75001 Paris", each part added only as
    // far as 255 characters allow.
    const auto townLine = [&] {
        CPPString line = CPPString::FromPString(holder.cp);
        if (line.Length() < 255)
            line = CPPString::ConcatTruncated(line, reinterpret_cast<ConstStringPtr>("\x01 "), 255);
        line = CPPString::ConcatTruncated(line, holder.town, 255);
        line.CopyTo(text);
    };
    // Keeps a gap out of the printed address. With a second address line, variables 19, 20 and 21
    // are that line, the town and the country; without one, everything moves up: town, country,
    // empty.
    const bool secondLine = holder.address2[0] != 0;
    switch (entry) {
    case 1: copy(bank.banque); break;
    case 2: copy(bank.bic); break;
    case 3: GetRIBText(text); break;
    case 4: copy(bank.etablissement); break;
    case 5: copy(bank.guichet); break;
    case 6: copy(bank.numeroCompte); break;
    case 7: copy(bank.cleRIB); break;
    case 8: GetIBANText(text); break;
    case 9: copy(bank.adresse); break;
    case 10: copy(bank.cp); break;
    case 11: copy(bank.ville); break;
    case 12: copy(contact != nullptr ? contact->Name : empty); break;
    case 13: copy(contact != nullptr ? contact->Function : empty); break;
    case 14: copy(contact != nullptr ? contact->Phone : empty); break;
    case 15: copy(holder.company); break;
    case 16: copy(holder.firstName); break;
    case 17: copy(holder.lastName); break;
    case 18: copy(holder.address1); break;
    case 19:
        if (secondLine)
            copy(holder.address2);
        else
            townLine();
        break;
    case 20:
        if (secondLine)
            townLine();
        else
            copy(holder.country);
        break;
    case 21: copy(secondLine ? holder.country : empty); break;
    case 22: copy(holder.town); break;
    case 23: copy(holder.phone); break;
    case 24: copy(holder.fax); break;
    case 25: copy(holder.email); break;
    // Only entry 26 can arrive here, since unknown names have left above: today's date.
    default: DateToPString(GetCurrentCPDate(), text); break;
    }
    return true;
}

// ---- Selections, statements and detail windows ------------------------------------------------

void QLRCompte::NewSelection(QLRSelectionMask& mask) {
    // With the Option key held, the user picks one of the stored selections and its detail opens
    // directly; the mask passed in is not used.
    if ((GetCurrentKeyModifiers() & kOptionKey) != 0) {
        CPResourceSet* selections = GetSelectionsSet();
        std::int16_t id = 0;
        if (selections != nullptr && ChooseResourceSetRecord(CPPString(), *selections, id, false))
            ShowDetailForSelection(id);
        return;
    }
    CPPString name = CPPString::FromStringList(kTitles, kDetail);
    // The mask is edited in place and the window opens only if the editor is confirmed. Its title
    // says "personnalisé" because such a selection has no stored name.
    if (GetEditorServices().EditCompteSelectionMask(this, name, mask, 0, true, true, false))
        ShowDetailForMask(mask, CPPString::FromStringList(kSelectionNames, kCustom));
}

void QLRCompte::NewEmptySelection() {
    QLRSelectionMask mask;
    // The mask is initialised before the owner takes charge of it. The owner, declared last, is
    // destroyed first and so still finds the mask alive.
    QLRSelectionMask::Init(mask);
    qlr_mask_set::Owner owner(mask);
    NewSelection(mask);
}

void QLRCompte::AskStatementNumber() {
    Str255 releve = {0};
    if (AskTextRes(kMessages, kAskReleve, releve))
        ShowDetail(releve);
}

void QLRCompte::SelectListRow(std::int32_t n) {
    // Rows count from 1; 0 or less selects nothing, and neither does a call while the account has
    // no list open.
    if (n < 1)
        return;
    if (QLRCompteModuleLink* list = GetCompteList())
        list->SelectListRow(n);
}

void QLRCompte::ShowDetailForMask(const QLRSelectionMask& mask, ConstStringPtr title) {
    CPResourceStorage* storage = GetStorage();
    // Without a storage the encoding keeps its default value.
    CPDataEncoding encoding;
    if (storage != nullptr)
        storage->GetEncoding(encoding);
    Handle selection = nullptr;
    const bool made = BuildSelectionFromCompteMask(mask, selection, encoding, *this);
    // Taken over before the result is looked at, so a handle made by a failed build is owned too.
    // It must live until the call below has returned.
    CPStackHandle owned = CPStackHandle::FromHandle(selection);
    if (made)
        GetWindowServices().ShowCompteDetail(this, qlr_detail_kind::kSelection, selection, title);
}

void QLRCompte::ShowDetailForSelection(std::int16_t id) {
    // The cast gives null both for a missing set and for one of another kind, so the single test
    // covers the two.
    auto* selections = dynamic_cast<QLRSortableMaskSet*>(GetSelectionsSet());
    if (selections == nullptr || !selections->Exists(id))
        return;
    QLRSelectionMask mask;
    QLRSelectionMask::Init(mask);
    qlr_mask_set::Owner owner(mask);
    Str255 name;
    // Mask and name are read together: if either fails, no window opens with half a selection.
    try {
        selections->Get(id, mask);
        selections->GetName(id, name);
    } catch (const CPException&) {
        // A stored selection that does not read back opens nothing.
        return;
    }
    ShowDetailForMask(mask, name);
}

void QLRCompte::ShowDetail(ConstStringPtr releve) {
    // A statement needs no built selection, hence the null handle; its number goes in the place
    // where selections pass a title.
    GetWindowServices().ShowCompteDetail(this, qlr_detail_kind::kReleve, nullptr, releve);
}

// ---- Assistants and preferences ---------------------------------------------------------------

void QLRCompte::RunConvertDeviseAssistant() {
    GetWindowServices().RunCompteConvertDeviseAssistant(this);
}

void QLRCompte::RunHistoriqueAssistant() {
    GetWindowServices().RunCompteHistoriqueAssistant(this);
}

void QLRCompte::RunSetupAssistant() {
    GetWindowServices().RunCompteSetupAssistant(this);
}

void QLRCompte::ShowComptePreferences() {
    // Opens with 0 for the tab and leaves mPrefsTab alone, unlike OpenPrefsDialog.
    GetWindowServices().OpenComptePrefsDialog(this, 0, 0);
}

void QLRCompte::OpenPrefsDialog(std::int16_t argument) {
    // A tab asked for in mPrefsTab holds for one opening: it is put back to 0 afterwards, so the
    // next call does not inherit it.
    GetWindowServices().OpenComptePrefsDialog(this, mPrefsTab, argument);
    mPrefsTab = 0;
}
