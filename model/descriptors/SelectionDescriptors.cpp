/*
 * Presents stored selection masks as numbered fields that are read and written one at a time. A
 * field's key and type decide how its value is converted: a list of record ids, the month flags, a
 * text with less room than it shows, or plain data. A get loads the mask into a StoredMask,
 * converts one field and frees the lists. A set loads the mask, changes one field, writes the
 * whole mask back and keeps a copy in mPending for the next set on that id. The filter structure
 * adds field 40, the filter's place in the sheets' tree.
 */
#include "model/descriptors/SelectionDescriptors.h"
#include "model/descriptors/DescriptorFields.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

using namespace cp_field_type;
using namespace qlr_descriptor;

constexpr std::int16_t kAbsent = 1;
// The string list whose first entry names the sheet field, which has no name taken from kNameList.
constexpr std::int16_t kSheetNameList = 390;

// ListOf, ReplaceList and LinkedSetOf switch on these keys, so each must stay equal to the key
// text of its row in kMaskFields. A list row whose key matched none of them would have its handle
// bytes treated as text.
constexpr OSType kModesKey = FourCC("mode");
constexpr OSType kCategoriesKey = FourCC("cate");
constexpr OSType kAffectationsKey = FourCC("affe");
constexpr OSType kMoisKey = FourCC("mois");
constexpr OSType kTauxTVAKey = FourCC("tva ");
constexpr OSType kTiersKey = FourCC("tier");
constexpr OSType kAffairesKey = FourCC("affa");

// Joins names in ListToText and splits them in ListFromText, so both directions change together.
constexpr unsigned char kListSeparator = ',';

// The twelve month flags show as a 12-letter text: no base copy may treat their bytes as a
// string, so the entry's stored width differs from its shown size.
consteval CPFieldEntry MonthFlagsField() {
    return {kMoisKey, kPString, static_cast<std::int32_t>(offsetof(QLRSelectionMask, mois)), 12, 0};
}

// Fields 1 to 40 (the last one only in the filter's structure). The date, cheque and voucher
// texts use one byte less than their arrays; the statement numbers show as 7 bytes over their
// 6-byte arrays, so the structure copies them itself, within 5 characters.
constexpr CPFieldEntry kMaskFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(QLRSelectionMask, libelleMode, "libM", kShort),
    CP_FIELD(QLRSelectionMask, libelleOperateur, "libO", kEnum),
    CP_FIELD(QLRSelectionMask, libelle, "libl", kPString),
    CP_FIELD(QLRSelectionMask, montantMode, "mntM", kShort),
    CP_FIELD(QLRSelectionMask, montantType, "mntT", kShort),
    CP_FIELD(QLRSelectionMask, montantMin, "mnt<", kNumber),
    CP_FIELD(QLRSelectionMask, montantMax, "mnt>", kNumber),
    CP_FIELD(QLRSelectionMask, dateMode, "datM", kShort),
    CP_FIELD_SIZED(QLRSelectionMask, dateMin, "dat<", kPString, 32),
    CP_FIELD_SIZED(QLRSelectionMask, dateMax, "dat>", kPString, 32),
    CP_FIELD(QLRSelectionMask, prevu, "prev", kBoolean),
    CP_FIELD(QLRSelectionMask, engage, "enga", kBoolean),
    CP_FIELD(QLRSelectionMask, pointe, "poin", kBoolean),
    CP_FIELD_AS(QLRSelectionMask, modes, "mode", kPString, 256),
    CP_FIELD(QLRSelectionMask, chequeMode, "chqM", kShort),
    CP_FIELD_SIZED(QLRSelectionMask, chequeMin, "chq<", kPString, 7),
    CP_FIELD_SIZED(QLRSelectionMask, chequeMax, "chq>", kPString, 7),
    CP_FIELD_AS(QLRSelectionMask, categories, "cate", kPString, 256),
    CP_FIELD_AS(QLRSelectionMask, affectations, "affe", kPString, 256),
    MonthFlagsField(),
    CP_FIELD(QLRSelectionMask, datePointeMode, "daPM", kShort),
    CP_FIELD_SIZED(QLRSelectionMask, datePointeMin, "daP<", kPString, 32),
    CP_FIELD_SIZED(QLRSelectionMask, datePointeMax, "daP>", kPString, 32),
    CP_FIELD(QLRSelectionMask, releveMode, "relM", kShort),
    CP_FIELD_AS(QLRSelectionMask, releveMin, "rel<", kPString, 7),
    CP_FIELD_AS(QLRSelectionMask, releveMax, "rel>", kPString, 7),
    CP_FIELD(QLRSelectionMask, selectionMode, "selM", kShort),
    CP_FIELD(QLRSelectionMask, sousOps, "ssop", kBoolean),
    CP_FIELD(QLRSelectionMask, pieceMode, "pieM", kShort),
    CP_FIELD_SIZED(QLRSelectionMask, pieceMin, "pie<", kPString, 12),
    CP_FIELD_SIZED(QLRSelectionMask, pieceMax, "pie>", kPString, 12),
    CP_FIELD_AS(QLRSelectionMask, tauxTVA, "tva ", kPString, 256),
    CP_FIELD(QLRSelectionMask, tvaMode, "tvaM", kShort),
    CP_FIELD(QLRSelectionMask, tvaType, "tvaT", kShort),
    CP_FIELD(QLRSelectionMask, tvaMin, "tva<", kNumber),
    CP_FIELD(QLRSelectionMask, tvaMax, "tva>", kNumber),
    CP_FIELD_AS(QLRSelectionMask, tiers, "tier", kPString, 256),
    CP_FIELD_AS(QLRSelectionMask, affaires, "affa", kPString, 256),
    CP_COMPUTED_FIELD("fset", kPString, 256),
};
// Field numbers are 1-based places in this table, so a row added or dropped without changing the
// count stops the build here.
static_assert(std::size(kMaskFields) == QLRFilterDataStructure::kFieldCount);

// Gives the first `fieldCount` rows, which is why the sheet's row must stay last: 39 leaves it out
// and 40 includes it. Counts outside 0 to 40 are clamped, so the span cannot run past the table.
// Both structures share the same name list.
CPFieldTable MaskTable(std::int16_t fieldCount) {
    const std::size_t count = static_cast<std::size_t>(
        std::clamp<std::int16_t>(fieldCount, 0, QLRFilterDataStructure::kFieldCount));
    return {std::span<const CPFieldEntry>(kMaskFields, count), QLRSelectionDataStructure::kNameList};
}

// A mask read from its set, with lists of its own, which it frees when it goes.
class StoredMask {
public:
    StoredMask(CPResourceSet& set, std::int16_t id) {
        // Tested before Get, so a missing id throws while the object is still being built. The
        // destructor then does not run, and no unfilled mask is disposed of.
        if (!set.Exists(id))
            ThrowBareCode(kAbsent);
        set.Get(id, &mask, sizeof mask);
    }
    // Not copyable, because two copies would hold the same handles and both would dispose of them.
    StoredMask(const StoredMask&) = delete;
    StoredMask& operator=(const StoredMask&) = delete;
    ~StoredMask() { QLRSelectionMask::Dispose(mask); }

    // Open to direct change by the callers. Whatever lists it holds at the end are freed, so code
    // that takes them away must reset the mask with Init first, as SetFieldData does.
    QLRSelectionMask mask;
};

// The handle stays the mask's. Null means either that the mask has no such list or that the key is
// no list key.
Handle ListOf(const QLRSelectionMask& mask, OSType key) {
    switch (key) {
    case kModesKey: return mask.modes;
    case kCategoriesKey: return mask.categories;
    case kAffectationsKey: return mask.affectations;
    case kTauxTVAKey: return mask.tauxTVA;
    case kTiersKey: return mask.tiers;
    case kAffairesKey: return mask.affaires;
    default: return nullptr;
    }
}

// The mask takes the list over and frees the one it held.
void ReplaceList(QLRSelectionMask& mask, OSType key, Handle list) {
    // Fetched before the switch overwrites the field, the last moment at which the old handle can
    // still be reached. For an unknown key nothing is replaced and the new list remains the
    // caller's.
    Handle old = ListOf(mask, key);
    switch (key) {
    case kModesKey: mask.modes = list; break;
    case kCategoriesKey: mask.categories = list; break;
    case kAffectationsKey: mask.affectations = list; break;
    case kTauxTVAKey: mask.tauxTVA = list; break;
    case kTiersKey: mask.tiers = list; break;
    case kAffairesKey: mask.affaires = list; break;
    default: return;
    }
    DisposeHandleAndClear(old);
}

// The names of the list's records that still exist, in list order, within 255 characters.
void ListToText(Handle list, CPResourceSet* linked, StringPtr text) {
    CPPString names;
    CPArray_T<std::int16_t> ids(5);
    // With no list or no linked set, `ids` stays empty, so the loop below does not run and a null
    // `linked` is not used.
    if (list != nullptr && linked != nullptr)
        ids.SetFromHandle(list);
    // Tracks the first name written rather than the first id, since ids without a record are
    // skipped. With ids 3, 7 and 9 where 3 is gone, the text is the names of 7 and 9 with one
    // comma between them and none in front.
    bool first = true;
    for (std::uint32_t i = 1; i <= ids.GetCount(); ++i) {
        std::int16_t id = 0;
        ids.GetItem(i, id);
        if (!linked->Exists(id))
            continue;
        Str255 name;
        linked->GetName(id, name);
        if (!first)
            names.Append(CPPString::FromChar(kListSeparator));
        names.Append(name);
        first = false;
    }
    names.CopyTo(text);
}

// The ids of the names the linked set has, in text order; pieces that name nothing are dropped.
// Null when none resolves.
Handle ListFromText(ConstStringPtr text, CPResourceSet* linked) {
    if (linked == nullptr)
        return nullptr;
    CPArray_T<std::int16_t> ids(5);
    int start = 1;
    // Runs one place past the text so that its end closes the last piece just as a comma does. For
    // "AB,C", of length 4, the comma at 3 gives the piece from 1 of length 2, and place 5 gives
    // the piece from 4 of length 1. The bound is tested before text[at] is read, so the extra
    // place is not looked at. An empty text yields one empty piece, which is dropped.
    for (int at = 1; at <= text[0] + 1; ++at) {
        if (at <= text[0] && text[at] != kListSeparator)
            continue;
        const CPPString piece = CPPString::FromSubstring(text, start, at - start);
        if (piece.Length() > 0 && linked->ExistsNamed(piece))
            ids.AddItem(linked->GetIDByName(piece));
        start = at + 1;
    }
    // No list is made for an empty result, which lets the caller tell "nothing resolved" from a
    // real list and keep the old one.
    if (ids.GetCount() == 0)
        return nullptr;
    // The handle made here passes to the caller, which hands it to a mask through ReplaceList.
    Handle list = nullptr;
    ids.ToHandle(list, CPArray::kTwoByteCount);
    return list;
}

// Any nonzero flag byte counts as a chosen month, and MonthLettersText turns the twelve answers
// into the letters.
void MonthsToText(const QLRSelectionMask& mask, StringPtr text) {
    bool months[kMonths];
    for (int month = 0; month < kMonths; ++month)
        months[month] = mask.mois[month] != 0;
    MonthLettersText(months, text);
}

// Rewrites all twelve flags as 1 or 0, so a month that the text does not take is cleared rather
// than left as it was. The letter test counts months from 1 and the array from 0.
void MonthsFromText(QLRSelectionMask& mask, ConstStringPtr text) {
    for (int month = 1; month <= kMonths; ++month)
        mask.mois[month - 1] = MonthLetterTaken(text, month) ? 1 : 0;
}

// Whether two masks hold the same fields and lists.
bool SameMask(const QLRSelectionMask& a, const QLRSelectionMask& b) {
    static constexpr OSType kLists[] = {kModesKey, kCategoriesKey, kAffectationsKey,
                                        kTauxTVAKey, kTiersKey, kAffairesKey};
    // These copies carry the same handles as the originals and must not be disposed of. They exist
    // so that the handles can be blanked without touching the masks passed in.
    QLRSelectionMask fieldsA = a;
    QLRSelectionMask fieldsB = b;
    for (OSType key : kLists) {
        CPArray_T<std::int16_t> idsA(5);
        CPArray_T<std::int16_t> idsB(5);
        // A null list leaves the array empty, so a missing list and a list of no ids compare as
        // equal.
        if (Handle list = ListOf(a, key); list != nullptr)
            idsA.SetFromHandle(list);
        if (Handle list = ListOf(b, key); list != nullptr)
            idsB.SetFromHandle(list);
        if (idsA.GetCount() != idsB.GetCount())
            return false;
        for (std::uint32_t i = 1; i <= idsA.GetCount(); ++i) {
            std::int16_t idA = 0;
            std::int16_t idB = 0;
            idsA.GetItem(i, idA);
            idsB.GetItem(i, idB);
            if (idA != idB)
                return false;
        }
    }
    // Two equal lists normally sit in different handles, so the handle values are cleared before
    // the byte comparison; otherwise masks with the same content would look different.
    for (QLRSelectionMask* fields : {&fieldsA, &fieldsB}) {
        fields->modes = nullptr;
        fields->categories = nullptr;
        fields->affectations = nullptr;
        fields->tauxTVA = nullptr;
        fields->tiers = nullptr;
        fields->affaires = nullptr;
    }
    // Compares the whole structure, including any text bytes beyond the length byte. A difference
    // there only makes SetFieldData start from the set's own mask.
    return std::memcmp(&fieldsA, &fieldsB, sizeof fieldsA) == 0;
}

// A text kept within `room` bytes (a length byte and room - 1 characters).
void CopyWithin(StringPtr to, ConstStringPtr from, std::int32_t room) {
    // With a room of 6, a 7-character text is cut to 5 characters and the length byte is written
    // as 5. The room must be at least 1, for the length byte itself.
    const int length = std::min<int>(from[0], room - 1);
    to[0] = static_cast<unsigned char>(length);
    std::memmove(to + 1, from + 1, static_cast<std::size_t>(length));
}

}  // namespace

// ---- QLRSelectionDataStructure ---------------------------------------------------------------

QLRSelectionDataStructure::QLRSelectionDataStructure(CPResourceSet* masks, CPResourceSet* categories,
                                                     CPResourceSet* affectations, CPResourceSet* modes,
                                                     CPResourceSet* tauxTVA, CPResourceSet* tiers,
                                                     CPResourceSet* affaires)
    : QLRSelectionDataStructure(masks, categories, affectations, modes, tauxTVA, tiers, affaires, kFieldCount) {}

// The linked sets are kept as plain pointers and must outlive the structure. A null one is
// accepted here and dealt with when its list is read or set.
QLRSelectionDataStructure::QLRSelectionDataStructure(CPResourceSet* masks, CPResourceSet* categories,
                                                     CPResourceSet* affectations, CPResourceSet* modes,
                                                     CPResourceSet* tauxTVA, CPResourceSet* tiers,
                                                     CPResourceSet* affaires, std::int16_t fieldCount)
    : CPResourceStructure(masks, MaskTable(fieldCount)),
      mCategories(categories),
      mAffectations(affectations),
      mModes(modes),
      mTauxTVA(tauxTVA),
      mTiers(tiers),
      mAffaires(affaires) {}

// The upper limit is 39 in the filter structure too, so field 40 is not taken for a mask field.
// Field 1, and any field when there is no set, go to the base class.
bool QLRSelectionDataStructure::IsMaskField(std::int16_t n) {
    return GetResourceSet() != nullptr && n >= 2 && n <= kFieldCount && n <= GetFieldCount();
}

// Copied bytewise, so the record pointer needs no particular alignment.
std::int16_t QLRSelectionDataStructure::IDOf(const void* record) {
    std::int16_t id;
    std::memcpy(&id, record, sizeof id);
    return id;
}

// True means that the key is a list key, even when the set handed back is null; ListToText and
// ListFromText handle that case. On false, `set` is left untouched.
bool QLRSelectionDataStructure::LinkedSetOf(OSType key, CPResourceSet*& set) const {
    switch (key) {
    case kModesKey: set = mModes; return true;
    case kCategoriesKey: set = mCategories; return true;
    case kAffectationsKey: set = mAffectations; return true;
    case kTauxTVAKey: set = mTauxTVA; return true;
    case kTiersKey: set = mTiers; return true;
    case kAffairesKey: set = mAffaires; return true;
    default: return false;
    }
}

// Loads the mask afresh for each call, so a get shows what the set gives back and not the copy in
// mPending. An unknown id throws from StoredMask before `data` is written.
void QLRSelectionDataStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    if (!IsMaskField(n)) {
        CPResourceStructure::GetFieldData(record, n, data, raw);
        return;
    }
    StoredMask stored(*GetResourceSet(), IDOf(record));
    const CPFieldEntry field = FieldAt(n);
    auto* text = static_cast<StringPtr>(data);
    CPResourceSet* linked = nullptr;
    // The lists and the months are tested before the short texts because their rows are typed as
    // strings as well. Their bytes are handles or flags, and CopyWithin would take the first one
    // for a length.
    if (LinkedSetOf(field.key, linked))
        ListToText(ListOf(stored.mask, field.key), linked, text);
    else if (field.key == kMoisKey)
        MonthsToText(stored.mask, text);
    else if (field.type == kPString && field.stored < field.size)
        CopyWithin(text, reinterpret_cast<const unsigned char*>(&stored.mask) + field.offset, field.stored);
    else
        CopyFieldOut(&stored.mask, sizeof stored.mask, n, data, raw);
}

QLRSelectionDataStructure::~QLRSelectionDataStructure() {
    ForgetPending();
}

// Both masks own lists, which are disposed of before the structure that leads to them is deleted.
// Clearing the pointer makes a second call harmless.
void QLRSelectionDataStructure::ForgetPending() {
    if (mPending == nullptr)
        return;
    QLRSelectionMask::Dispose(mPending->written);
    QLRSelectionMask::Dispose(mPending->stored);
    delete mPending;
    mPending = nullptr;
}

// Changes one field of the mask and stores the whole of it. Setting field 9 and then field 10 on
// mask 5 works like this: the first call leaves a Pending for id 5, and the second finds the set
// still giving back the same mask, so it starts from the one holding field 9 as it was passed in.
// Another id, or a mask changed in the set meanwhile, makes it start from the set.
void QLRSelectionDataStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    if (!IsMaskField(n)) {
        CPResourceStructure::SetFieldData(record, n, data);
        return;
    }
    const std::int16_t id = IDOf(record);
    StoredMask stored(*GetResourceSet(), id);
    if (mPending != nullptr && mPending->id == id && SameMask(stored.mask, mPending->stored)) {
        QLRSelectionMask written;
        // Copied with lists of its own, since mPending keeps its mask until ForgetPending. The
        // loaded mask is disposed of before being overwritten, and `written` then gives its lists
        // to `stored`, which frees them.
        QLRSelectionMask::Copy(written, mPending->written);
        QLRSelectionMask::Dispose(stored.mask);
        stored.mask = written;
    }
    const CPFieldEntry field = FieldAt(n);
    const auto* text = static_cast<ConstStringPtr>(data);
    CPResourceSet* linked = nullptr;
    if (LinkedSetOf(field.key, linked)) {
        // No name resolved: the list stays as it was.
        if (Handle list = ListFromText(text, linked); list != nullptr)
            ReplaceList(stored.mask, field.key, list);
    } else if (field.key == kMoisKey) {
        MonthsFromText(stored.mask, text);
    } else if (field.type == kPString && field.stored < field.size) {
        // The room is the width in the mask, not the shown size, so a longer text cannot run into
        // the field that follows.
        CopyWithin(reinterpret_cast<unsigned char*>(&stored.mask) + field.offset, text, field.stored);
    } else if (!CopyFieldIn(&stored.mask, sizeof stored.mask, n, data)) {
        // The value was refused: neither the set nor mPending has been touched at this point.
        return;
    }
    // Dropped before the write, so that if Set throws, no copy remains that describes an earlier
    // state.
    ForgetPending();
    GetResourceSet()->Set(id, &stored.mask, sizeof stored.mask);
    auto pending = std::make_unique<Pending>();
    pending->id = id;
    try {
        // Read back at once, because a later call compares the set's mask with this one to learn
        // whether anything else changed it.
        StoredMask after(*GetResourceSet(), id);
        QLRSelectionMask::Copy(pending->written, stored.mask);
        pending->stored = after.mask;
        // The lists now belong to `pending`. Without this reset, the destructor of `after` would
        // free them as well.
        QLRSelectionMask::Init(after.mask);
    } catch (...) {
        // The mask is already stored, so a failure here is not reported. Without a Pending, the
        // next set simply starts from what the set gives back.
        QLRSelectionMask::Dispose(pending->written);
        return;
    }
    mPending = pending.release();
}

// The months go straight to GetFieldData, which writes a complete length-prefixed text, and so
// avoid the base class's conversion.
void QLRSelectionDataStructure::GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) {
    if (IsMaskField(n) && FieldAt(n).key == kMoisKey)
        GetFieldData(record, n, text, raw);
    else
        CPResourceStructure::GetFieldText(record, n, text, raw);
}

// ---- QLRFilterDataStructure ------------------------------------------------------------------

QLRFilterDataStructure::QLRFilterDataStructure(CPResourceSet* filters, CPResourceSet* sheets,
                                               CPResourceSet* categories, CPResourceSet* affectations,
                                               CPResourceSet* modes, CPResourceSet* tauxTVA, CPResourceSet* tiers,
                                               CPResourceSet* affaires)
    : QLRSelectionDataStructure(filters, categories, affectations, modes, tauxTVA, tiers, affaires, kFieldCount),
      mSheets(sheets) {}

void QLRFilterDataStructure::GetFieldName(std::int16_t n, StringPtr name) {
    if (n == kSheetField)
        GetListString(kSheetNameList, 1, name);
    else
        QLRSelectionDataStructure::GetFieldName(n, name);
}

// The sheet is found from the filter's id through the sheets' tree; the mask is not loaded for it.
void QLRFilterDataStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    if (n != kSheetField) {
        QLRSelectionDataStructure::GetFieldData(record, n, data, raw);
        return;
    }
    auto* name = static_cast<StringPtr>(data);
    // Emptied first, so a null sheets' set or a filter without a parent reads as an empty name.
    name[0] = 0;
    std::int16_t sheet = 0;
    if (mSheets != nullptr && mSheets->GetSubItemParent(IDOf(record), &sheet))
        mSheets->GetName(sheet, name);
}

// Files the filter by moving its entry in the sheets' index; the stored mask and mPending are not
// involved. With the sheet at 8 and the filter at 3, taking the filter out shifts the sheet to 7,
// so the target is 8. With the filter at 12 the sheet stays at 8 and the target is 9. A null set,
// an unknown name or a filter not found in the tree ends the call with nothing moved.
void QLRFilterDataStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    if (n != kSheetField) {
        QLRSelectionDataStructure::SetFieldData(record, n, data);
        return;
    }
    const auto* name = static_cast<ConstStringPtr>(data);
    if (mSheets == nullptr)
        return;
    mSheets->CheckIndex();
    if (!mSheets->ExistsNamed(name))
        return;
    const std::int32_t sheetAt = mSheets->IndexOfItem(mSheets->GetIDByName(name), true);
    std::int32_t filterAt = 0;
    if (!mSheets->FindSubItemPosition(IDOf(record), &filterAt))
        return;
    // Just after the sheet's entry, counted once the filter has left its place.
    const std::int32_t to = filterAt < sheetAt ? sheetAt : sheetAt + 1;
    mSheets->MoveInIndex(static_cast<std::int16_t>(filterAt), static_cast<std::int16_t>(to));
}
