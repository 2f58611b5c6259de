// The group's transfer file (".xmd"): its settings key by key, its budget lines with their months
// and notes, its shared lists, its invoices with their lines and notes and, when asked, every
// account with the account's own content; and the same read back into a group.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFileWriteStream.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "framework/storage/store/CPResourceStorage.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"
#include "model/descriptors/SelectionDescriptors.h"
#include "platform/files/FileSystem.h"
#include "platform/memory/Handles.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The two note kinds given to GetNote and SetNote. An invoice's note is filed under the invoice's
// position with a second key of 0, a budget note under its line's id as 16 unsigned bits with
// BudgetKey. Writing and reading must use the same pair, or the notes are not found again.
constexpr OSType kXmdFactureNote = FourCC("fact");
constexpr OSType kBudgetNote = FourCC("budg");

// "Import du fichier de transfert..."
constexpr std::int16_t kXmdMessages = 353;
constexpr std::int16_t kImportProgress = 91;
// "Mot de passe pour ^1 :"
constexpr std::int16_t kPasswordList = 378;
constexpr std::int16_t kPasswordPrompt = 1;
// "Le contenu ou la version de ce fichier ne correspondent pas à ce qui est attendu."
constexpr std::int16_t kTexts = 430;
constexpr std::int16_t kWrongContent = 49;
// "Problème rencontré lors de l'import du groupe de comptes."
constexpr std::int16_t kGroupTexts = 425;
constexpr std::int16_t kGroupImportFailed = 71;

// The main window's displays shown after the import and after each account.
constexpr std::int16_t kGroupDisplay = 1;
constexpr std::int16_t kCompteDisplay = 6;

using Kind = CPXmdLine::Kind;

CPPString XmdTag(const char* text) {
    return CPPString::FromCString(text);
}

// ---- The settings, key by key -----------------------------------------------------------------

// The records behind the keys, fresh with their defaults.
struct SettingsRecords {
    // SettingsKeys takes the addresses of these fields, so the object must stay in place and
    // outlive the keys made from it. On import a key missing from the file leaves its default
    // standing here.
    QLRUserComptesPrefs comptes;
    QLRUserAddress address;
    QLRUserBackupPrefs backup;
    QLRUserSendSoldesPrefs soldes;
    QLRUserEcheancierPrefs echeancier;
    QLRUserAchatsPrefs achats;
    QLRUserFacturesPrefs factures;
    QLRUserSiteMarchandPrefs site;
    QLRUserAuteurActivitePrefs auteur;
};

// Each form names a pair of conversions, one in WriteKey and its inverse in ReadKey. Neither
// switch has a default case, so a form added here needs a case in both, or its keys are silently
// neither written nor read.
enum class Form { kText, kNumber, kFlag, kDate, kAmount, kCode };

// A key and the field behind it: its bytes in the record (packed records: reached by offset,
// copied byte by byte), the text's capacity or the number's width.
struct Key {
    const char* tag;
    Form form;
    // Points into the caller's SettingsRecords and owns nothing. Writing a key reads through it
    // and importing one stores through it, so the same table serves both directions.
    unsigned char* field;
    // For a text this leaves out the Pascal length byte: a 64-byte field gives 63, the longest
    // text ReadKey may copy in. For the other forms it is the whole field, and ReadNumber and
    // StoreNumber choose their width by it.
    std::size_t size;
    bool older;  // written in the older form too
};

// Works out the member's address as plain bytes from the start of the record. No typed pointer to
// the member is formed, since in a packed record it may stand on an address its type does not
// allow.
#define QLR_FIELD(record, member) \
    (reinterpret_cast<unsigned char*>(&(record)) + offsetof(std::remove_reference_t<decltype(record)>, member))
#define QLR_TEXT(tag, record, member) \
    Key { tag, Form::kText, QLR_FIELD(record, member), sizeof((record).member) - 1, true }
#define QLR_KEY(tag, form, record, member) \
    Key { tag, form, QLR_FIELD(record, member), sizeof((record).member), true }

// Keys 3 to 86, in the order they are written.
std::vector<Key> SettingsKeys(SettingsRecords& r) {
    // Keys 1 and 2, NOM and MOTDEPASSE, are written by WriteXmdContent itself; the 84 here follow.
    // The order matters to the written file alone, since reading finds a key by its tag. The tags
    // are the file format: once one is renamed, files written before lose that setting without any
    // message, because unknown keys are passed over.
    std::vector<Key> keys = {
        QLR_KEY("COMPTES_DEVISE", Form::kCode, r.comptes, devise),
        QLR_KEY("COMPTES_SORTBY", Form::kNumber, r.comptes, sortOrder),
        QLR_TEXT("ADRESSE_SOCIETE", r.address, company),
        QLR_TEXT("ADRESSE_NOM", r.address, lastName),
        QLR_TEXT("ADRESSE_PRENOM", r.address, firstName),
        QLR_TEXT("ADRESSE_ADRESSE1", r.address, address1),
        QLR_TEXT("ADRESSE_ADRESSE2", r.address, address2),
        QLR_TEXT("ADRESSE_CP", r.address, cp),
        QLR_TEXT("ADRESSE_VILLE", r.address, town),
        QLR_TEXT("ADRESSE_PAYS", r.address, country),
        QLR_TEXT("ADRESSE_TEL", r.address, phone),
        QLR_TEXT("ADRESSE_FAX", r.address, fax),
        QLR_TEXT("ADRESSE_EMAIL", r.address, email),
        QLR_TEXT("ADRESSE_SIREN", r.address, siren),
        QLR_TEXT("ADRESSE_ETABLISSEMENT", r.address, etablissement),
        QLR_TEXT("ADRESSE_CODEAPE", r.address, codeAPE),
        QLR_KEY("BACKUP_ACTIF", Form::kFlag, r.backup, enabled),
        QLR_KEY("BACKUP_DATE", Form::kDate, r.backup, nextDate),
        QLR_KEY("BACKUP_INTERVAL", Form::kNumber, r.backup, delay),
        QLR_KEY("ENVOISOLDES_METHODE", Form::kNumber, r.soldes, sendMethod),
        QLR_TEXT("ENVOISOLDES_EMAIL_EMAIL", r.soldes, email),
        QLR_TEXT("ENVOISOLDES_EMAIL_SMTP", r.soldes, emailSMTP),
        QLR_KEY("ENVOISOLDES_EMAIL_AUTO", Form::kFlag, r.soldes, emailAuto),
        QLR_KEY("ENVOISOLDES_EMAIL_DATE", Form::kDate, r.soldes, emailNextDate),
        QLR_KEY("ENVOISOLDES_EMAIL_INTERVAL", Form::kNumber, r.soldes, emailDelay),
        QLR_TEXT("ENVOISOLDES_ADDRESS_ID", r.soldes, addressID),
        QLR_KEY("ENVOISOLDES_ADDRESS_AUTO", Form::kFlag, r.soldes, addressUpdateAuto),
        QLR_TEXT("ENVOISOLDES_CAL_ID", r.soldes, taskID),
        QLR_KEY("ENVOISOLDES_CAL_AUTO", Form::kFlag, r.soldes, taskUpdateAuto),
        QLR_TEXT("ENVOISOLDES_IPHONE_KEY", r.soldes, iPhoneKey),
        QLR_KEY("ENVOISOLDES_IPHONE_AUTO", Form::kFlag, r.soldes, iPhoneAuto),
        QLR_KEY("ECHEANCIER_AUTO", Form::kFlag, r.echeancier, synchronize),
        QLR_KEY("ACHATS_COMPTEUR_1", Form::kNumber, r.achats, next1),
        QLR_TEXT("ACHATS_FORMAT_1", r.achats, format1),
        QLR_KEY("ACHATS_COMPTEUR_2", Form::kNumber, r.achats, next2),
        QLR_TEXT("ACHATS_FORMAT_2", r.achats, format2),
        QLR_KEY("ACHATS_COMPTEUR_3", Form::kNumber, r.achats, next3),
        QLR_TEXT("ACHATS_FORMAT_3", r.achats, format3),
        QLR_KEY("FACTURE_NO_DEVIS", Form::kNumber, r.factures, nextNoDevis),
        QLR_TEXT("FACTURE_FORMAT_DEVIS", r.factures, formatNoDevis),
        QLR_KEY("FACTURE_NO_BL", Form::kNumber, r.factures, nextNoBL),
        QLR_TEXT("FACTURE_FORMAT_BL", r.factures, formatNoBL),
        QLR_KEY("FACTURE_NO_FACTURE", Form::kNumber, r.factures, nextNoFacture),
        QLR_TEXT("FACTURE_FORMAT_FACTURE", r.factures, formatNoFacture),
        QLR_TEXT("FACTURE_LIBELLE1", r.factures, libelle1),
        QLR_TEXT("FACTURE_LIBELLE2", r.factures, libelle2),
        QLR_TEXT("FACTURE_LIBELLE3", r.factures, libelle3),
        QLR_TEXT("FACTURE_LIBELLE4", r.factures, libelle4),
        QLR_KEY("FACTURE_PREVU_SI_BL", Form::kFlag, r.factures, createOpPrevuSiBL),
        QLR_KEY("QUOBI", Form::kFlag, r.site, quobi),
        QLR_TEXT("QUOBI_WEBSITE", r.site, quobiWebSite),
        QLR_TEXT("QUOBI_KEY", r.site, quobiKey),
        QLR_KEY("QUOBI_INDEX", Form::kNumber, r.site, quobiIndex),
        QLR_KEY("QUOBI_FACTURES", Form::kFlag, r.site, quobiFactures),
        QLR_KEY("QUOBI_CPT_PAYPAL", Form::kNumber, r.site, quobiComptePaypal),
        QLR_KEY("QUOBI_CPT_OTHER", Form::kNumber, r.site, quobiCompteOgone),
        QLR_KEY("AUTEUR_ACTIVITE_ECRIVAIN", Form::kFlag, r.auteur, ecrivain),
        QLR_KEY("AUTEUR_ACTIVITE_ECRIVAIN_BNC", Form::kFlag, r.auteur, ecrivain_bnc),
        QLR_KEY("AUTEUR_ACTIVITE_ECRIVAIN_N_1", Form::kAmount, r.auteur, ecrivain_N_1),
        QLR_KEY("AUTEUR_ACTIVITE_ECRIVAIN_N_2", Form::kAmount, r.auteur, ecrivain_N_2),
        QLR_KEY("AUTEUR_ACTIVITE_ILLUSTRATEUR", Form::kFlag, r.auteur, illustrateur),
        QLR_KEY("AUTEUR_ACTIVITE_ILLUSTRATEUR_BNC", Form::kFlag, r.auteur, illustrateur_bnc),
        QLR_KEY("AUTEUR_ACTIVITE_ILLUSTRATEUR_N_1", Form::kAmount, r.auteur, illustrateur_N_1),
        QLR_KEY("AUTEUR_ACTIVITE_ILLUSTRATEUR_N_2", Form::kAmount, r.auteur, illustrateur_N_2),
        QLR_KEY("AUTEUR_ACTIVITE_AUDIOVISUEL", Form::kFlag, r.auteur, audiovisuel),
        QLR_KEY("AUTEUR_ACTIVITE_AUDIOVISUEL_BNC", Form::kFlag, r.auteur, audiovisuel_bnc),
        QLR_KEY("AUTEUR_ACTIVITE_AUDIOVISUEL_N_1", Form::kAmount, r.auteur, audiovisuel_N_1),
        QLR_KEY("AUTEUR_ACTIVITE_AUDIOVISUEL_N_2", Form::kAmount, r.auteur, audiovisuel_N_2),
        QLR_KEY("AUTEUR_ACTIVITE_MUSIQUE", Form::kFlag, r.auteur, musique),
        QLR_KEY("AUTEUR_ACTIVITE_MUSIQUE_BNC", Form::kFlag, r.auteur, musique_bnc),
        QLR_KEY("AUTEUR_ACTIVITE_MUSIQUE_N_1", Form::kAmount, r.auteur, musique_N_1),
        QLR_KEY("AUTEUR_ACTIVITE_MUSIQUE_N_2", Form::kAmount, r.auteur, musique_N_2),
        QLR_KEY("AUTEUR_ACTIVITE_PHOTOGRAPHIE", Form::kFlag, r.auteur, photographie),
        QLR_KEY("AUTEUR_ACTIVITE_PHOTOGRAPHIE_BNC", Form::kFlag, r.auteur, photographie_bnc),
        QLR_KEY("AUTEUR_ACTIVITE_PHOTOGRAPHIE_N_1", Form::kAmount, r.auteur, photographie_N_1),
        QLR_KEY("AUTEUR_ACTIVITE_PHOTOGRAPHIE_N_2", Form::kAmount, r.auteur, photographie_N_2),
        QLR_KEY("AUTEUR_ACTIVITE_ARTSGRAPHIQUES", Form::kFlag, r.auteur, artsGraphiques),
        QLR_KEY("AUTEUR_ACTIVITE_ARTSGRAPHIQUES_BNC", Form::kFlag, r.auteur, artsGraphiques_bnc),
        QLR_KEY("AUTEUR_ACTIVITE_ARTSGRAPHIQUES_N_1", Form::kAmount, r.auteur, artsGraphiques_N_1),
        QLR_KEY("AUTEUR_ACTIVITE_ARTSGRAPHIQUES_N_2", Form::kAmount, r.auteur, artsGraphiques_N_2),
        QLR_KEY("AUTEUR_ACTIVITE_ORGANISME", Form::kNumber, r.auteur, organisme),
        QLR_TEXT("AUTEUR_ACTIVITE_NUMERO", r.auteur, numero),
        QLR_KEY("AUTEUR_ACTIVITE_ANNEE_REF", Form::kNumber, r.auteur, annee_ref),
        QLR_KEY("AUTEUR_ACTIVITE_TVA", Form::kNumber, r.auteur, regimeTva),
    };
    // These five are left out when the older form is asked for. The mark is looked at in writing
    // only: the import takes the keys from whichever file holds them.
    for (Key& key : keys)
        for (const char* newer : {"ADRESSE_SIREN", "ADRESSE_ETABLISSEMENT", "ADRESSE_CODEAPE",
                                  "ENVOISOLDES_IPHONE_KEY", "ENVOISOLDES_IPHONE_AUTO"})
            if (std::strcmp(key.tag, newer) == 0)
                key.older = false;
    return keys;
}

#undef QLR_KEY
#undef QLR_TEXT
#undef QLR_FIELD

// One byte is read as unsigned, 0 to 255, while two and four bytes are signed. A two-byte field
// with all bits set is therefore written as -1, and StoreNumber turns that -1 back into the same
// bits.
std::int32_t ReadNumber(const Key& key) {
    switch (key.size) {
    case 1: return *key.field;
    case 2: {
        std::int16_t value = 0;
        std::memcpy(&value, key.field, sizeof value);
        return value;
    }
    // Any other size is taken as four bytes, so a kNumber key must stand for a field of 1, 2 or 4
    // bytes.
    default: {
        std::int32_t value = 0;
        std::memcpy(&value, key.field, sizeof value);
        return value;
    }
    }
}

// The number kept in the field's width.
void StoreNumber(const Key& key, std::int32_t number) {
    // A number too large for the field is not refused; its low bits are kept. For example 300 in a
    // one-byte field becomes 44, and 70000 in a two-byte field becomes 4464.
    switch (key.size) {
    case 1: *key.field = static_cast<std::uint8_t>(number); break;
    case 2: {
        const auto value = static_cast<std::int16_t>(number);
        std::memcpy(key.field, &value, sizeof value);
        break;
    }
    default: std::memcpy(key.field, &number, sizeof number); break;
    }
}

// Copies out as many bytes as T has and does not look at key.size, so T must be the field's own
// type: CPDate for kDate, double for kAmount, OSType for kCode. The copy goes byte by byte because
// the packed field may be unaligned.
template <typename T>
T Load(const Key& key) {
    T value{};
    std::memcpy(&value, key.field, sizeof value);
    return value;
}

// The inverse of Load, under the same rule: a T wider than the field would overwrite the member
// after it in the record.
template <typename T>
void Keep(const Key& key, T value) {
    std::memcpy(key.field, &value, sizeof value);
}

// Turns one field into one value line. The text written for each form must be one that ReadKey
// turns back into the same field, so the two functions change together.
void WriteKey(CPStream& stream, std::int16_t level, std::int16_t charset, const Key& key) {
    const CPPString tag = XmdTag(key.tag);
    switch (key.form) {
    case Form::kText: WriteXmdValue(stream, level, tag, key.field, charset); break;
    case Form::kNumber: WriteXmdNumber(stream, level, tag, ReadNumber(key), charset); break;
    case Form::kFlag: WriteXmdBool(stream, level, tag, *key.field != 0, charset); break;
    case Form::kDate: {
        // A date of 0 means none and is written as an empty value; ReadKey takes an empty value
        // back to 0 without trying to parse it.
        Str255 text = {0};
        if (const CPDate date = Load<CPDate>(key); date != 0)
            DateToPString(date, text);
        WriteXmdValue(stream, level, tag, text, charset);
        break;
    }
    // The 2 stands where the budget amounts pass GetDecimales(): these amounts do not follow the
    // group's own number of decimals.
    case Form::kAmount: WriteXmdDouble(stream, level, tag, 2, Load<double>(key), charset); break;
    case Form::kCode: WriteXmdValue(stream, level, tag, CPPString::FromFourBytes(Load<OSType>(key)), charset); break;
    }
}

// A key that is present replaces the default even when its value cannot be read: a date or an
// amount that fails to parse becomes 0, and a flag becomes 0 for anything but YES. Only a key
// missing from the file leaves the default alone.
void ReadKey(const Key& key, ConstStringPtr value) {
    switch (key.form) {
    case Form::kText: CopyPString(key.field, value, static_cast<int>(key.size)); break;
    case Form::kNumber: StoreNumber(key, PStringToNum(value)); break;
    case Form::kFlag: *key.field = EqualPStrings(value, XmdTag("YES"), true) ? 1 : 0; break;
    case Form::kDate: {
        CPDate date = 0;
        // The length byte is tested first, so an empty value counts as no date. After a failed
        // parse the date is set to 0 again, in case the parser left something in it.
        if (value[0] != 0 && !TextToCPDate(value, date, false))
            date = 0;
        Keep(key, date);
        break;
    }
    case Form::kAmount: {
        double amount = 0.0;
        if (!PStringToDouble(value, amount))
            amount = 0.0;
        Keep(key, amount);
        break;
    }
    case Form::kCode: Keep(key, PStringToOSType(value)); break;
    }
}

// ---- Blocks -----------------------------------------------------------------------------------

// The shared lists in the order they are written, each with its descriptor over the group's set.
// A list the group keeps no set of (its securities) travels empty.
struct ListBlock {
    // Serves twice: as the block's tag in the file, through FromFourCharCode, and as the type
    // given to WriteXmdResourceSet. Codes padded with a blank, such as "TVA ", keep the blank in
    // both uses.
    OSType type;
    // Returns a descriptor the caller owns, or null when the group has no such set. Null is not an
    // error: WriteXmdContent then writes a block with a count of 0, and ReadListBlock passes over
    // the block.
    std::unique_ptr<CPResourceStructure> (*make)(QLRUserPreferences& group);
};

template <typename Structure>
std::unique_ptr<CPResourceStructure> Plain(CPResourceSet* set) {
    // For the lists whose descriptor needs nothing but its own set. The lists that refer to others
    // have a function of their own below.
    return set != nullptr ? std::make_unique<Structure>(set) : nullptr;
}

std::unique_ptr<CPResourceStructure> Selections(QLRUserPreferences& g) {
    // Only the list's own set decides whether there is a descriptor; the other sets are handed
    // over as they are. They come earlier in kListBlocks than "SEL ", so in a file written here
    // they are already merged when the selections are read.
    if (g.GetOpSelectionsSet() == nullptr)
        return nullptr;
    return std::make_unique<QLRSelectionDataStructure>(g.GetOpSelectionsSet(), g.GetCategoriesSet(),
                                                       g.GetAffectationsSet(), g.GetModesSet(), g.GetTauxTVASet(),
                                                       g.GetTiersSet(), g.GetAffairesSet());
}

std::unique_ptr<CPResourceStructure> Filters(QLRUserPreferences& g) {
    if (g.GetFiltersSet() == nullptr)
        return nullptr;
    // Besides the lists the selections need, the filters take the filter sets, which is why FLTS
    // stands before FLTR in the table.
    return std::make_unique<QLRFilterDataStructure>(g.GetFiltersSet(), g.GetFiltersSetsSet(), g.GetCategoriesSet(),
                                                    g.GetAffectationsSet(), g.GetModesSet(), g.GetTauxTVASet(),
                                                    g.GetTiersSet(), g.GetAffairesSet());
}

std::unique_ptr<CPResourceStructure> Articles(QLRUserPreferences& g) {
    // Articles lean on the categories and the VAT rates, and both CATE and "TVA " are written
    // before ARTI.
    if (g.GetArticlesSet() == nullptr)
        return nullptr;
    return std::make_unique<QLRArticleDataStructure>(g.GetArticlesSet(), g.GetCategoriesSet(), g.GetTauxTVASet());
}

std::unique_ptr<CPResourceStructure> ExternLinks(QLRUserPreferences& g) {
    // The descriptor needs the typed set. The cast gives null both when there is no set and when
    // the set is of another class, and either case is treated as a list the group does not keep.
    auto* set = dynamic_cast<CPResourceSet_T<QLRExternLink>*>(g.GetExternLinksSet());
    return set != nullptr ? std::make_unique<QLRExternLinkDataStructure>(set) : nullptr;
}

const ListBlock kListBlocks[] = {
    {FourCC("DEVI"), [](QLRUserPreferences& g) { return Plain<QLRDeviseDataStructure>(g.GetDevisesSet()); }},
    {FourCC("FCAT"), [](QLRUserPreferences& g) { return Plain<QLRCatFamilyDataStructure>(g.GetFamiliesSet()); }},
    {FourCC("CATE"), [](QLRUserPreferences& g) { return Plain<QLRCategorieDataStructure>(g.GetCategoriesSet()); }},
    {FourCC("AFFE"),
     [](QLRUserPreferences& g) { return Plain<QLRAffectationDataStructure>(g.GetAffectationsSet()); }},
    {FourCC("MODE"), [](QLRUserPreferences& g) { return Plain<QLRUserModeDataStructure>(g.GetModesSet()); }},
    {FourCC("TITR"), [](QLRUserPreferences&) { return std::unique_ptr<CPResourceStructure>(); }},
    {FourCC("COLO"), [](QLRUserPreferences& g) { return Plain<QLRColorDataStructure>(g.GetColorsSet()); }},
    {FourCC("TIER"), [](QLRUserPreferences& g) { return Plain<QLRDicoDataStructure>(g.GetDicoSet()); }},
    {FourCC("EXTL"), ExternLinks},
    {FourCC("CLFO"), [](QLRUserPreferences& g) { return Plain<QLRTiersDataStructure>(g.GetTiersSet()); }},
    {FourCC("AFFA"), [](QLRUserPreferences& g) { return Plain<QLRAffaireDataStructure>(g.GetAffairesSet()); }},
    {FourCC("TVA "), [](QLRUserPreferences& g) { return Plain<QLRTauxTVADataStructure>(g.GetTauxTVASet()); }},
    {FourCC("DTVA"),
     [](QLRUserPreferences& g) { return Plain<QLRDeclarationTVADataStructure>(g.GetDeclarationsTVASet()); }},
    {FourCC("ARTI"), Articles},
    {FourCC("IMMO"),
     [](QLRUserPreferences& g) { return Plain<QLRImmobilisationDataStructure>(g.GetImmobilisationsSet()); }},
    {FourCC("SEL "), Selections},
    {FourCC("FLTS"), [](QLRUserPreferences& g) { return Plain<QLRFilterSetDataStructure>(g.GetFiltersSetsSet()); }},
    {FourCC("FLTR"), Filters},
};

// The account list is read as well, though never written.
const ListBlock kReadOnlyBlocks[] = {
    {FourCC("CPTE"), [](QLRUserPreferences& g) { return Plain<QLRUserCompteDataStructure>(g.GetComptesSet()); }},
};

using PostesSet = CPHierResourceSetArray_T<Poste, BudgetItem>;

// Writes a note block in every case, empty when there is no note, because the readers expect one
// at this place for each month and each invoice. When has is false the note is not looked at.
void WriteNote(CPStream& stream, std::int16_t& level, std::int16_t charset, bool has, const CPText& note) {
    Handle text = has ? note.GetTextHandle() : nullptr;
    if (text == nullptr) {
        WriteXmdNoteBlock(stream, level, charset, nullptr, 0);
        return;
    }
    // The text sits in a movable handle, so it stays locked while its pointer is in use; the lock
    // ends with the function.
    CPStackHandleLock lock(text);
    WriteXmdNoteBlock(stream, level, charset, lock.GetPtr(), platform::GetHandleSize(text));
}

CPText NoteText(const std::string& text) {
    CPText note;
    // The size is given explicitly, so the text may hold any byte and gets no terminator.
    note.SetTextHandle(NewHandleFromData(text.data(), static_cast<std::uint32_t>(text.size())));
    return note;
}

std::uint32_t BudgetKey(const BudgetItem& item) {
    // Packs month and year into one number, distinct for each pair as long as the month stays
    // under 128. March 2024 gives 3 + 128 * 2024 = 259075. The notes are stored under this key, so
    // changing the formula would orphan those already there.
    return item.month + 128u * item.year;
}

// A block whose list the group does not keep: its lines up to its end are passed over.
bool SkipBlock(CPStream& stream, std::int16_t charset, CPXmdLine& line, const CPPString& tag) {
    // Entered just after the opening tag. The first closing tag of the same name ends the block,
    // whatever lies between. If the file ends before that tag, the result is false and the import
    // fails.
    while (!line.atEnd && line.Read(stream, charset))
        if (line.tagOnly && line.closing && EqualPStrings(line.tag, tag, true))
            return true;
    return false;
}

}  // namespace

// ---- Writing ----------------------------------------------------------------------------------

bool QLRUserPreferences::ExportXmd(bool withComptes, bool older) {
    // Asks for the target, then writes header, content and end mark in the order ImportXmd reads
    // them. False means the user cancelled, and at that point no file has been touched; a failure
    // in writing comes out as an exception.
    Str255 fileName;
    GetFileName(fileName);
    // 255 is the most a Pascal string's length byte can express, so the name and its extension
    // together are held to that.
    const CPPString proposed = CPPString::ConcatTruncated(fileName, XmdTag(".xmd"), 255);
    CPFileSpec chosen;
    bool replace = false;
    if (!ChooseSaveFile(XmdTag(""), proposed, nullptr, FourCC("XMDF"), chosen, replace, 0))
        return false;
    CPFileWriteStream stream(chosen);
    // A file already there is deleted first, so the new one is created afresh and no tail of a
    // longer old file can remain after its end.
    if (stream.Exists())
        stream.Delete();
    stream.Create(FourCC("ttxt"), FourCC("XMDF"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    try {
        // The type GROUPE and the version 2 are what ImportXmd compares before reading anything
        // else; a change to either here must be made there too. The character set goes into the
        // header, and the import reads with the one it finds there.
        WriteXmdHeader(stream, XmdTag("QLR3"), XmdTag("GROUPE"), XmdTag("2"), kXmdMac);
        // The nesting depth below the header. It is passed by reference through all the writers,
        // so each opening tag needs its closing tag for the depth to come out right.
        std::int16_t level = 1;
        WriteXmdContent(stream, level, kXmdMac, withComptes, older, false);
        WriteXmdEnd(stream, kXmdMac);
    } catch (...) {
        // The stream is closed before the exception goes on to the caller. What had been written
        // by then stays on disk.
        stream.Close();
        throw;
    }
    stream.Close();
    return true;
}

// Each field's description and tag is the same for every invoice and line of one file.
struct QLRUserPreferences::XmdFactureFields {
    // The field infos and the tags are built from the two descriptors, so the descriptors must be
    // declared before them: members are constructed in declaration order and destroyed in reverse.
    XmdFactureFields(QLRUserPreferences* group, std::int16_t charset)
        : facture(group), ligne(group), factureInfo(facture), ligneInfo(ligne), factureTags(facture, charset),
          ligneTags(ligne, charset) {}
    // Both tag sets are built with the same character set, so asking one answers for both.
    // WriteXmdFacture uses it to decide whether prepared fields suit its stream.
    std::int16_t Charset() const { return factureTags.Charset(); }

    QLRFactureDataStructure facture;
    QLRLigneFactureDataStructure ligne;
    CPHeldFieldInfo factureInfo;
    CPHeldFieldInfo ligneInfo;
    CPXmdFieldTags factureTags;
    CPXmdFieldTags ligneTags;
};

namespace {

// A value that holds while a block of work runs, the former one back on every path out.
template <typename T>
class ValueForScope {
public:
    // T is deduced from both arguments, so they must have exactly the same type. That is why the
    // import passes std::uint8_t{1} for its one-byte flag: a plain 1 is an int and would not
    // compile.
    ValueForScope(T& slot, T value) : mSlot(slot), mFormer(slot) { mSlot = value; }
    ~ValueForScope() { mSlot = mFormer; }
    // A copy would put the former value back a second time when it was destroyed, possibly while
    // the block still needs the new one.
    ValueForScope(const ValueForScope&) = delete;
    ValueForScope& operator=(const ValueForScope&) = delete;

private:
    // A reference, so the slot must outlive the guard. Guards on the same slot may be nested: they
    // end in reverse order, and each restores what it found.
    T& mSlot;
    T mFormer;
};

}  // namespace

void QLRUserPreferences::WriteXmdContent(CPStream& stream, std::int16_t& level, std::int16_t charset,
                                         bool withComptes, bool older, bool flag) {
    // Writes the blocks in the order name, password mark, settings, budget, lists, invoices,
    // accounts. The parameter older acts on the settings and is handed on to the accounts; flag
    // reaches the invoices alone, while the lists and the account entries are written with false.
    WriteXmdOpenTag(stream, level, XmdTag("GROUPE"), charset);
    Str255 name;
    GetFileName(name);
    // NOM must come before MOTDEPASSE, because the import puts the name it has read so far into
    // its password question.
    WriteXmdValue(stream, level, XmdTag("NOM"), name, charset);
    Str255 password = {0};
    // Only whether there is a password is written, never the password itself. A YES makes the
    // import ask the user for it.
    WriteXmdBool(stream, level, XmdTag("MOTDEPASSE"), GetPassword(password), charset);

    // The records have to be filled before the loop below, since the keys hold addresses and
    // WriteKey reads the fields through them.
    SettingsRecords records;
    GetComptesPrefs(records.comptes);
    GetUserAddress(records.address);
    GetBackupPrefs(records.backup);
    GetSendSoldesPrefs(records.soldes);
    GetEcheancierPrefs(records.echeancier);
    GetAchatsPrefs(records.achats);
    GetFacturesPrefs(records.factures);
    GetSiteMarchandPrefs(records.site);
    GetAuteurActivitePrefs(records.auteur);
    // With older set, a key such as ADRESSE_SIREN, whose older mark is false, is skipped; without
    // it all the keys go out.
    for (const Key& key : SettingsKeys(records))
        if (key.older || !older)
            WriteKey(stream, level, charset, key);

    // The budget lines, each with its months and their notes.
    auto* postes = dynamic_cast<PostesSet*>(GetPostesSet());
    // Without a set of the expected class the count is 0. The PBDG block is still written, empty,
    // and ReadPostes accepts that even in a group that has no budget set.
    const std::int32_t posteCount = postes != nullptr ? postes->CountResources() : 0;
    WriteXmdCountBlock(stream, level, XmdTag("PBDG"), posteCount, charset);
    if (postes != nullptr) {
        // The tags for a line's name and colour are the names of the descriptor's fields 1 and 2.
        // ReadPostes asks for the same two numbers and compares strictly, so reordering those
        // fields changes the file format.
        QLRPosteDataStructure posteFields(postes);
        Str255 nameTag, colorTag;
        posteFields.GetFieldName(1, nameTag);
        posteFields.GetFieldName(2, colorTag);
        for (std::int32_t position = 1; position <= posteCount; ++position) {
            const std::int16_t id = postes->GetIDAt(position, true);
            Poste poste;
            CPArray_T<BudgetItem> items;
            postes->Get(id, poste, items);
            Str255 posteName;
            postes->GetName(id, posteName);
            WriteXmdOpenTag(stream, level, XmdTag("POSTE"), charset);
            WriteXmdNumber(stream, level, XmdTag("ID"), id, charset);
            WriteXmdOpenTag(stream, level, XmdTag("DATA"), charset);
            WriteXmdValue(stream, level, nameTag, posteName, charset);
            WriteXmdNumber(stream, level, colorTag, poste.colorID, charset);
            WriteXmdCloseTag(stream, level, XmdTag("DATA"), charset);
            // ReadPostes loops exactly this many times over DATA blocks, so the count and the loop
            // below must rest on the same array.
            WriteXmdCountBlock(stream, level, XmdTag("BUDGET"), static_cast<std::int32_t>(items.GetCount()), charset);
            for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
                BudgetItem item;
                items.GetItem(n, item);
                WriteXmdOpenTag(stream, level, XmdTag("DATA"), charset);
                WriteXmdNumber(stream, level, XmdTag("MOIS"), item.month, charset);
                WriteXmdNumber(stream, level, XmdTag("ANNEE"), item.year, charset);
                WriteXmdDouble(stream, level, XmdTag("MONTANT"), GetDecimales(), item.montant, charset);
                PosteExtraItem extra;
                CPText note;
                QLRSmallNoteInfos window;
                // The tests run left to right and stop at the first that fails: the note is
                // fetched only when the month has an extra record and that record names a note.
                // Otherwise has is false and an empty note block goes out.
                const bool has = GetPosteExtraItem(id, item.month, item.year, extra) && extra.note != 0 &&
                                 GetNote(kBudgetNote, static_cast<std::uint16_t>(id), BudgetKey(item), note, window);
                WriteNote(stream, level, charset, has, note);
                WriteXmdCloseTag(stream, level, XmdTag("DATA"), charset);
            }
            WriteXmdCloseTag(stream, level, XmdTag("BUDGET"), charset);
            WriteXmdCloseTag(stream, level, XmdTag("POSTE"), charset);
        }
    }
    WriteXmdCloseTag(stream, level, XmdTag("PBDG"), charset);

    for (const ListBlock& block : kListBlocks) {
        std::unique_ptr<CPResourceStructure> structure = block.make(*this);
        if (structure != nullptr) {
            // The other branch still writes the tag with a count of 0, so the file holds every
            // list of the table in the same order, whatever this group keeps.
            WriteXmdResourceSet(stream, level, block.type, *structure, charset, false);
        } else {
            const CPPString tag = CPPString::FromFourCharCode(block.type);
            WriteXmdCountBlock(stream, level, tag, 0, charset);
            WriteXmdCloseTag(stream, level, tag, charset);
        }
    }

    // ReadFactures reads exactly this many FACTURE blocks before it expects the closing tag, so
    // the count must agree with what the walk below finds.
    WriteXmdCountBlock(stream, level, XmdTag("FACTURES"), static_cast<std::int32_t>(CountFactures()), charset);
    {
        // Declared before the guard that publishes its address. Destruction runs in reverse, so
        // mXmdFactureFields is put back before the fields it pointed to are gone.
        XmdFactureFields fields(this, charset);
        // The group's invoices find their prepared fields while the block is written, and only then.
        const ValueForScope prepared(mXmdFactureFields, &fields);
        FactureHeader header;
        std::uint32_t at = 0;
        // Walks the invoices through at, the position that each call updates. It becomes the
        // FACTURE block's ID and is the key under which the invoice's note is looked up.
        for (bool found = FirstFacture(header, at); found; found = NextFacture(header, at))
            WriteXmdFactureAt(stream, level, charset, at, flag);
    }
    WriteXmdCloseTag(stream, level, XmdTag("FACTURES"), charset);

    if (withComptes) {
        // Without withComptes the COMPTES tag is left out altogether, so an import of such a file
        // does not touch the accounts.
        CPResourceSet* entries = GetComptesSet();
        const std::int32_t count = CountComptes();
        WriteXmdCountBlock(stream, level, XmdTag("COMPTES"), count, charset);
        QLRUserCompteDataStructure entryFields(entries);
        // Each account opened and closed here updates its entry in the group's file: the group's
        // files take them all in one update each, once the last account is closed.
        QLRUserWritesHold heldGroup(*this);
        for (std::int32_t position = 1; position <= count; ++position) {
            QLRCompte* compte = nullptr;
            // An account that is already open is used as it stands and left open. Only one opened
            // here is given to the unique_ptr below, which for the other case holds null.
            const bool wasOpen = FindOpenCompte(position, compte, false);
            if (!wasOpen) {
                // Opened for its block alone, it writes each of its files once, as it closes.
                QLROpenedComptesHold heldCompte(*this);
                compte = OpenCompte(position, false);
            }
            if (compte == nullptr)
                continue;
            // An account opened for its block is closed right after it, whatever happens.
            std::unique_ptr<QLRContainerCompte> opened(wasOpen ? nullptr : compte);
            // The account is found by position but written under its id, since ReadComptes files
            // it under that id again.
            std::int16_t id = 0;
            GetCompteIdAt(position, id);
            Str255 compteName;
            entries->GetName(id, compteName);
            WriteXmdOpenTag(stream, level, XmdTag("COMPTE"), charset);
            WriteXmdNumber(stream, level, XmdTag("ID"), id, charset);
            WriteXmdValue(stream, level, XmdTag("NAME"), compteName, charset);
            // The entry is passed as a pointer to its id, and the descriptor works over the
            // account list's set.
            WriteXmdData(stream, level, &id, entryFields, charset, false);
            compte->WriteXmdContent(stream, level, charset, older);
            WriteXmdCloseTag(stream, level, XmdTag("COMPTE"), charset);
        }
        // The accounts closed above write their files behind: they are whole before the export ends.
        platform::WaitForEveryClosing();
        WriteXmdCloseTag(stream, level, XmdTag("COMPTES"), charset);
    }
    WriteXmdCloseTag(stream, level, XmdTag("GROUPE"), charset);
}

void QLRUserPreferences::WriteXmdFactureAt(CPStream& stream, std::int16_t& level, std::int16_t charset,
                                           std::uint32_t position, bool flag) {
    // Reads the invoice at the position and passes it on. It needs no set-up by the caller, since
    // WriteXmdFacture makes its own fields when none are prepared.
    Facture facture;
    ReadFacture(position, facture);
    WriteXmdFacture(stream, level, charset, position, facture, flag);
}

void QLRUserPreferences::WriteXmdFacture(CPStream& stream, std::int16_t& level, std::int16_t charset,
                                         std::uint32_t position, const Facture& facture, bool flag) {
    WriteXmdOpenTag(stream, level, XmdTag("FACTURE"), charset);
    // The reader requires this ID line but makes no use of its value: an imported invoice gets a
    // new position from AddFacture. The same holds for the ID of each LIGNE, since lines are put
    // back by their order.
    WriteXmdNumber(stream, level, XmdTag("ID"), static_cast<std::int32_t>(position), charset);
    // Holds the fields when none are prepared, or when the prepared ones were built for another
    // character set. It stays empty otherwise, which spares working out the field names for each
    // invoice of an export. It must live to the end of the function, as fields may point into it.
    std::optional<XmdFactureFields> own;
    XmdFactureFields* fields = mXmdFactureFields;
    if (fields == nullptr || fields->Charset() != charset)
        fields = &own.emplace(this, charset);
    WriteXmdData(stream, level, &facture, fields->facture, fields->factureTags, flag);
    // The reader sizes the invoice by its header, which was written just above, and not by this
    // count. Both must describe the same lines for the whole invoice to come back.
    WriteXmdCountBlock(stream, level, XmdTag("LIGNES"), static_cast<std::int32_t>(facture.CountLignes()), charset);
    for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
        const LigneFacture ligne = facture.GetLigne(n);
        WriteXmdOpenTag(stream, level, XmdTag("LIGNE"), charset);
        WriteXmdNumber(stream, level, XmdTag("ID"), static_cast<std::int32_t>(ligne.header.dataID), charset);
        WriteXmdData(stream, level, &ligne, fields->ligne, fields->ligneTags, flag);
        WriteXmdCloseTag(stream, level, XmdTag("LIGNE"), charset);
    }
    WriteXmdCloseTag(stream, level, XmdTag("LIGNES"), charset);
    CPText note;
    QLRSmallNoteInfos window;
    // A header note of 0 means none, and the lookup is then skipped. The position is the invoice's
    // key here and the second key is 0.
    const bool has = facture.header.note != 0 && GetNote(kXmdFactureNote, position, 0, note, window);
    WriteNote(stream, level, charset, has, note);
    WriteXmdCloseTag(stream, level, XmdTag("FACTURE"), charset);
}

// ---- Reading ----------------------------------------------------------------------------------

bool QLRUserPreferences::ImportXmd(const CPFileSpec& file) {
    // The group's files and the accounts made take the import in one step: a crash leaves none of it.
    CPWriteStep step;
    // Read by windows: the lines are parsed where the window holds them.
    CPFileReadStream stream(file, kXmdReadWindow);
    // Runs header, content and end mark in turn; read becomes true only when all of them succeed.
    stream.Open(CPFileStream::kRead);
    bool read = false;
    // The group's files (third parties and articles may have their own) take the whole import in
    // one update each, not one per record.
    CPResourceSet* tiers = GetTiersSet();
    CPResourceSet* articles = GetArticlesSet();
    CPHeldUpdates held(GetStorage());
    CPHeldUpdates heldTiers(tiers != nullptr ? tiers->GetStorage() : nullptr);
    CPHeldUpdates heldArticles(articles != nullptr ? articles->GetStorage() : nullptr);
    // The documents too reach the group's file once at the end, not once each.
    QLRUserWritesHold heldDocuments(*this);
    try {
        Str255 creator = {0};
        Str255 type = {0};
        Str255 version = {0};
        std::int16_t charset = kXmdMac;
        CPDate date = 0;
        // A header that cannot be read leaves read false and shows nothing here. A readable one
        // with another type or version gets the warning, and in both cases nothing is imported.
        if (ReadXmdHeader(stream, creator, type, version, charset, date)) {
            if (!EqualPStrings(type, XmdTag("GROUPE"), true) || !EqualPStrings(version, XmdTag("2"), true))
                ShowWarningAlertRes(kTexts, kWrongContent);
            else
                read = ReadXmdContent(stream, charset) && ReadXmdEnd(stream, charset);
        }
    } catch (...) {
        // The stream is closed before the exception goes on, and step.End() is not reached. The
        // holds declared above are undone as the stack unwinds.
        stream.Close();
        throw;
    }
    stream.Close();
    // The order counts: the documents are written while the three storages are still held, so
    // their changes join the same single update. The storages follow, and the step ends last, once
    // all of it has gone out. A read that returned false passes here too; only an exception does
    // not.
    heldDocuments.Write();
    heldArticles.Release();
    heldTiers.Release();
    held.Release();
    step.End();
    QLRCompte::ReportXmdSkipped(mXmdSkipped);
    return read;
}

namespace {

// The budget lines, each added when the group lacks its id, its months replaced by the file's;
// a new one under id 0 or a negative id is read, counted and left out.
bool ReadPostes(QLRUserPreferences& group, CPStream& stream, std::int16_t charset, CPXmdLine& line,
                std::int32_t& skipped) {
    // Reads one POSTE after another in the exact order WriteXmdContent writes them. A tag out of
    // place ends the import with false, but the lines before it are already in the group.
    std::int32_t count = 0;
    // The count follows the opening tag and is read straight from the stream, so the end-of-file
    // state is handed back into line for the next reads to test.
    if (line.atEnd || !ReadXmdCount(stream, charset, count, line.atEnd))
        return false;
    auto* postes = dynamic_cast<PostesSet*>(group.GetPostesSet());
    Str255 nameTag = {0}, colorTag = {0};
    if (postes != nullptr) {
        QLRPosteDataStructure fields(postes);
        fields.GetFieldName(1, nameTag);
        fields.GetFieldName(2, colorTag);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (!line.Next(stream, charset, Kind::kOpening, "POSTE") || !line.Next(stream, charset, Kind::kValue, "ID"))
            return false;
        const std::int32_t number = PStringToNum(line.value);
        // Tested before the narrowing: 40000 would otherwise turn into the id -25536. Negative ids
        // in range pass, because the group may already have a line under one.
        if (number < -32768 || number > 32767)
            return false;
        const auto id = static_cast<std::int16_t>(number);
        if (!line.Next(stream, charset, Kind::kOpening, "DATA") || line.atEnd || !line.Read(stream, charset) ||
            line.tagOnly || !EqualPStrings(line.tag, nameTag, true))
            return false;
        // Copied at once, since the next Read replaces line.value and the name is needed only when
        // the line is added below.
        Str255 name;
        CopyPString(name, line.value, 255);
        if (line.atEnd || !line.Read(stream, charset) || line.tagOnly || !EqualPStrings(line.tag, colorTag, true))
            return false;
        Poste poste;
        poste.colorID = static_cast<std::uint16_t>(PStringToNum(line.value));
        if (!line.Next(stream, charset, Kind::kClosing, "DATA") || !line.Next(stream, charset, Kind::kOpening, "BUDGET"))
            return false;
        CPArray_T<BudgetItem> items;
        if (postes == nullptr)
            return false;
        // A new line needs an id above 0, while an existing line is taken under any id. A line not
        // kept is still read to its end, so that the stream stays in step with the next one.
        const bool kept = id > 0 || postes->Exists(id);
        if (!kept)
            ++skipped;
        else if (postes->Exists(id)) {
            // The stored record overwrites poste, so an existing line keeps its own colour, and
            // its name is not touched either. The stored months go no further than this variable:
            // the file's months replace them in Set below.
            CPArray_T<BudgetItem> stored;
            postes->Get(id, poste, stored);
        } else {
            // Added with an empty month list; Set puts the months in once they have all been read.
            postes->Add(id, name, poste, items);
        }
        std::int32_t months = 0;
        if (line.atEnd || !ReadXmdCount(stream, charset, months, line.atEnd))
            return false;
        for (std::int32_t m = 0; m < months; ++m) {
            BudgetItem item;
            if (!line.Next(stream, charset, Kind::kOpening, "DATA") || !line.Next(stream, charset, Kind::kValue, "MOIS"))
                return false;
            item.month = static_cast<std::uint16_t>(PStringToNum(line.value));
            if (!line.Next(stream, charset, Kind::kValue, "ANNEE"))
                return false;
            item.year = static_cast<std::uint16_t>(PStringToNum(line.value));
            if (!line.Next(stream, charset, Kind::kValue, "MONTANT"))
                return false;
            double amount = 0.0;
            // An amount that cannot be read becomes 0.0 and the month is still added, so one bad
            // value does not stop the import.
            item.montant = PStringToDouble(line.value, amount) ? amount : 0.0;
            items.AddItem(item);
            std::string text;
            std::int32_t lines = 0;
            if (!ReadXmdNoteBlock(stream, charset, line, text, lines))
                return false;
            // An empty note block gives lines as 0 and no note is made for it. The key comes from
            // the item just read, so month and year must be filled before this.
            if (lines >= 1 && kept)
                group.SetNote(kBudgetNote, static_cast<std::uint16_t>(id), BudgetKey(item), NoteText(text),
                              QLRSmallNoteInfos());
            if (!line.Next(stream, charset, Kind::kClosing, "DATA"))
                return false;
        }
        if (!line.Next(stream, charset, Kind::kClosing, "BUDGET") ||
            !line.Next(stream, charset, Kind::kClosing, "POSTE"))
            return false;
        // Gives the line its whole month list in one call, after its closing tags have been
        // checked. A POSTE that breaks off midway does not reach it.
        if (kept)
            postes->Set(id, poste, items);
    }
    return line.Next(stream, charset, Kind::kClosing, "PBDG");
}

bool ReadFactures(QLRUserPreferences& group, CPStream& stream, std::int16_t charset, CPXmdLine& line) {
    // Each invoice is read whole before it is added, so one that breaks off leaves nothing behind;
    // those before it stay. Imported invoices are added as new and are not matched with any the
    // group has.
    std::int32_t count = 0;
    if (line.atEnd || !ReadXmdCount(stream, charset, count, line.atEnd))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        Facture facture;
        std::string note;
        bool hasNote = false;
        if (!group.ReadXmdFacture(stream, charset, facture, note, hasNote))
            return false;
        // Set by AddFacture. The note is filed under this new position and not under the ID in the
        // file, which comes from the exporting group and may belong to another invoice here.
        std::uint32_t position = 0;
        group.AddFacture(facture, position, false);
        if (hasNote)
            group.SetNote(kXmdFactureNote, position, 0, NoteText(note), QLRSmallNoteInfos());
    }
    // The stream stands after the last FACTURE: the block's end comes next.
    return line.Next(stream, charset, Kind::kClosing, "FACTURES");
}

}  // namespace

bool QLRUserPreferences::ReadXmdFacture(CPStream& stream, std::int16_t charset, Facture& facture,
                                        std::string& note, bool& hasNote) {
    // Uses a line of its own and consumes everything from the opening to the closing FACTURE tag.
    // After a false result the invoice may be partly filled and must not be added.
    CPXmdLine line;
    hasNote = false;
    note.clear();
    if (!line.Next(stream, charset, Kind::kOpening, "FACTURE") || !line.Next(stream, charset, Kind::kValue, "ID"))
        return false;
    QLRFactureDataStructure fields(this);
    // Each value line finds its field by name: the names are worked out once for the invoice.
    const CPHeldFieldInfo heldFields(fields);
    // The header values must be read before the lines, since they decide how many lines the
    // invoice has for SetLigne to fill.
    if (line.atEnd || !ReadXmdData(stream, &facture, fields, charset, line.atEnd))
        return false;
    std::int32_t count = 0;
    if (!line.Next(stream, charset, Kind::kOpening, "LIGNES") || line.atEnd ||
        !ReadXmdCount(stream, charset, count, line.atEnd))
        return false;
    QLRLigneFactureDataStructure lineFields(this);
    const CPHeldFieldInfo heldLineFields(lineFields);
    for (std::int32_t n = 1; n <= count; ++n) {
        if (!line.Next(stream, charset, Kind::kOpening, "LIGNE") || !line.Next(stream, charset, Kind::kValue, "ID"))
            return false;
        LigneFacture ligne;
        if (line.atEnd || !ReadXmdData(stream, &ligne, lineFields, charset, line.atEnd))
            return false;
        // The header's line count made the lines; one beyond them is dropped.
        if (static_cast<std::uint32_t>(n) <= facture.CountLignes())
            facture.SetLigne(static_cast<std::uint32_t>(n), ligne);
        if (!line.Next(stream, charset, Kind::kClosing, "LIGNE"))
            return false;
    }
    if (!line.Next(stream, charset, Kind::kClosing, "LIGNES"))
        return false;
    std::int32_t lines = 0;
    if (!ReadXmdNoteBlock(stream, charset, line, note, lines))
        return false;
    // Tells an empty note block, which is present for an invoice without a note, from a real one.
    hasNote = lines >= 1;
    return line.Next(stream, charset, Kind::kClosing, "FACTURE");
}

namespace {

// The accounts: each a new account file in the group's folder under its entry, filled with its
// own content.
bool ReadComptes(QLRUserPreferences& group, CPStream& stream, std::int16_t charset, CPXmdLine& line,
                 std::int32_t& skipped) {
    std::int32_t count = 0;
    if (line.atEnd || !ReadXmdCount(stream, charset, count, line.atEnd))
        return false;
    CPResourceSet* entries = group.GetComptesSet();
    QLRContainerServices* container = group.GetApplication();
    if (entries == nullptr)
        return false;
    // The account files go into the folder that holds the group's own file.
    CPFileSpec groupFile, folder;
    group.GetFileSpec(groupFile);
    GetParentFolderSpec(groupFile, folder);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!line.Next(stream, charset, Kind::kOpening, "COMPTE") || !line.Next(stream, charset, Kind::kValue, "ID"))
            return false;
        const std::int32_t number = PStringToNum(line.value);
        // Stricter than for the budget lines: an account id must be at least 1, and the test comes
        // before the value is narrowed to 16 bits.
        if (number < 1 || number > 32767)
            return false;
        const auto id = static_cast<std::int16_t>(number);
        if (!line.Next(stream, charset, Kind::kValue, "NAME"))
            return false;
        const CPPString read = CPPString::FromPStringTruncated(line.value, 32);
        // The name is a file's in the group's folder, never a way out of it.
        for (int i = 1; i <= read.Length(); ++i)
            if (read.CharAt(i) == '/' || read.CharAt(i) == 0)
                return false;
        // On this system an account file is known by its extension.
        CPPString name = QLRUserPreferences::CompteFileNameOf(read);
        CPFileSpec file;
        // A file already there, or an id already listed: creating the account would replace
        // another account's file or entry.
        if (name.Length() == 0 || MakeFileSpecInFolder(folder, name, file) || FolderSpecExists(file) ||
            entries->Exists(id)) {
            QLRUserPreferences::WarnCompteFileExists(name);
            return false;
        }
        QLRContainerCompte* made = nullptr;
        if (container == nullptr || !container->NewCompte(file, made, 0) || made == nullptr)
            return false;
        // From here the new account is owned, so each early return below closes it. compte is a
        // plain pointer into it and must not be used after account.reset().
        std::unique_ptr<QLRContainerCompte> account(made);
        QLRCompte* compte = made->GetCompteDocument();
        if (group.AddCompte(file, id) == 0)
            return false;
        // The entry is handed to the reader as a pointer to its id, as the export does, so it has
        // to be in the list already: AddCompte comes first.
        QLRUserCompteDataStructure entryFields(entries);
        std::int16_t entryID = id;
        if (line.atEnd || !ReadXmdData(stream, &entryID, entryFields, charset, line.atEnd))
            return false;
        // The entry is named by its file.
        entries->SetName(id, name);
        group.AttachCompte(compte);
        // Reads only if the entry did not end the file. The account's count of skipped records is
        // added before the result is tested, so it reaches the final report even when the content
        // breaks off.
        const bool whole = !line.atEnd && compte->ReadXmdContent(stream, charset, true);
        skipped += compte->GetXmdSkippedCount();
        if (!whole)
            return false;
        container->ShowDisplay(kCompteDisplay);
        account.reset();
        // The position is looked up by id after the account has been closed, and the entry is then
        // given the file's specification.
        std::int32_t position = 0;
        if (group.GetCompteIndex(id, position))
            group.SetCompteFileSpec(position, file);
        if (!line.Next(stream, charset, Kind::kClosing, "COMPTE"))
            return false;
    }
    return line.Next(stream, charset, Kind::kClosing, "COMPTES");
}

}  // namespace

namespace {

// A shared list's block, merged by id; the line after it must close it.
bool ReadListBlock(QLRUserPreferences& group, const ListBlock& block, CPStream& stream, std::int16_t charset,
                   CPXmdLine& line, std::int32_t& skipped) {
    const CPPString tag = CPPString::FromFourCharCode(block.type);
    std::unique_ptr<CPResourceStructure> structure = block.make(group);
    // Applies to the securities, whose table entry returns null, and to any list this group has no
    // set for.
    if (structure == nullptr)
        return SkipBlock(stream, charset, line, tag);
    // Next takes a C string while the tag is a Pascal one: its text starts after the length byte
    // and has no terminator of its own. Copying by length keeps the trailing blank of "TVA ".
    const std::string closing(reinterpret_cast<const char*>(tag.GetPtr() + 1), tag.Length());
    return !line.atEnd && ReadXmdResourceSet(stream, *structure, charset, line.atEnd, &skipped) &&
           line.Next(stream, charset, Kind::kClosing, closing.c_str());
}

}  // namespace

bool QLRUserPreferences::ReadXmdContent(CPStream& stream, std::int16_t charset) {
    // Starts the count for this import. The budget lines, the shared lists and the accounts add
    // the records they leave out, and ImportXmd reports the total.
    mXmdSkipped = 0;
    try {
        return ReadXmdGroupe(stream, charset);
    } catch (std::int16_t code) {
        // A field text the descriptors refuse comes as a bare code: the import says what failed.
        if (code == cp_error::kAlreadyReported)
            throw;
        throw CPException::FromStringList(kGroupTexts, kGroupImportFailed);
    }
}

bool QLRUserPreferences::ReadXmdGroupe(CPStream& stream, std::int16_t charset) {
    // Settings are gathered in records and reach the group only at the end, while lists, budget
    // lines, invoices and accounts go in as they are read. An import that fails midway therefore
    // leaves the settings as they were, apart from a password already set.
    CPDialDialog dialog(kXmdMessages, kImportProgress, 0, 0);
    // Set while the content is read.
    const ValueForScope importing(mImporting, std::uint8_t{1});
    SettingsRecords records;
    // A file without ECHEANCIER_AUTO thus leaves this flag off, whatever the record's own default
    // is.
    records.echeancier.synchronize = 0;
    const std::vector<Key> keys = SettingsKeys(records);

    // The French franc is taken out before any block is read, so after the import it is there only
    // if the file's own currency list brings it.
    if (CPResourceSet* devises = GetDevisesSet(); devises != nullptr && devises->ExistsNamed(XmdTag("FRF")))
        devises->Remove(devises->GetIDByName(XmdTag("FRF")));

    const std::uint32_t size = stream.GetSize();
    // The progress below divides by the size, so an empty stream has to be refused first.
    if (size == 0)
        return false;
    CPXmdLine line;
    if (!line.Read(stream, charset) || !line.IsOpening("GROUPE"))
        return false;
    Str255 groupName = {0};
    while (!line.atEnd && line.Read(stream, charset)) {
        // Multiplied in 64 bits, because position times 100 no longer fits 32 bits beyond about
        // 42.9 million bytes. At 50,000,000 of 100,000,000 bytes it gives 50.
        dialog.SetProgress(static_cast<std::int32_t>(static_cast<std::uint64_t>(stream.GetPosition()) * 100 / size));
        if (!line.tagOnly) {
            if (line.Is("NOM")) {
                // Kept for the password question alone; the group is not renamed by it.
                CopyPString(groupName, line.value, 255);
            } else if (line.Is("MOTDEPASSE")) {
                if (EqualPStrings(line.value, XmdTag("YES"), false)) {
                    CPPString prompt = CPPString::FromStringList(kPasswordList, kPasswordPrompt);
                    ReplaceParam(prompt, 1, groupName);
                    Str255 password = {0};
                    // If the user cancels or enters nothing, no password is set and the import
                    // goes on.
                    if (AskPassword(prompt, password) && password[0] != 0)
                        SetPassword(true, password);
                }
            } else {
                // The first key with this tag takes the value. A tag that no key has is dropped
                // without an error, so a file with settings unknown here can still be read.
                for (const Key& key : keys) {
                    if (line.Is(key.tag)) {
                        ReadKey(key, line.value);
                        break;
                    }
                }
            }
            continue;
        }
        // Each block reader consumes its own closing tag, so one met here, such as that of GROUPE,
        // asks for nothing. The loop is ended by the end of the data, not by that tag.
        if (line.closing)
            continue;
        // The readers are entered just after the opening tag and return just after the closing
        // one, so the blocks may come in any order. A false from one of them ends the import.
        if (line.Is("PBDG")) {
            if (!ReadPostes(*this, stream, charset, line, mXmdSkipped))
                return false;
        } else if (line.Is("FACTURES")) {
            if (!ReadFactures(*this, stream, charset, line))
                return false;
        } else if (line.Is("COMPTES")) {
            if (!ReadComptes(*this, stream, charset, line, mXmdSkipped))
                return false;
        } else {
            // Stays null for a tag that neither table knows. That is not an error: the lines of
            // such a block simply pass through this loop, and those that match nothing are
            // ignored.
            const ListBlock* found = nullptr;
            for (const ListBlock& block : kListBlocks)
                if (EqualPStrings(line.tag, CPPString::FromFourCharCode(block.type), true))
                    found = &block;
            for (const ListBlock& block : kReadOnlyBlocks)
                if (EqualPStrings(line.tag, CPPString::FromFourCharCode(block.type), true))
                    found = &block;
            if (found != nullptr && !ReadListBlock(*this, *found, stream, charset, line, mXmdSkipped))
                return false;
        }
    }
    // Reached only when everything before it was read without a failure.
    SetUserAddress(records.address);
    SetBackupPrefs(records.backup);
    SetSendSoldesPrefs(records.soldes);
    SetEcheancierPrefs(records.echeancier);
    SetAchatsPrefs(records.achats);
    SetFacturesPrefs(records.factures);
    SetSiteMarchandPrefs(records.site);
    // Without the question that adapting the lists asks.
    SetAuteurActivitePrefs(records.auteur, false);
    // No accounts module is attached to the group yet: the list's record is the group's.
    SetComptesPrefs(records.comptes);
    // The display is refreshed after all the settings are in place; a group without an application
    // object just skips it.
    if (QLRContainerServices* container = GetApplication())
        container->ShowDisplay(kGroupDisplay);
    return true;
}
