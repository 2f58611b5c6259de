/*
 * Runs tab-separated command scripts held in a stream. Run reads the stream twice, first to record
 * the labels, then to hand each command word to a subclass or to the Do method for it, which reads
 * the line's parameters through the reader and answers true to stop the script. GOTO, CONFIRM,
 * YESORNOT and ASK go elsewhere by moving the reader to a recorded label, while INCLUDE and DO
 * start a nested Run. Nested runs share one sorted list of variables, one list of labels and one
 * budget of commands, with entries tagged by script id so that they can be forgotten together.
 */
#include "framework/internet/script/CPSimpleScriptRunner.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "framework/internet/script/CPSimpleScriptReader.h"
#include "platform/time/Timer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// What a missing script file or pack item reports: the file is not there.
constexpr std::int32_t kScriptNotFound = -43;

using Text = std::string;
// Parameter names compared by length first: each command of a loop reads its parameters again.
using namespace std::string_view_literals;

// Copies by the length byte, so zero bytes within the text are kept.
Text Of(ConstStringPtr s) {
    return Text(reinterpret_cast<const char*>(s + 1), s[0]);
}

// A Pascal string made for one call, silently cut at 255 bytes. The converted pointer leads into
// the object itself, so a temporary P serves an argument but must not be kept past the full
// expression.
struct P {
    explicit P(std::string_view text) {
        bytes[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
        std::memcpy(bytes + 1, text.data(), bytes[0]);
    }
    operator ConstStringPtr() const { return bytes; }
    unsigned char bytes[256];
};

// The same bytes, compared in place: each command of a script's loop is told apart again.
bool Is(std::string_view text, std::string_view word) {
    // The sizes are compared first, so memcmp reads past the end of neither view.
    return text.size() == word.size() && std::memcmp(text.data(), word.data(), word.size()) == 0;
}

// Both texts go through P, so bytes after the 255th take no part in the comparison.
bool Same(std::string_view a, std::string_view b, bool exact) {
    return EqualPStrings(P(a), P(b), exact);
}

// The leading decimal integer, within 32 bits; 0 when there is none.
std::int32_t IntegerValue(std::string_view text) {
    // Skips leading spaces, takes one sign, then digits up to the first other character: "
    // -12abc" gives -12.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The running value is capped at 2147483648 after each digit, so a long row of digits cannot
    // overflow 64 bits, and a minus sign can still reach INT_MIN. "99999999999" ends as
    // 2147483647, the same with a minus as -2147483648.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Looks only at which characters occur, not at their order. An empty text passes too and then
// counts as 0, which the callers' test for an element of at least 1 turns away.
bool IsNumeric(const Text& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == ' '; });
}

// BASE;FIRST or BASE;FIRST;SECOND.
struct Split {
    Text base;
    Text first;
    Text second;
};

// Needs a name with at least one semicolon, which both callers check with NamesElement; without
// one, one + 1 would wrap to 0 and first would be the whole name. "A;2;3" gives A, 2 and 3; a
// further semicolon stays within second.
Split SplitName(const Text& name) {
    Split split;
    const std::size_t one = name.find(';');
    split.base = name.substr(0, one);
    const std::size_t two = name.find(';', one + 1);
    split.first = name.substr(one + 1, two == Text::npos ? Text::npos : two - one - 1);
    if (two != Text::npos)
        split.second = name.substr(two + 1);
    return split;
}

// BASE;FIRST[;SECOND]: looked for in place, as a script's loop sets and reads plain names.
bool NamesElement(ConstStringPtr name) {
    // A loop over a name of a few characters: a library search costs more than it saves.
    for (int i = 1; i <= name[0]; ++i)
        if (name[i] == ';')
            return true;
    return false;
}

// Keeps the first 255 bytes, as many as a Pascal string's length byte can count.
Text Cut(Text text) {
    if (text.size() > 255)
        text.resize(255);
    return text;
}

constexpr std::chrono::milliseconds kSecond{1000};

}  // namespace

CPSimpleScriptRunner::CPSimpleScriptRunner(void* owner, const CPFolderRef& basePlace)
    : mOwner(owner), mBasePlace(basePlace) {
    mLabels.reserve(5);
    mVariables.reserve(5);
}

// Variables.

inline std::size_t CPSimpleScriptRunner::FindSlot(std::int64_t index, ConstStringPtr name, bool& found) const {
    // A loop sets and reads the same few names: where each was last found is tried first, in line.
    // No two variables compare equal, so the one with the name's very bytes is the name's.
    const std::uint32_t key = name[0] | name[1] << 8 | name[name[0]] << 16 | static_cast<std::uint32_t>(index) << 24;
    // The key packs the name's length, first and last bytes and the low byte of the index; the
    // multiplication mixes them and the top four bits pick one of sixteen hints. Two names that
    // share a hint merely overwrite it for each other, as the bytes are compared before it is
    // believed.
    std::size_t& recent = mRecentSlots[(key * 0x9E3779B1u) >> 28];
    // Inserting and erasing variables move the slots without renewing the hints, so a hint may
    // point past the end or at another variable: hence this bound and the full comparison below.
    if (recent < mVariables.size()) {
        const CPSimpleScriptVar& at = mVariables[recent];
        // 256 is more than a length byte can hold, so a differing index or length skips the loop
        // and fails the test after it.
        std::size_t same = at.index == index && at.name[0] == name[0] ? 0 : 256;
        while (same < name[0] && at.name[same + 1] == name[same + 1])
            ++same;
        if (same == name[0]) {
            found = true;
            return recent;
        }
    }
    // The hint is passed by reference for the search to renew when it finds the name.
    return SearchSlot(index, name, found, recent);
}

// A binary search, relying on mVariables being sorted by index first and by name within an index.
// A missing name gets the place where it belongs: among 0:A, 0:C and 1:A, a search for 0:B tries
// slot 1, then slot 0, and returns 1. SetVariable inserts there, which is what keeps the list
// sorted.
std::size_t CPSimpleScriptRunner::SearchSlot(std::int64_t index, ConstStringPtr name, bool& found,
                                             std::size_t& recent) const {
    std::size_t low = 0;
    std::size_t high = mVariables.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const CPSimpleScriptVar& at = mVariables[middle];
        // A loop sets and reads the same names: the same bytes are the same name, without the
        // platform's compare.
        const bool same = at.index == index && at.name[0] == name[0] && std::memcmp(at.name + 1, name + 1, name[0]) == 0;
        const int order = same ? 0 : at.index != index ? (at.index < index ? -1 : 1) : ComparePStrings(at.name, name);
        if (order == 0) {
            found = true;
            recent = middle;
            return middle;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    found = false;
    return low;
}

// Takes the name as it stands, without splitting it at semicolons. When nothing is found both
// outputs are left untouched; otherwise value needs room for up to 256 bytes.
inline bool CPSimpleScriptRunner::LookUp(std::int64_t index, ConstStringPtr name, std::uint64_t& scriptId,
                                         StringPtr value) const {
    bool found = false;
    const std::size_t slot = FindSlot(index, name, found);
    if (!found)
        return false;
    scriptId = mVariables[slot].scriptId;
    // One byte more than the text, for the length byte in front.
    std::memcpy(value, mVariables[slot].value, mVariables[slot].value[0] + 1u);
    return true;
}

// True for a variable of that name at whatever index, which lets GetVariable tell a missing
// element from an unknown name.
bool CPSimpleScriptRunner::AnyOfName(ConstStringPtr name) const {
    return std::any_of(mVariables.begin(), mVariables.end(),
                       [&](const CPSimpleScriptVar& v) { return EqualPStrings(v.name, name, true); });
}

// True when a variable was there and got a new value, false when one was added. Only an added
// variable takes the scriptId: one that exists stays with the script that first set it, and is
// forgotten with that script.
bool CPSimpleScriptRunner::SetVariable(std::uint64_t scriptId, ConstStringPtr name, ConstStringPtr value,
                                       std::int64_t index) {
    if (index == 0 && NamesElement(name)) {
        Split split = SplitName(Of(name));
        unsigned char found[256];
        std::uint64_t ignored = 0;
        if (!split.first.empty() && GetVariable(P(split.first), ignored, found, 0))
            split.first = Of(found);
        if (!split.second.empty() && GetVariable(P(split.second), ignored, found, 0))
            split.second = Of(found);
        if (IsNumeric(split.first)) {
            std::int64_t element = IntegerValue(split.first);
            if (!split.second.empty() && IsNumeric(split.second))
                element += IntegerValue(split.second) - 1;
            // The element is at least 1 here, so the inner call does not split the name again.
            // When no such element comes out, the code falls through and uses the whole name,
            // semicolons included, as a plain variable.
            if (element >= 1)
                return SetVariable(scriptId, P(split.base), value, element);
        }
    }
    // An element's name has already gone through the inner call and returned, so a set is traced
    // once, under the base name and without its index.
    if (mTrace != nullptr) {
        WriteTrace(P("\rVAR: Name="));
        WriteTrace(name);
        WriteTrace(P(", Value="));
        WriteTrace(value);
    }
    bool found = false;
    const std::size_t slot = FindSlot(index, name, found);
    if (found) {
        std::memcpy(mVariables[slot].value, value, value[0] + 1u);
        return true;
    }
    // Tested only when a variable is to be added, so that those present can still change once the
    // list is full.
    if (mVariables.size() >= kMostVariables)
        throw CPException::FromCodeAndStringList(platform::kMemFullErr, cp_error_text::kList, cp_error_text::kMemory);
    CPSimpleScriptVar variable;
    variable.scriptId = scriptId;
    std::memcpy(variable.name, name, name[0] + 1u);
    std::memcpy(variable.value, value, value[0] + 1u);
    variable.index = index;
    // The slot comes from the search that just failed; nothing may change the list between the
    // two, or the sorting that SearchSlot needs is lost.
    mVariables.insert(mVariables.begin() + static_cast<std::ptrdiff_t>(slot), variable);
    return false;
}

// False means that no variable has this name at any index. An absent element of a known name is no
// failure: it reads as an empty text.
bool CPSimpleScriptRunner::GetVariable(ConstStringPtr name, std::uint64_t& scriptId, StringPtr value,
                                       std::int64_t index) {
    if (index == 0 && NamesElement(name)) {
        Split split = SplitName(Of(name));
        unsigned char found[256];
        std::uint64_t ignored = 0;
        if (!split.first.empty() && GetVariable(P(split.first), ignored, found, 0))
            split.first = Of(found);
        if (!split.second.empty() && GetVariable(P(split.second), ignored, found, 0))
            split.second = Of(found);
        const P base(split.base);
        std::int64_t size = 0;
        // LAST turns into the highest index in use and then goes on as a number: with elements 1
        // to 7, "A;LAST" reads element 7.
        if (Same(split.first, "LAST", false)) {
            GetArraySize(base, size);
            split.first = std::to_string(size);
        } else if (Same(split.first, "END", false)) {
            // END gives the tail of the last two elements joined, so that a short last piece still
            // comes with the text before it. Without elements the size is 0, and the look-up takes
            // the plain variable of that name if there is one.
            GetArraySize(base, size);
            unsigned char last[256];
            if (!LookUp(size, base, scriptId, last))
                return false;
            unsigned char before[256];
            std::uint64_t beforeId = 0;
            // From size 2 on, since index 0 below element 1 is the plain variable and not a piece
            // of the array.
            if (size >= 2 && LookUp(size - 1, base, beforeId, before)) {
                const Text joined = Of(before) + Of(last);
                // Keeps the last 255 bytes, not the first: pieces of 255 and 100 bytes join to
                // 355, and the first 100 are left out.
                ScriptTextToPascal(joined.substr(joined.size() > 255 ? joined.size() - 255 : 0), value);
            } else {
                std::memcpy(value, last, last[0] + 1u);
            }
            return true;
        }
        if (IsNumeric(split.first)) {
            std::int64_t element = IntegerValue(split.first);
            if (!split.second.empty() && IsNumeric(split.second))
                element += IntegerValue(split.second);
            if (element >= 1)
                return GetVariable(base, scriptId, value, element);
        }
    }
    if (LookUp(index, name, scriptId, value))
        return true;
    // Reached when the exact name and index are not there; scriptId is then left as the caller had
    // it, even when the answer is true.
    if (!AnyOfName(name))
        return false;
    value[0] = 0;
    return true;
}

// Spreads a block over elements counted from 1: 600 bytes with a chunk of 255 give elements of
// 255, 255 and 90 bytes. The block stays the caller's; its bytes are copied before the first
// element is set.
bool CPSimpleScriptRunner::SetArrayFromHandle(std::uint64_t scriptId, ConstStringPtr name, Handle block,
                                              std::int32_t chunk) {
    if (block == nullptr)
        return false;
    // A chunk below 1 means the full 255, and a larger one is held to 255, the most a variable's
    // value can hold.
    const std::uint32_t step = chunk < 1 ? 255u : std::min<std::uint32_t>(static_cast<std::uint32_t>(chunk), 255u);
    const std::uint32_t size = GetHandleSize(block);
    const Text bytes(reinterpret_cast<const char*>(HandleData(block)), size);
    std::int64_t element = 1;
    std::uint32_t at = 0;
    // The test comes after the step, so an empty block still sets element 1, to an empty text.
    do {
        SetVariable(scriptId, name, P(bytes.substr(at, step)), element++);
        at += step;
    } while (at < size);
    return true;
}

// The size is the highest index and not a count: elements 1 and 9 alone give 9. The list sorts by
// index before name, so one array's elements do not lie together and the whole list is walked. An
// unknown name gives 0, and the answer is true all the same.
bool CPSimpleScriptRunner::GetArraySize(ConstStringPtr name, std::int64_t& size) {
    size = 0;
    for (const CPSimpleScriptVar& v : mVariables)
        if (EqualPStrings(v.name, name, true))
            size = std::max(size, v.index);
    return true;
}

// The indexes come out in rising order because the list is sorted by index. The plain variable of
// that name counts too, as index 0.
bool CPSimpleScriptRunner::GetArrayIndexes(ConstStringPtr name, std::vector<std::uint64_t>& indexes) {
    indexes.clear();
    for (const CPSimpleScriptVar& v : mVariables)
        if (EqualPStrings(v.name, name, true))
            indexes.push_back(static_cast<std::uint64_t>(v.index));
    return !indexes.empty();
}

// Quoted runs lose their quotes and are copied without looking for references, while <NAME> gives
// the variable's value. With Y set to 5, a"<X>"<Y> becomes a<X>5. The input is copied first, so
// result may be the same buffer as text.
void CPSimpleScriptRunner::ExpandText(ConstStringPtr text, StringPtr result) {
    const Text in = Of(text);
    Text out;
    // Cuts after each addition, so the text being built never grows past 255 bytes and what comes
    // later is dropped.
    auto add = [&](const Text& more) { out = Cut(out + more); };
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i++];
        if (c != '"' && c != '<') {
            add(Text(1, c));
            continue;
        }
        const char close = c == '"' ? '"' : '>';
        Text part;
        bool closed = false;
        while (i < in.size()) {
            const char k = in[i++];
            // A character after a backslash ends the part and is dropped.
            if (!part.empty() && part.back() == '\\')
                break;
            if (k == close) {
                closed = true;
                break;
            }
            part.push_back(k);
        }
        if (c == '"') {
            add(part);
            continue;
        }
        unsigned char value[256];
        std::uint64_t id = 0;
        // A reference that names no variable goes back as it was written, brackets included. One
        // that was not closed is never looked up and goes back without the closing bracket. A
        // value put in is not scanned again, so a variable that holds its own reference causes no
        // endless expansion.
        if (closed && GetVariable(P(part), id, value, 0))
            add(Of(value));
        else
            add("<" + part + (closed ? ">" : ""));
    }
    ScriptTextToPascal(out, result);
}

// Replaces names between two characters of the caller's choice, in place, and gives quotes no
// special meaning. The two characters must differ: with the same one for both, the closing one
// counts as a new opening and nothing is replaced.
void CPSimpleScriptRunner::ExpandDelimited(StringPtr text, unsigned char open, unsigned char close) {
    const Text in = Of(text);
    Text out;
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c != open) {
            out.push_back(in[i++]);
            continue;
        }
        std::size_t end = i + 1;
        while (end < in.size() && static_cast<unsigned char>(in[end]) != close &&
               static_cast<unsigned char>(in[end]) != open)
            ++end;
        // Without a close, or with another open before it, this opening character is plain text
        // and the scan resumes right after it. Between square brackets, "[a[X]" copies "[a" and
        // then looks up X.
        if (end >= in.size() || static_cast<unsigned char>(in[end]) == open) {
            out.push_back(in[i++]);
            continue;
        }
        const Text name = in.substr(i + 1, end - i - 1);
        unsigned char value[256];
        std::uint64_t id = 0;
        if (GetVariable(P(name), id, value, 0))
            out += Of(value);
        else
            out += in.substr(i, end - i + 1);
        // Goes on after the closing character, so neither the name nor the value put in is scanned
        // again.
        i = end + 1;
    }
    ScriptTextToPascal(Cut(out), text);
}

// The four plain words are settled without expansion. Other texts are expanded and judged by their
// first character alone: O, T or Y in either case, or 1. So "10" is true, while "0", an empty text
// and a reference left unresolved, which starts with its bracket, are false.
bool CPSimpleScriptRunner::ParseBoolean(ConstStringPtr text) {
    const Text word = Of(text);
    if (Same(word, "NO", false) || Same(word, "NON", false))
        return false;
    if (Same(word, "YES", false) || Same(word, "OUI", false))
        return true;
    unsigned char expanded[256];
    ExpandText(text, expanded);
    if (expanded[0] == 0)
        return false;
    const unsigned char first = expanded[1];
    return first == 'O' || first == 'o' || first == 'T' || first == 't' || first == 'Y' || first == 'y' || first == '1';
}

// Labels.

bool CPSimpleScriptRunner::AddLabel(std::uint64_t scriptId, ConstStringPtr name, std::uint64_t position) {
    // A name that the script already has gets the new position instead of a second entry, so the
    // later of two equal labels counts and running a script again under its id adds no duplicates.
    // True means that the label was there.
    for (auto label = mLabels.rbegin(); label != mLabels.rend(); ++label) {
        if (label->scriptId == scriptId && EqualPStrings(label->name, name, false)) {
            label->position = position;
            return true;
        }
    }
    CPSimpleScriptLabel label;
    label.scriptId = scriptId;
    std::memcpy(label.name, name, name[0] + 1u);
    label.position = position;
    mLabels.push_back(label);
    return false;
}

// Only labels of the same script id are considered, so equal names in different scripts do not
// meet. The position is left untouched when there is none.
bool CPSimpleScriptRunner::FindLabel(ConstStringPtr name, std::uint64_t scriptId, std::uint64_t& position) {
    for (auto label = mLabels.rbegin(); label != mLabels.rend(); ++label) {
        // A loop's GOTO names its label as the LABEL line does: the same bytes need no folding.
        if (label->scriptId == scriptId &&
            ((label->name[0] == name[0] && std::memcmp(label->name + 1, name + 1, name[0]) == 0) ||
             EqualPStrings(label->name, name, false))) {
            position = label->position;
            return true;
        }
    }
    return false;
}

// Drops the labels recorded under this id and the variables that this script was the first to set.
// Erasing keeps the others in order, as the binary search needs, and FindSlot's checks catch the
// hints that now point elsewhere.
bool CPSimpleScriptRunner::ForgetScript(std::uint64_t scriptId) {
    std::erase_if(mLabels, [&](const CPSimpleScriptLabel& l) { return l.scriptId == scriptId; });
    std::erase_if(mVariables, [&](const CPSimpleScriptVar& v) { return v.scriptId == scriptId; });
    return true;
}

bool CPSimpleScriptRunner::ForgetAll() {
    mLabels.clear();
    mVariables.clear();
    return true;
}

// Running.

namespace {

// Returned, not thrown, so that the throw stands visibly at each place that gives up: too deep a
// nesting, a spent budget, or a web source without data.
CPException RunawayScript() {
    return CPException::FromCodeAndStringList(cp_error::kMessageSaysAll, cp_error_text::kList, cp_error_text::kGeneral);
}

// One run more under way for the life of the guard, also when the run throws.
class RunDepthGuard {
public:
    explicit RunDepthGuard(int& depth) : mDepth(depth) { ++mDepth; }
    ~RunDepthGuard() { --mDepth; }
    // A copy would lower the depth a second time on its way out.
    RunDepthGuard(const RunDepthGuard&) = delete;
    RunDepthGuard& operator=(const RunDepthGuard&) = delete;

private:
    int& mDepth;
};

}  // namespace

// Answers true whichever command or end of stream stopped the script; failures leave as
// exceptions, and the guard then still restores the depth.
bool CPSimpleScriptRunner::Run(CPStream* stream, std::uint64_t scriptId) {
    if (stream == nullptr)
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    if (mDepth > kMostNesting)
        throw RunawayScript();
    const RunDepthGuard depth(mDepth);
    // Only the outermost run clears the count, so scripts started by INCLUDE, DO or a call-back
    // draw on the same budget as the one that started them.
    if (mDepth == 1)
        mSpent = 0;
    CPSimpleScriptReader reader(this, stream);
    ConstStringPtr command = nullptr;
    CPScriptParameter parameter;
    bool hasParameters = false;
    // Labels first, never traced.
    for (bool stop = false; !stop;) {
        // This pass covers the whole stream before any command runs, so that a GOTO can also jump
        // forward to a label further down.
        stop = reader.ReadCommand(command, hasParameters);
        if (Same(Of(command), "LABEL", true)) {
            stop = DoLabel(scriptId, reader, hasParameters) || stop;
        } else if (hasParameters) {
            // Unused parameters must still be read to the last: the reader stands within the line,
            // and the next ReadCommand would otherwise take the rest of it for a command.
            for (parameter.more = true; parameter.more && !stop;)
                stop = reader.ReadParameter(parameter);
        }
    }
    // The stream is moved without telling the reader, which allows it: the reader compares the
    // stream's position with the one it expects before it follows its links.
    stream->SetPosition(0, CPStream::kFromStart);
    if (mTrace != nullptr)
        reader.SetTrace(mTrace);
    for (bool stop = false; !stop;) {
        const bool atEnd = reader.ReadCommand(command, hasParameters);
        // Counts lines as they are run, blank ones too, so a loop spends the budget anew at each
        // round. A budget of 0 sets no limit, and the label pass is not counted.
        if (mBudget != 0 && ++mSpent > mBudget)
            throw RunawayScript();
        const std::string_view word(reinterpret_cast<const char*>(command + 1), command[0]);
        if (word.empty() && !hasParameters) {
            stop = atEnd;
            continue;
        }
        // Commands that report nothing themselves, such as BEEP, thus still stop the script when
        // their line was the last.
        bool result = atEnd;
        // The subclass comes first and can take over a built-in word. When it answers false it
        // must have left the parameters unread, since the branches below read them.
        if (HandleCommand(scriptId, reader, command, hasParameters, result)) {
            // handled by the subclass
        } else if (Is(word, "SCRIPT"sv)) {
            result = DoScript(scriptId, reader, hasParameters);
        } else if (Is(word, "BEEP"sv)) {
            Beep();
        } else if (Is(word, "BREAK"sv)) {
            // No debugger to hand over to.
        } else if (Is(word, "INCLUDE"sv)) {
            result = DoInclude(scriptId, reader, hasParameters);
        } else if (Is(word, "DO"sv)) {
            result = DoDo(scriptId, reader, hasParameters);
        } else if (Is(word, "SET"sv)) {
            result = DoSet(scriptId, reader, hasParameters);
        } else if (Is(word, "WAIT"sv)) {
            result = DoWait(scriptId, reader, hasParameters);
        } else if (Is(word, "ALERT"sv)) {
            result = DoAlert(scriptId, reader, hasParameters);
        } else if (Is(word, "CONFIRM"sv)) {
            result = DoConfirm(scriptId, reader, hasParameters);
        } else if (Is(word, "YESORNOT"sv)) {
            result = DoYesOrNot(scriptId, reader, hasParameters);
        } else if (Is(word, "ASK"sv)) {
            result = DoAsk(scriptId, reader, hasParameters);
        } else if (Is(word, "GOTO"sv)) {
            result = DoGoto(scriptId, reader, hasParameters);
        } else if (Is(word, "CALLBACK"sv)) {
            result = DoCallback(scriptId, reader, hasParameters);
        } else if (hasParameters) {
            // REM, LABEL and unknown commands: their parameters are dropped.
            for (parameter.more = true; parameter.more && !result;)
                result = reader.ReadParameter(parameter);
        }
        stop = result;
    }
    return true;
}

bool CPSimpleScriptRunner::HandleCommand(std::uint64_t, CPSimpleScriptReader&, ConstStringPtr, bool, bool&) {
    return false;
}

// False for an empty or unknown label, with the reader not moved, so the callers carry on with the
// next line.
bool CPSimpleScriptRunner::JumpTo(std::uint64_t scriptId, CPSimpleScriptReader& reader, ConstStringPtr label) {
    std::uint64_t position = 0;
    if (label[0] == 0 || !FindLabel(label, scriptId, position))
        return false;
    // The position is the start of the LABEL line itself: that line is read again as a command and
    // passed over, then the script goes on below it.
    reader.Seek(position);
    return true;
}

// Called in the first pass only; when the script runs, LABEL lines have their parameters dropped.
// A label without a name is not recorded.
bool CPSimpleScriptRunner::DoLabel(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Text label;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](std::string_view name, std::string_view, std::string_view value) {
        if (name == "NAME"sv)
            label = value;
    });
    // GetLineStart still gives the start of this line after its parameters are read, as it changes
    // with commands and not with parameters.
    if (!label.empty())
        AddLabel(scriptId, P(label), reader.GetLineStart());
    return end;
}

// A version is compared as text, so "1" stops the script just as "2.0" does. A SCRIPT line without
// VERS lets it run on.
bool CPSimpleScriptRunner::DoScript(std::uint64_t, CPSimpleScriptReader& reader, bool hasParameters) {
    bool given = false;
    Text version;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](std::string_view name, std::string_view, std::string_view value) {
        if (name == "VERS"sv) {
            given = true;
            version = value;
        }
    });
    return end || (given && version != "1.0");
}

// Applies the parameters in the order written: FOLDER=DOCUMENTS, then FOLDER=Scripts, leads to
// Scripts within the documents folder. A keyword replaces the place reached so far, while another
// name goes one folder deeper.
bool CPSimpleScriptRunner::RunPlace(bool newId, std::uint64_t scriptId, CPSimpleScriptReader& reader,
                                    bool hasParameters, const char* fileParameter) {
    CPFolderRef place = mBasePlace;
    Text file;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](std::string_view name, std::string_view raw, std::string_view value) {
        if (name == "FOLDER"sv) {
            CPFileSpec folder;
            // Keywords are sought in the value as written and child names in the expanded one, so
            // a variable whose value is CACHE names a child folder and not the caches folder.
            if (GetFolder(P(raw), folder))
                place = CPFolderRef::FromFileSpec(folder);
            else
                place = place.MakeChild(P(value));
        } else if (name == fileParameter) {
            file = value;
        }
    });
    if (file.empty())
        return end;
    CPFolderRefReader source = OpenScript(place, P(file));
    // The source must outlive the run, which reads from its stream. How the nested script ended is
    // not passed on: only the end of the calling script's own stream stops the caller, though an
    // exception goes through both.
    Run(source.GetStream(), newId ? NewScriptId() : scriptId);
    return end;
}

// Runs under the caller's id, so variables first set by the included script are forgotten together
// with the caller's.
bool CPSimpleScriptRunner::DoInclude(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    return RunPlace(false, scriptId, reader, hasParameters, "FILE");
}

// The new id keeps the labels of the started script apart from the caller's. Its variables remain
// visible to both, as look-ups ignore the id.
bool CPSimpleScriptRunner::DoDo(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    return RunPlace(true, scriptId, reader, hasParameters, "SCRIPT");
}

// Gathers the parameters first and then applies them in the fixed order below, whatever their
// order on the line: FROM, TO, offsets, LENGTH, SHORTEN, AS, INCREMENT, DECREMENT.
bool CPSimpleScriptRunner::DoSet(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    Text target, value, index, from, to, left, right, length, shorten, as, increment, decrement;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](std::string_view name, std::string_view, std::string_view v) {
        auto is = [&](const char* word) { return Same(name, word, false); };
        if (name == "NAME"sv)
            target = v;
        else if (is("VALUE"))
            value = v;
        else if (is("INDEX"))
            index = v;
        else if (is("FROM"))
            from = v;
        else if (is("TO"))
            to = v;
        else if (is("OFFSET") || is("OFFSETL"))
            left = v;
        else if (is("OFFSETR"))
            right = v;
        else if (is("LENGTH"))
            length = v;
        else if (is("SHORTEN"))
            shorten = v;
        else if (is("AS"))
            as = v;
        else if (is("INCREMENT"))
            increment = v;
        else if (is("DECREMENT"))
            decrement = v;
    });
    // Keeps the text from the first match on, the match included, and TO below keeps its own match
    // too: "abc=12;x" from "=" to ";" gives "=12;". A text that is not found changes nothing.
    if (!from.empty()) {
        const std::size_t at = value.find(from);
        if (at != Text::npos)
            value = value.substr(at);
    }
    if (!to.empty()) {
        const std::size_t at = value.find(to);
        if (at != Text::npos)
            value = value.substr(0, at + to.size());
    }
    // Both offsets count from 1 and name the first character kept from their side; an absent one
    // acts as 1. "ABCDEF" with 2 and 2 keeps four characters from the second on, "BCDE".
    const std::int32_t fromLeft = IntegerValue(left);
    const std::int32_t fromRight = IntegerValue(right);
    if (fromLeft >= 1 || fromRight >= 1) {
        // In 64 bits, so that two offsets near the 32-bit limit can be added without overflow.
        const std::int64_t l = std::max(1, fromLeft);
        const std::int64_t r = std::max(1, fromRight);
        const std::int64_t size = static_cast<std::int64_t>(value.size());
        // When the two ends pass each other nothing is left; with six characters, 4 and 3 still
        // keep "D", while 4 and 4 give an empty value.
        if (l > size || l + r > size + 1)
            value.clear();
        else
            value = value.substr(static_cast<std::size_t>(l - 1), static_cast<std::size_t>(size - r - l + 2));
    }
    if (!length.empty()) {
        // A length of zero, below zero or without a number empties the value; one beyond the end
        // keeps it whole.
        const std::int32_t keep = IntegerValue(length);
        value = keep > 0 ? value.substr(0, static_cast<std::size_t>(keep)) : Text();
    }
    if (!shorten.empty()) {
        // Dropping as many characters as there are, or more, empties the value instead of letting
        // the subtraction wrap. A negative number leaves the value as it is.
        const std::int32_t drop = IntegerValue(shorten);
        if (drop >= static_cast<std::int64_t>(value.size()))
            value.clear();
        else if (drop > 0)
            value.resize(value.size() - static_cast<std::size_t>(drop));
    }
    // Removes characters and converts nothing: "1 234,50 EUR" as a NUMBER becomes "1234,50".
    if (Same(as, "NUMBER", false))
        std::erase_if(value, [](char c) { return !((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.'); });
    else if (Same(as, "DATE", false))
        std::erase_if(value, [](char c) { return !((c >= '0' && c <= '9') || c == '/'); });
    // Works on the leading integer only, so "1234,50" plus 1 gives "1235" and a text without a
    // number counts as 0. The sum is taken in 64 bits, but a result beyond 32 bits is clamped when
    // IntegerValue reads it again.
    if (!increment.empty())
        value = std::to_string(static_cast<std::int64_t>(IntegerValue(value)) + IntegerValue(increment));
    if (!decrement.empty())
        value = std::to_string(static_cast<std::int64_t>(IntegerValue(value)) - IntegerValue(decrement));
    // An absent INDEX gives 0, which is the plain variable, or lets a semicolon in the name choose
    // the element.
    if (!target.empty())
        SetVariable(scriptId, P(target), P(value), IntegerValue(index));
    return end;
}

bool CPSimpleScriptRunner::DoWait(std::uint64_t, CPSimpleScriptReader& reader, bool hasParameters) {
    Text time;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](std::string_view name, std::string_view, std::string_view value) {
        if (name == "TIME"sv)
            time = value;
    });
    const std::int32_t seconds = IntegerValue(time);
    // Whole seconds only: a missing, negative or unreadable time does not wait at all.
    if (seconds > 0)
        RunEventLoopFor(kSecond * seconds);
    return end;
}

void CPSimpleScriptRunner::RunEventLoopFor(std::chrono::milliseconds duration) {
    platform::RunEventLoopFor(duration);
}

bool CPSimpleScriptRunner::DoAlert(std::uint64_t, CPSimpleScriptReader& reader, bool hasParameters) {
    Text message;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](std::string_view name, std::string_view, std::string_view value) {
        if (name == "MESSAGE"sv)
            message = value;
    });
    if (!message.empty())
        ShowWarningAlert(P(message));
    return end;
}

namespace {

// The members ok and cancel hold the names of labels to jump to, not the texts of buttons;
// variable and defaultText are used by ASK alone.
struct Question {
    Text message;
    Text ok;
    Text cancel;
    Text variable;
    Text defaultText;
};

// The parameters of CONFIRM, YESORNOT and ASK.
Question ReadQuestion(CPSimpleScriptReader& reader, bool hasParameters, bool& end) {
    Question q;
    end = ReadScriptParameters(reader, hasParameters, [&](std::string_view name, std::string_view, std::string_view value) {
        if (name == "MESSAGE"sv)
            q.message = value;
        else if (name == "OK"sv)
            q.ok = value;
        else if (name == "CANCEL"sv)
            q.cancel = value;
        else if (name == "VAR"sv)
            q.variable = value;
        else if (name == "DEFAULT"sv)
            q.defaultText = value;
    });
    return q;
}

}  // namespace

bool CPSimpleScriptRunner::DoConfirm(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    bool end = false;
    const Question q = ReadQuestion(reader, hasParameters, end);
    // Without a message nothing is asked and neither label is taken.
    if (q.message.empty())
        return end;
    const bool yes = AskOkCancel(P(q.message));
    // After a jump the stream stands elsewhere, so the end met while reading this line no longer
    // counts, and the script must go on even if this was its last line.
    return JumpTo(scriptId, reader, P(yes ? q.ok : q.cancel)) ? false : end;
}

bool CPSimpleScriptRunner::DoYesOrNot(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    bool end = false;
    const Question q = ReadQuestion(reader, hasParameters, end);
    if (q.message.empty())
        return end;
    const bool yes = AskYesNo(P(q.message));
    return JumpTo(scriptId, reader, P(yes ? q.ok : q.cancel)) ? false : end;
}

bool CPSimpleScriptRunner::DoAsk(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    bool end = false;
    const Question q = ReadQuestion(reader, hasParameters, end);
    if (q.message.empty())
        return end;
    // Carries the default text into the dialog and the typed text out of it, so it has to be
    // filled before the call.
    unsigned char typed[256];
    ScriptTextToPascal(q.defaultText, typed);
    const bool ok = AskText(P(q.message), typed);
    // Set before the jump, so that the lines at the label already see the answer. Cancelling
    // leaves the variable as it was.
    if (ok && !q.variable.empty())
        SetVariable(scriptId, P(q.variable), typed, 0);
    return JumpTo(scriptId, reader, P(ok ? q.ok : q.cancel)) ? false : end;
}

namespace {

// Where a GOTO line of plain values goes, worked out once: kept with a loop's line, as its jump
// back is run once a row.
struct GotoLine final : CPScriptLineMemo {
    // The label's name and not its position, so each run still looks it up. Empty when the line
    // leads nowhere, and JumpTo then lets the script go on.
    Str255 label;
};

}  // namespace

// The first time, the line is read and tested in full. When its parameters were all plain, the
// outcome is kept with the line, and later runs skip straight to the jump.
bool CPSimpleScriptRunner::DoGoto(std::uint64_t scriptId, CPSimpleScriptReader& reader, bool hasParameters) {
    if (const GotoLine* const line = hasParameters ? reader.LineMemo<GotoLine>() : nullptr) {
        // Must come before JumpTo: it moves the stream to the end of this line, and afterwards
        // would undo the jump.
        const bool end = reader.SkipParameters();
        return JumpTo(scriptId, reader, line->label) ? false : end;
    }
    const bool wanted = hasParameters && reader.LineMemoWanted();
    bool plain = true;
    CPScriptValue target, otherwise, test, one, two;
    bool tested = false;
    const bool end = ReadScriptParameters(reader, hasParameters, [&](const CPScriptParameter& parameter) {
        const std::string_view name = parameter.name;
        const std::string_view value = parameter.expanded;
        // One reference anywhere on the line, even in a parameter that is not used here, rules out
        // a memo, since its value may differ at the next run.
        plain = plain && parameter.plain;
        if (Is(name, "LABEL"sv) || Is(name, "TRUE"sv))
            target = value;
        else if (Is(name, "FALSE"sv))
            otherwise = value;
        else if (Is(name, "TEST"sv)) {
            test = value;
            tested = true;
        } else if (Is(name, "VALUE1"sv))
            one = value;
        else if (Is(name, "VALUE2"sv))
            two = value;
    });
    // Without TEST the condition holds and the line always takes LABEL or TRUE, whichever was
    // written last.
    bool holds = true;
    if (tested) {
        // The text tests compare VALUE1 with VALUE2 as the part looked for; INF, SUP and their
        // EQUAL forms compare leading integers. So "10" is above "9" as a number, while "01" and
        // "1" are not equal as texts. An unknown test word is treated as a test for equality.
        const P a(one);
        const P b(two);
        const std::int32_t x = IntegerValue(one);
        const std::int32_t y = IntegerValue(two);
        if (Is(test, "NOTEQUAL"sv))
            holds = !EqualPStrings(a, b, false);
        else if (Is(test, "BEGINSWITH"sv))
            holds = PStringBeginsWith(a, b, false);
        else if (Is(test, "DOESNTBEGINWITH"sv))
            holds = !PStringBeginsWith(a, b, false);
        else if (Is(test, "ENDSWITH"sv))
            holds = PStringEndsWith(a, b, false);
        else if (Is(test, "DOESNTENDWITH"sv))
            holds = !PStringEndsWith(a, b, false);
        else if (Is(test, "CONTAINS"sv))
            holds = FindPString(a, b, false) != 0;
        else if (Is(test, "DOESNTCONTAIN"sv))
            holds = FindPString(a, b, false) == 0;
        else if (Is(test, "INF"sv))
            holds = x < y;
        else if (Is(test, "INFEQUAL"sv))
            holds = x <= y;
        else if (Is(test, "SUP"sv))
            holds = x > y;
        else if (Is(test, "SUPEQUAL"sv))
            holds = x >= y;
        else
            holds = EqualPStrings(a, b, false);
    }
    const P label(holds ? target : otherwise);
    if (wanted) {
        std::unique_ptr<GotoLine> line = plain ? std::make_unique<GotoLine>() : nullptr;
        if (line != nullptr)
            std::memcpy(line->label, label.bytes, label.bytes[0] + 1u);
        // A null memo is offered too: it tells the reader that this line yields none, so that the
        // line is not asked about again. This comes before JumpTo moves the stream away from the
        // line.
        reader.KeepLineMemo(std::move(line));
    }
    return JumpTo(scriptId, reader, label) ? false : end;
}

namespace {

// A CALLBACK line whose values are each plain or one whole reference: its names and plain values
// set once, each reference's variable named ready for its look-up at each run.
struct CallbackLine final : CPScriptLineMemo {
    // Runs parallel to references: both grow by one together, and the same position in each speaks
    // of the same parameter.
    std::vector<CPSimpleScriptCallBackParam> parameters;
    // By parameter: whether its value is the variable named.
    struct Reference {
        bool referring;
        unsigned char variable[256];
    };
    std::vector<Reference> references;
};

}  // namespace

// The answer comes from Callback alone. When that lets the script go on after the last line, the
// next ReadCommand meets the end of the stream.
bool CPSimpleScriptRunner::DoCallback(std::uint64_t, CPSimpleScriptReader& reader, bool hasParameters) {
    if (CallbackLine* const line = hasParameters ? reader.LineMemo<CallbackLine>() : nullptr) {
        reader.SkipParameters();
        // Only values that refer to a variable are renewed; names and plain values stand as the
        // first run left them.
        for (std::size_t i = 0; i < line->parameters.size(); ++i) {
            std::uint64_t id = 0;
            const CallbackLine::Reference& reference = line->references[i];
            if (reference.referring && !GetVariable(reference.variable, id, line->parameters[i].value, 0))
                line->parameters[i].value[0] = 0;
        }
        return RunCallback(line->parameters);
    }
    // Read straight into their places, the runner's own list when no call-back is under way: a
    // script walking a page calls back once a row.
    std::vector<CPSimpleScriptCallBackParam> own;
    // An outer call-back may still be using the runner's own list when a script it started calls
    // back in turn, so the nested call fills a list of its own.
    std::vector<CPSimpleScriptCallBackParam>& parameters = mCallingBack ? own : mCallbackParameters;
    // The line's memo made at its first run, when its values allow.
    const bool wanted = hasParameters && reader.LineMemoWanted();
    std::unique_ptr<CallbackLine> memo = wanted ? std::make_unique<CallbackLine>() : nullptr;
    // The places of the last call are filled again: only their texts' lengths count.
    std::size_t count = 0;
    CPScriptParameter read;
    // Without parameters the loop is skipped, and Callback still runs, with an empty list.
    read.more = hasParameters;
    for (bool end = false; read.more && !end;) {
        end = reader.ReadParameter(read);
        if (read.name.empty())
            continue;
        if (count == parameters.size())
            parameters.emplace_back();
        CPSimpleScriptCallBackParam& parameter = parameters[count++];
        // The reader's texts are Pascal strings of at most 255 bytes, so the cast loses nothing.
        parameter.name[0] = static_cast<unsigned char>(read.name.size());
        std::memcpy(parameter.name + 1, read.name.data(), read.name.size());
        parameter.value[0] = static_cast<unsigned char>(read.expanded.size());
        std::memcpy(parameter.value + 1, read.expanded.data(), read.expanded.size());
        // A value that mixes text with a reference, or holds several, cannot be renewed by one
        // look-up, so the whole line goes without a memo.
        if (memo != nullptr && !read.plain && !read.whole)
            memo.reset();
        if (memo != nullptr) {
            // Copies the parameter with this run's value, which is final for a plain value and
            // overwritten at the next run for a reference.
            memo->parameters.push_back(parameter);
            CallbackLine::Reference& reference = memo->references.emplace_back();
            reference.referring = read.whole;
            reference.variable[0] = 0;
            if (read.whole) {
                reference.variable[0] = static_cast<unsigned char>(read.reference.size());
                std::memcpy(reference.variable + 1, read.reference.data(), read.reference.size());
            }
        }
    }
    // Drops the places left from a longer earlier call, which would otherwise reach Callback with
    // their old texts.
    parameters.resize(count);
    if (wanted)
        reader.KeepLineMemo(std::move(memo));
    return RunCallback(parameters);
}

bool CPSimpleScriptRunner::RunCallback(const std::vector<CPSimpleScriptCallBackParam>& parameters) {
    // The earlier state is put back, not simply false: when a nested call-back ends, the outer one
    // is still under way and its list must stay reserved. The same holds when Callback throws.
    const bool nested = mCallingBack;
    mCallingBack = true;
    try {
        const bool stop = Callback(parameters);
        mCallingBack = nested;
        return stop;
    } catch (...) {
        mCallingBack = nested;
        throw;
    }
}

// True stops the script, so without an override a CALLBACK line ends it.
bool CPSimpleScriptRunner::Callback(const std::vector<CPSimpleScriptCallBackParam>&) {
    return true;
}

// Keywords must match byte for byte, capitals included. On false RunPlace takes the text for the
// name of a child folder.
bool CPSimpleScriptRunner::GetFolder(ConstStringPtr keyword, CPFileSpec& folder) {
    const Text word = Of(keyword);
    if (word == "APPFOLDER"sv)
        return GetBundleFolderSpec(folder);
    if (word == "CACHE"sv)
        return GetCachesFolderSpec(folder);
    if (word == "DESKTOP"sv)
        return GetDesktopFolderSpec(folder);
    if (word == "USER"sv)
        return GetHomeFolderSpec(folder);
    if (word == "DOCUMENT"sv || word == "DOCUMENTS"sv)
        return GetDocumentsFolderSpec(folder);
    return false;
}

void CPSimpleScriptRunner::WriteTrace(ConstStringPtr text) {
    if (mTrace == nullptr || text[0] == 0)
        return;
    if (mSecrets.empty()) {
        mTrace->WriteData(text + 1, text[0]);
        return;
    }
    // Masking can lengthen the text beyond 255 bytes, so the result stays a std::string and is not
    // turned back into a Pascal string.
    const std::string masked = MaskSecrets(Of(text));
    mTrace->WriteData(masked.data(), static_cast<std::int32_t>(masked.size()));
}

void CPSimpleScriptRunner::KeepOutOfTrace(ConstStringPtr text) {
    // An empty text must not get in: it would match at every position, and the loop in MaskSecrets
    // would never end.
    if (text[0] > 0)
        mSecrets.push_back(Of(text));
}

// The search resumes 8 characters on, just past the asterisks written, so these are never matched
// themselves. With "ab" to hide, "xabyab" becomes "x********y********", whatever the length of the
// hidden text.
std::string CPSimpleScriptRunner::MaskSecrets(std::string text) const {
    for (const std::string& secret : mSecrets)
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 8))
            text.replace(at, secret.size(), "********");
    return text;
}

// The reader is returned by value and the caller must keep it for as long as its stream is read. A
// source without data throws here, before any script starts, with a different error for a web
// source than for a file or pack item.
CPFolderRefReader OpenScript(const CPFolderRef& place, ConstStringPtr name) {
    CPFolderRefReader reader = CPFolderRefReader::FromFolderRef(place, name);
    if (reader.HasData())
        return reader;
    if (reader.GetKind() == CPFolderRefReader::kWeb)
        throw RunawayScript();
    throw CPException::FromCode(kScriptNotFound);
}

// A fresh id for each run keeps its labels apart from those of other scripts.
bool CPSimpleScriptRunner::RunSource(CPFolderRefReader& source) {
    return RunSourceWithId(source, NewScriptId());
}

// Lets the caller choose the id, and so forget later with ForgetScript what the run has set.
bool CPSimpleScriptRunner::RunSourceWithId(CPFolderRefReader& source, std::uint64_t scriptId) {
    return Run(source.GetStream(), scriptId);
}

bool CPSimpleScriptRunner::RunFile(const CPFileSpec& file) {
    // Opened directly and not through OpenScript, so the test for data is not made here; a null
    // stream is turned away by Run.
    CPFolderRefReader source = CPFolderRefReader::FromFileSpec(file);
    return RunSource(source);
}

bool CPSimpleScriptRunner::RunNamedScript(ConstStringPtr name) {
    CPFolderRefReader source = OpenScript(mBasePlace, name);
    return RunSource(source);
}
