/*
 * Runs the web commands of a download script: fetching pages, walking their parsed items, filling
 * form fields and opening addresses in a browser. HandleCommand picks the handler, and that
 * handler reads its parameters from the reader and returns what becomes the script's stop flag.
 * Named pages and sessions live in two lists whose records carry a script id, and commands meet
 * through these names: DOWNLOAD parses and records a page, SETMARKER moves the marker on it,
 * NEWSESSION builds a session from the item at the marker, and a later DOWNLOAD sends that
 * session. Downloads share one cookie jar, and ForgetScript drops the records a script owns.
 */
#include "framework/internet/access/CPWebAccess.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/internet/net/CPReachability.h"
#include "framework/internet/script/CPSimpleScriptReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using Text = std::string;
// Parameter names compared by length first: each command of a loop reads its parameters again.
using namespace std::string_view_literals;

// Copies the bytes, so the result outlives the Pascal string. The length is in byte 0 and the text
// starts at byte 1.
Text WebText(ConstStringPtr s) {
    return Text(reinterpret_cast<const char*>(s + 1), s[0]);
}

// A parameter's name or value as a command reads it: a view of the reader's text.
using Param = std::string_view;

// A view of the Pascal string's bytes, valid while it is.
std::string_view WebView(ConstStringPtr s) {
    return std::string_view(reinterpret_cast<const char*>(s + 1), s[0]);
}

// A Pascal string of the text, cut at `most` characters.
struct PText {
    // `most` must stay at 255 or below: the length has to fit one byte and the text the 255 bytes
    // after it. A text of 300 characters keeps its first 255, and bytes past the length are left
    // unset.
    explicit PText(std::string_view text, std::size_t most = 255) {
        const std::size_t length = std::min(text.size(), most);
        bytes[0] = static_cast<unsigned char>(length);
        std::memcpy(bytes + 1, text.data(), length);
    }
    // Lets a PText be passed straight to a call. The pointer is into the object itself, so one
    // taken from a temporary is gone at the end of the full expression.
    operator ConstStringPtr() const { return bytes; }
    unsigned char bytes[256];
};

// Goes through the foundation's comparison with its options, not byte equality as Named does, so
// the two are not interchangeable. Both sides become Pascal strings first, and so their first 255
// bytes are what is compared.
bool SameWord(std::string_view a, const char* b) {
    return EqualPStringsWithOptions(PText(a), PText(b), false, true);
}

// A parameter's name against a word: bytes alike, compared in place, as each command of a
// script's loop reads its parameters again.
bool Named(std::string_view name, std::string_view word) {
    // The length test comes first and also keeps memcmp within both views.
    return name.size() == word.size() && std::memcmp(name.data(), word.data(), word.size()) == 0;
}

// A decimal value as the runner reads integers: the number the text begins with.
std::int32_t WebInteger(std::string_view text) {
    return PStringToNum(PText(text));
}

// Words are matched byte for byte, so "LINK" gives kHtmlItemLink while "link" or an empty TARGET
// falls through to kHtmlItemUndefined.
std::uint8_t TargetKind(std::string_view word) {
    static const struct {
        std::string_view word;
        std::uint8_t kind;
    } kinds[] = {{"PAGE", kHtmlItemPage},     {"FRAMESET", kHtmlItemFrameSet}, {"FRAME", kHtmlItemFrame},
                 {"FORM", kHtmlItemForm},     {"TABLE", kHtmlItemTable},       {"TABLEHEADER", kHtmlItemHeader},
                 {"TABLEROW", kHtmlItemRow},  {"TABLEDATA", kHtmlItemData},    {"LINK", kHtmlItemLink},
                 {"IMAGE", kHtmlItemImage},   {"INPUT", kHtmlItemInput},       {"SELECT", kHtmlItemSelect},
                 {"OPTION", kHtmlItemOption}};
    for (const auto& k : kinds)
        if (Named(word, k.word))
            return k.kind;
    return kHtmlItemUndefined;
}

// An absent or unknown LEVEL searches onward from the marker, the same default MarkerLine starts
// with.
std::int16_t Scope(std::string_view word) {
    if (Named(word, "SAME"sv))
        return kHtmlScopeSiblings;
    if (Named(word, "SUB"sv))
        return kHtmlScopeChildren;
    if (Named(word, "ALLSUB"sv))
        return kHtmlScopeDescendants;
    return kHtmlScopeAfter;
}

// An absent or unknown TEST asks for equality.
std::int16_t MatchMode(std::string_view word) {
    if (Named(word, "NOTEQUAL"sv))
        return kHtmlMatchNotEqual;
    if (Named(word, "BEGINSWITH"sv))
        return kHtmlMatchBeginsWith;
    if (Named(word, "CONTAINS"sv))
        return kHtmlMatchContains;
    return kHtmlMatchEqual;
}

bool IsWebAddress(ConstStringPtr url) {
    const Text text = WebText(url);
    auto startsWith = [&](const char* prefix) {
        const std::size_t length = std::strlen(prefix);
        return text.size() > length && SameWord(text.substr(0, length), prefix);
    };
    return startsWith("http://") || startsWith("https://");
}

template <typename Record>
bool SameName(const Record& record, ConstStringPtr name) {
    // A script names its page alike on every line: the same bytes need no folding.
    if (record.name[0] == name[0] && std::memcmp(record.name + 1, name + 1, name[0]) == 0)
        return true;
    // Reached when the bytes differ, so that names the foundation holds equal still match.
    return EqualPStrings(record.name, name, false);
}

// Searches from the newest record to the oldest, so when two records share a name the later one is
// found. The result is a reverse iterator and must be compared with rend(), not end().
template <typename Record>
auto FindNamed(const std::vector<Record>& records, ConstStringPtr name) {
    return std::find_if(records.rbegin(), records.rend(), [&](const Record& r) { return SameName(r, name); });
}

// Script id 0 stands for all scripts: passing 0 empties the list, while passing 7 removes the
// records made by script 7 and keeps the rest.
template <typename Record>
void EraseOfScript(std::vector<Record>& records, std::uint64_t scriptId) {
    std::erase_if(records, [&](const Record& r) { return scriptId == 0 || r.scriptId == scriptId; });
}

}  // namespace

CPWebAccess::CPWebAccess(void* owner, const CPFolderRef& basePlace) : CPSimpleScriptRunner(owner, basePlace) {}

CPWebAccess::~CPWebAccess() {
    // Id 0 takes the records of all scripts, not those of one.
    DeletePages(0);
    DeleteSessions(0);
}

// Returns whether the word is a command of this class, not whether the command succeeded: a
// SETMARKER that finds nothing still gives true. On false, `stop` is left as the caller set it.
bool CPWebAccess::HandleCommand(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr command,
                                bool hasParameters, bool& stop) {
    const std::string_view word = WebView(command);
    if (Named(word, "DOWNLOAD"sv))
        stop = DoDownload(scriptId, reader, hasParameters);
    else if (Named(word, "SETMARKER"sv))
        stop = DoSetMarker(scriptId, reader, hasParameters);
    else if (Named(word, "GETMARKER"sv))
        stop = DoGetMarker(scriptId, reader, hasParameters);
    else if (Named(word, "NEWSESSION"sv))
        stop = DoNewSession(scriptId, reader, hasParameters);
    else if (Named(word, "SETINPUT"sv))
        stop = DoSetInput(scriptId, reader, hasParameters);
    else if (Named(word, "GETINPUT"sv))
        stop = DoGetInput(scriptId, reader, hasParameters);
    else if (Named(word, "BROWSER"sv))
        stop = DoBrowser(scriptId, reader, hasParameters);
    else
        return false;
    return true;
}

// The base takes no interest in what a script reports. Subclasses that collect results override
// this.
bool CPWebAccess::Callback(const std::vector<CPSimpleScriptCallBackParam>&) {
    return false;
}

// Also reached from OnError while a command is still running, so a handler must not use a raw page
// pointer after that call. A page or session still held through a shared_ptr elsewhere outlives
// its record.
bool CPWebAccess::ForgetScript(std::uint64_t scriptId) {
    DeletePages(scriptId);
    DeleteSessions(scriptId);
    CPSimpleScriptRunner::ForgetScript(scriptId);
    return true;
}

// Sets the variables under script id 0, not under a running script's id. The four values come from
// one reading of the clock, so a run at midnight cannot pair one day's _DATE with the next day's
// _JOUR. On the fifth of March, _JOUR is made from 5 and _MOIS from 3.
void CPWebAccess::SetDateVariables() {
    const CPDate today = GetCurrentCPDate();
    Str255 text;
    DateToPString(today, text);
    SetVariable(0, PText("_DATE"), text, 0);
    for (const auto& [name, value] : {std::pair<const char*, int>{"_JOUR", GetCPDateDay(today)},
                                      {"_MOIS", GetCPDateMonth(today)},
                                      {"_ANNEE", GetCPDateYear(today)}}) {
        NumToPString(value, text);
        SetVariable(0, PText(name), text, 0);
    }
}

void CPWebAccess::OpenInBrowser(ConstStringPtr url) {
    // Any other kind of address is dropped silently, so a script cannot open a file or another
    // scheme through this route.
    if (!IsWebAddress(url))
        return;
    // A browser target given to the object takes the address; without one it goes to
    // OpenURLInBrowser.
    if (mBrowser != nullptr)
        mBrowser->LoadURL(url);
    else
        OpenURLInBrowser(url);
}

// Looks by name alone, across the scripts' records, and gives null when there is none. The
// returned share keeps the session alive even if its record is erased meanwhile.
std::shared_ptr<CPHtmlWebSession> CPWebAccess::FindSession(ConstStringPtr name) const {
    const auto found = FindNamed(mSessions, name);
    return found != mSessions.rend() ? found->session : nullptr;
}

// Replaces a session only when both name and script id match. If script 3 adds "main" and then
// script 7 does, there are two records, and FindSession gives the one of script 7 until that
// script is forgotten.
void CPWebAccess::AddSession(std::uint64_t scriptId, ConstStringPtr name, std::shared_ptr<CPHtmlWebSession> session) {
    const auto found = std::find_if(mSessions.rbegin(), mSessions.rend(), [&](const WebAccessSession& r) {
        return r.scriptId == scriptId && SameName(r, name);
    });
    if (found != mSessions.rend()) {
        found->session = std::move(session);
        return;
    }
    WebAccessSession record;
    record.scriptId = scriptId;
    CopyPString(record.name, name, 255);
    record.session = std::move(session);
    mSessions.push_back(std::move(record));
}

std::shared_ptr<CPHtmlWebPage> CPWebAccess::FindPage(ConstStringPtr name) const {
    const auto found = FindNamed(mPages, name);
    return found != mPages.rend() ? found->page : nullptr;
}

void CPWebAccess::AddPage(std::uint64_t scriptId, ConstStringPtr name, std::shared_ptr<CPHtmlWebPage> page) {
    // A page is replaced whatever its script id; the record keeps its own.
    const auto found = std::find_if(mPages.rbegin(), mPages.rend(), [&](const WebAccessPage& r) { return SameName(r, name); });
    if (found != mPages.rend()) {
        // Since the record keeps its first owner's id, forgetting that first script removes the
        // page even when another script supplied the current one.
        found->page = std::move(page);
        return;
    }
    WebAccessPage record;
    record.scriptId = scriptId;
    CopyPString(record.name, name, 255);
    record.page = std::move(page);
    mPages.push_back(std::move(record));
}

void CPWebAccess::DeletePages(std::uint64_t scriptId) {
    EraseOfScript(mPages, scriptId);
}

void CPWebAccess::DeleteSessions(std::uint64_t scriptId) {
    EraseOfScript(mSessions, scriptId);
}

// Carries out an ONERROR choice: RETURN ends the script and drops its pages and sessions, while
// any other text is a label to jump to. Returns false when the jump fails, and `stop` then keeps
// the caller's value, so callers set it beforehand to what their parameter reading returned.
bool CPWebAccess::OnError(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr onError, bool& stop) {
    if (WebText(onError) == "RETURN"sv) {
        ForgetScript(scriptId);
        stop = true;
        return true;
    }
    if (JumpTo(scriptId, reader, onError)) {
        // The jump overrides a stop the caller had already taken from its parameter reading;
        // otherwise the script would end instead of going on at the label.
        stop = false;
        return true;
    }
    return false;
}

// Fetches with GET or POST into a page, parses it and records page and session under their names.
// The names are recorded only after success, so a page first named by a failed download stays
// unknown to later commands. `end`, what the parameter reading returned, is the normal answer.
bool CPWebAccess::DoDownload(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Text method, url, sessionName, pageName, onErrorRaw, onError;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](Param name, Param raw, Param value) {
        if (name == "METHOD"sv)
            method = value;
        else if (name == "URL"sv)
            url = value;
        else if (name == "SESSION"sv)
            sessionName = value;
        else if (name == "PAGE"sv)
            pageName = value;
        else if (name == "ONERROR"sv) {
            // Both forms are kept because RETURN is recognised in the text as written, whereas a
            // label may come from a variable and needs the expanded value.
            onErrorRaw = raw;
            onError = value;
        }
    });
    // A missing or unknown session name is no error: the download goes through a new, blank
    // session.
    std::shared_ptr<CPHtmlWebSession> session = sessionName.empty() ? nullptr : FindSession(PText(sessionName));
    if (!session)
        session = std::make_shared<CPHtmlWebSession>();
    // Set at each download, for found and new sessions alike, so cookies gained in one session are
    // at hand for the others of this object.
    session->SetCookieJar(&mCookies);
    std::shared_ptr<CPHtmlWebPage> page = pageName.empty() ? nullptr : FindPage(PText(pageName));
    if (!page)
        page = std::make_shared<CPHtmlWebPage>();

    bool failed = false;
    try {
        const PText address(url);
        // No METHOD means GET. With no URL, the session's own current address is requested, which
        // is how a session built by NEWSESSION from a link or form is sent.
        if (method.empty() || SameWord(method, "GET")) {
            if (!url.empty())
                session->GetPage(address, *page);
            else
                session->GetCurrentPage(*page);
        } else if (SameWord(method, "POST")) {
            if (!url.empty())
                session->PostPage(address, *page);
            else
                session->PostCurrentPage(*page);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory and the framework's own exceptions become a failed download that
        // ONERROR can handle. Other exceptions pass on to the caller.
        failed = true;
    } catch (const CPException&) {
        failed = true;
    }
    CPStream* trace = GetTrace();
    // Written before the failure is handled, so a failed request leaves its address in the trace
    // too.
    if (trace != nullptr) {
        Str255 resolved;
        session->ResolveURL(resolved);
        WriteTrace(PText("\rURL: "));
        WriteTrace(resolved);
        // Cookie values are secrets of the user's session: names and hosts only.
        WriteTrace(PText("\rHEADER: "));
        WriteTrace(session->GetCookieTraceText().GetPtr());
        WriteTrace(PText("\rBODY: "));
        WriteTrace(session->GetQueryText().GetPtr());
    }
    if (failed) {
        // Starts from `end` because OnError leaves it alone when the label cannot be reached.
        bool stop = end;
        OnError(scriptId, reader, PText(onErrorRaw == "RETURN"sv ? onErrorRaw : onError), stop);
        return stop;
    }
    if (trace != nullptr) {
        WriteTrace(PText("\rPROPERTIES:\r"));
        page->WriteTracedProperties(*trace, session->GetCookieTraceText().GetPtr());
        WriteTrace(PText("\rCONTENT:\r"));
        page->WriteSource(*trace);
    }
    // Must come before the page is recorded and its items are traced: later commands search the
    // parsed items, not the source.
    page->Parse();
    if (trace != nullptr) {
        WriteTrace(PText("\rITEMS:\r"));
        page->WriteItems(*trace);
    }
    if (!pageName.empty())
        AddPage(scriptId, PText(pageName), page);
    // A session found under another script's record gets a second record here, sharing the same
    // object, so it survives when that other script is forgotten.
    if (!sessionName.empty())
        AddSession(scriptId, PText(sessionName), session);
    return end;
}

namespace {

// SETMARKER's parameters as a line gives them, their words told apart once: kept with a loop's
// line whose values have no reference, as a walk runs one for each cell.
struct MarkerLine final : CPScriptLineMemo {
    CPScriptValue pageName, action, marker, target, level, test, itemName, itemValue, var, get, array, onErrorRaw,
        onError;
    // Values for parameters left out. Without INDEX, NAME and VALUE, a search thus asks for the
    // first item of its kind.
    std::int32_t index = 1, until = 0, arraySize = 255;
    // Each parameter's value plain, the same at each run.
    bool plain = true;

    // Called once for each parameter in the line's order; when a name is repeated, the later value
    // wins. An unknown name is ignored, yet it still counts towards `plain`.
    void Take(const CPScriptParameter& parameter) {
        const Param name = parameter.name;
        const Param value = parameter.expanded;
        // One value with a reference is enough to clear the flag for good, since the line could
        // then read differently at its next run.
        plain = plain && parameter.plain;
        if (Named(name, "PAGE"sv))
            pageName = value;
        else if (Named(name, "ACTION"sv))
            action = value;
        else if (Named(name, "MARKER"sv))
            marker = value;
        else if (Named(name, "TARGET"sv))
            target = value;
        else if (Named(name, "LEVEL"sv))
            level = value;
        else if (Named(name, "INDEX"sv))
            index = WebInteger(value);
        else if (Named(name, "TEST"sv))
            test = value;
        else if (Named(name, "NAME"sv))
            itemName = value;
        else if (Named(name, "VALUE"sv))
            itemValue = value;
        else if (Named(name, "VAR"sv))
            var = value;
        else if (Named(name, "GET"sv))
            get = value;
        else if (Named(name, "ARRAY"sv))
            array = value;
        else if (Named(name, "UNTIL"sv))
            until = WebInteger(value);
        else if (Named(name, "ARRAYSIZE"sv))
            arraySize = WebInteger(value);
        else if (Named(name, "ONERROR"sv)) {
            onErrorRaw = parameter.raw;
            onError = value;
        }
    }

    // What the command does with the words and names read, worked out once all are read.
    void Settle() {
        setting = Named(action, "SET"sv);
        finding = Named(action, "FINDNEXT"sv);
        kind = TargetKind(target);
        scope = Scope(level);
        mode = MatchMode(test);
        // Whether VAR receives the item's own value rather than the text it encloses. A LINK with
        // no GET or with ONCLICK gives its value; the same LINK with GET=TEXT gives its text. The
        // range test relies on the constants from kHtmlItemLink to kHtmlItemOption staying
        // contiguous.
        itemOf = !Named(get, "TEXT"sv) && !Named(get, "SOURCE"sv) && kind >= kHtmlItemLink && kind <= kHtmlItemOption;
        source = Named(get, "SOURCE"sv);
        onClick = Named(get, "ONCLICK"sv);
        Assign(page, pageName);
        Assign(markerName, marker);
        Assign(itemNameText, itemName);
        Assign(itemValueText, itemValue);
        Assign(variable, var);
        Assign(arrayName, array);
        // The same choice as in DoDownload: a RETURN as written wins over its expanded value.
        Assign(onErrorText, Named(onErrorRaw, "RETURN"sv) ? onErrorRaw : onError);
    }
    static void Assign(Str255 out, std::string_view text) {
        const PText pascal(text);
        // The extra byte is the length: for "LINK", 5 bytes are copied. The rest of `out` stays as
        // it was.
        std::memcpy(out, pascal.bytes, pascal.bytes[0] + 1u);
    }

    bool setting = false, finding = false, itemOf = false, source = false, onClick = false;
    std::uint8_t kind = kHtmlItemUndefined;
    std::int16_t scope = kHtmlScopeAfter, mode = kHtmlMatchEqual;
    // Unset until Settle fills them, so they must not be read before it.
    Str255 page, markerName, itemNameText, itemValueText, variable, arrayName, onErrorText;
};

}  // namespace

// Moves a page's marker, either to a number held in a variable (SET) or to the next matching item
// (FINDNEXT), and can then copy what lies there into a variable, an array or both. It works from
// the settled fields, whether they come from a kept line or from a fresh reading.
bool CPWebAccess::DoSetMarker(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    MarkerLine read;
    const MarkerLine* line = hasParameters ? reader.LineMemo<MarkerLine>() : nullptr;
    bool end = false;
    if (line != nullptr) {
        // Even with the values known, the reader has to be moved past the parameters, and its
        // answer is still needed as the stop flag.
        end = reader.SkipParameters();
    } else {
        // Asked before the parameters are read, because the reading moves the reader on.
        const bool wanted = hasParameters && reader.LineMemoWanted();
        end = ReadScriptParameters(reader, hasParameters, [&](const CPScriptParameter& parameter) { read.Take(parameter); });
        read.Settle();
        // A copy is kept, as `read` ends with this call. A line with a referenced value hands over
        // null instead, since its values must be expanded again at each run.
        if (wanted)
            reader.KeepLineMemo(read.plain ? std::make_unique<MarkerLine>(read) : nullptr);
        line = &read;
    }
    // The page as its record holds it, for this command only: no share taken at each row of a walk.
    const auto record = line->page[0] == 0 ? mPages.rend() : FindNamed(mPages, line->page);
    CPHtmlWebPage* const page = record != mPages.rend() ? record->page.get() : nullptr;
    // A missing or unknown page name makes the command do nothing; ONERROR is not followed, as it
    // covers a search that finds nothing.
    if (page == nullptr)
        return end;
    CPStream* trace = GetTrace();
    auto traceMarker = [&] {
        if (trace == nullptr)
            return;
        Str255 number;
        NumToPString(page->GetMarker(), number);
        WriteTrace(PText("\rRESULT: Marker="));
        WriteTrace(number);
    };
    if (line->setting) {
        unsigned char value[256];
        std::uint64_t owner = 0;
        // MARKER names a variable, not a number: it is the one GETMARKER filled, so the two
        // commands together save and restore a position. If the variable does not exist, the
        // marker stays where it is.
        if (line->markerName[0] != 0 && GetVariable(line->markerName, owner, value, 0)) {
            page->SetMarker(static_cast<std::int16_t>(PStringToNum(value)));
            traceMarker();
        }
        return end;
    }
    if (!line->finding)
        return end;

    const std::uint8_t kind = line->kind;
    const std::int16_t scope = line->scope;
    const std::int16_t mode = line->mode;
    bool found = false;
    // NAME goes before VALUE and VALUE before INDEX, so INDEX=3 beside a NAME has no effect. The
    // index is capped before it is narrowed: 40000 becomes 32767 instead of wrapping to a negative
    // number. An INDEX below 1 on its own finds nothing.
    if (line->itemNameText[0] != 0)
        found = page->FindMatchingItem(kind, mode, line->itemNameText, 1, scope);
    else if (line->itemValueText[0] != 0)
        found = page->FindMatchingItem(kind, mode, line->itemValueText, 0, scope);
    else if (line->index >= 1)
        found = page->FindItem(kind, static_cast<std::int16_t>(std::min<std::int32_t>(line->index, INT16_MAX)), scope);
    if (!found) {
        bool stop = end;
        OnError(scriptId, reader, line->onErrorText, stop);
        // Returns at once: a RETURN in OnError has erased the script's records, and `page` may
        // point to a page that no longer exists.
        return stop;
    }
    traceMarker();

    // The search has moved the marker to the item it found, so this is the position to read from.
    const std::int16_t at = page->GetMarker();
    if (line->variable[0] != 0) {
        Str255 text;
        text[0] = 0;
        // Stays false when the text cannot be read, and the variable then keeps its earlier value
        // instead of becoming empty.
        bool have = false;
        if (line->itemOf) {
            CPHtmlParserItem item{};
            page->GetItem(at, item);
            GetHtmlItemValue(item, text, line->onClick ? 1 : 0);
            have = true;
        } else if (!line->source && page->GetPlainItemText(at, text)) {
            // A cell's text without tags, as a walk reads each row's cells.
            have = true;
        } else {
            // The fuller route, taken when the source is wanted or the plain reading declined.
            CPHtmlWebData data(*page, at);
            if (data.Parse()) {
                data.GetText(0, text, line->source);
                have = true;
            }
        }
        if (have)
            SetVariable(scriptId, line->variable, text, 0);
    }
    // Independent of VAR, so one line can fill both. ARRAYSIZE sets the length of the pieces: 80
    // stays 80, while 300 and 0 both give 255.
    if (line->arrayName[0] != 0) {
        // UNTIL is held within 0 to 32767 before it is narrowed, so -1 becomes 0 and 40000 becomes
        // 32767.
        CPHtmlWebData data(*page, at, static_cast<std::int16_t>(std::clamp<std::int32_t>(line->until, 0, INT16_MAX)));
        if (data.Parse()) {
            Handle text = data.GetTextHandle(0, line->source);
            // A size below 1 takes the longest element.
            const std::int32_t chunk = line->arraySize < 1 ? 255 : std::min(line->arraySize, 255);
            // The handle belongs to this method, so it has to be released on both routes: after a
            // normal fill, and before an exception is passed on.
            try {
                SetArrayFromHandle(scriptId, line->arrayName, text, chunk);
            } catch (...) {
                platform::DisposeHandle(text);
                throw;
            }
            platform::DisposeHandle(text);
        }
    }
    return end;
}

// The counterpart of SETMARKER's SET: here MARKER names the variable that receives the page's
// current position. With no such page, the variable is left as it was.
bool CPWebAccess::DoGetMarker(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Text pageName, marker;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](Param name, Param, Param value) {
        if (name == "PAGE"sv)
            pageName = value;
        else if (name == "MARKER"sv)
            marker = value;
    });
    const std::shared_ptr<CPHtmlWebPage> page = pageName.empty() ? nullptr : FindPage(PText(pageName));
    if (page && !marker.empty()) {
        Str255 number;
        NumToPString(page->GetMarker(), number);
        SetVariable(scriptId, PText(marker), number, 0);
    }
    return end;
}

bool CPWebAccess::DoNewSession(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Text sessionName, pageName;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](Param name, Param, Param value) {
        if (name == "NAME"sv)
            sessionName = value;
        else if (name == "PAGE"sv)
            pageName = value;
    });
    const std::shared_ptr<CPHtmlWebPage> page = pageName.empty() ? nullptr : FindPage(PText(pageName));
    // The item at the marker decides what the session is built from, so SETMARKER has to come
    // first. An unknown or missing page gives a blank session.
    std::shared_ptr<CPHtmlWebSession> session =
        page ? std::make_shared<CPHtmlWebSession>(*page, page->GetMarker()) : std::make_shared<CPHtmlWebSession>();
    if (!sessionName.empty())
        AddSession(scriptId, PText(sessionName), std::move(session));
    return end;
}

// Three uses, tried in this order: FROM copies all the fields of another session, NAME sets one
// field, and X or Y sets the click position. A FROM that names no known session falls through to
// the other two.
bool CPWebAccess::DoSetInput(std::uint64_t, CPSimpleScriptReader& reader, bool hasParameters) {
    Text sessionName, inputName, value, from;
    std::int32_t x = 0, y = 0;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](Param name, Param, Param v) {
        if (name == "SESSION"sv)
            sessionName = v;
        else if (name == "NAME"sv)
            inputName = v.substr(0, 32);
        else if (SameWord(name, "VALUE"))
            value = v;
        else if (SameWord(name, "FROM"))
            from = v;
        else if (SameWord(name, "X"))
            x = WebInteger(v);
        else if (SameWord(name, "Y"))
            y = WebInteger(v);
    });
    // Unlike DOWNLOAD, no session is made here: an unknown name leaves the command without effect.
    const std::shared_ptr<CPHtmlWebSession> session = sessionName.empty() ? nullptr : FindSession(PText(sessionName));
    if (!session)
        return end;
    if (const std::shared_ptr<CPHtmlWebSession> source = from.empty() ? nullptr : FindSession(PText(from))) {
        // A copy first: the two names may be one session.
        const CPArray_T<CPHtmlInputItem>& fields = source->GetInputs();
        // The loop that adds fields must not run over the live list: with one session on both
        // sides, the list would grow while it is being walked. CPArray_T counts from 1 and the
        // vector from 0, so item 1 goes to copied[0].
        std::vector<CPHtmlInputItem> copied(fields.GetCount());
        for (std::uint32_t i = 1; i <= fields.GetCount(); ++i)
            fields.GetItem(i, copied[i - 1]);
        for (const CPHtmlInputItem& field : copied)
            session->GetInputs().AddItem(field);
        return end;
    }
    // One coordinate of at least 1 is enough: X=12 alone sets the position (12, 0), while neither
    // given sets nothing.
    if (!inputName.empty())
        session->SetInput(PText(inputName), PText(value));
    else if (x >= 1 || y >= 1)
        session->SetClickPosition(x, y);
    return end;
}

bool CPWebAccess::DoGetInput(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Text sessionName, inputName, var;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](Param name, Param, Param v) {
        if (name == "SESSION"sv)
            sessionName = v;
        else if (name == "NAME"sv)
            inputName = v.substr(0, 32);
        else if (SameWord(name, "VAR"))
            var = v;
    });
    const std::shared_ptr<CPHtmlWebSession> session = sessionName.empty() ? nullptr : FindSession(PText(sessionName));
    if (inputName.empty() || !session)
        return end;
    Str255 value = {0};
    // A field the session lacks gives an empty text, so the variable is still set and cannot keep
    // a value from an earlier round. An unknown session or a missing NAME has already returned,
    // leaving the variable alone.
    if (!session->GetInput(PText(inputName), value))
        value[0] = 0;
    if (!var.empty())
        SetVariable(scriptId, PText(var), value, 0);
    return end;
}

bool CPWebAccess::DoBrowser(std::uint64_t, CPSimpleScriptReader& reader, bool hasParameters) {
    Text url;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](Param name, Param, Param value) {
        if (name == "URL"sv)
            url = value;
    });
    // OpenInBrowser applies the address check, so another kind of URL is ignored without stopping
    // the script.
    if (!url.empty())
        OpenInBrowser(PText(url));
    return end;
}
