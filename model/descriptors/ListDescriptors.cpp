/*
 * Shows the records of the shared lists as numbered fields: a table for each list gives every
 * place its key, type and size, and plain fields are read and written through that table alone.
 * Where the shown form differs from the stored one, the class overrides GetShownField and
 * SetShownField, which return true once they have dealt with a field and false to leave it to the
 * table. Those overrides turn ids into names of linked records, flags into texts or kinds, and
 * splits into one text, and the set side undoes what the get side does. The helpers at the top
 * exchange Pascal strings with caller buffers, so a text field needs 256 bytes of room.
 */
#include "model/descriptors/ListDescriptors.h"
#include "model/descriptors/DescriptorFields.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "model/context/QLRUserServices.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

using namespace cp_field_type;
using namespace qlr_descriptor;

// ---- Field tables ------------------------------------------------------------------------------

// A field shown as `type` of `size` bytes over the record's fields from `first` to `last`.
#define QLR_FIELD_OVER(Record, first, last, key, type, size)                                              \
    ::cp_field_table::ShownField(key, type, size, offsetof(Record, first),                                \
                                 offsetof(Record, last) + CP_FIELD_WIDTH(Record, last) - offsetof(Record, first), \
                                 sizeof(Record))

// An entry's place, counted from 1, is its field number. The three empty entries keep places 2 to
// 4 taken, so 'gSol' stays field 5; dropping one would renumber every field after it.
constexpr CPFieldEntry kUserCompteFields[] = {
    CP_NAME_FIELD(),
    CP_NO_FIELD(),  // "Fichier"
    CP_NO_FIELD(),  // "Ouvert"
    CP_NO_FIELD(),  // "Compte"
    CP_FIELD(UserCompte, solde, "gSol", kBoolean),
    CP_FIELD(UserCompte, tresor, "gTre", kBoolean),
    CP_FIELD(UserCompte, bilan, "gBil", kBoolean),
    CP_FIELD(UserCompte, filters, "gFil", kBoolean),
    CP_FIELD(UserCompte, titres, "gPor", kBoolean),
    CP_FIELD(UserCompte, budget, "gBud", kBoolean),
    CP_FIELD(UserCompte, echeancier, "gEch", kBoolean),
    CP_FIELD(UserCompte, pro, "gPro", kBoolean),
};

constexpr CPFieldEntry kColorFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(RGBColor, red, "red ", kShort),
    CP_FIELD(RGBColor, green, "gren", kShort),
    CP_FIELD(RGBColor, blue, "blue", kShort),
};

// Places in the table below, counted from 1: they must move with their entries, or GetFieldText
// would format the wrong fields as numbers.
enum : std::int16_t { kDeviseTaux = 2, kDeviseBase = 3 };
constexpr CPFieldEntry kDeviseFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Devise, taux, "taux", kNumber),
    CP_FIELD(Devise, base, "base", kNumber),
    CP_FIELD(Devise, monnaie, "monn", kPString),
    CP_FIELD_SIZED(Devise, symbol, "symb", kPString, 5),
};

// These two fields have no bytes in the record. They are computed entries because the group keeps
// the filing of a category, and GetShownField and SetShownField go there for it.
enum : std::int16_t { kCategoriePoste = 3, kCategorieFamille = 8 };
constexpr CPFieldEntry kCategorieFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Categorie, type, "dep ", kEnum),
    CP_COMPUTED_FIELD("post", kPString, 256),
    CP_FIELD(Categorie, objectif, "objt", kNumber),
    CP_FIELD(Categorie, colorID, "colr", kShort),
    // Both name the account number; a look-up by key finds the first.
    CP_FIELD(Categorie, noCompte, "ncpt", kPString),
    CP_FIELD(Categorie, noCompte, "ncpt", kPString),
    CP_COMPUTED_FIELD("fami", kPString, 256),
    CP_FIELD(Categorie, dontExportAchatVente, "noex", kBoolean),
    CP_FIELD(Categorie, dontExportTiers, "noti", kBoolean),
};

constexpr CPFieldEntry kAffectationFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Affectation, objectif, "objt", kNumber),
    CP_FIELD(Affectation, colorID, "colr", kShort),
};

constexpr CPFieldEntry kPosteFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Poste, colorID, "colr", kShort),
};

// Fields whose shown form is not the stored one. Each covers two stored members, a flag followed
// by an id or a kind, so GetShownField and SetShownField must convert them by hand.
enum : std::int16_t { kModeChequier = 3, kModeVirement = 4, kModeDebit = 5, kModeCredit = 8 };
constexpr std::size_t kFirstCardField = 11;
constexpr std::size_t kLastCardField = 14;
// The 'chq ' and 'vir ' entries show 256-byte texts over a much smaller stored pair, and 'deb '
// and 'crd ' one byte over a flag and a kind. The shown size is therefore the size of the caller's
// buffer, not that of the stored bytes.
constexpr CPFieldEntry kModeFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Mode, type, "type", kEnum),
    QLR_FIELD_OVER(Mode, askForChequier, chequierID, "chq ", kPString, 256),
    QLR_FIELD_OVER(Mode, askForVirement, virementID, "vir ", kPString, 256),
    QLR_FIELD_OVER(Mode, debitModeType.Enabled, debitModeType.ModeType, "deb ", kEnum, 1),
    CP_FIELD(Mode, debitModeType.Types.Differed.MonthDay, "deb1", kShort),
    CP_FIELD(Mode, debitModeType.Types.Differed.StopDay, "deb2", kShort),
    QLR_FIELD_OVER(Mode, creditModeType.Enabled, creditModeType.ModeType, "crd ", kEnum, 1),
    CP_FIELD(Mode, creditModeType.Types.Differed.MonthDay, "crd1", kShort),
    CP_FIELD(Mode, creditModeType.Types.Differed.StopDay, "crd2", kShort),
    CP_FIELD_SIZED(Mode, noCarte, "ncrt", kPString, 21),
    CP_FIELD(Mode, expirationCarte, "ecrt", kDate),
    CP_FIELD_SIZED(Mode, titulaireCarte, "tcrt", kPString, 31),
    CP_FIELD_SIZED(Mode, noAppelCarte, "acrt", kPString, 15),
    CP_FIELD(Mode, releveSepare, "rsep", kBoolean),
    CP_FIELD(Mode, colorID, "colr", kShort),
};

// The group's modes: the same places, without the card fields.
constexpr std::array<CPFieldEntry, std::size(kModeFields)> WithoutCardFields() {
    // Starts from empty entries and fills them at compile time, with the same length as the full
    // table.
    std::array<CPFieldEntry, std::size(kModeFields)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Indexes count from 0 and field numbers from 1. Entries 11 to 14 are blanked rather than
        // removed, so 'rsep' stays field 15 and 'colr' field 16 in both tables.
        const std::size_t n = i + 1;
        fields[i] = n >= kFirstCardField && n <= kLastCardField ? cp_field_table::kNoField : kModeFields[i];
    }
    return fields;
}
constexpr auto kUserModeFields = WithoutCardFields();

// One table serves all the lists of which just the name is described; they differ by the list
// number given to the constructor.
constexpr CPFieldEntry kNameOnlyFields[] = {
    CP_NAME_FIELD(),
};

// Both the place of the splits and the length of the full table: the constructor hides the splits
// by taking one entry fewer. The splits must therefore stay last, and a field added after them
// would need that count changed.
enum : std::int16_t { kTitreSplits = 10 };
constexpr CPFieldEntry kTitreFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD_SIZED(Titre, codeISIN, "isin", kPString, 13),
    CP_FIELD_SIZED(Titre, codeSICOVAM, "sico", kPString, 11),
    CP_FIELD(Titre, initialQuantity, "iqty", kNumber),
    CP_FIELD(Titre, initialSolde, "isol", kNumber),
    CP_FIELD(Titre, initialPAMP, "ipmp", kNumber),
    CP_FIELD(Titre, coursAchat, "acha", kNumber),
    CP_FIELD(Titre, coursVente, "vent", kNumber),
    CP_FIELD(Titre, dateMAJ, "updt", kDate),
    QLR_FIELD_OVER(Titre, nbOfSplits, splits, "spli", kPString, 256),
};

// Stored as a rank within the cheque book but shown as a cheque number, hence the 4-byte shown
// size and the conversion in GetShownField.
enum : std::int16_t { kChequierNext = 4 };
constexpr CPFieldEntry kChequierFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD_SIZED(Chequier, prefix, "pref", kPString, 7),
    CP_FIELD(Chequier, first, "frst", kLong),
    CP_FIELD_AS(Chequier, next, "next", kLong, 4),
    CP_FIELD(Chequier, number, "nbr ", kShort),
};

// The link is shown in one byte although the stored id has 16 bits, and the months are shown as
// text although they are stored as a filter value.
enum : std::int16_t { kSimulationLink = 4, kSimulationMonths = 9 };
constexpr CPFieldEntry kSimulationFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Simulation, type, "kind", kEnum),
    CP_FIELD(Simulation, enabled, "enab", kEnum),
    CP_FIELD_AS(Simulation, resID, "link", kEnum, 1),
    CP_FIELD(Simulation, next, "next", kDate),
    CP_FIELD(Simulation, nextDay, "nday", kShort),
    CP_FIELD(Simulation, periode, "dlay", kShort),
    CP_FIELD(Simulation, periodeUnit, "dlau", kEnum),
    CP_FIELD_AS(Simulation, monthFilter, "filt", kPString, 256),
    // Here 'lid?' is the date limit and 'lin?' the number limit.
    CP_FIELD(Simulation, hasDateLimit, "lid?", kBoolean),
    CP_FIELD(Simulation, dateLimit, "limd", kDate),
    CP_FIELD(Simulation, hasNbrLimit, "lin?", kBoolean),
    CP_FIELD(Simulation, numberLimit, "limn", kShort),
    CP_FIELD(Simulation, number, "nth ", kShort),
    CP_FIELD(Simulation, libelle, "libl", kPString),
    CP_FIELD(Simulation, debCred, "type", kEnum),
    CP_FIELD(Simulation, montant, "mont", kPString),
};

// The fields that hold the id of a record in another set and are shown as its name. LinkOf maps
// each number to its set and its member, so a new link needs an entry there as well as here and in
// the table.
enum : std::int16_t {
    kLibelleMode = 3,
    kLibelleCategorie = 5,
    kLibelleAffectation = 6,
    kLibelleTaux = 8,
    kLibelleTiers = 9,
    kLibelleAffaire = 10,
};
constexpr CPFieldEntry kLibelleTelFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD_SIZED(LibelleTelematique, libelle, "libl", kPString, 100),
    CP_FIELD_AS(LibelleTelematique, mode, "mode", kPString, 256),
    CP_FIELD(LibelleTelematique, mois, "mois", kShort),
    CP_FIELD_AS(LibelleTelematique, categorie, "cate", kPString, 256),
    CP_FIELD_AS(LibelleTelematique, affectation, "affe", kPString, 256),
    CP_FIELD(LibelleTelematique, pointe, "poin", kBoolean),
    CP_FIELD_AS(LibelleTelematique, tva, "taux", kPString, 256),
    CP_FIELD_AS(LibelleTelematique, tiers, "tier", kPString, 256),
    CP_FIELD_AS(LibelleTelematique, affaire, "affa", kPString, 256),
};

#undef QLR_FIELD_OVER

// The length comes from the array itself, so it cannot drift from the entries. The result merely
// points at them, which is why the arrays have to outlive every structure built over them, as
// constants at namespace level do.
template <std::size_t N>
constexpr CPFieldTable ListTable(const CPFieldEntry (&fields)[N], std::int16_t nameList) {
    return {std::span<const CPFieldEntry>(fields, N), nameList};
}

// ---- Texts -------------------------------------------------------------------------------------

constexpr std::int16_t kModeTexts = 375;
// Places in the kModeTexts list of the texts that stand for a choice made at entry. The get side
// shows them and the set side compares with them, so both must use the same places for a text to
// read back.
constexpr std::uint32_t kChequierAtEntry = 5;
constexpr std::uint32_t kVirementAtEntry = 42;
// The length of a Pascal string sits in one byte, so 255 is the most it can state.
constexpr std::size_t kMaxText = 255;

// A field's text as the base buffers hold it: a Pascal string of at most 255 characters.
void PutText(void* data, std::string_view text) {
    auto* bytes = static_cast<unsigned char*>(data);
    // The cut comes before the length byte is written: a text of 256 characters would otherwise
    // store a length of 0 and still copy past the 256-byte buffer.
    const std::size_t length = std::min(text.size(), kMaxText);
    bytes[0] = static_cast<unsigned char>(length);
    std::memcpy(bytes + 1, text.data(), length);
}

// Writing the length byte is enough; whatever follows it in the buffer is left as it was.
void PutEmptyText(void* data) {
    static_cast<unsigned char*>(data)[0] = 0;
}

// The text a set operation received, whole.
std::string TextOf(const void* data) {
    // The length is read as an unsigned byte, so lengths from 128 to 255 stay positive, and it
    // bounds the copy, so a zero byte inside the text does not end it.
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

// The source is copied out in full before the destination is written, so the two may overlap. The
// destination must have room for 255 characters and the length byte.
void CopyText(const void* data, StringPtr text) {
    PutText(text, TextOf(data));
}

bool IsListText(const void* data, std::int16_t list, std::uint32_t index) {
    Str255 expected;
    GetListString(list, index, expected);
    return EqualPStrings(static_cast<ConstStringPtr>(data), expected, true);
}

std::string PString(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// ---- Debit and credit kinds of a mode ----------------------------------------------------------

// 0 when the mode type is off, else its kind + 1.
std::uint8_t KindOf(const ModeTypeInfo& info) {
    // The added 1 frees 0 to mean off: an enabled mode of kind 2 gives 3, and an enabled mode of
    // kind 0 gives 1.
    return info.Enabled != 0 ? static_cast<std::uint8_t>(info.ModeType + 1) : 0;
}

// Reverse of KindOf: 3 gives an enabled mode of kind 2, and 0 clears the flag and the kind
// together. The day settings of the mode are not touched, since they are fields of their own.
void SetKind(ModeTypeInfo& info, std::uint8_t value) {
    info.Enabled = value != 0 ? 1 : 0;
    info.ModeType = value != 0 ? static_cast<std::uint8_t>(value - 1) : 0;
}

// ---- Splits of a security ----------------------------------------------------------------------

std::string NumberText(std::int32_t value) {
    Str255 text;
    NumToPString(value, text);
    return PString(text);
}

// "{date,from,to}" for each split, one after the other, cut at 255 characters.
std::string SplitsText(const Titre& titre) {
    std::string text;
    // The stored count is bounded by the size of the array, so a record with a larger count does
    // not lead to a read past its splits.
    const std::size_t count = std::min<std::size_t>(titre.nbOfSplits, Titre::kMaxSplits);
    for (std::size_t i = 0; i < count && text.size() < kMaxText; ++i) {
        const TitreSplit split = titre.splits[i];
        Str255 date;
        DateToPString(split.date, date);
        text += '{';
        text += PString(date);
        text += ',';
        text += NumberText(split.from);
        text += ',';
        text += NumberText(split.to);
        text += '}';
    }
    // The last group may run past the limit before the loop stops, and is then cut in the middle.
    // It thereby loses its closing brace, so ReadSplitsText skips it instead of reading a
    // shortened number. The minimum keeps a short text from being padded.
    text.resize(std::min(text.size(), kMaxText));
    return text;
}

std::int32_t IntegerOf(std::string_view text) {
    const CPPString s = CPPString::FromCStringTruncated(std::string(text).c_str(), 255);
    return PStringToNum(s);
}

// The part before the first comma, the rest after it.
std::string_view TakeUpToComma(std::string_view& text) {
    // Without a comma the whole text is the part and nothing is left, so a further call gives an
    // empty part. With 'a,1,2' the first call returns 'a' and leaves '1,2'.
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    return part;
}

// The groups up to each closing brace, braces dropped: date, from and to. A group whose date is
// not a date adds nothing; groups past the eight the record holds are dropped.
void ReadSplitsText(std::string_view text, Titre& titre) {
    // The count is reset first, so the text replaces the former splits instead of adding to them,
    // and an empty text leaves none. Array entries beyond the new count keep their old bytes.
    titre.nbOfSplits = 0;
    for (;;) {
        // Text after the last closing brace forms no group and is ignored.
        const std::size_t close = text.find('}');
        if (close == std::string_view::npos)
            break;
        const std::string_view group = text.substr(0, close + 1);
        // The group is consumed before it is examined, because the two 'continue' statements below
        // would otherwise loop forever on the same group.
        text.remove_prefix(close + 1);
        // Drops the first and last characters without looking at the first, so '{d,1,2}' gives
        // 'd,1,2'. Groups must follow one another directly: a space between two of them would be
        // dropped in place of the brace, and the date would not be recognised. The size test
        // covers a lone '}', for which the subtraction would wrap around.
        std::string_view inner = group.size() >= 2 ? group.substr(1, group.size() - 2) : std::string_view();
        const CPPString dateText = CPPString::FromCStringTruncated(std::string(TakeUpToComma(inner)).c_str(), 255);
        CPDate date = 0;
        if (!TextToCPDate(dateText, date, false) || date == 0)
            continue;
        if (titre.nbOfSplits >= Titre::kMaxSplits)
            continue;
        TitreSplit split;
        split.date = date;
        // The order of the calls matters: the date has already been taken off, this takes the next
        // part, and the line below uses what remains. Both numbers are kept in 16 bits, so 65537
        // would be stored as 1.
        split.from = static_cast<std::uint16_t>(IntegerOf(TakeUpToComma(inner)));
        split.to = static_cast<std::uint16_t>(IntegerOf(inner));
        titre.splits[titre.nbOfSplits] = split;
        // The count grows after the split is in place, so it states how many entries are filled
        // and is the index of the next free one.
        titre.nbOfSplits = static_cast<std::uint16_t>(titre.nbOfSplits + 1);
    }
}

}  // namespace

// ---- Account entries, colours, currencies ------------------------------------------------------

QLRUserCompteDataStructure::QLRUserCompteDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kUserCompteFields, 382)) {}

QLRColorDataStructure::QLRColorDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kColorFields, 380)) {}

QLRDeviseDataStructure::QLRDeviseDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kDeviseFields, 381)) {}

// The rate and the base are formatted here from their numeric value; the other fields keep the
// text the base class gives.
void QLRDeviseDataStructure::GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) {
    if (n != kDeviseTaux && n != kDeviseBase) {
        QLRListRecordStructure_T::GetFieldText(record, n, text, raw);
        return;
    }
    // Starting at 0 gives a defined text even if the read writes nothing.
    double value = 0;
    GetFieldData(record, n, &value, raw);
    DoubleToPString(text, 5, false, value);
}

// ---- Categories, allocations, budget items -----------------------------------------------------

QLRCategorieDataStructure::QLRCategorieDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kCategorieFields, 384)) {}

// Goes from the id to the category's name, from that name to the id the group files it under, and
// from that id to the name of the budget item or family. The stored record plays no part, hence
// its unnamed parameter.
bool QLRCategorieDataStructure::GetShownField(const Categorie&, std::int16_t id, std::int16_t n, void* data) {
    if (n != kCategoriePoste && n != kCategorieFamille)
        return false;
    // Written before the look-ups, so that a missing group or an unfiled category yields an empty
    // text rather than whatever the buffer held.
    PutEmptyText(data);
    QLRUserServices* group = GetCurrentUserPreferences();
    if (group == nullptr)
        return true;
    Str255 name;
    GetResourceSet()->GetName(id, name);
    std::int16_t filedUnder = 0;
    if (n == kCategoriePoste ? group->GetCategoriePoste(name, filedUnder)
                             : group->GetCategorieFamille(name, filedUnder))
        GetLinkedName(n == kCategoriePoste ? group->GetPostes() : group->GetCatFamilies(), filedUnder,
                      static_cast<StringPtr>(data));
    return true;
}

// The change goes to the current group, under the category's name, and the record passed in is
// left alone.
bool QLRCategorieDataStructure::SetShownField(Categorie&, std::int16_t id, std::int16_t n, const void* data) {
    if (n != kCategoriePoste && n != kCategorieFamille)
        return false;
    QLRUserServices* group = GetCurrentUserPreferences();
    if (group == nullptr)
        return false;
    Str255 name, under;
    GetResourceSet()->GetName(id, name);
    CopyText(data, under);
    // The group adds a budget item or family it lacks; one it cannot file under stays as it was.
    if (n == kCategoriePoste)
        group->SetCategoriePoste(name, under, true);
    else
        group->SetCategorieFamille(name, under, true);
    return true;
}

QLRAffectationDataStructure::QLRAffectationDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kAffectationFields, 385)) {}

QLRPosteDataStructure::QLRPosteDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kPosteFields, 383)) {}

// ---- Payment modes -----------------------------------------------------------------------------

QLRUserModeDataStructure::QLRUserModeDataStructure(CPResourceSet* set)
    : QLRUserModeDataStructure(set, CPFieldTable{kUserModeFields, 386}) {}

// Lets the derived structure bring its own table, the one with the card fields, while sharing the
// conversions below.
QLRUserModeDataStructure::QLRUserModeDataStructure(CPResourceSet* set, CPFieldTable table)
    : QLRListRecordStructure_T(set, table) {}

// This structure has no set of cheque books to look in, so the cheque-book and transfer fields
// read as empty texts. The debit and credit kinds are written as single bytes, which matches the
// size of 1 in the table.
bool QLRUserModeDataStructure::GetShownField(const Mode& stored, std::int16_t, std::int16_t n, void* data) {
    switch (n) {
    case kModeChequier:
    case kModeVirement:
        PutEmptyText(data);
        return true;
    case kModeDebit:
        StoreUnaligned(data, KindOf(stored.debitModeType));
        return true;
    case kModeCredit:
        StoreUnaligned(data, KindOf(stored.creditModeType));
        return true;
    default:
        return false;
    }
}

// Whatever text is given, setting the cheque book or the transfer clears both the flag and the id,
// so the record agrees with the empty text the get side shows.
bool QLRUserModeDataStructure::SetShownField(Mode& stored, std::int16_t, std::int16_t n, const void* data) {
    switch (n) {
    case kModeChequier:
        stored.askForChequier = 0;
        stored.chequierID = 0;
        return true;
    case kModeVirement:
        stored.askForVirement = 0;
        stored.virementID = 0;
        return true;
    case kModeDebit:
        SetKind(stored.debitModeType, LoadUnaligned<std::uint8_t>(data));
        return true;
    case kModeCredit:
        SetKind(stored.creditModeType, LoadUnaligned<std::uint8_t>(data));
        return true;
    default:
        return false;
    }
}

// The cheque books are the set in which the 'chq ' field finds its names. It may be null, in which
// case setting a name leaves the mode without a cheque book.
QLRModeDataStructure::QLRModeDataStructure(CPResourceSet* set, CPResourceSet* chequiers)
    : QLRUserModeDataStructure(set, ListTable(kModeFields, 386)), mChequiers(chequiers) {}

bool QLRModeDataStructure::GetShownField(const Mode& stored, std::int16_t id, std::int16_t n, void* data) {
    auto* text = static_cast<StringPtr>(data);
    if (n == kModeChequier) {
        // The flag has priority over the id: the id is looked up when the choice is not left to
        // entry.
        if (stored.askForChequier != 0)
            GetListString(kModeTexts, kChequierAtEntry, text);
        else
            GetLinkedName(mChequiers, static_cast<std::int16_t>(stored.chequierID), text);
        return true;
    }
    if (n == kModeVirement) {
        // The fixed destination has no name this structure can reach.
        PutEmptyText(data);
        if (stored.askForVirement != 0)
            GetListString(kModeTexts, kVirementAtEntry, text);
        return true;
    }
    return QLRUserModeDataStructure::GetShownField(stored, id, n, data);
}

// Handles the two texts that need more than the parent offers and passes the rest on, including
// the debit and credit kinds.
bool QLRModeDataStructure::SetShownField(Mode& stored, std::int16_t id, std::int16_t n, const void* data) {
    if (n == kModeChequier) {
        // Both are cleared before the text is examined, so an empty or unknown name ends with no
        // cheque book, and the flag and an id are not set together.
        stored.askForChequier = 0;
        stored.chequierID = 0;
        const auto* text = static_cast<ConstStringPtr>(data);
        if (text[0] == 0)
            return true;
        // Tested before the names of the set, so a cheque book that bears the very text of the
        // choice at entry cannot be selected through this field.
        if (IsListText(data, kModeTexts, kChequierAtEntry)) {
            stored.askForChequier = 1;
        } else if (mChequiers != nullptr && mChequiers->ExistsNamed(text)) {
            const std::int16_t chequier = mChequiers->GetIDByName(text);
            Str255 name;
            // The id is kept if the record found under it really bears the name asked for;
            // otherwise the link stays at 0.
            if (EqualPStrings(mChequiers->GetName(chequier, name), text, true))
                stored.chequierID = static_cast<std::uint16_t>(chequier);
        }
        return true;
    }
    if (n == kModeVirement) {
        // Only the choice at entry has a text; the fixed destination is kept.
        stored.askForVirement = IsListText(data, kModeTexts, kVirementAtEntry) ? 1 : 0;
        return true;
    }
    return QLRUserModeDataStructure::SetShownField(stored, id, n, data);
}

// ---- Lists of names ----------------------------------------------------------------------------

QLRNameListDataStructure::QLRNameListDataStructure(CPResourceSet* set, std::int16_t nameList)
    : CPResourceStructure(set, ListTable(kNameOnlyFields, nameList)) {}

QLRDicoDataStructure::QLRDicoDataStructure(CPResourceSet* set) : QLRNameListDataStructure(set, 387) {}

QLRDestinationDataStructure::QLRDestinationDataStructure(CPResourceSet* set) : QLRNameListDataStructure(set, 388) {}

QLRFilterSetDataStructure::QLRFilterSetDataStructure(CPResourceSet* set) : QLRNameListDataStructure(set, 389) {}

// ---- Securities --------------------------------------------------------------------------------

QLRTitreDataStructure::QLRTitreDataStructure(CPResourceSet* set, bool withoutSplits)
    : QLRListRecordStructure_T(
          set, CPFieldTable{std::span<const CPFieldEntry>(kTitreFields, withoutSplits ? kTitreSplits - 1 : kTitreSplits),
                            391}),
      mWithoutSplits(withoutSplits) {}

bool QLRTitreDataStructure::GetShownField(const Titre& stored, std::int16_t, std::int16_t n, void* data) {
    if (n != kTitreSplits)
        return false;
    // SplitsText has already cut the text to 255 characters, so PutText shortens nothing further
    // here.
    PutText(data, SplitsText(stored));
    return true;
}

bool QLRTitreDataStructure::SetShownField(Titre& stored, std::int16_t, std::int16_t n, const void* data) {
    if (n != kTitreSplits)
        return false;
    ReadSplitsText(TextOf(data), stored);
    return true;
}

// ---- Cheque books ------------------------------------------------------------------------------

QLRChequierDataStructure::QLRChequierDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kChequierFields, 392)) {}

// `next` counts the cheques from 1.
bool QLRChequierDataStructure::GetShownField(const Chequier& stored, std::int16_t, std::int16_t n, void* data) {
    if (n != kChequierNext)
        return false;
    // The first cheque has rank 1, hence the subtraction: a book starting at 101 whose next rank
    // is 3 shows 103.
    StoreUnaligned(data, static_cast<std::int32_t>(stored.first + stored.next - 1));
    return true;
}

bool QLRChequierDataStructure::SetShownField(Chequier& stored, std::int16_t, std::int16_t n, const void* data) {
    if (n != kChequierNext)
        return false;
    // Reverse of the get side: 103 in a book starting at 101 gives 103 - 101 + 1 = 3. It depends
    // on the first number already stored, so when both are set, the first number has to be set
    // before this one.
    stored.next = static_cast<std::uint16_t>(LoadUnaligned<std::int32_t>(data) - static_cast<std::int32_t>(stored.first) + 1);
    return true;
}

// ---- Simulations -------------------------------------------------------------------------------

QLRSimulationDataStructure::QLRSimulationDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, ListTable(kSimulationFields, 397)) {}

bool QLRSimulationDataStructure::GetShownField(const Simulation& stored, std::int16_t, std::int16_t n, void* data) {
    if (n == kSimulationLink) {
        // Only the low byte: entities above 255 do not fit.
        StoreUnaligned(data, static_cast<std::uint8_t>(stored.resID & 0xFF));
        return true;
    }
    if (n == kSimulationMonths) {
        MonthFilterText(stored.monthFilter, static_cast<StringPtr>(data));
        return true;
    }
    return false;
}

bool QLRSimulationDataStructure::SetShownField(Simulation& stored, std::int16_t, std::int16_t n, const void* data) {
    if (n == kSimulationLink) {
        // The high byte of the id is kept, since the caller could see just the low one. An id of
        // 258 reads as 2, and setting 5 makes it 261, not 5.
        stored.resID = static_cast<std::uint16_t>((stored.resID & 0xFF00) | LoadUnaligned<std::uint8_t>(data));
        return true;
    }
    if (n == kSimulationMonths) {
        stored.monthFilter = MonthFilterFromText(stored.monthFilter, static_cast<ConstStringPtr>(data));
        return true;
    }
    return false;
}

// ---- Bank-label rules --------------------------------------------------------------------------

QLRLibelleTelDataStructure::QLRLibelleTelDataStructure(CPResourceSet* set, CPResourceSet* categories,
                                                       CPResourceSet* affectations, CPResourceSet* modes,
                                                       CPResourceSet* tauxTVA, CPResourceSet* tiers,
                                                       CPResourceSet* affaires)
    : QLRListRecordStructure_T(set, ListTable(kLibelleTelFields, 398)) {
    // LinkOf picks among these sets by field number. The order of the parameters is not that of
    // the fields, so callers must go by the parameter names.
    mLinks.categories = categories;
    mLinks.affectations = affectations;
    mLinks.modes = modes;
    mLinks.tauxTVA = tauxTVA;
    mLinks.tiers = tiers;
    mLinks.affaires = affaires;
}

// The one place that ties a field number to its set and its member, shared by the get and the set
// side so that they cannot disagree. When the field is no link it returns false and leaves both
// outputs untouched. A true result says nothing about the set, which may be null if the
// constructor was given none.
bool QLRLibelleTelDataStructure::LinkOf(std::int16_t n, CPResourceSet*& set,
                                        std::uint16_t LibelleTelematique::*& field) const {
    struct Link {
        std::int16_t n;
        CPResourceSet* QLRTemplateLinks::*set;
        std::uint16_t LibelleTelematique::*field;
    };
    // Pointers to members let a constant table serve every instance and every record: field 8
    // gives the VAT-rate set of this structure and the 'tva' member of whichever record the caller
    // applies it to.
    static constexpr Link kLinks[] = {
        {kLibelleMode, &QLRTemplateLinks::modes, &LibelleTelematique::mode},
        {kLibelleCategorie, &QLRTemplateLinks::categories, &LibelleTelematique::categorie},
        {kLibelleAffectation, &QLRTemplateLinks::affectations, &LibelleTelematique::affectation},
        {kLibelleTaux, &QLRTemplateLinks::tauxTVA, &LibelleTelematique::tva},
        {kLibelleTiers, &QLRTemplateLinks::tiers, &LibelleTelematique::tiers},
        {kLibelleAffaire, &QLRTemplateLinks::affaires, &LibelleTelematique::affaire},
    };
    for (const Link& link : kLinks) {
        if (link.n == n) {
            set = mLinks.*link.set;
            field = link.field;
            return true;
        }
    }
    return false;
}

bool QLRLibelleTelDataStructure::GetShownField(const LibelleTelematique& stored, std::int16_t, std::int16_t n,
                                               void* data) {
    CPResourceSet* linked = nullptr;
    std::uint16_t LibelleTelematique::*field = nullptr;
    if (!LinkOf(n, linked, field))
        return false;
    // The record holds ids as unsigned 16-bit values while the sets use signed ones, so the cast
    // restores an id such as -1 from 65535.
    GetLinkedName(linked, static_cast<std::int16_t>(stored.*field), static_cast<StringPtr>(data));
    return true;
}

// Only the id is stored, never the name's text.
bool QLRLibelleTelDataStructure::SetShownField(LibelleTelematique& stored, std::int16_t, std::int16_t n,
                                               const void* data) {
    CPResourceSet* linked = nullptr;
    std::uint16_t LibelleTelematique::*field = nullptr;
    if (!LinkOf(n, linked, field))
        return false;
    Str255 name;
    CopyText(data, name);
    // The result of the look-up is not tested: the id starts at 0, and 0 is what gets stored
    // unless the call supplies another. A former link is therefore not kept when the name yields
    // nothing.
    std::int16_t id = 0;
    FindOrCreateByName(linked, name, id, false, nullptr);
    stored.*field = static_cast<std::uint16_t>(id);
    return true;
}
