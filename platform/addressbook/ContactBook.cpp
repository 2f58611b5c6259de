/*
 * Keeps an address book as a folder of vCard files, one contact in each. Opening the book parses
 * the files into records that hold plain values beside the parsed card; callers search and change
 * those values, and a set of changed slots remembers what differs. Save alone touches the contact
 * files: it rebuilds a changed card from the parsed one, so that properties the book does not know
 * or did not change survive, then takes the written card as the new starting point. Add and Remove
 * change the book in memory until then. The book owns its records, and the pointers it hands out
 * last as long as it does.
 */
#include "platform/addressbook/ContactBook.h"

#include "platform/files/FileSystem.h"
#include "platform/files/StandardFolders.h"
#include "platform/system/Trace.h"

#include <libebook-contacts/libebook-contacts.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace platform {

namespace {

// A contact file larger than this is no contact of ours to read (photos included, a card stays
// far below it).
constexpr std::uintmax_t kLargestContactFile = 16u * 1024u * 1024u;

// The properties the book writes, in the order a new card lists them. A changed one takes the
// place of the first property of its names in a card read from a file.
enum class Slot {
    // A new slot also needs an entry in kSlots, its property names in SlotOfProperty, and a case
    // in both Read and Write.
    kUid,
    kFormattedName,
    kName,
    kOrganization,
    // Read from either X-ABShowAs or KIND, but written as X-ABShowAs alone.
    kKind,
    kHomePage,
    kSiren,
    kNote,
    kPhones,
    kEmails,
    kAddresses,
};
// Build walks this list to add what the file lacked, so a slot left out here would be missing from
// new cards.
constexpr std::array kSlots = {Slot::kUid,      Slot::kFormattedName, Slot::kName,   Slot::kOrganization,
                               Slot::kKind,     Slot::kHomePage,      Slot::kSiren,  Slot::kNote,
                               Slot::kPhones,   Slot::kEmails,        Slot::kAddresses};

constexpr const char* kShowAs = "X-ABShowAs";
constexpr const char* kSirenProperty = "X-SIREN";

// vCard names ignore case, and the ASCII comparison does not depend on the user's locale. A null
// name matches nothing.
bool SameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && g_ascii_strcasecmp(a, b) == 0;
}

// The slot of a property read from a file, if the book writes it.
bool SlotOfProperty(const char* name, Slot& slot) {
    // Twelve names lead to eleven slots, since two of them tell whether the contact is a company.
    static const std::array<std::pair<const char*, Slot>, 12> kNames = {{
        {EVC_UID, Slot::kUid},
        {EVC_FN, Slot::kFormattedName},
        {EVC_N, Slot::kName},
        {EVC_ORG, Slot::kOrganization},
        {kShowAs, Slot::kKind},
        {"KIND", Slot::kKind},
        {EVC_URL, Slot::kHomePage},
        {kSirenProperty, Slot::kSiren},
        {EVC_NOTE, Slot::kNote},
        {EVC_TEL, Slot::kPhones},
        {EVC_EMAIL, Slot::kEmails},
        {EVC_ADR, Slot::kAddresses},
    }};
    for (const auto& [known, itsSlot] : kNames) {
        if (SameName(name, known)) {
            slot = itsSlot;
            return true;
        }
    }
    // The caller's slot is left untouched here, so it may be used after a true result only.
    return false;
}

// The value serves as index into the arrays of three in Impl, so the lists must stay numbered from
// 0 to 2.
std::size_t ListIndex(ContactList list) {
    return static_cast<std::size_t>(list);
}

Slot SlotOfList(ContactList list) {
    switch (list) {
    case ContactList::kPhones:
        return Slot::kPhones;
    case ContactList::kEmails:
        return Slot::kEmails;
    case ContactList::kAddresses:
        break;
    }
    return Slot::kAddresses;
}

const char* PropertyOfList(ContactList list) {
    switch (list) {
    case ContactList::kPhones:
        return EVC_TEL;
    case ContactList::kEmails:
        return EVC_EMAIL;
    case ContactList::kAddresses:
        break;
    }
    return EVC_ADR;
}

// The types a property has when its file gives none.
const char* DefaultLabel(ContactList list) {
    // These are stored as the item's label like types found in the file, so an item edited later
    // and written anew carries them as explicit types.
    switch (list) {
    case ContactList::kPhones:
        return "voice";
    case ContactList::kEmails:
        return "internet";
    case ContactList::kAddresses:
        break;
    }
    return "intl,postal,parcel,work";
}

// The components of ADR in their order.
constexpr std::array<const char*, 7> kAddressParts = {kContactPostOfficeBox, kContactExtendedAddress, kContactStreet,
                                                      kContactCity,          kContactState,           kContactZip,
                                                      kContactCountry};

// A missing value becomes an empty string instead of being skipped, because in N and ADR the
// meaning of a value depends on its position.
std::vector<std::string> Values(EVCardAttribute* attribute) {
    std::vector<std::string> values;
    for (GList* value = e_vcard_attribute_get_values(attribute); value != nullptr; value = value->next)
        values.emplace_back(value->data != nullptr ? static_cast<const char*>(value->data) : "");
    return values;
}

std::string FirstValue(EVCardAttribute* attribute) {
    const std::vector<std::string> values = Values(attribute);
    return values.empty() ? std::string() : values.front();
}

// Joins the types of a property into one lower-case label with commas, whether the file gives them
// in one TYPE parameter or in several: TYPE=HOME;TYPE=VOICE becomes "home,voice". Other parameters
// are not part of the label; they survive only through the file's own property, which
// ItemAttributes copies for an unchanged item.
std::string LabelOf(EVCardAttribute* attribute, ContactList list) {
    std::string label;
    for (GList* param = e_vcard_attribute_get_params(attribute); param != nullptr; param = param->next) {
        auto* parameter = static_cast<EVCardAttributeParam*>(param->data);
        if (!SameName(e_vcard_attribute_param_get_name(parameter), EVC_TYPE))
            continue;
        for (GList* value = e_vcard_attribute_param_get_values(parameter); value != nullptr; value = value->next) {
            gchar* lower = g_ascii_strdown(static_cast<const char*>(value->data), -1);
            if (lower[0] != '\0')
                label += (label.empty() ? "" : ",") + std::string(lower);
            g_free(lower);
        }
    }
    return label.empty() ? DefaultLabel(list) : label;
}

ContactItem ItemOf(EVCardAttribute* attribute, ContactList list) {
    ContactItem item;
    item.label = LabelOf(attribute, list);
    // A phone or an e-mail has one value; the components of an address are spread over its map.
    if (list != ContactList::kAddresses) {
        item.value = FirstValue(attribute);
        return item;
    }
    const std::vector<std::string> values = Values(attribute);
    // Empty components get no entry, and what follows the seventh is not read. An address of ";;1
    // rue Haute;Lyon;;69001;France" gives the street, the city, the zip and the country.
    for (std::size_t part = 0; part < kAddressParts.size() && part < values.size(); ++part)
        if (!values[part].empty())
            item.address[kAddressParts[part]] = values[part];
    return item;
}

// The reverse of ItemOf, used for items that are new or edited. The label is split at its commas
// and upper-cased, so "home,voice" is written with the types HOME and VOICE. The caller owns the
// result until it is put into a card.
EVCardAttribute* NewItemAttribute(const ContactItem& item, ContactList list) {
    EVCardAttribute* attribute = e_vcard_attribute_new(nullptr, PropertyOfList(list));
    EVCardAttributeParam* types = nullptr;
    gchar** pieces = g_strsplit(item.label.c_str(), ",", -1);
    for (gchar** piece = pieces; *piece != nullptr; ++piece) {
        if ((*piece)[0] == '\0')
            continue;
        // Made at the first type that is not empty, so that an empty label leaves no bare TYPE
        // parameter in the file.
        if (types == nullptr)
            types = e_vcard_attribute_param_new(EVC_TYPE);
        gchar* upper = g_ascii_strup(*piece, -1);
        e_vcard_attribute_param_add_value(types, upper);
        g_free(upper);
    }
    g_strfreev(pieces);
    if (types != nullptr)
        e_vcard_attribute_add_param(attribute, types);
    if (list != ContactList::kAddresses) {
        e_vcard_attribute_add_value(attribute, item.value.c_str());
        return attribute;
    }
    // The seven components are written in order with the empty ones included, as a reader knows
    // them by position.
    for (const char* part : kAddressParts) {
        const auto found = item.address.find(part);
        e_vcard_attribute_add_value(attribute, found != item.address.end() ? found->second.c_str() : "");
    }
    return attribute;
}

EVCardAttribute* NewTextAttribute(const char* name, const std::vector<std::string>& values,
                                  const char* group = nullptr) {
    // Several values become the components of one property, as N and ORG need. The caller owns the
    // attribute.
    EVCardAttribute* attribute = e_vcard_attribute_new(group, name);
    for (const std::string& value : values)
        e_vcard_attribute_add_value(attribute, value.c_str());
    return attribute;
}

// The library's warnings on a malformed file go to the traces, not to the terminal.
void QuietVCardLibrary() {
    static std::once_flag once;
    // The handler holds for the whole process, so it is installed once, however many cards are
    // read.
    std::call_once(once, [] {
        g_log_set_handler(
            "libebook-contacts",
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
            [](const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
                WriteTrace(std::string("vCard : ") + (message != nullptr ? message : ""));
            },
            nullptr);
    });
}

// Whether the bytes begin as a vCard does (after a byte-order mark and blank lines).
bool BeginsAsVCard(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t' || bytes.front() == '\r' ||
                              bytes.front() == '\n'))
        bytes.remove_prefix(1);
    constexpr std::string_view kBegin = "BEGIN:VCARD";
    // The length is checked first because a view has no ending zero that would stop the
    // comparison. Letter case does not matter.
    return bytes.size() >= kBegin.size() && g_ascii_strncasecmp(bytes.data(), kBegin.data(), kBegin.size()) == 0;
}

// The card without the grouped properties whose name no card may hold, on which the library's
// parser loses memory: a name empty after its group ("item1.:x"), holding other characters than
// letters, digits, "-" and "_" ("item1.T L:x"), or ending the line ("item1.TEL"). Lines are taken
// as the parser takes them: a line break followed by a blank or a tab continues the line.
bool IsSafeGroupedName(const std::string& name, bool delimited) {
    // The first dot ends the group: "item1.TEL" has the property name "TEL". Later dots are
    // accepted inside the name but not at its end, so "a.b.TEL" passes and "a.b." does not. The
    // second argument tells whether a ":" or ";" followed the name.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return true;
    const std::string_view property = std::string_view(name).substr(dot + 1);
    return delimited && !property.empty() && property.back() != '.' &&
           std::all_of(property.begin(), property.end(),
                       [](char c) { return g_ascii_isalnum(c) || c == '-' || c == '_' || c == '.'; });
}

// Goes through the text one logical line at a time, gathers the name up to the first ":" or ";",
// then copies the line's original bytes, breaks and folds included, or leaves the whole line out.
// A line without a group is kept as it is, even a blank one.
std::string WithoutMalformedGroupedProperties(std::string_view bytes) {
    std::string kept;
    kept.reserve(bytes.size());
    std::size_t position = 0;
    while (position < bytes.size()) {
        const std::size_t start = position;
        std::string name;
        bool inName = true;
        while (position < bytes.size()) {
            const char c = bytes[position];
            if (c == '\r' || c == '\n') {
                // CR LF counts as a single break, and so does a lone CR or LF.
                position += c == '\r' && position + 1 < bytes.size() && bytes[position + 1] == '\n' ? 2 : 1;
                if (position < bytes.size() && (bytes[position] == ' ' || bytes[position] == '\t')) {
                    // The blank that marks the continuation is not part of the name: "item1.T", a
                    // break, then " EL:x" gives "item1.TEL".
                    ++position;
                    continue;
                }
                break;
            }
            if (c == ':' || c == ';')
                inName = false;
            else if (inName)
                name += c;
            ++position;
        }
        if (IsSafeGroupedName(name, !inName))
            kept.append(bytes.substr(start, position - start));
    }
    return kept;
}

// Case folded for the comparisons of a search; bytes that are not UTF-8 compare as they are.
std::string Folded(const std::string& text) {
    // Folding evens out case but not accents: a search for "éric" finds "Éric" and not "Eric".
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    gchar* folded = g_utf8_casefold(text.data(), static_cast<gssize>(text.size()));
    std::string result(folded);
    g_free(folded);
    return result;
}

// One maker for the whole program, created at the first call so that it does not depend on the
// order in which static objects are built. While it is empty, NewUid makes random UUIDs.
std::function<std::string()>& UidMaker() {
    static std::function<std::string()> maker;
    return maker;
}

std::string RandomUuid() {
    gchar* uuid = g_uuid_string_random();
    std::string uid(uuid);
    g_free(uuid);
    return uid;
}

std::string NewUid() {
    return UidMaker() ? UidMaker()() : RandomUuid();
}

// A UID that came from elsewhere names no file: only our own plain ones do.
bool IsPlainFileName(const std::string& name) {
    // A leading dot is refused because the book skips such files when it opens. The limit of 200
    // leaves room for ".vcf" and ".new" under the usual limit of 255 bytes, and since "/" is not
    // among the accepted characters the name stays inside the folder.
    if (name.empty() || name.front() == '.' || name.size() > 200)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return g_ascii_isalnum(c) || c == '-' || c == '_' || c == '.' || c == '@';
    });
}

// The text of a card as a contact file: vCard 3.0, CR LF to its last line.
std::string CardText(EVCard* card) {
    // The card is only read; it still belongs to the caller. The library's text is a copy, freed
    // here.
    gchar* text = e_vcard_to_string(card, EVC_FORMAT_VCARD_30);
    std::string bytes = std::string(text) + "\r\n";
    g_free(text);
    return bytes;
}

std::int16_t WriteContactFile(const std::string& path, const std::string& text) {
    if (!ItemExists(path))
        return WriteNewFile(path, text.data(), text.size());
    // Beside it first, so that the contact is old or new, never half written.
    const std::string fresh = path + ".new";
    // An interrupted save may have left this file behind, and it would be in the way of the new
    // one. As its name ends in ".new", the book does not load it as a contact.
    DeleteItem(fresh);
    if (const std::int16_t error = WriteNewFile(fresh, text.data(), text.size()); error != file_error::kNone)
        return error;
    const std::int16_t error = ReplaceFile(path, fresh);
    if (error != file_error::kNone)
        DeleteItem(fresh);
    return error;
}

}  // namespace

// The state behind a record, in two layers: the plain values that callers see and change, and the
// card as last read or written, from which Build copies what did not change. The slots in changed
// tell which of the two counts when the card is built.
struct ContactRecord::Impl {
    ~Impl() {
        if (card != nullptr)
            g_object_unref(card);
    }

    // Takes a card as the file now holds it: what it lists becomes what a later write keeps.
    void Adopt(EVCard* read) {
        // Takes over the caller's reference and drops the former card first, so the card already
        // held must not be passed in again.
        if (card != nullptr)
            g_object_unref(card);
        card = read;
        // The originals point into the card just released, so they are rebuilt from the new one
        // before anything reads them.
        for (auto& list : originals)
            list.clear();
        for (GList* node = e_vcard_get_attributes(card); node != nullptr; node = node->next) {
            auto* attribute = static_cast<EVCardAttribute*>(node->data);
            for (ContactList list : {ContactList::kPhones, ContactList::kEmails, ContactList::kAddresses})
                if (SameName(e_vcard_attribute_get_name(attribute), PropertyOfList(list)))
                    originals[ListIndex(list)].emplace_back(ItemOf(attribute, list), attribute);
        }
    }

    // Fills the plain values of a fresh record. It adds to the lists without clearing them, so a
    // second call on the same record would double its phones, e-mails and addresses. The card
    // still belongs to the caller.
    void Read(EVCard* read) {
        for (GList* node = e_vcard_get_attributes(read); node != nullptr; node = node->next) {
            auto* attribute = static_cast<EVCardAttribute*>(node->data);
            const char* name = e_vcard_attribute_get_name(attribute);
            Slot slot = Slot::kUid;
            if (!SlotOfProperty(name, slot))
                continue;
            switch (slot) {
            case Slot::kUid:
                if (uid.empty())
                    uid = FirstValue(attribute);
                break;
            case Slot::kName: {
                const std::vector<std::string> parts = Values(attribute);
                // N starts with the last name, then the first name: "Dupont;Marie;;;" gives Dupont
                // and Marie. Further components are not read here; KeptParts carries them over
                // when the name is written.
                ReadText(ContactText::kLastName, parts.empty() ? std::string() : parts[0]);
                ReadText(ContactText::kFirstName, parts.size() < 2 ? std::string() : parts[1]);
                break;
            }
            case Slot::kOrganization:
                ReadText(ContactText::kOrganization, FirstValue(attribute));
                break;
            case Slot::kKind:
                // Either property is enough to make a company, and a second one that says
                // otherwise does not undo it.
                if (SameName(name, kShowAs) ? SameName(FirstValue(attribute).c_str(), "COMPANY")
                                            : SameName(FirstValue(attribute).c_str(), "org"))
                    company = true;
                break;
            case Slot::kHomePage:
                ReadText(ContactText::kHomePage, FirstValue(attribute));
                break;
            case Slot::kSiren:
                ReadText(ContactText::kSiren, FirstValue(attribute));
                break;
            case Slot::kNote:
                ReadText(ContactText::kNote, FirstValue(attribute));
                break;
            case Slot::kPhones:
                items[ListIndex(ContactList::kPhones)].push_back(ItemOf(attribute, ContactList::kPhones));
                break;
            case Slot::kEmails:
                items[ListIndex(ContactList::kEmails)].push_back(ItemOf(attribute, ContactList::kEmails));
                break;
            case Slot::kAddresses:
                items[ListIndex(ContactList::kAddresses)].push_back(ItemOf(attribute, ContactList::kAddresses));
                break;
            // The displayed name is not kept as a value: FormattedName makes it when the slot is
            // written, and until then the file's own property is copied.
            case Slot::kFormattedName:
                break;
            }
        }
    }

    // The first property of a name is the one read.
    void ReadText(ContactText which, const std::string& text) {
        // An empty text is not stored, so a later property of the same name may still supply it.
        // SetText keeps the same rule, which is why an entry in texts means that there is
        // something to show.
        if (!text.empty() && !texts.contains(which))
            texts[which] = text;
    }

    std::string Text(ContactText which) const {
        const auto found = texts.find(which);
        return found != texts.end() ? found->second : std::string();
    }

    bool Writes(Slot slot) const { return isNew || changed.contains(slot); }

    // The properties a changed slot writes (none removes them).
    // A text property rewritten in place keeps the group of the one it replaces (the label that
    // another tool tied to it).
    std::vector<EVCardAttribute*> Write(Slot slot, std::vector<std::vector<bool>>& used, const char* group) const {
        // The attributes returned belong to the caller, and Build hands them on to the card it
        // makes.
        switch (slot) {
        case Slot::kUid:
            return {NewTextAttribute(EVC_UID, {uid}, group)};
        case Slot::kFormattedName:
            return {NewTextAttribute(EVC_FN, {FormattedName()}, group)};
        case Slot::kName:
            // N has five components. The book knows the first two; the three empty ones are filled
            // from the file, if it has them.
            return {NewTextAttribute(EVC_N,
                                     KeptParts(EVC_N, {Text(ContactText::kLastName), Text(ContactText::kFirstName), "",
                                                       "", ""}),
                                     group)};
        case Slot::kOrganization:
            return TextAttributes(EVC_ORG, KeptParts(EVC_ORG, {Text(ContactText::kOrganization)}), group);
        case Slot::kKind:
            // No longer a company means no property at all, which also drops a KIND the file had,
            // since both names share this slot.
            return company ? std::vector{NewTextAttribute(kShowAs, {"COMPANY"})} : std::vector<EVCardAttribute*>{};
        case Slot::kHomePage:
            return TextAttributes(EVC_URL, {Text(ContactText::kHomePage)}, group);
        case Slot::kSiren:
            return TextAttributes(kSirenProperty, {Text(ContactText::kSiren)}, group);
        case Slot::kNote:
            return TextAttributes(EVC_NOTE, {Text(ContactText::kNote)}, group);
        case Slot::kPhones:
            return ItemAttributes(ContactList::kPhones, used);
        case Slot::kEmails:
            return ItemAttributes(ContactList::kEmails, used);
        case Slot::kAddresses:
            break;
        }
        return ItemAttributes(ContactList::kAddresses, used);
    }

    // A company is shown by its name; a person by first and last names.
    std::string FormattedName() const {
        // Marie and Dupont give "Marie Dupont", and one name alone gets no stray space. When the
        // preferred form is empty the other one is used, so the result is empty only if the
        // contact has neither names nor an organization.
        const std::string organization = Text(ContactText::kOrganization);
        std::string names = Text(ContactText::kFirstName);
        const std::string last = Text(ContactText::kLastName);
        names += (names.empty() || last.empty() ? "" : " ") + last;
        if (company)
            return organization.empty() ? names : organization;
        return names.empty() ? organization : names;
    }

    // The first parts replaced, the file's further ones kept (an N's prefix and suffix, an ORG's units).
    std::vector<std::string> KeptParts(const char* name, std::vector<std::string> parts) const {
        if (card == nullptr)
            return parts;
        // With "Dupont;Marie;Anne;Dr;" in the file and the last name changed to Martin, the result
        // is "Martin;Marie;Anne;Dr;". An ORG keeps its units behind a changed name in the same
        // way.
        EVCardAttribute* read = e_vcard_get_attribute(card, name);
        if (read == nullptr)
            return parts;
        const std::vector<std::string> old = Values(read);
        // The number of leading components that belong to the book; beyond them the file's values
        // win.
        const std::size_t ours = name == std::string_view(EVC_N) ? 2 : 1;
        for (std::size_t part = ours; part < old.size(); ++part) {
            if (part < parts.size())
                parts[part] = old[part];
            else
                parts.push_back(old[part]);
        }
        return parts;
    }

    static std::vector<EVCardAttribute*> TextAttributes(const char* name, const std::vector<std::string>& parts,
                                                        const char* group) {
        // An empty first part removes the whole property. For an ORG this takes the units with it,
        // since they would stand without a name.
        if (parts.empty() || parts.front().empty())
            return {};
        return {NewTextAttribute(name, parts, group)};
    }

    // An item as it was read keeps the file's own property, with its parameters and group.
    std::vector<EVCardAttribute*> ItemAttributes(ContactList list, std::vector<std::vector<bool>>& used) const {
        const auto& read = originals[ListIndex(list)];
        // Marks the file's properties already matched, so that two equal phone numbers are paired
        // with two different properties and both keep their own parameters.
        std::vector<bool>& taken = used[ListIndex(list)];
        taken.resize(read.size());
        std::vector<EVCardAttribute*> written;
        for (const ContactItem& item : items[ListIndex(list)]) {
            EVCardAttribute* attribute = nullptr;
            for (std::size_t index = 0; index < read.size() && attribute == nullptr; ++index) {
                if (!taken[index] && read[index].first == item) {
                    taken[index] = true;
                    // A copy, because the original still belongs to the card held by the record.
                    attribute = e_vcard_attribute_copy(read[index].second);
                }
            }
            // No match means the item is new or was edited, so its property is made from the label
            // and value alone. Properties of the file that no item claims are not written, which
            // is how a deleted item disappears.
            written.push_back(attribute != nullptr ? attribute : NewItemAttribute(item, list));
        }
        return written;
    }

    // The card to write: the file's properties in their order, the changed ones rewritten in
    // place, those the file lacked at the end.
    EVCard* Build() const {
        EVCard* out = e_vcard_new();
        std::vector<std::vector<bool>> used(originals.size());
        std::set<Slot> written;
        auto emit = [&](Slot slot, const char* group) {
            // A slot is written once, at the place of its first property. Later properties of a
            // changed slot are dropped here: when one of three phones changes, the whole list
            // appears where the first one stood.
            if (!written.insert(slot).second)
                return;
            for (EVCardAttribute* attribute : Write(slot, used, group))
                e_vcard_append_attribute(out, attribute);
        };
        if (card != nullptr) {
            for (GList* node = e_vcard_get_attributes(card); node != nullptr; node = node->next) {
                auto* attribute = static_cast<EVCardAttribute*>(node->data);
                const char* name = e_vcard_attribute_get_name(attribute);
                Slot slot = Slot::kUid;
                // The library writes the VERSION line itself when it makes the text, so the file's
                // own is not carried over.
                if (SameName(name, EVC_VERSION))
                    continue;
                if (SlotOfProperty(name, slot) && Writes(slot))
                    emit(slot, e_vcard_attribute_get_group(attribute));
                else
                    e_vcard_append_attribute(out, e_vcard_attribute_copy(attribute));
            }
        }
        // Slots already written above are stopped by emit. For a new record there is no card to
        // walk, so the whole contact comes from this loop in the order of kSlots.
        for (Slot slot : kSlots)
            if (Writes(slot))
                emit(slot, nullptr);
        return out;
    }

    // An owned reference to the card as last read or saved; null in a new record that has not been
    // saved.
    EVCard* card = nullptr;
    std::string uid;
    bool company = false;
    std::map<ContactText, std::string> texts;
    // Indexed by ListIndex, like originals; the order of the items is the order in which they are
    // written.
    std::array<std::vector<ContactItem>, 3> items;
    // Each item of the file with the property it was read from.
    std::array<std::vector<std::pair<ContactItem, EVCardAttribute*>>, 3> originals;
    // A new card writes every slot; a card read writes those changed since.
    bool isNew = false;
    // Filled by the setters, and emptied by Save once the file is written.
    std::set<Slot> changed;
};

ContactRecord::ContactRecord(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// Defined here because the deletion of Impl needs its full definition, given above.
ContactRecord::~ContactRecord() = default;

std::unique_ptr<ContactRecord> ContactRecord::FromVCard(std::string_view bytes, const std::string& fallbackUid) {
    if (!BeginsAsVCard(bytes))
        return nullptr;
    // Must come before the parsing, whose warnings it redirects.
    QuietVCardLibrary();
    const std::string text = WithoutMalformedGroupedProperties(bytes);
    auto impl = std::make_unique<Impl>();
    EVCard* card = e_vcard_new_from_string(text.c_str());
    // Read borrows the card, then Adopt takes it over, so there is nothing to release here.
    impl->Read(card);
    impl->Adopt(card);
    // A card without UID is named by its file, and gets that UID when it is next written.
    if (impl->uid.empty()) {
        impl->uid = fallbackUid;
        // This makes IsChanged true from the start, so the next Save writes the file even if
        // nobody edited the contact.
        impl->changed.insert(Slot::kUid);
    }
    return std::unique_ptr<ContactRecord>(new ContactRecord(std::move(impl)));
}

const std::string& ContactRecord::GetUid() const {
    return mImpl->uid;
}

bool ContactRecord::IsCompany() const {
    return mImpl->company;
}

void ContactRecord::SetCompany(bool company) {
    // Setting the same value leaves the record unchanged and so spares its file a rewrite. The
    // other setters hold to this too.
    if (company == mImpl->company)
        return;
    mImpl->company = company;
    // The displayed name depends on this flag, so it has to be written again as well.
    mImpl->changed.insert({Slot::kKind, Slot::kFormattedName});
}

bool ContactRecord::GetText(ContactText which, std::string& text) const {
    const auto found = mImpl->texts.find(which);
    // Without an entry the caller's string is left as it was.
    if (found == mImpl->texts.end())
        return false;
    text = found->second;
    return true;
}

void ContactRecord::SetText(ContactText which, const std::string& text) {
    // A text that is absent reads as empty, so clearing what is not there is no change either.
    if (mImpl->Text(which) == text)
        return;
    if (text.empty())
        mImpl->texts.erase(which);
    else
        mImpl->texts[which] = text;
    switch (which) {
    case ContactText::kLastName:
    case ContactText::kFirstName:
        // FormattedName draws on both names and on the organization, so these three texts also
        // mark the displayed name.
        mImpl->changed.insert({Slot::kName, Slot::kFormattedName});
        break;
    case ContactText::kOrganization:
        mImpl->changed.insert({Slot::kOrganization, Slot::kFormattedName});
        break;
    case ContactText::kHomePage:
        mImpl->changed.insert(Slot::kHomePage);
        break;
    case ContactText::kSiren:
        mImpl->changed.insert(Slot::kSiren);
        break;
    case ContactText::kNote:
        mImpl->changed.insert(Slot::kNote);
        break;
    }
}

const std::vector<ContactItem>& ContactRecord::GetItems(ContactList which) const {
    return mImpl->items[ListIndex(which)];
}

void ContactRecord::SetItems(ContactList which, std::vector<ContactItem> items) {
    // The whole lists are compared, labels and order included, so moving an item counts as a
    // change.
    if (items == mImpl->items[ListIndex(which)])
        return;
    mImpl->items[ListIndex(which)] = std::move(items);
    mImpl->changed.insert(SlotOfList(which));
}

bool ContactRecord::IsChanged() const {
    return mImpl->isNew || !mImpl->changed.empty();
}

std::string ContactRecord::ToVCard() const {
    // Works on a card made for the occasion, so the record's changes stay pending and Save will
    // still write them.
    EVCard* card = mImpl->Build();
    std::string bytes = CardText(card);
    g_object_unref(card);
    return bytes;
}

// ---- ContactBook ----------------------------------------------------------------------------------

std::unique_ptr<ContactBook> ContactBook::OpenUserBook() {
    // Gives null when the platform names no folder for application data or when the contacts
    // folder cannot be created; the caller must check.
    const std::string data = StandardFolderPath(StandardFolder::ApplicationSupport);
    if (data.empty())
        return nullptr;
    const std::string folder = data + "/contacts";
    if (CreateFolders(folder) != file_error::kNone)
        return nullptr;
    return std::make_unique<ContactBook>(folder);
}

ContactBook::ContactBook(std::string folder) : mFolder(std::move(folder)) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that cannot be read ends the loop instead of throwing, and the book holds what was
    // found up to then.
    for (std::filesystem::directory_iterator it(mFolder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        const std::string name = path.filename().string();
        if (path.extension() == ".vcf" && name.front() != '.' && it->is_regular_file(error))
            files.push_back(path);
    }
    // Directory order is arbitrary; sorting gives the same order of contacts at each opening.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        std::error_code sizeError;
        // A file that is too large, cannot be measured or is no vCard is left out of the book, so
        // Save has no entry for it.
        if (std::filesystem::file_size(path, sizeError) > kLargestContactFile || sizeError)
            continue;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file's name without its extension stands in for a missing UID: "abc.vcf" gives
        // "abc".
        std::unique_ptr<ContactRecord> record = ContactRecord::FromVCard(bytes, path.stem().string());
        if (record == nullptr)
            continue;
        // The plain pointer is taken before ownership moves on the next line. It stays valid when
        // the list grows, since the record itself does not move.
        mRecords.push_back(record.get());
        mStored.push_back({std::move(record), path.string(), false});
    }
}

// Changes not yet saved are lost here; the destructor writes nothing.
ContactBook::~ContactBook() = default;

// Also finds records that were removed, whereas Contains and the searches go by mRecords, where
// they are gone.
ContactBook::Stored* ContactBook::Find(const ContactRecord* record) {
    for (Stored& stored : mStored)
        if (stored.record.get() == record)
            return &stored;
    return nullptr;
}

bool ContactBook::Contains(const ContactRecord* record) const {
    // Compares addresses without looking into the record, so it can be asked about a pointer whose
    // record may no longer exist.
    return std::find(mRecords.begin(), mRecords.end(), record) != mRecords.end();
}

ContactRecord* ContactBook::FindUid(const std::string& uid) const {
    // The comparison is exact, case included. If two files share a UID, the first in the book's
    // order is returned.
    for (ContactRecord* record : mRecords)
        if (record->GetUid() == uid)
            return record;
    return nullptr;
}

std::vector<ContactRecord*> ContactBook::Search(ContactSearchField field, ContactComparison comparison,
                                                const std::string& value) const {
    // Folded once, outside the loop over the records.
    const std::string wanted = Folded(value);
    auto matches = [&](const std::string& text) {
        const std::string folded = Folded(text);
        return comparison == ContactComparison::kEqual ? folded == wanted : folded.starts_with(wanted);
    };
    auto addressMatches = [&](const ContactRecord& record, const char* part) {
        for (const ContactItem& address : record.GetItems(ContactList::kAddresses)) {
            const auto found = address.address.find(part);
            // A component the address lacks is compared as an empty text. An empty value therefore
            // finds contacts with an address, while a contact without one does not match.
            if (matches(found != address.address.end() ? found->second : std::string()))
                return true;
        }
        return false;
    };
    std::vector<ContactRecord*> found;
    for (ContactRecord* record : mRecords) {
        std::string text;
        bool match = false;
        switch (field) {
        case ContactSearchField::kLastName:
            // A record without the text does not match, even when the value searched for is empty.
            match = record->GetText(ContactText::kLastName, text) && matches(text);
            break;
        case ContactSearchField::kFirstName:
            match = record->GetText(ContactText::kFirstName, text) && matches(text);
            break;
        case ContactSearchField::kOrganization:
            match = record->GetText(ContactText::kOrganization, text) && matches(text);
            break;
        case ContactSearchField::kZip:
            match = addressMatches(*record, kContactZip);
            break;
        case ContactSearchField::kCity:
            match = addressMatches(*record, kContactCity);
            break;
        }
        if (match)
            found.push_back(record);
    }
    return found;
}

std::unique_ptr<ContactRecord> ContactBook::NewRecord() const {
    auto impl = std::make_unique<ContactRecord::Impl>();
    // The UID is fixed now, but the record joins the book only through Add, and gets a file only
    // when it is saved.
    impl->uid = NewUid();
    impl->isNew = true;
    return std::unique_ptr<ContactRecord>(new ContactRecord(std::move(impl)));
}

ContactRecord* ContactBook::Add(std::unique_ptr<ContactRecord> record) {
    ContactRecord* added = record.get();
    mRecords.push_back(added);
    // The empty path tells Save to choose a file name. The record must not be null, because later
    // searches read through the pointer.
    mStored.push_back({std::move(record), std::string(), false});
    return added;
}

bool ContactBook::Remove(ContactRecord* record) {
    Stored* stored = Find(record);
    if (stored == nullptr || stored->removed)
        return false;
    // Only marked: the file goes at the next Save, and the record stays in memory so that pointers
    // to it remain valid while the book exists.
    stored->removed = true;
    mRecords.erase(std::find(mRecords.begin(), mRecords.end(), record));
    return true;
}

bool ContactBook::Save() {
    bool saved = true;
    for (Stored& stored : mStored) {
        if (stored.removed) {
            // A file that is already gone counts as deleted. If deletion fails the path is kept,
            // so that the next Save tries again.
            if (!stored.path.empty() && ItemExists(stored.path) && DeleteItem(stored.path) != file_error::kNone) {
                saved = false;
                continue;
            }
            // Without a path, later calls have nothing left to delete for this record.
            stored.path.clear();
            continue;
        }
        ContactRecord::Impl& impl = *stored.record->mImpl;
        if (!stored.record->IsChanged())
            continue;
        std::string path = stored.path;
        // The file is named by the UID where that makes a plain name, and by a random one
        // otherwise. The UID inside the card stays as it is in both cases.
        if (path.empty())
            path = mFolder + "/" + (IsPlainFileName(impl.uid) ? impl.uid : RandomUuid()) + ".vcf";
        EVCard* card = impl.Build();
        if (WriteContactFile(path, CardText(card)) != file_error::kNone) {
            g_object_unref(card);
            // One failure does not stop the others from being saved. The record keeps its changes
            // and its former path, so a later call repeats the attempt.
            saved = false;
            continue;
        }
        // From here on the file holds the built card, so the record takes it over along with its
        // reference. The marks are cleared only now, after the write has succeeded.
        stored.path = path;
        impl.Adopt(card);
        impl.isNew = false;
        impl.changed.clear();
    }
    return saved;
}

void SetContactUidMaker(std::function<std::string()> maker) {
    // An empty function brings back the random UUIDs. Records that already exist keep their UID.
    UidMaker() = std::move(maker);
}

}  // namespace platform
