/*
 * Runs download scripts for currency rates, bank statement lines and security prices, and turns
 * what they deliver into cleaned, typed values. Each run picks the script's folder through
 * FetchThroughCache, builds an access object on it, then presets variables and runs the script
 * inside RunFrame, which turns exceptions into false. Rates and account lines arrive during the
 * run, one Callback per set of parameters, and are passed to the caller's function. Prices work
 * the other way: the script leaves variables behind, and these are read once it has ended.
 */
#include "framework/internet/access/CPScriptClients.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "platform/files/FileSystem.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using ClientText = std::string;

// Copies by the length byte, so a zero byte inside the value doesn't end it.
ClientText ClientBytes(ConstStringPtr s) {
    return ClientText(reinterpret_cast<const char*>(s + 1), s[0]);
}

void ToPascal(const ClientText& text, StringPtr out, std::size_t most = 255) {
    // The length must fit one byte, so `most` may not exceed 255; a text of 300 characters keeps
    // its first 255.
    const std::size_t length = std::min(text.size(), most);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

// The characters a cleaned value keeps, by byte.
using CharacterSet = std::array<bool, 256>;

// Only the characters kept, then trimmed of blanks, cut at `most`: made in place, as each
// parameter of each line of a statement is read.
void KeepOnly(ConstStringPtr value, const CharacterSet& keep, StringPtr out, std::size_t most = 255) {
    // Straight into a whole Pascal string; a shorter one is cut from a copy aside.
    unsigned char aside[255];
    // A small `most` means a small destination, such as the 4 bytes of a currency field. Kept
    // characters are gathered aside because there may be more of them than the destination holds
    // before the cut.
    unsigned char* const kept = most >= 255 ? out + 1 : aside;
    std::size_t count = 0;
    // Its length read once: a byte written may be any byte, for all the compiler knows.
    const int size = value[0];
    for (int i = 1; i <= size; ++i) {
        // Read before anything is written at this step, and the write position never passes the
        // read position, so `value` and `out` may be the same buffer.
        const unsigned char c = value[i];
        if (keep[c])
            kept[count++] = c;
    }
    // Blanks are trimmed before the cut, so leading ones don't use up the allowance. The cut
    // itself may leave a blank at the end: "AB CD" with `most` at 3 gives "AB ".
    std::size_t first = 0;
    while (first < count && kept[first] == ' ')
        ++first;
    while (count > first && kept[count - 1] == ' ')
        --count;
    const std::size_t length = std::min(count - first, most);
    out[0] = static_cast<unsigned char>(length);
    // Nothing moves when the characters already sit in their final place. When they do move within
    // `out`, source and target can overlap, which memmove allows and memcpy doesn't.
    if (kept != out + 1 || first > 0)
        std::memmove(out + 1, kept + first, length);
}

// Worked out at compile time for the constants below, so filtering a character costs one table
// lookup at run time.
constexpr CharacterSet SetOf(bool (*keep)(unsigned char)) {
    CharacterSet set{};
    for (int c = 0; c < 256; ++c)
        set[c] = keep(static_cast<unsigned char>(c));
    return set;
}
// Other characters are removed, not replaced by a blank: "L'EAU-12" becomes "LEAU12". Accented
// letters go too, as bytes from 0x80 up are outside the set.
constexpr CharacterSet kTextCharacters = SetOf([](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' ||
           c == '.' || c == '/';
});
// Blanks are left out, so thousands written apart close up: "-1 234,56" becomes "-1234,56".
constexpr CharacterSet kNumberCharacters =
    SetOf([](unsigned char c) { return (c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.'; });
// Words around a date fall away: "le 03/05/2024" becomes "03/05/2024".
constexpr CharacterSet kDateCharacters = SetOf([](unsigned char c) { return (c >= '0' && c <= '9') || c == '/'; });
constexpr CharacterSet kRateCharacters =
    SetOf([](unsigned char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; });

// A plain ASCII name, as scripts write them, is told apart without the platform's folding.
bool IsPlainName(ConstStringPtr name) {
    // A zero byte or one from 0x80 up sends the name to the slower comparison in NamedAnyCase.
    for (int i = 1; i <= name[0]; ++i)
        if (name[i] == 0 || name[i] >= 0x80)
            return false;
    return true;
}

// `plain` is IsPlainName(name), worked out once for the words a name is tried against in turn.
bool NamedAnyCase(ConstStringPtr name, bool plain, std::string_view word) {
    // Only the name is raised to capitals, so `word` must be given in capitals: "Date" matches
    // "DATE", but no plain name would match a word written "Date".
    if (plain) {
        if (name[0] != word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const unsigned char c = name[i + 1];
            const unsigned char upper = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
            if (upper != static_cast<unsigned char>(word[i]))
                return false;
        }
        return true;
    }
    Str255 pascal;
    const std::size_t length = std::min<std::size_t>(word.size(), 255);
    pascal[0] = static_cast<unsigned char>(length);
    std::memcpy(pascal + 1, word.data(), length);
    return EqualPStringsWithOptions(name, pascal, false, true);
}

bool NamedAnyCase(ConstStringPtr name, std::string_view word) {
    return NamedAnyCase(name, IsPlainName(name), word);
}

// The value of a variable under any script id, when it exists.
bool ReadVariable(CPSimpleScriptRunner& runner, const char* name, StringPtr value) {
    Str255 pascal;
    ToPascal(name, pascal);
    std::uint64_t owner = 0;
    return runner.GetVariable(pascal, owner, value, 0);
}

void Preset(CPSimpleScriptRunner& runner, const char* name, const ClientText& value) {
    Str255 pascalName;
    Str255 pascalValue;
    ToPascal(name, pascalName);
    ToPascal(value, pascalValue);
    runner.SetVariable(0, pascalName, pascalValue, 0);
}

// "001200" becomes "1200"; a code made only of zeros becomes empty.
ClientText WithoutLeadingZeros(const ClientText& code) {
    const std::size_t first = code.find_first_not_of('0');
    return first == ClientText::npos ? ClientText() : code.substr(first);
}

// The script's error: in the buffer when there is one, else an alert.
void ReportScriptError(StringPtr errorMessage, std::int32_t code, ConstStringPtr message) {
    // The code is shown only by the alert; a caller with a buffer gets the message alone.
    if (errorMessage != nullptr)
        CopyPString(errorMessage, message, 255);
    else
        ShowErrorAlert(code, message);
}

// The form a value takes in a posted form: what the trace shows of a login's fields.
ClientText FormEncoded(const ClientText& value) {
    // "ab/c d" becomes "ab%2Fc+d".
    ClientText text;
    for (char c : value) {
        if (c == ' ')
            text += '+';
        else if (c == '/')
            text += "%2F";
        else
            text += c;
    }
    return text;
}

// The run's frame: the access object lives for the run only; a CPException is the answer false
// with its message, anything else false alone.
template <typename Access, typename Body>
bool RunFrame(Access& access, const CPScriptRun& run, StringPtr errorMessage, Body body) {
    // The trace and the date variables are set before the body, so the script finds them ready,
    // and an exception from either is also turned into false. The access object is built by the
    // caller before this point, so its construction isn't covered by this try.
    try {
        access.SetTrace(run.trace);
        access.SetDateVariables();
        return body();
    } catch (const CPException& error) {
        if (errorMessage != nullptr)
            CopyPString(errorMessage, error.GetMessage(), 255);
        return false;
    } catch (...) {
        return false;
    }
}

// The cached copy's path, when the name stays inside the folder.
bool CachedPath(const CPScriptRun& run, ClientText& path) {
    // `path` is set only when the answer is true. Without a cache folder there is no caching at
    // all, and FetchThroughCache answers with the script's own place.
    const ClientText name = ClientBytes(run.scriptName);
    if (run.cacheFolder == nullptr || name.empty() || name == "." || name == ".." ||
        name.find('/') != ClientText::npos)
        return false;
    path = FileSpecToPath(*run.cacheFolder) + "/" + name;
    return true;
}

}  // namespace

void CleanCallbackText(ConstStringPtr value, StringPtr text) {
    KeepOnly(value, kTextCharacters, text);
}

// Answers with the cache folder only when the copy there is recent enough or has just been
// renewed. Other outcomes, exceptions in the try included, give run.place, so an expired copy
// isn't used when renewing it fails.
CPFolderRef FetchThroughCache(const CPScriptRun& run) {
    ClientText path;
    if (!CachedPath(run, path))
        return run.place;
    const CPFolderRef cache = CPFolderRef::FromFileSpec(*run.cacheFolder);
    try {
        std::int64_t written = 0;
        // The limit is inclusive and in seconds: a copy written at 1000 with a maximum age of 3600
        // serves up to 4600 and is fetched again from 4601.
        if (platform::GetModificationTime(path, written) &&
            written + static_cast<std::int64_t>(run.maximumAge) >= platform::CurrentSecondsSince1970())
            return cache;
        CPFolderRefReader source = OpenScript(run.place, run.scriptName);
        CPStream* stream = source.GetStream();
        const std::int32_t size = stream->GetSize();
        // An empty script never replaces the cached one.
        if (size <= 0)
            return run.place;
        ClientText bytes(static_cast<std::size_t>(size), '\0');
        stream->SetPosition(0, CPStream::kFromStart);
        stream->ReadData(bytes.data(), size);
        // Written whole beside it, then put in its place: a new writing renews its age.
        const ClientText temporary = path + ".qlr-nouveau";
        std::error_code ignoredError;
        // Clears what an interrupted run may have left under this name. The error_code form
        // doesn't throw on a file system error; the writing that follows decides whether to go on.
        std::filesystem::remove(temporary, ignoredError);
        if (platform::WriteNewFile(temporary, bytes.data(), bytes.size()) != 0)
            return run.place;
        std::int64_t ignored = 0;
        // Only tells whether there is a cached copy to replace; the time itself isn't used.
        // Without one, the bytes are written straight to the final path.
        const bool existed = platform::GetModificationTime(path, ignored);
        const std::int16_t error =
            existed ? platform::ReplaceFile(path, temporary) : platform::WriteNewFile(path, bytes.data(), bytes.size());
        // Needed in both cases: a first copy never uses the temporary file, and a failed
        // replacement may leave it behind.
        std::filesystem::remove(temporary, ignoredError);
        return error == 0 ? cache : run.place;
    } catch (...) {
        return run.place;
    }
}

// Rates.

CPDevisesAccess::CPDevisesAccess(const CPFolderRef& place, CPDevisesCallback callback, void* context,
                                 StringPtr errorMessage)
    : CPWebAccess(nullptr, place), mCallback(callback), mContext(context), mErrorMessage(errorMessage) {}

CPDevisesAccess::~CPDevisesAccess() = default;

// Parameters are gathered first and acted on after the loop, so the script may give them in any
// order, ACTION last included. Unknown names are ignored, and when a name is repeated its last
// value counts.
bool CPDevisesAccess::Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters) {
    Str255 action = {0}, code = {0}, label = {0}, rateText = {0}, dateText = {0}, message = {0};
    std::int32_t errorCode = 0;
    bool dated = false;
    for (const CPSimpleScriptCallBackParam& p : parameters) {
        Str255 text;
        // Every value goes through the text filter here, the message too, whereas account lines
        // choose a filter for each field.
        CleanCallbackText(p.value, text);
        if (NamedAnyCase(p.name, "ACTION"))
            CopyPString(action, text, 255);
        else if (NamedAnyCase(p.name, "CODE"))
            CopyPString(code, text, 255);
        else if (NamedAnyCase(p.name, "DEVISE"))
            CopyPString(label, text, 255);
        else if (NamedAnyCase(p.name, "COURS"))
            CopyPString(rateText, text, 255);
        else if (NamedAnyCase(p.name, "DATE")) {
            CopyPString(dateText, text, 255);
            dated = true;
        } else if (NamedAnyCase(p.name, "MESSAGE"))
            CopyPString(message, text, 255);
        else if (NamedAnyCase(p.name, "ERREUR"))
            errorCode = PStringToNum(text);
    }
    const ClientText what = ClientBytes(action);
    if (what == "ERREUR") {
        ReportScriptError(mErrorMessage, errorCode, message);
        return true;
    }
    if (what != "DEVISE")
        return true;
    // A rate that cannot be read is skipped; the script goes on.
    CPDate date = 0;
    double rate = 0;
    // A missing date, or one left empty by the cleaning, counts as read and is supplied below. A
    // date that is present but unreadable doesn't: its rate is dropped rather than given today's
    // date.
    const bool dateRead = !dated || dateText[0] == 0 ? true : TextToCPDate(dateText, date, false);
    // Built from the current day, month and year alone, less twelve hours, so the time of the call
    // doesn't alter the result.
    if (!dated || dateText[0] == 0)
        date = MakeCPDate(GetCPDateDay(GetCurrentCPDate()), GetCPDateMonth(GetCurrentCPDate()),
                          GetCPDateYear(GetCurrentCPDate())) -
               12 * 3600;
    // The caller gets a rate only with a code of exactly three characters, a usable date and a
    // number that could be read.
    if (code[0] == 3 && rateText[0] > 0 && dateRead && PStringToDouble(rateText, rate) && mCallback != nullptr)
        mCallback(mContext, code, label, date, rate);
    return false;
}

bool RunDevisesScript(const CPScriptRun& run, ConstStringPtr referenceCurrency, CPDevisesCallback callback,
                      void* context, StringPtr errorMessage, CPBrowserTarget* browser) {
    CPDevisesAccess access(FetchThroughCache(run), callback, context, errorMessage);
    if (browser != nullptr)
        access.SetBrowserTarget(browser);
    return RunFrame(access, run, errorMessage, [&] {
        // Set before the script starts, so it can be read from the first line.
        Preset(access, "DEVISE_REF", ClientBytes(referenceCurrency));
        access.RunNamedScript(run.scriptName);
        return true;
    });
}

// Account lines.

CPAccountAccess::CPAccountAccess(const CPFolderRef& place, CPAccountLineCallback callback, void* context,
                                 StringPtr errorMessage)
    : CPWebAccess(nullptr, place), mCallback(callback), mContext(context), mErrorMessage(errorMessage) {}

CPAccountAccess::~CPAccountAccess() = default;

// Remembers each date text with its result, failures included, so a statement repeating one day
// over twenty lines has it parsed once. `date` is left untouched when the text can't be read.
bool CPAccountAccess::ReadDate(ConstStringPtr text, CPDate now, CPDate& date) {
    const CPDate minute = now / 60;
    // Readings last only for the clock minute they were made in: with `now` at 119 then 120, the
    // minute goes from 1 to 2 and the table is emptied.
    if (minute != mDatesMinute) {
        mDatesRead.clear();
        mDatesMinute = minute;
    }
    // The search uses a view of the caller's bytes, with no copy. A string of its own is made only
    // for a new entry, since the key must outlive `text`.
    auto at = mDatesRead.find(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
    if (at == mDatesRead.end()) {
        CPDate read = 0;
        const bool readable = TextToCPDate(text, read, false);
        at = mDatesRead.emplace(ClientBytes(text), std::pair{readable, read}).first;
    }
    if (at->second.first)
        date = at->second.second;
    return at->second.first;
}

CPAccountAccess::LineField CPAccountAccess::FieldOf(ConstStringPtr name) {
    // Worked out once, as the name may be tried against nine words.
    const bool plain = IsPlainName(name);
    const auto is = [&](std::string_view word) { return NamedAnyCase(name, plain, word); };
    for (const auto& [word, field] : {std::pair{"ACTION", LineField::kAction}, {"DATE", LineField::kDate},
                                      {"LIBELLE", LineField::kLabel}, {"DEVISE", LineField::kCurrency},
                                      {"MONTANT", LineField::kAmount}, {"EURO", LineField::kEuros},
                                      {"NOPIECE", LineField::kNumber}, {"ERREUR", LineField::kError},
                                      {"MESSAGE", LineField::kMessage}})
        if (is(word))
            return field;
    return LineField::kNone;
}

bool CPAccountAccess::Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters) {
    // Starts with everything at zero, so a parameter the script leaves out, or one that can't be
    // read, shows as 0 or empty in the line.
    CPComptaReleveItem line;
    Str255 action = {0};
    Str255 message = {0};
    std::int32_t errorCode = 0;
    // A script calls back with the same names at each line: each name's field is worked out when
    // it differs from the last call's in that place.
    if (mFields.size() < parameters.size())
        mFields.resize(parameters.size());
    // Each value is cleaned only as its name reads it.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const CPSimpleScriptCallBackParam& p = parameters[i];
        KnownName& known = mFields[i];
        // Compares exact bytes, length first, so the same name in another case is looked up again
        // and gives the same field. Entries beyond this call's parameters may be old, but do no
        // harm: their name is checked before their field is used.
        if (known.name[0] != p.name[0] || std::memcmp(known.name + 1, p.name + 1, p.name[0]) != 0) {
            std::memcpy(known.name, p.name, p.name[0] + 1u);
            known.field = FieldOf(p.name);
        }
        switch (known.field) {
        case LineField::kAction:
            KeepOnly(p.value, kTextCharacters, action);
            break;
        case LineField::kDate: {
            Str255 dateText;
            KeepOnly(p.value, kDateCharacters, dateText);
            CPDate date = 0;
            // One clock reading serves both the table's minute and the test for a future date, so
            // the two can't disagree.
            const CPDate now = GetCurrentCPDate();
            // On 5 January 2025, a date read as 28 December 2025 becomes 28 December 2024. Just
            // one year is taken off, and an unreadable date leaves line.date at 0.
            if (ReadDate(dateText, now, date)) {
                // A day to come is last year's: statements show no future.
                if (date > now)
                    date = ChangeCPDateYear(date, static_cast<std::uint16_t>(GetCPDateYear(date) - 1));
                line.date = date;
            }
            break;
        }
        case LineField::kLabel:
            KeepOnly(p.value, kTextCharacters, line.libelle);
            break;
        case LineField::kCurrency:
            // Three characters and the length byte fill the 4 bytes of `devise`; a larger limit
            // would write into the field after it.
            KeepOnly(p.value, kTextCharacters, line.devise, 3);
            break;
        case LineField::kAmount:
        case LineField::kEuros: {
            Str255 number;
            KeepOnly(p.value, kNumberCharacters, number);
            double amount = 0;
            // The result goes through a local, so an unreadable number leaves the line's field as
            // it was.
            if (PStringToDouble(number, amount))
                (known.field == LineField::kEuros ? line.solde : line.montant) = amount;
            break;
        }
        case LineField::kNumber:
            // Fourteen characters and the length byte fill the 15 bytes of `numero`.
            KeepOnly(p.value, kTextCharacters, line.numero, 14);
            break;
        case LineField::kError:
            // Read from the raw value, as the text filter would drop a minus sign.
            errorCode = PStringToNum(p.value);
            break;
        case LineField::kMessage:
            // Also taken raw, so the accents and punctuation of the message survive.
            CopyPString(message, p.value, 255);
            break;
        case LineField::kNone:
            break;
        }
    }
    // Parameter names match in any case, but the action must be in capitals: "oper" leaves the
    // type at 0.
    const std::string_view what(reinterpret_cast<const char*>(action + 1), action[0]);
    if (what == "SOLD")
        line.type = CPComptaReleveItem::kBalance;
    else if (what == "OPER")
        line.type = CPComptaReleveItem::kOperation;
    else if (what == "ECCB")
        line.type = CPComptaReleveItem::kPendingCard;
    if (what == "ERREUR") {
        ReportScriptError(mErrorMessage, errorCode, message);
        return true;
    }
    // The label is judged after cleaning, so one made only of removed characters counts as empty.
    // Balance lines need no label; a labelled line whose action isn't known still goes to the
    // caller, with type 0.
    if (line.type != CPComptaReleveItem::kBalance && line.libelle[0] == 0)
        return true;
    return mCallback != nullptr ? mCallback(mContext, line) : false;
}

bool RunAccountScript(const CPScriptRun& run, const std::vector<std::pair<Str255, Str255>>& presets,
                      CPAccountLineCallback callback, void* context, StringPtr errorMessage) {
    CPAccountAccess access(FetchThroughCache(run), callback, context, errorMessage);
    // Done before RunFrame sets the trace, so the values are registered before anything is traced.
    // Each is registered as typed and as it looks in a posted form.
    for (const auto& [name, value] : presets) {
        // A login and its password: the trace is handed on, they never are.
        access.KeepOutOfTrace(value);
        Str255 encoded;
        ToPascal(FormEncoded(ClientBytes(value)), encoded);
        access.KeepOutOfTrace(encoded);
    }
    return RunFrame(access, run, errorMessage, [&] {
        for (const auto& [name, value] : presets)
            access.SetVariable(0, name, value, 0);
        access.RunNamedScript(run.scriptName);
        return true;
    });
}

// Security prices.

CPStockExchangeAccess::CPStockExchangeAccess(const CPFolderRef& place) : CPWebAccess(nullptr, place) {}

CPStockExchangeAccess::~CPStockExchangeAccess() = default;

namespace {

// CODE and CODE-NLZ take the ISIN unchanged when there is one, and otherwise fall back on the
// plain code. With code "013000" and no ISIN, CODE is "013000" and CODE-NLZ is "13000".
void PresetSecurity(CPSimpleScriptRunner& runner, ConstStringPtr code, ConstStringPtr isin) {
    const ClientText plain = ClientBytes(code);
    const ClientText isinText = ClientBytes(isin);
    Preset(runner, "SICOVAM", plain);
    Preset(runner, "SICOVAM-NLZ", WithoutLeadingZeros(plain));
    Preset(runner, "ISIN", isinText);
    Preset(runner, "CODE", isinText.empty() ? plain : isinText);
    Preset(runner, "CODE-NLZ", isinText.empty() ? WithoutLeadingZeros(plain) : isinText);
}

}  // namespace

bool GetStockQuote(const CPScriptRun& run, bool firstQuote, ConstStringPtr code, ConstStringPtr isin, double& rate,
                   StringPtr errorMessage) {
    // Emptied at the start, so a message from an earlier run can't be taken for this one's.
    if (errorMessage != nullptr)
        errorMessage[0] = 0;
    CPStockExchangeAccess access(FetchThroughCache(run));
    return RunFrame(access, run, errorMessage, [&] {
        Preset(access, "START", firstQuote ? "FIRST" : "ALL");
        PresetSecurity(access, code, isin);
        access.RunNamedScript(run.scriptName);
        Str255 value;
        // RATE is looked for first, and ERROR only when it's absent. True therefore means that the
        // script set RATE, not that `rate` has changed.
        if (ReadVariable(access, "RATE", value)) {
            Str255 number;
            KeepOnly(value, kRateCharacters, number);
            // Unreadable, the rate stays as it was.
            PStringToDouble(number, rate);
            return true;
        }
        if (ReadVariable(access, "ERROR", value) && errorMessage != nullptr)
            CopyPString(errorMessage, value, 255);
        return false;
    });
}

bool RunStockQuoteScript(const CPScriptRun& run, ConstStringPtr code, ConstStringPtr isin, CPBrowserTarget* browser,
                         StringPtr errorMessage) {
    if (errorMessage != nullptr)
        errorMessage[0] = 0;
    CPStockExchangeAccess access(FetchThroughCache(run));
    if (browser != nullptr)
        access.SetBrowserTarget(browser);
    // No rate is read here and START isn't preset. The run succeeds when the script ends without
    // setting ERROR; when it does set it, the answer is false even if the caller gave no buffer
    // for the message.
    return RunFrame(access, run, errorMessage, [&] {
        PresetSecurity(access, code, isin);
        access.RunNamedScript(run.scriptName);
        Str255 value;
        if (ReadVariable(access, "ERROR", value)) {
            if (errorMessage != nullptr)
                CopyPString(errorMessage, value, 255);
            return false;
        }
        return true;
    });
}
