// A page's scanner, its walks and its cells' texts against arbitrary bytes, and the same bytes as
// a Set-Cookie value and as addresses: whatever a site sends, nothing crashes.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/internet/html/CPHtmlWebPage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// An item that doesn't parse as a cell is skipped. Runs count from 1 to CountItems, and 0 is asked
// for separately. The handles returned by GetTextHandle belong to the caller, so each is disposed
// of before the next read.
void ReadEveryCell(const CPHtmlWebPage& page, std::int16_t index) {
    CPHtmlWebData cell(page, index);
    if (!cell.Parse())
        return;
    Str255 text;
    cell.GetText(0, text, false);
    cell.GetText(0, text, true);
    Handle kept = cell.GetTextHandle(0, true);
    DisposeHandleAndClear(kept);
    for (std::int16_t run = 1; run <= cell.CountItems(); ++run) {
        cell.GetText(run, text, false);
        Handle bare = cell.GetTextHandle(run, false);
        DisposeHandleAndClear(bare);
    }
    CPHandleStream dump(true, true);
    cell.WriteItems(dump);
}

// The marker is put back on the item before each search, so both start from the same place
// wherever the first one left it.
void WalkEveryScope(CPHtmlWebPage& page, std::int16_t index, std::uint8_t kind) {
    for (std::int16_t scope = 0; scope <= 3; ++scope) {
        page.SetMarker(index);
        page.FindItem(kind, 1, scope);
        page.SetMarker(index);
        page.FindMatchingItem(kind, kHtmlMatchContains, CPPString::FromCString("a"), 0, scope);
    }
}

void AsPage(const std::uint8_t* data, std::size_t size) {
    CPHtmlWebPage page(NewHandleFromData(data, static_cast<std::uint32_t>(size)));
    // The page gets an address before parsing, while the source it already holds is handed back to
    // it.
    page.SetSource(nullptr, CPPString::FromCString("https://h/a/page.html"), page.GetSource());
    page.Parse();
    CPHandleStream dump(true, true);
    page.WriteItems(dump);
    CPHtmlParserItem item;
    for (std::int16_t i = 1; i <= page.CountItems(); ++i) {
        page.GetItem(i, item);
        ReadEveryCell(page, i);
        // The kind sought is the item's own, so the page holds at least one item of it.
        WalkEveryScope(page, i, item.kind);
        CPHtmlWebSession session(page, i);
        Str255 url;
        session.ResolveURL(url);
        session.GetQueryText();
    }
}

void AsCookiesAndAddresses(const std::uint8_t* data, std::size_t size) {
    // Declared before the session that points to it, so the jar is destroyed after it.
    CPHtmlCookieJar jar;
    CPHtmlWebSession session;
    session.SetCookieJar(&jar);
    session.ParseSetCookie(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
    session.GetCookieText();

    // The first half becomes the base and the rest the address, each cut to the 255 bytes a length
    // byte can count. With 5 bytes the base takes 2 and the address 3; with 601 each takes 255,
    // the address from offset 300.
    const std::size_t half = size / 2;
    Str255 base = {0};
    Str255 address = {0};
    base[0] = static_cast<unsigned char>(std::min<std::size_t>(half, 255));
    std::memcpy(base + 1, data, base[0]);
    address[0] = static_cast<unsigned char>(std::min<std::size_t>(size - half, 255));
    std::memcpy(address + 1, data + half, address[0]);
    session.SetBaseURL(base);
    session.SetCurrentURL(address);
    Str255 resolved;
    session.ResolveURL(resolved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A CPException from the page also skips the cookies and addresses for that input; any other
    // exception escapes.
    try {
        AsPage(data, size);
        AsCookiesAndAddresses(data, size);
    } catch (const CPException&) {
        // Memory refused: an answer, not a crash.
    }
    return 0;
}
