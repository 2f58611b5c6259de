/*
 * Reads a store of tab-separated bank records into line items and builds a rewritten copy of that
 * store. ReadInternetStore walks the records and hands balances and lines to the caller's
 * callbacks; RewriteInternetStore walks the same records and leaves out balances and finished
 * lines. The two meet in filePosition, the offset where a record starts: the reader notes it in
 * each item and the rewriter passes it to the caller's lookup, so both must see the same bytes. A
 * line's state travels inside its text fields, as braces, parentheses or square brackets around
 * them.
 */
#include "app/exchange/bankimport/QLRInternetData.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/context/QLRUserServices.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kStoreTab = 9;
constexpr std::uint32_t kSettleAge = 5184000;  // 60 days

bool IsStoreDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The text without its first and last characters.
void StripMarkPair(StringPtr text) {
    // Needs a length of at least 2, which callers establish with HasMarkPair; a shorter text would
    // make the byte count negative and so huge. "(ABC)" has length 5, moves 3 bytes down and ends
    // with length 3.
    const int length = text[0];
    std::memmove(text + 1, text + 2, static_cast<std::size_t>(length - 2));
    text[0] = static_cast<unsigned char>(length - 2);
}

// The text between the pair; a closing character only while the whole stays within 255.
void AddMarkPair(StringPtr text, unsigned char open, unsigned char close) {
    // The cap leaves room for the opening character: 253 characters become 255 with both marks,
    // while 254 or 255 characters end as the opening mark plus 254 characters.
    int length = std::min<int>(text[0], 254);
    std::memmove(text + 2, text + 1, static_cast<std::size_t>(length));
    text[1] = open;
    ++length;
    if (length < 255)
        text[++length] = close;
    text[0] = static_cast<unsigned char>(length);
}

bool IsStoreTag(ConstStringPtr field, const char (&tag)[5]) {
    return field[0] == 4 && std::memcmp(field + 1, tag, 4) == 0;
}

// Accepts the four characters in either byte order, so "ABCD" also matches a field holding "DCBA".
bool IsTagOrReversed(ConstStringPtr field, const char (&tag)[5]) {
    const char reversed[5] = {tag[3], tag[2], tag[1], tag[0], 0};
    return field[0] == 4 && (std::memcmp(field + 1, tag, 4) == 0 || std::memcmp(field + 1, reversed, 4) == 0);
}

// Cuts the text at maximum; destination must hold maximum + 1 bytes, the first being the length.
void CopyStoreText(StringPtr destination, ConstStringPtr source, int maximum) {
    const int length = std::min<int>(source[0], maximum);
    std::memcpy(destination + 1, source + 1, static_cast<std::size_t>(length));
    destination[0] = static_cast<unsigned char>(length);
}

// One field of the store as the reader takes it.
struct StoreField {
    Str255 text{};
    std::uint8_t delimiter = 0;
    bool atEnd = false;

    bool EndedByTab() const { return delimiter == kStoreTab; }
    // CR, LF or the end of the stream.
    bool EndsRecord() const { return delimiter != kStoreTab; }
};

void ReadStoreField(CPStream& store, StoreField& field) {
    store.ReadDelimitedField(field.text, field.delimiter, field.atEnd, CPStream::kTabSeparated, 0);
}

// Reads the four line fields after the tag; false when one breaks the record's shape.
bool ReadLineFields(CPStream& store, StoreField (&fields)[5]) {
    // The fields are date, label, amount, number and second label. The first four must end with a
    // tab and the fifth must not, so a last line without a line ending still passes.
    for (int index = 0; index < 5; ++index) {
        ReadStoreField(store, fields[index]);
        if (index < 4 ? !fields[index].EndedByTab() : !fields[index].EndsRecord())
            return false;
    }
    return true;
}

}  // namespace

// Identity is the record's offset, so two lines with equal date, amount and label stay distinct.
// It has meaning only between items of one store.
bool SameInternetItem(const QLRInternetDataItem& a, const QLRInternetDataItem& b) {
    return a.filePosition == b.filePosition;
}

namespace {

// A key outside 1 to 6 compares as equal, which passes the decision on to the next criterion.
int CompareLinesByKey(const QLRInternetDataItem& a, const QLRInternetDataItem& b, std::uint16_t key) {
    switch (key) {
        case 1:
            return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
        case 2:
            return ComparePStrings(a.numero, b.numero);
        case 3:
            return ComparePStrings(a.libelle, b.libelle);
        case 4:
        case 5:
        case 6:
            return a.amount < b.amount ? -1 : (a.amount > b.amount ? 1 : 0);
        default:
            return 0;
    }
}

}  // namespace

int CompareInternetItems(const QLRInternetDataItem& a, const QLRInternetDataItem& b, const QLRInternetSortKeys* keys) {
    if (keys == nullptr) {
        if (a.date != b.date)
            return a.date < b.date ? -1 : 1;
        const auto pa = static_cast<std::int32_t>(a.filePosition);
        const auto pb = static_cast<std::int32_t>(b.filePosition);
        return pa < pb ? -1 : (pa > pb ? 1 : 0);
    }
    int result = CompareLinesByKey(a, b, keys->key1);
    if (result != 0)
        return keys->ascending1 ? result : -result;
    result = CompareLinesByKey(a, b, keys->key2);
    if (result != 0)
        return keys->ascending2 ? result : -result;
    // The last tie-break ignores both ascending flags, so lines equal on both keys keep their
    // store order even in a descending sort.
    return a.filePosition < b.filePosition ? -1 : (a.filePosition > b.filePosition ? 1 : 0);
}

// Only the first run of digits counts, and it must have at least 7; "CB 12 1234567" fails on its
// "12". On failure numero is left untouched.
bool ExtractChequeNumberFromLabel(ConstStringPtr label, StringPtr numero) {
    const int length = label[0];
    if (length < 7)
        return false;
    int first = 1;
    while (first <= length && !IsStoreDigit(label[first]))
        ++first;
    if (first + 6 > length)
        return false;
    for (int index = first + 1; index <= first + 6; ++index)
        if (!IsStoreDigit(label[index]))
            return false;
    // Slides the window to the end of the run so that its last 7 digits are taken: "CHEQUE
    // 001234567" gives "1234567".
    int start = first;
    while (start + 7 <= length && IsStoreDigit(label[start + 7]))
        ++start;
    std::memcpy(numero + 1, label + start, 7);
    numero[0] = 7;
    return true;
}

bool HasMarkPair(ConstStringPtr text, unsigned char open, unsigned char close) {
    return text[0] >= 2 && text[1] == open && text[text[0]] == close;
}

// Reading stops without an error at the first record whose shape is wrong, and what was already
// handed to the callbacks stands. An exception thrown by a callback ends it the same way.
void ReadInternetStore(CPStream& store, const QLRInternetStoreReading& reading) {
    const auto chequeNumber = [&](ConstStringPtr label, StringPtr numero) {
        return reading.chequeNumber ? reading.chequeNumber(label, numero) : ExtractChequeNumberFromLabel(label, numero);
    };
    try {
        store.SetPosition(0, CPStream::kFromStart);
        for (;;) {
            QLRInternetDataItem item;
            // Taken before the tag is read, because the rewriter looks lines up by the offset of
            // the record's first byte.
            item.filePosition = store.GetPosition();
            StoreField tag;
            ReadStoreField(store, tag);
            // A record made of a tag alone ends the whole reading, not just that record.
            if (tag.atEnd || !tag.EndedByTab())
                return;
            if (IsStoreTag(tag.text, qlr_internet_tag::kBalance)) {
                StoreField date;
                StoreField amount;
                ReadStoreField(store, date);
                if (!date.EndedByTab())
                    return;
                ReadStoreField(store, amount);
                if (!amount.EndsRecord())
                    return;
                CPDate when = 0;
                double value = 0.0;
                TextToCPDate(date.text, when, false);
                PStringToDouble(amount.text, value);
                if (reading.balance)
                    reading.balance(when, value);
                continue;
            }
            const bool operation = IsTagOrReversed(tag.text, qlr_internet_tag::kOperation);
            const bool card = !operation && IsTagOrReversed(tag.text, qlr_internet_tag::kCard);
            if (!operation && !card) {
                // A record of another kind is passed over whole.
                StoreField rest = tag;
                while (rest.EndedByTab()) {
                    if (rest.atEnd)
                        return;
                    ReadStoreField(store, rest);
                }
                if (rest.atEnd)
                    return;
                continue;
            }
            StoreField fields[5];
            if (!ReadLineFields(store, fields))
                return;
            // Stores the tag in its normal order even when the record held it reversed.
            item.SetKind(operation ? qlr_internet_tag::kOperation : qlr_internet_tag::kCard);
            TextToCPDate(fields[0].text, item.date, false);
            PStringToDouble(fields[2].text, item.amount);
            StringPtr label = fields[1].text;
            StringPtr number = fields[3].text;
            // Braces have a meaning on card lines only; on an operation line they stay part of the
            // label.
            if (card && HasMarkPair(label, '{', '}')) {
                item.markedAdded = 1;
                StripMarkPair(label);
            } else if (HasMarkPair(label, '(', ')')) {
                // A card label "({ABC})" sets both flags and leaves "ABC".
                item.noReconcile = 1;
                StripMarkPair(label);
                // Written with the parentheses outside the braces.
                if (card && HasMarkPair(label, '{', '}')) {
                    item.markedAdded = 1;
                    StripMarkPair(label);
                }
            }
            // These cuts affect the item only; the rewriter takes its labels and numbers from the
            // store's own fields, so longer texts survive there.
            CopyStoreText(item.libelle, label, 128);
            CopyStoreText(item.libelle2, fields[4].text, 128);
            if (card) {
                if (HasMarkPair(number, '[', ']')) {
                    StripMarkPair(number);
                    item.dated = 1;
                    // Only a card line with a bracketed number can become done. At exactly 5184000
                    // seconds it is still kept; one second more marks it, and the next rewrite
                    // then drops it.
                    if (static_cast<std::uint32_t>(reading.today - item.date) > kSettleAge)
                        item.done = 1;
                }
                CopyStoreText(item.numero, number, 20);
            } else {
                CopyStoreText(item.numero, number, 20);
                // A number written in the record wins; otherwise the label is searched first, then
                // the second label.
                if (item.numero[0] == 0 && !chequeNumber(item.libelle, item.numero))
                    chequeNumber(item.libelle2, item.numero);
            }
            if (reading.line)
                reading.line(item);
            // Tested after the callback, so a last line that ends with the stream is still
            // delivered.
            if (fields[4].atEnd)
                return;
        }
    } catch (...) {
        // A store that fails to read keeps the lines read so far.
    }
}

namespace {

// The new copy's writer: the store's records as read, then rewritten.
class StoreRewriter {
public:
    StoreRewriter(CPStream& store, const std::function<const QLRInternetDataItem*(std::uint32_t)>& held,
                  std::int16_t decimals)
        : mStore(store), mReader(store, true), mCopy(true, true), mWriter(mCopy, true), mHeld(held),
          mDecimals(decimals) {}

    // Returns false on a badly shaped balance or line, with copy unchanged, since it is filled
    // only after the whole walk. Exceptions are not caught here and reach the caller.
    bool Run(std::vector<std::uint8_t>& copy) {
        mStore.SetPosition(0, CPStream::kFromStart);
        const std::uint32_t size = mStore.GetSize();
        while (mStore.GetPosition() < size) {
            // Read from mStore itself, so it matches the reader's filePosition only while mReader
            // leaves the stream just after the last field it returned.
            const std::uint32_t position = mStore.GetPosition();
            Str255 tag;
            bool endOfRecord = false;
            mReader.ReadField(tag, endOfRecord);
            if (IsTagOrReversed(tag, qlr_internet_tag::kBalance)) {
                Str255 field;
                // A balance must have exactly two fields after its tag. It is checked but not
                // written, so the copy holds no balances.
                if (endOfRecord || (mReader.ReadField(field, endOfRecord), endOfRecord))
                    return false;
                mReader.ReadField(field, endOfRecord);
                if (!endOfRecord)
                    return false;
                continue;
            }
            const bool operation = IsTagOrReversed(tag, qlr_internet_tag::kOperation);
            const bool card = !operation && IsTagOrReversed(tag, qlr_internet_tag::kCard);
            if (operation || card) {
                if (endOfRecord || !RewriteLine(position, card))
                    return false;
                continue;
            }
            // Records of other kinds are copied field by field, with their ends kept where they
            // were.
            mWriter.WriteField(tag, endOfRecord);
            while (!endOfRecord) {
                Str255 field;
                mReader.ReadField(field, endOfRecord);
                mWriter.WriteField(field, endOfRecord);
            }
        }
        const std::uint32_t length = mCopy.GetSize();
        copy.assign(length, 0);
        mCopy.SetPosition(0, CPStream::kFromStart);
        if (length > 0)
            mCopy.ReadData(copy.data(), length);
        return true;
    }

private:
    bool RewriteLine(std::uint32_t position, bool card) {
        Str255 fields[5];
        for (int index = 0; index < 5; ++index) {
            bool endOfRecord = false;
            mReader.ReadField(fields[index], endOfRecord);
            if (index < 4 ? endOfRecord : !endOfRecord)
                return false;
        }
        StringPtr label = fields[1];
        // An empty lookup function counts every line as no longer held: the lines are kept, but
        // their label marks are removed.
        const QLRInternetDataItem* item = mHeld ? mHeld(position) : nullptr;
        if (item != nullptr) {
            // Returning before any write drops the whole record; true here means handled, not
            // written.
            if (item->done)
                return true;
            // The amount comes from the item, while date, second label and number text are those
            // of the store. Square brackets are added when needed but not taken off.
            DoubleToPString(fields[2], mDecimals, false, item->amount);
            if (card)
                SetMark(label, '{', '}', item->markedAdded != 0);
            SetMark(label, '(', ')', item->noReconcile != 0);
            if (card && item->dated && !HasMarkPair(fields[3], '[', ']'))
                AddMarkPair(fields[3], '[', ']');
        } else {
            // A line no longer held loses its marks; the parentheses stay outside the braces.
            if (HasMarkPair(label, '(', ')'))
                StripMarkPair(label);
            // "({ABC})" has become "{ABC}" above and ends as "ABC"; the reverse order would miss
            // the inner braces.
            if (card && HasMarkPair(label, '{', '}'))
                StripMarkPair(label);
        }
        mWriter.WriteField(CPPString::FromCString(card ? qlr_internet_tag::kCard : qlr_internet_tag::kOperation), false);
        for (int index = 0; index < 5; ++index)
            mWriter.WriteField(fields[index], index == 4);
        return true;
    }

    // Braces are set before parentheses: a label carrying both has the parentheses outside.
    static void SetMark(StringPtr label, unsigned char open, unsigned char close, bool wanted) {
        // Parentheses are taken off while the braces are set, then put back: "(ABC)" goes through
        // "ABC" and "{ABC}" to "({ABC})". Each recursion works on a label two characters shorter,
        // so it ends.
        if (open == '{') {
            const bool outer = HasMarkPair(label, '(', ')');
            if (outer) {
                StripMarkPair(label);
                SetMark(label, open, close, wanted);
                AddMarkPair(label, '(', ')');
                return;
            }
        }
        // A label already in the wanted state is left alone, so repeated rewrites do not nest the
        // marks.
        const bool marked = HasMarkPair(label, open, close);
        if (marked && !wanted)
            StripMarkPair(label);
        else if (!marked && wanted)
            AddMarkPair(label, open, close);
    }

    CPStream& mStore;
    CPTabCrStream mReader;
    // Must stay declared before mWriter, which is constructed over it; members are initialised in
    // declaration order.
    CPHandleStream mCopy;
    CPTabCrStream mWriter;
    // A reference, not a copy: the function passed in must outlive the rewriter.
    const std::function<const QLRInternetDataItem*(std::uint32_t)>& mHeld;
    std::int16_t mDecimals;
};

}  // namespace

bool RewriteInternetStore(CPStream& store, const std::function<const QLRInternetDataItem*(std::uint32_t)>& held,
                          std::int16_t decimals, std::vector<std::uint8_t>& copy) {
    StoreRewriter rewriter(store, held, decimals);
    return rewriter.Run(copy);
}

std::int16_t InternetStoreDecimals() {
    QLRUserServices* group = GetCurrentUserPreferences();
    // Falls back to two decimals when there are no current user preferences.
    return group != nullptr ? group->GetDecimales() : 2;
}
