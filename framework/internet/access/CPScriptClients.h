#pragma once
// Download scripts turned into data: exchange rates, a bank account's lines, a security's price.
// Each run fetches its script through a cache folder, presets the script's inputs, runs it and
// collects what it reported.

#include "framework/internet/CPComptaReleveItem.h"
#include "framework/internet/access/CPWebAccess.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CPStream;

// Gets (context, currency code, currency label, date, rate); its answer is not looked at.
using CPDevisesCallback = bool (*)(void* context, ConstStringPtr code, ConstStringPtr label, CPDate date, double rate);
// Gets (context, line); its answer stops the script.
using CPAccountLineCallback = bool (*)(void* context, const CPComptaReleveItem& line);

class CPDevisesAccess : public CPWebAccess {
public:
    CPDevisesAccess(const CPFolderRef& place, CPDevisesCallback callback, void* context, StringPtr errorMessage);
    ~CPDevisesAccess() override;
    bool Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters) override;

private:
    CPDevisesCallback mCallback;
    void* mContext;
    StringPtr mErrorMessage;
};

class CPAccountAccess : public CPWebAccess {
public:
    CPAccountAccess(const CPFolderRef& place, CPAccountLineCallback callback, void* context, StringPtr errorMessage);
    ~CPAccountAccess() override;
    bool Callback(const std::vector<CPSimpleScriptCallBackParam>& parameters) override;

private:
    // TextToCPDate, each text read once a minute: a statement's lines repeat their days and the
    // reading goes through the locale; a text without its year takes it from the clock, read once
    // by the caller as `now`.
    bool ReadDate(ConstStringPtr text, CPDate now, CPDate& date);

    // What a call-back's parameter gives the line, by its name.
    enum class LineField : std::uint8_t {
        kNone, kAction, kDate, kLabel, kCurrency, kAmount, kEuros, kNumber, kError, kMessage
    };
    static LineField FieldOf(ConstStringPtr name);

    CPAccountLineCallback mCallback;
    void* mContext;
    StringPtr mErrorMessage;
    // The names of the last call-back's parameters, by place, and their fields.
    struct KnownName {
        Str255 name = {0};
        LineField field = LineField::kNone;
    };
    std::vector<KnownName> mFields;
    // Looked up by the text's bytes, without making a string of them.
    struct DateTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, std::pair<bool, CPDate>, DateTextHash, std::equal_to<>> mDatesRead;
    CPDate mDatesMinute = 0;
};

class CPStockExchangeAccess : public CPWebAccess {
public:
    explicit CPStockExchangeAccess(const CPFolderRef& place);
    ~CPStockExchangeAccess() override;
};

// What every run shares: where the script is, its cache and the trace.
struct CPScriptRun {
    CPFolderRef place;
    ConstStringPtr scriptName = nullptr;
    // Null: no cache.
    const CPFileSpec* cacheFolder = nullptr;
    std::uint32_t maximumAge = 0;
    CPStream* trace = nullptr;
};

// The place to run the script from: the cache folder when its copy is young enough or was just
// fetched, else the place itself. The cache never stops a run.
CPFolderRef FetchThroughCache(const CPScriptRun& run);

bool RunDevisesScript(const CPScriptRun& run, ConstStringPtr referenceCurrency, CPDevisesCallback callback,
                      void* context, StringPtr errorMessage, CPBrowserTarget* browser);
// The pairs are (name, value); their values (logins, passwords) never reach the trace.
bool RunAccountScript(const CPScriptRun& run, const std::vector<std::pair<Str255, Str255>>& presets,
                      CPAccountLineCallback callback, void* context, StringPtr errorMessage);
bool GetStockQuote(const CPScriptRun& run, bool firstQuote, ConstStringPtr code, ConstStringPtr isin, double& rate,
                   StringPtr errorMessage);
bool RunStockQuoteScript(const CPScriptRun& run, ConstStringPtr code, ConstStringPtr isin, CPBrowserTarget* browser,
                         StringPtr errorMessage);

// A call-back value's text form: letters A-Z and a-z, digits, blanks, ",", "." and "/", trimmed.
void CleanCallbackText(ConstStringPtr value, StringPtr text);
