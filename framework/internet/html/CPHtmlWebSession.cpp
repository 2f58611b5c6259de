/*
 * Sends web requests for a session that holds a base address, a current address, input fields and
 * a cookie jar. The fields come from a page's link, frame or form, or are set by hand; BuildQuery
 * joins them, and SendGet puts the result behind the address while PostPage sends it as the body.
 * Both end in Send, which adds the cookies that fit the address and, once answered, overwrites the
 * current address and the kept headers. TakeReply and ShowPage then hand the body on. ResolveURL
 * joins current and base address, so its result can change with a request.
 */
#include "framework/internet/html/CPHtmlWebSession.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/internet/html/CPHtmlWebPage.h"
#include "platform/network/HttpRequest.h"
#include "platform/text/MacRoman.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kSessionTimeoutMilliseconds = 60000;
// A final address this long loses its query.
constexpr std::size_t kLongestKeptAddress = 254;

// Pascal strings as byte strings and back, cut at 255.
std::string SessionBytes(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void SetSessionText(StringPtr text, const std::string& bytes) {
    // The length has to fit the one byte at text[0], so 300 bytes keep their first 255.
    const std::size_t kept = bytes.size() > 255 ? 255 : bytes.size();
    std::memcpy(text + 1, bytes.data(), kept);
    text[0] = static_cast<unsigned char>(kept);
}

CPPString SessionText(const std::string& bytes) {
    CPPString text;
    SetSessionText(text, bytes);
    return text;
}

std::string HandleBytes(Handle handle) {
    // Null counts as empty, so the null that BuildQuery and the cookie builders return for
    // "nothing" can be passed in directly.
    if (handle == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(platform::HandleData(handle)), platform::GetHandleSize(handle));
}

// A char16_t needs at most three UTF-8 bytes, so there is no four-byte case. The byte 0x8E is
// U+00E9 and becomes C3 A9; 0xAA is U+2122 and becomes E2 84 A2.
std::string MacRomanToUtf8(const std::string& text) {
    std::string utf8;
    for (unsigned char c : text) {
        const char16_t u = platform::MacRomanToUnicode(c);
        if (u < 0x80) {
            utf8.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (u >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xE0 | (u >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return utf8;
}

// Only A to Z change, whatever the locale; other bytes stay as they are.
std::string AsciiLowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return text;
}

// The parts of an address a cookie is matched on.
struct CookieAddress {
    std::string scheme;
    std::string host;
    std::string path;
};

// Scheme and host come back lowered, the path as written. An authority "u@Host:80" followed by
// "/a/b?x=1" gives the host "host" and the path "/a/b".
CookieAddress SplitCookieAddress(const std::string& address) {
    CookieAddress parts;
    const std::size_t scheme = address.find("://");
    // Without "://" all parts stay empty, and CookieBelongsTo refuses an empty host, so such an
    // address gets no cookies.
    if (scheme == std::string::npos)
        return parts;
    parts.scheme = AsciiLowered(address.substr(0, scheme));
    const std::size_t hostStart = scheme + 3;
    const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
    std::string authority = address.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // The last '@' ends the user part, so an earlier '@' inside that part is not taken for the
    // start of the host.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // A host in brackets has colons of its own, so one that holds ']' is left whole.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string::npos && authority.find(']') == std::string::npos)
        authority.erase(colon);
    parts.host = AsciiLowered(authority);
    if (hostEnd != std::string::npos && address[hostEnd] == '/')
        parts.path = address.substr(hostEnd, address.find_first_of("?#", hostEnd) - hostEnd);
    // An address that ends at its host, or goes straight on to '?' or '#', counts as the root
    // path, which a cookie for "/" matches.
    if (parts.path.empty())
        parts.path = "/";
    return parts;
}

// A cookie goes only to its domain (or, without one, to the host it was stored from), under its
// path, and a secure one only over https.
bool CookieBelongsTo(const CPHtmlCookie& cookie, const CookieAddress& address) {
    if (address.host.empty())
        return false;
    if (cookie.secure != 0 && address.scheme != "https")
        return false;
    std::string domain = AsciiLowered(SessionBytes(cookie.domain));
    if (!domain.empty()) {
        if (domain.front() == '.')
            domain.erase(0, 1);
        // The domain must be the whole host or follow a '.' in it. The domain "a.b" fits "a.b" and
        // "x.a.b", where index 5 - 3 - 1 = 1 is the dot, but not "xa.b".
        const std::string& host = address.host;
        const bool matches = host == domain || (host.size() > domain.size() &&
                                                host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                                                host[host.size() - domain.size() - 1] == '.');
        if (!matches)
            return false;
    } else if (AsciiLowered(SessionBytes(cookie.origin)) != address.host) {
        return false;
    }
    // An empty cookie path stands for "/". Unlike the domain, the path is compared with its case.
    const std::string path = cookie.path[0] == 0 ? "/" : SessionBytes(cookie.path);
    if (address.path.compare(0, path.size(), path) != 0)
        return false;
    // The prefix must end at a path step: "/a" covers "/a" and "/a/b" but not "/ab". A cookie path
    // that ends in '/' has that step already.
    return address.path.size() == path.size() || path.back() == '/' || address.path[path.size()] == '/';
}

// The length test keeps a lone quote character from counting as both its opening and its closing
// quote.
bool ValueIsQuoted(ConstStringPtr value) {
    return value[0] >= 2 && value[1] == value[value[0]] && (value[1] == '"' || value[1] == '\'');
}

// Starts with ';', so the header must already hold the version text. The name id with the value 7,
// the path "/" and no domain adds ;id="7";$Path=/ to it. An empty value stays bare, and one that
// has its quotes is not quoted again.
void AppendCookie(std::string& header, const CPHtmlCookie& cookie) {
    header += ';';
    header += SessionBytes(cookie.name).substr(0, 254);
    header += '=';
    if (cookie.value[0] == 0 || ValueIsQuoted(cookie.value))
        header += SessionBytes(cookie.value);
    else
        header += '"' + SessionBytes(cookie.value) + '"';
    if (cookie.path[0] != 0)
        header += ";$Path=" + SessionBytes(cookie.path);
    if (cookie.domain[0] != 0)
        header += ";$Domain=" + SessionBytes(cookie.domain);
}

Handle CookieHeaderHandle(const std::string& header) {
    return NewHandleFromData(header.data(), static_cast<std::uint32_t>(header.size()));
}

const char kCookieVersion[] = "$Version=\"1\"";

bool SessionNameIs(ConstStringPtr name, const char* word) {
    return EqualPStrings(name, CPPString::FromCString(word), false);
}

// A handle the caller already has is resized and refilled, so the caller's own copies of it stay
// valid; a null one is replaced by a new handle. The data pointer is fetched only after the
// resize, so it belongs to the block in its new size.
void StoreReply(const std::string& body, Handle* reply) {
    if (*reply != nullptr) {
        SetHandleSizeChecked(*reply, static_cast<std::uint32_t>(body.size()));
        if (!body.empty())
            std::memcpy(platform::HandleData(*reply), body.data(), body.size());
    } else {
        *reply = NewHandleFromData(body.data(), static_cast<std::uint32_t>(body.size()));
    }
}

// The text of an encoded field, cut at 255.
std::string EncodedField(const CPHtmlInputItem& field, std::int32_t clickX, std::int32_t clickY) {
    std::string text;
    // An image button sends the click position in place of its name and value: a click at 3, 4
    // gives "x=3&y=4".
    if (field.kind == kHtmlInputTag && field.inputType == kHtmlInputImage) {
        text = "x=" + std::to_string(clickX) + "&y=" + std::to_string(clickY);
    } else {
        text = SessionBytes(field.name) + '=';
        const std::string value = SessionBytes(field.value);
        // A value with a quote at either end goes out unchanged, as does an empty one, which
        // leaves "name=".
        if (value.empty() || value.front() == '"' || value.back() == '"') {
            text += value;
        } else {
            // The value "a b/c" of a field q ends as "q=a+b%2Fc".
            for (char c : value) {
                if (c == ' ')
                    text += '+';
                else if (c == '/')
                    text += "%2F";
                else
                    text += c;
            }
        }
    }
    return text.substr(0, 255);
}

// The braces zero the whole item first; then each copy takes the length byte and the text behind
// it, hence the + 1.
CPHtmlInputItem MakeInput(std::uint8_t kind, std::uint8_t inputType, ConstStringPtr name, ConstStringPtr value) {
    CPHtmlInputItem input{};
    input.kind = kind;
    input.inputType = inputType;
    std::memcpy(input.name, name, name[0] + 1u);
    std::memcpy(input.value, value, value[0] + 1u);
    return input;
}

// The position in the table makes the result: "text" gives 1, "hidden" gives 7. Callers compare it
// with the kHtmlInput constants, so the order of the words must keep to those. An unknown or empty
// type counts as a text field.
std::uint8_t InputTypeOf(ConstStringPtr type) {
    static const char* const kTypes[] = {"text", "password", "radio", "checkbox", "image", "submit", "hidden"};
    for (std::uint8_t i = 0; i < 7; ++i)
        if (SessionNameIs(type, kTypes[i]))
            return static_cast<std::uint8_t>(i + 1);
    return kHtmlInputText;
}

}  // namespace

// New cookies should start here and not from a zeroed struct: AddCookie takes a maxAge of 0 as an
// order to remove the cookie.
CPHtmlCookie MakeHtmlCookie() {
    CPHtmlCookie cookie{};
    cookie.path[0] = 1;
    cookie.path[1] = '/';
    cookie.version = 1;
    cookie.maxAge = kHtmlCookieNoMaxAge;
    return cookie;
}

CPHtmlWebSession::CPHtmlWebSession() = default;

// Prepares the request that following a frame or link, or sending a form, would make. For any
// other kind of item only the base address is set, and the session has no fields.
CPHtmlWebSession::CPHtmlWebSession(const CPHtmlWebPage& page, std::int16_t itemIndex) {
    page.GetBaseURL(mBaseURL);
    CPHtmlParserItem item;
    page.GetItem(itemIndex, item);
    if (item.kind == kHtmlItemFrame || item.kind == kHtmlItemLink) {
        // The two kinds keep their address in different texts: a frame in text2, a link in text1.
        const std::string url = SessionBytes(item.kind == kHtmlItemFrame ? item.text2 : item.text1);
        const std::size_t question = url.find('?');
        // The query is left off because SendGet appends it again from the fields; kept here, it
        // would be sent twice. With no '?' the count is npos and the whole address stays.
        SetSessionText(mCurrentURL, url.substr(0, question));
        if (question == std::string::npos)
            return;
        // The query's pieces become hidden fields, as written.
        std::string query = url.substr(question + 1);
        std::size_t start = 0;
        // The query "a=1&b" gives the field a with the value 1 and the field b with an empty
        // value. Only the first '=' divides a piece, so later ones stay in the value.
        while (true) {
            const std::size_t amp = query.find('&', start);
            const std::string piece = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            const std::size_t equal = piece.find('=');
            const std::string name = piece.substr(0, equal);
            const std::string value = equal == std::string::npos ? std::string() : piece.substr(equal + 1);
            mInputs.AddItem(MakeInput(kHtmlInputTag, kHtmlInputHidden, SessionText(name), SessionText(value)));
            if (amp == std::string::npos)
                break;
            start = amp + 1;
        }
        return;
    }
    if (item.kind != kHtmlItemForm)
        return;
    std::memcpy(mCurrentURL, item.text2, item.text2[0] + 1u);
    // One-based position in mInputs of the select field that still waits for its selected option;
    // 0 when none waits.
    std::uint32_t pendingSelect = 0;
    const std::int16_t count = page.CountItems();
    CPHtmlParserItem next;
    // The counter is wider than the 16-bit count, so it can step past a count of 32767 and end the
    // loop instead of wrapping round.
    for (std::int32_t i = itemIndex + 1; i <= count; ++i) {
        page.GetItem(static_cast<std::int16_t>(i), next);
        // The form ends at the first item on a lower level than its own, or where another form
        // begins.
        if (next.level < item.level || next.kind == kHtmlItemForm)
            break;
        if (next.kind == kHtmlItemInput) {
            const std::uint8_t type = InputTypeOf(next.text2);
            // Radio buttons and checkboxes take part only when their flag is set, and submit
            // buttons never do. An image button is kept, for EncodedField to send its click
            // position.
            if (((type == kHtmlInputRadio || type == kHtmlInputCheckbox) && next.flag == 0) ||
                type == kHtmlInputSubmit)
                continue;
            mInputs.AddItem(MakeInput(kHtmlInputTag, type, next.text1, next.text3));
        } else if (next.kind == kHtmlItemSelect) {
            // The field goes in at once with an empty value, so it keeps its place among the
            // others and is sent even if no option is selected.
            mInputs.AddItem(MakeInput(kHtmlInputSelect, 0, next.text1, CPPString()), &pendingSelect);
        } else if (next.kind == kHtmlItemOption && next.flag != 0 && pendingSelect != 0) {
            CPHtmlInputItem select;
            mInputs.GetItem(pendingSelect, select);
            // The option's text1 serves as the value when its text2 is empty.
            ConstStringPtr value = next.text2[0] > 0 ? next.text2 : next.text1;
            std::memcpy(select.value, value, value[0] + 1u);
            mInputs.SetItem(pendingSelect, select);
            pendingSelect = 0;  // the first selected option wins
        }
    }
}

CPHtmlWebSession::~CPHtmlWebSession() = default;

// Leaves both stored addresses as they are and writes the joined one, cut at 255. An empty current
// address gives the base itself.
void CPHtmlWebSession::ResolveURL(StringPtr url) const {
    const std::string current = SessionBytes(mCurrentURL);
    std::string base = SessionBytes(mBaseURL);
    std::string result;
    if (current.empty()) {
        result = base;
    } else if (PStringBeginsWith(mCurrentURL, CPPString::FromCString("http"), false)) {
        result = current;
    } else if (current.front() == '/') {
        // A leading '/' replaces the whole path: the base is cut behind its host and the current
        // address is put there. A base with no '/' after the host is used whole.
        const std::size_t scheme = base.find("://");
        if (scheme != std::string::npos) {
            const std::size_t hostEnd = base.find('/', scheme + 3);
            result = base.substr(0, hostEnd) + current;
        } else {
            result = base.substr(0, base.find('/')) + current;
        }
    } else if (current.front() == '.') {
        // The slashes of "://" never count: a "../" above the host stops at the host.
        const std::size_t scheme = base.find("://");
        const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
        std::string rest = current;
        // Each round takes one "./" or "../" off the front. With the base path "/a/b/", "../c"
        // first loses the base's closing '/', then "b", and ends as "/a/c"; "./c" ends as
        // "/a/b/c".
        while (!rest.empty() && rest.front() == '.') {
            if (!base.empty() && base.back() == '/' && base.size() > hostStart)
                base.pop_back();
            if (rest.size() >= 2 && rest[1] == '.') {
                const std::size_t slash = base.rfind('/');
                if (slash != std::string::npos && slash >= hostStart)
                    base.erase(slash);
            }
            rest.erase(0, std::min<std::size_t>(2, rest.size()));
            if (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
        }
        result = base;
        if (result.size() < 255)
            result += '/';
        result += rest;
    } else {
        result = base;
        // A base that lacks its closing '/' gets one, so its last part and the relative address do
        // not run together.
        if (!base.empty() && base.back() != '/' && base.size() < 255)
            result += '/';
        result += current;
    }
    SetSessionText(url, result);
}

// Returns null when there are no fields, and otherwise a handle that the caller owns. Pieces are
// joined with '&' in the order the fields were added; the 255 limit holds for one piece, not for
// the whole query.
Handle CPHtmlWebSession::BuildQuery() const {
    const std::uint32_t count = mInputs.GetCount();
    if (count == 0)
        return nullptr;
    std::string query;
    CPHtmlInputItem field;
    for (std::uint32_t i = 1; i <= count; ++i) {
        mInputs.GetItem(i, field);
        if (i > 1)
            query += '&';
        query += EncodedField(field, mClickX, mClickY);
    }
    return NewHandleFromData(query.data(), static_cast<std::uint32_t>(query.size()));
}

Handle CPHtmlWebSession::GetCookieHeader() const {
    return BuildCookieHeader(true);
}

// Used only when the fields include an image button, and read when the query is built, so set it
// before sending.
void CPHtmlWebSession::SetClickPosition(std::int32_t x, std::int32_t y) {
    mClickX = x;
    mClickY = y;
}

// Does not look for a field of the same name, so adding one twice sends both. SetInput is the call
// that replaces.
void CPHtmlWebSession::AddInput(ConstStringPtr name, ConstStringPtr value) {
    mInputs.AddItem(MakeInput(kHtmlInputAdded, 0, name, value));
}

// Changes the first field of that name and returns true; without one it adds the field and returns
// false.
bool CPHtmlWebSession::SetInput(ConstStringPtr name, ConstStringPtr value) {
    CPHtmlInputItem field;
    for (std::uint32_t i = 1; i <= mInputs.GetCount(); ++i) {
        mInputs.GetItem(i, field);
        if (EqualPStrings(field.name, name, false)) {
            std::memcpy(field.value, value, value[0] + 1u);
            mInputs.SetItem(i, field);
            return true;
        }
    }
    AddInput(name, value);
    return false;
}

// Gives the first match. When there is none, value is left untouched.
bool CPHtmlWebSession::GetInput(ConstStringPtr name, StringPtr value) const {
    CPHtmlInputItem field;
    for (std::uint32_t i = 1; i <= mInputs.GetCount(); ++i) {
        mInputs.GetItem(i, field);
        if (EqualPStrings(field.name, name, false)) {
            std::memcpy(value, field.value, field.value[0] + 1u);
            return true;
        }
    }
    return false;
}

// Runs for the first address and again for each redirect target, so the cookies are chosen anew
// from the jar every time.
void CPHtmlWebSession::AddCookieField(const std::string& address, std::vector<platform::HttpField>& fields) const {
    const CPStackHandle cookie = CPStackHandle::FromHandle(BuildCookieHeaderFor(address));
    const std::string cookieText = HandleBytes(cookie.GetHandle());
    bool asciiCookie = !cookieText.empty();
    for (unsigned char c : cookieText)
        asciiCookie = asciiCookie && c < 0x80;
    // A text with other bytes sends no field, as ASCII cannot carry it.
    if (asciiCookie)
        fields.push_back({"Cookie", cookieText});
}

// Without an answer it returns before touching anything, so the current address, the headers and
// replyBody keep their earlier contents. For an error status they are all updated, and only the
// result tells the difference.
CPHtmlWebSession::SendResult CPHtmlWebSession::Send(const char* method, const std::string& address, Handle body,
                                                    bool withLength, std::string& replyBody) {
    platform::HttpRequest request;
    request.method = method;
    request.address = MacRomanToUtf8(address);
    request.timeoutMilliseconds = kSessionTimeoutMilliseconds;
    // withLength also sets the cache rule: a GET passes false and asks for a fresh load, a POST
    // does not.
    request.reloadIgnoringCache = !withLength;
    if (withLength) {
        request.body = HandleBytes(body);
        request.fields.push_back({"Content-Length", std::to_string(request.body.size())});
    }
    // Copied before the cookie field is added. Taken one line later, it would carry the first
    // address's cookies to every redirect target.
    const std::vector<platform::HttpField> ownFields = request.fields;
    AddCookieField(address, request.fields);
    // A redirect carries the cookies of its own address, never those of the first one.
    request.fieldsForRedirect = [this, ownFields](const std::string& target) {
        std::vector<platform::HttpField> fields = ownFields;
        AddCookieField(target, fields);
        return fields;
    };

    const platform::HttpAnswer answer = platform::SendHttpRequest(request);
    if (!answer.Responded())
        return SendResult::kNothing;
    std::string final = answer.finalAddress;
    // At 254 characters or more the address is cut at its '?'; at 253 it stays whole. Without a
    // '?' nothing is cut here, and SetSessionText applies its own limit.
    if (final.size() >= kLongestKeptAddress)
        final = final.substr(0, final.find('?'));
    SetSessionText(mCurrentURL, final);
    mHeaders.RemoveAll();
    // The kept headers are the fields of the request as first sent, its cookie field included, not
    // those of the answer. CopyHeaders gives them out.
    for (const platform::HttpField& field : request.fields) {
        CPHtmlPageProp property{};
        SetSessionText(property.name, field.name);
        SetSessionText(property.value, field.value);
        mHeaders.AddItem(property);
    }
    replyBody = answer.body;
    // An error page is no download: a script or a cache must not take it for what it asked.
    return answer.status >= 400 ? SendResult::kHttpError : SendResult::kReply;
}

// The address "/find" with a field q=x is sent as "/find?q=x". One that already ends in '?' gets
// no second one, and with no fields it goes out unchanged.
CPHtmlWebSession::SendResult CPHtmlWebSession::SendGet(ConstStringPtr url, std::string& replyBody) {
    const CPStackHandle query = CPStackHandle::FromHandle(BuildQuery());
    std::string address = SessionBytes(url);
    const std::string queryText = HandleBytes(query.GetHandle());
    if (!queryText.empty()) {
        if (address.empty() || address.back() != '?')
            address += '?';
        address += queryText;
    }
    return Send("GET", address, nullptr, false, replyBody);
}

// On false the caller's handle is untouched. A null reply also gives false, though the request has
// been sent by then.
bool CPHtmlWebSession::TakeReply(SendResult result, const std::string& replyBody, Handle* reply) {
    if (result != SendResult::kReply || reply == nullptr)
        return false;
    StoreReply(replyBody, reply);
    return true;
}

// With no answer the page keeps its old source. Otherwise it takes over the new handle along with
// mCurrentURL, which Send has just set to the final address, so Send must have run before.
bool CPHtmlWebSession::ShowPage(SendResult result, const std::string& replyBody, CPHtmlWebPage& page) {
    if (result == SendResult::kNothing)
        return false;
    // The page shows what came, an error page too; only a real reply counts as success.
    page.SetSource(this, mCurrentURL, NewHandleFromData(replyBody.data(), static_cast<std::uint32_t>(replyBody.size())));
    return result == SendResult::kReply;
}

bool CPHtmlWebSession::Get(ConstStringPtr url, Handle* reply) {
    std::string replyBody;
    const SendResult result = SendGet(url, replyBody);
    return TakeReply(result, replyBody, reply);
}

bool CPHtmlWebSession::GetPage(ConstStringPtr url, CPHtmlWebPage& page) {
    std::string replyBody;
    const SendResult result = SendGet(url, replyBody);
    return ShowPage(result, replyBody, page);
}

bool CPHtmlWebSession::GetCurrentPage(CPHtmlWebPage& page) {
    Str255 url;
    ResolveURL(url);
    return GetPage(url, page);
}

// The text alone is the body, at most 255 bytes; the session's fields are not sent, here or in
// Post.
bool CPHtmlWebSession::PostText(ConstStringPtr url, ConstStringPtr text, Handle* reply) {
    const CPStackHandle body = CPStackHandle::FromBlock(text + 1, text[0]);
    return Post(url, body.GetHandle(), reply);
}

bool CPHtmlWebSession::Post(ConstStringPtr url, Handle body, Handle* reply) {
    std::string replyBody;
    const SendResult result = Send("POST", SessionBytes(url), body, true, replyBody);
    return TakeReply(result, replyBody, reply);
}

bool CPHtmlWebSession::PostCurrentPage(CPHtmlWebPage& page) {
    Str255 url;
    ResolveURL(url);
    return PostPage(url, page);
}

// The fields go into the body, and the address stays as given. With no fields the query is null,
// which Send turns into an empty body with a Content-Length of 0.
bool CPHtmlWebSession::PostPage(ConstStringPtr url, CPHtmlWebPage& page) {
    const CPStackHandle query = CPStackHandle::FromHandle(BuildQuery());
    std::string replyBody;
    const SendResult result = Send("POST", SessionBytes(url), query.GetHandle(), true, replyBody);
    return ShowPage(result, replyBody, page);
}

void CPHtmlWebSession::CopyHeaders(CPArray_T<CPHtmlPageProp>& headers) const {
    headers.RemoveAll();
    headers.AppendArray(mHeaders);
}

// The session does not own a jar given here, so that jar must outlive its use. Any other jar, or
// null, destroys the session's own one, and mJar is set right after so that it never points to the
// destroyed jar. Passing the session's own jar back keeps it.
void CPHtmlWebSession::SetCookieJar(CPHtmlCookieJar* jar) {
    if (mOwnJar != nullptr && jar != mOwnJar.get())
        mOwnJar.reset();
    mJar = jar;
}

// Takes the whole jar whatever the address; the cookies for a request come from
// BuildCookieHeaderFor. Null means no jar or an empty one.
Handle CPHtmlWebSession::BuildCookieHeader(bool withPrefix) const {
    if (mJar == nullptr || mJar->GetCount() == 0)
        return nullptr;
    std::string header = withPrefix ? "Cookie:" : "";
    header += kCookieVersion;
    CPHtmlCookie cookie;
    for (std::uint32_t i = 1; i <= mJar->GetCount(); ++i) {
        mJar->GetItem(i, cookie);
        AppendCookie(header, cookie);
    }
    return CookieHeaderHandle(header);
}

Handle CPHtmlWebSession::BuildCookieHeaderFor(const std::string& address) const {
    if (mJar == nullptr || mJar->GetCount() == 0)
        return nullptr;
    const CookieAddress parts = SplitCookieAddress(address);
    std::string header = kCookieVersion;
    // Without a fitting cookie the result is null, so a request never carries the version text
    // alone.
    bool any = false;
    CPHtmlCookie cookie;
    for (std::uint32_t i = 1; i <= mJar->GetCount(); ++i) {
        mJar->GetItem(i, cookie);
        if (!CookieBelongsTo(cookie, parts))
            continue;
        AppendCookie(header, cookie);
        any = true;
    }
    return any ? CookieHeaderHandle(header) : nullptr;
}

// Adds, replaces or removes, depending on maxAge and on whether the jar has a cookie with the same
// name, domain and path.
void CPHtmlWebSession::AddCookie(const CPHtmlCookie& cookie) {
    // The first cookie brings a jar with it if none was set; the session owns this one.
    if (mJar == nullptr) {
        mOwnJar = std::make_unique<CPHtmlCookieJar>(5);
        mJar = mOwnJar.get();
    }
    CPHtmlCookie stored = cookie;
    // CookieBelongsTo compares the origin when there is no domain, so a cookie with neither would
    // fit no address. The host comes from the resolved current address, which must therefore be
    // set before the cookie is added.
    if (stored.domain[0] == 0 && stored.origin[0] == 0) {
        Str255 url;
        ResolveURL(url);
        SetSessionText(stored.origin, SplitCookieAddress(SessionBytes(url)).host);
    }
    CPHtmlCookie other;
    for (std::uint32_t i = 1; i <= mJar->GetCount(); ++i) {
        mJar->GetItem(i, other);
        if (EqualPStrings(other.name, stored.name, false) && EqualPStrings(other.domain, stored.domain, false) &&
            EqualPStrings(other.path, stored.path, false)) {
            // A maxAge of 0 deletes the stored cookie. The return below ends the loop at once, so
            // it never goes on over a list that has just lost an item.
            if (stored.maxAge == 0)
                mJar->RemoveItemAt(i);
            else
                mJar->SetItem(i, stored);
            return;
        }
    }
    // A removal that finds no match is dropped, not stored.
    if (stored.maxAge != 0)
        mJar->AddItem(stored);
}

// Reads name=value pairs one character at a time and passes each to apply. States: 0 before a
// name, 1 in it, 2 after a blank behind it, 3 after '=', 4 in a plain value, 5 in a quoted one, 6
// pair complete. Unlike AddCookie it makes no jar, so without one the text is ignored.
void CPHtmlWebSession::ParseSetCookie(const char* text, std::uint32_t length) {
    if (mJar == nullptr || length == 0)
        return;
    CPHtmlCookie current = MakeHtmlCookie();
    Str255 name = {0};
    Str255 value = {0};
    // Characters past 255 are dropped, since the length byte could not count them.
    auto append = [](StringPtr to, char c) {
        if (to[0] < 255)
            to[++to[0]] = static_cast<unsigned char>(c);
    };
    // A pair without a name is nothing: it would make a nameless cookie.
    auto apply = [&] {
        // The empty branches matter: "Comment" and names with a leading '$' are caught here so
        // that they do not fall to the last branch and start a cookie.
        if (name[0] == 0) {
        } else if (SessionNameIs(name, "Comment")) {
        } else if (SessionNameIs(name, "Domain")) {
            std::memcpy(current.domain, value, value[0] + 1u);
        } else if (SessionNameIs(name, "Max-Age")) {
            current.maxAge = PStringToLong(value);
        } else if (SessionNameIs(name, "Path")) {
            std::memcpy(current.path, value, value[0] + 1u);
        } else if (SessionNameIs(name, "Secure")) {
            current.secure = 1;
        } else if (SessionNameIs(name, "Version")) {
            current.version = PStringToLong(value);
        } else if (name[1] == '$') {
        } else {
            // A name that is no attribute begins the next cookie, so the one before it, now
            // complete with its attributes, is stored first. For the first name there is nothing
            // to store yet.
            if (current.name[0] != 0) {
                AddCookie(current);
                current = MakeHtmlCookie();
            }
            std::memcpy(current.name, name, name[0] + 1u);
            std::memcpy(current.value, value, value[0] + 1u);
        }
        name[0] = 0;
        value[0] = 0;
    };
    int state = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const char c = text[i];
        switch (state) {
        case 0:
            // A ';' here follows a quoted value, whose closing quote already ended the pair.
            if (c != ' ' && c != ';') {
                append(name, c);
                state = 1;
            }
            break;
        case 1:
            if (c == ' ')
                state = 2;
            else if (c == '=')
                state = 3;
            else if (c == ';')
                state = 6;
            else
                append(name, c);
            break;
        case 2:
            // Anything but '=' and ';' is skipped here, so a name ends at its first blank.
            if (c == '=')
                state = 3;
            else if (c == ';')
                state = 6;
            break;
        case 3:
            // Blanks before the value are skipped. The first other character is kept and picks the
            // state: a '"' opens a quoted value, in which a ';' is plain text.
            if (c == ' ')
                break;
            append(value, c);
            state = c == '"' ? 5 : 4;
            break;
        case 4:
            if (c == ';')
                state = 6;
            else
                append(value, c);
            break;
        default:  // 5, in a quoted value
            // The quotes stay part of the value, which is how ValueIsQuoted later keeps
            // AppendCookie from adding a second pair.
            append(value, c);
            if (c == '"')
                state = 6;
            break;
        }
        // State 6 lasts only to the end of the same character, so the next one starts a new pair.
        if (state == 6) {
            apply();
            state = 0;
        }
    }
    // The last pair has no ';' to end it, and the last cookie no later name to store it. The pair
    // must be applied first, as it may still be an attribute of that cookie.
    apply();
    if (current.name[0] != 0)
        AddCookie(current);
}

// The same text a request would send as its query, cut at 255; empty when there are no fields.
CPPString CPHtmlWebSession::GetQueryText() const {
    const CPStackHandle query = CPStackHandle::FromHandle(BuildQuery());
    return SessionText(HandleBytes(query.GetHandle()));
}

// Holds the whole jar with its values, without the "Cookie:" prefix and cut at 255.
// GetCookieTraceText is the form without values.
CPPString CPHtmlWebSession::GetCookieText() const {
    const CPStackHandle cookie = CPStackHandle::FromHandle(BuildCookieHeader(false));
    return SessionText(HandleBytes(cookie.GetHandle()));
}

// Lists names with their domain, or their origin when they have none, and leaves the values out,
// so the text can go into a trace.
CPPString CPHtmlWebSession::GetCookieTraceText() const {
    std::string text;
    CPHtmlCookie cookie;
    for (std::uint32_t i = 1; mJar != nullptr && i <= mJar->GetCount(); ++i) {
        mJar->GetItem(i, cookie);
        if (!text.empty())
            text += "; ";
        text += SessionBytes(cookie.name) + ' ' + SessionBytes(cookie.domain[0] != 0 ? cookie.domain : cookie.origin);
    }
    return SessionText(text);
}

void CPHtmlWebSession::GetCurrentURL(StringPtr url) const {
    std::memcpy(url, mCurrentURL, mCurrentURL[0] + 1u);
}

// Stored as given, relative or whole; ResolveURL joins it with the base each time it is needed.
void CPHtmlWebSession::SetCurrentURL(ConstStringPtr url) {
    std::memcpy(mCurrentURL, url, url[0] + 1u);
}

void CPHtmlWebSession::GetBaseURL(StringPtr url) const {
    std::memcpy(url, mBaseURL, mBaseURL[0] + 1u);
}

void CPHtmlWebSession::SetBaseURL(ConstStringPtr url) {
    std::memcpy(mBaseURL, url, url[0] + 1u);
}

// The session lives for this one call and has no fields and no jar, so the request carries neither
// a query of its own nor cookies.
bool DownloadUrlToHandle(ConstStringPtr url, Handle* reply) {
    CPHtmlWebSession session;
    return session.Get(url, reply);
}

bool DownloadUrlToFile(ConstStringPtr url, const CPFileSpec& file, OSType creator, OSType type) {
    Handle bytes = nullptr;
    // The download comes first, so a failed one, an error status included, returns before the file
    // is created or opened.
    if (!DownloadUrlToHandle(url, &bytes))
        return false;
    const CPStackHandle owner = CPStackHandle::FromHandle(bytes);
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(file);
        stream.Create(creator, type, true, false);
        stream.Open(CPFileStream::kReadWrite);
        stream.WriteHandleContent(owner.GetHandle());
        stream.Close();
        return true;
    } catch (...) {
        // A failure in creating, opening or writing the file reaches the caller as false, the same
        // as a failed download.
        return false;
    }
}

// Like DownloadUrlToHandle, this sends no cookies, as its session has no jar.
bool PostTextToUrl(ConstStringPtr url, ConstStringPtr text, Handle* reply) {
    CPHtmlWebSession session;
    return session.PostText(url, text, reply);
}
