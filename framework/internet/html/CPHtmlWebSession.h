#pragma once
// A small synchronous HTTP client for programs that fill forms: one GET or POST at a time, the
// form fields to send, an image button's click position, and a cookie jar from which it builds
// the "Cookie" field. Texts are Pascal strings (Mac Roman, cut at 255).

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"
#include "platform/network/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPHtmlWebPage;

// One header field of a request, or one property of a page.
struct CPHtmlPageProp {
    Str255 name;
    Str255 value;
};

// Field kinds and input types.
enum : std::uint8_t {
    kHtmlInputAdded = 0,
    kHtmlInputTag = 1,
    kHtmlInputSelect = 2,
    kHtmlInputImageTag = 3,
};
enum : std::uint8_t {
    kHtmlInputText = 1,
    kHtmlInputPassword = 2,
    kHtmlInputRadio = 3,
    kHtmlInputCheckbox = 4,
    kHtmlInputImage = 5,
    kHtmlInputSubmit = 6,
    kHtmlInputHidden = 7,
};

struct CPHtmlInputItem {
    std::uint8_t kind;
    std::uint8_t inputType;
    Str255 name;
    Str255 value;
};

struct CPHtmlCookie {
    Str255 name;
    Str255 value;  // enclosing quotes kept
    Str255 domain;
    Str255 path;
    std::int64_t version;
    std::int64_t maxAge;  // 0 asks for removal
    std::uint8_t secure;
    // The host the session was on when the cookie was stored: a cookie without a domain goes
    // only there.
    Str255 origin;
};

constexpr std::int64_t kHtmlCookieNoMaxAge = 4294967295LL;
// Empty, path "/", version 1, no max-age.
CPHtmlCookie MakeHtmlCookie();

using CPHtmlCookieJar = CPArray_T<CPHtmlCookie>;

class CPHtmlWebSession {
public:
    CPHtmlWebSession();
    // Prepared to follow a frame, a link or a form of a parsed page.
    CPHtmlWebSession(const CPHtmlWebPage& page, std::int16_t itemIndex);
    CPHtmlWebSession(const CPHtmlWebSession&) = delete;
    CPHtmlWebSession& operator=(const CPHtmlWebSession&) = delete;
    virtual ~CPHtmlWebSession();

    virtual void ResolveURL(StringPtr url) const;
    // Null without fields; the caller owns the handle.
    virtual Handle BuildQuery() const;
    virtual Handle GetCookieHeader() const;
    virtual void SetClickPosition(std::int32_t x, std::int32_t y);
    virtual void AddInput(ConstStringPtr name, ConstStringPtr value);
    virtual bool SetInput(ConstStringPtr name, ConstStringPtr value);
    virtual bool GetInput(ConstStringPtr name, StringPtr value) const;
    // The reply goes into *reply (resized) or a new handle stored there. An answer of status 400
    // or above is a failure and leaves *reply alone.
    virtual bool Get(ConstStringPtr url, Handle* reply);
    // The page takes whatever page came, an error page too; true only for a reply below 400.
    virtual bool GetPage(ConstStringPtr url, CPHtmlWebPage& page);
    virtual bool GetCurrentPage(CPHtmlWebPage& page);
    virtual bool PostText(ConstStringPtr url, ConstStringPtr text, Handle* reply);
    // False without a place for the reply, even when one came, and for a status of 400 or above.
    virtual bool Post(ConstStringPtr url, Handle body, Handle* reply);
    virtual bool PostCurrentPage(CPHtmlWebPage& page);
    virtual bool PostPage(ConstStringPtr url, CPHtmlWebPage& page);
    virtual void CopyHeaders(CPArray_T<CPHtmlPageProp>& headers) const;
    // Not owned; null allowed.
    virtual void SetCookieJar(CPHtmlCookieJar* jar);
    // Every cookie of the jar; null without a jar or with an empty one.
    virtual Handle BuildCookieHeader(bool withPrefix) const;
    virtual void AddCookie(const CPHtmlCookie& cookie);
    virtual void ParseSetCookie(const char* text, std::uint32_t length);

    CPArray_T<CPHtmlInputItem>& GetInputs() { return mInputs; }
    CPHtmlCookieJar* GetCookieJar() const { return mJar; }
    CPPString GetQueryText() const;
    CPPString GetCookieText() const;
    // What a trace may show of the jar: each cookie's name and the host it goes to ("SID
    // banque.fr; lang 127.0.0.1"), never a value; cut at 255.
    CPPString GetCookieTraceText() const;

    void GetCurrentURL(StringPtr url) const;
    void SetCurrentURL(ConstStringPtr url);
    void GetBaseURL(StringPtr url) const;
    void SetBaseURL(ConstStringPtr url);

private:
    // What a request brought: nothing, an error page (status 400 and above), or a reply.
    enum class SendResult { kNothing, kHttpError, kReply };

    // The "Cookie" value for an address: the jar's cookies that belong to its host and path.
    Handle BuildCookieHeaderFor(const std::string& address) const;
    // The "Cookie" field for an address, when it has cookies.
    void AddCookieField(const std::string& address, std::vector<platform::HttpField>& fields) const;
    SendResult Send(const char* method, const std::string& address, Handle body, bool withLength,
                    std::string& replyBody);
    SendResult SendGet(ConstStringPtr url, std::string& replyBody);
    // A reply into the caller's handle; false for anything else.
    static bool TakeReply(SendResult result, const std::string& replyBody, Handle* reply);
    // Whatever page came into the page; true only for a reply.
    bool ShowPage(SendResult result, const std::string& replyBody, CPHtmlWebPage& page);

    Str255 mCurrentURL = {0};
    Str255 mBaseURL = {0};
    CPArray_T<CPHtmlPageProp> mHeaders;
    CPHtmlCookieJar* mJar = nullptr;
    // A jar AddCookie made for want of one is this session's.
    std::unique_ptr<CPHtmlCookieJar> mOwnJar;
    CPArray_T<CPHtmlInputItem> mInputs;
    std::int32_t mClickX = 0;
    std::int32_t mClickY = 0;
};

bool DownloadUrlToHandle(ConstStringPtr url, Handle* reply);
// The file is made only once the download has succeeded.
bool DownloadUrlToFile(ConstStringPtr url, const CPFileSpec& file, OSType creator, OSType type);
bool PostTextToUrl(ConstStringPtr url, ConstStringPtr text, Handle* reply);
