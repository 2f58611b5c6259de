#include "tools/devtools/CurrencyFetchers.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/html/CPHtmlWebPage.h"
#include "framework/internet/html/CPHtmlWebSession.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// The rows of a result table are walked from one row to the next; a cell is the first (children)
// and then the next ones (siblings).
constexpr std::int16_t kScopeAfter = kHtmlScopeAfter;
constexpr std::int16_t kScopeSiblings = kHtmlScopeSiblings;
constexpr std::int16_t kScopeChildren = kHtmlScopeChildren;

CPPString Text(const char* text) {
    return CPPString::FromCString(text);
}

CPPString Address(const std::string& site, const char* path) {
    std::string address = site;
    if (address.empty() || address.back() != '/')
        address += '/';
    address += path;
    return CPPString::FromCString(address.c_str());
}

// How a form's field is given its value: replaced (or added), or added once more.
enum class FieldWay { kSet, kAdd };

struct FormField {
    const char* name;  // with its double quotes, as the page's form gives it
    const char* value;
    FieldWay way;
};

void FillForm(CPHtmlWebSession& form, std::span<const FormField> fields) {
    for (const FormField& field : fields) {
        if (field.way == FieldWay::kSet)
            form.SetInput(Text(field.name), Text(field.value));
        else
            form.AddInput(Text(field.name), Text(field.value));
    }
}

// The currency file chosen in the save panel, replacing a file of that name; none when cancelled.
std::optional<CPFileStream> CreateCurrencyFile() {
    CPFileSpec file;
    if (!ChooseSaveFile(Text("Fichier de devises :"), Text("Devises"), nullptr, file))
        return std::nullopt;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    if (stream.Exists())
        stream.Delete();
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), false, false);
    stream.Open(CPFileStream::kReadWrite);
    return stream;
}

void WriteLine(CPTabCrStream& out, ConstStringPtr name, ConstStringPtr rate, ConstStringPtr base) {
    out.WriteField(name, false);
    out.WriteField(rate, false);
    out.WriteField(base, true);
}

// The texts of the row's first three cells; none when a cell found cannot be read. A cell that
// is not there reads empty.
std::optional<std::array<CPPString, 3>> ReadCells(CPHtmlWebPage& page) {
    std::array<CPPString, 3> cells;
    for (std::size_t n = 0; n < cells.size(); ++n) {
        if (!page.FindItem(kHtmlItemData, 1, n == 0 ? kScopeChildren : kScopeSiblings))
            break;
        CPHtmlWebData cell(page, page.GetMarker());
        if (!cell.Parse())
            return std::nullopt;
        cell.GetText(0, cells[n], false);
    }
    return cells;
}

void RemoveLineBreaks(CPPString& text) {
    CPPString kept;
    for (int i = 1; i <= text.Length(); ++i) {
        const unsigned char c = text.CharAt(i);
        if (c != '\r' && c != '\n')
            kept.Append(CPPString::FromChar(c));
    }
    text = kept;
}

// The rows after the marker's, each as a line of the file: `pick` chooses the name and the rate.
template <class Pick>
void WriteRows(CPHtmlWebPage& page, CPTabCrStream& out, Pick pick) {
    while (page.FindItem(kHtmlItemRow, 1, kScopeSiblings)) {
        const std::int16_t row = page.GetMarker();
        if (std::optional<std::array<CPPString, 3>> cells = ReadCells(page)) {
            auto [name, rate] = pick(*cells);
            WriteLine(out, name, rate, Text("1"));
        }
        page.SetMarker(row);
    }
}

// A fetch of the first page that fails is the file error of the routine.
void GetFirstPage(CPHtmlWebSession& session, ConstStringPtr address, CPHtmlWebPage& page) {
    if (!session.GetPage(address, page))
        throw CPException::FromCode(cp_error::kMessageSaysAll);
}

}  // namespace

void FetchCurrencyQuotesTable(const std::string& site) {
    CPHtmlWebSession session;
    CPHtmlWebPage page;
    GetFirstPage(session, Address(site, "converter/cc_quotes?lang=fr"), page);
    // The analysis panel of old: its file is not written.
    CPFileSpec analysis;
    if (!ChooseSaveFile(Text("Analyse du fichier HTML"), Text("HTML"), nullptr, analysis))
        return;
    page.Parse();
    if (!page.FindItem(kHtmlItemForm, 2, kScopeAfter))
        return;
    CPHtmlWebSession form(page, page.GetMarker());
    static constexpr FormField kFields[] = {
        {"\"value\"", "1", FieldWay::kSet},       {"\"date\"", "25/10/99", FieldWay::kSet},
        {"\"date_fmt\"", "normal", FieldWay::kSet}, {"\"result\"", "1", FieldWay::kSet},
        {"\"lang\"", "fr", FieldWay::kSet},       {"\"exch\"", "XEU", FieldWay::kSet},
        {"\"exch2\"", "", FieldWay::kSet},        {"\"Currency\"", "FRF", FieldWay::kSet},
        {"\"Currency\"", "DEM", FieldWay::kAdd},  {"\"Currency\"", "USD", FieldWay::kAdd},
        {"\"expr2\"", "", FieldWay::kSet},        {"\"format\"", "HTML", FieldWay::kSet},
        {"\"dest\"", "Obtenir la table\"", FieldWay::kSet},
    };
    FillForm(form, kFields);
    CPHtmlWebPage result;
    if (!form.PostCurrentPage(result))
        return;
    result.Parse();
    const bool rows = result.FindItem(kHtmlItemTable, 2, kScopeAfter) && result.FindItem(kHtmlItemRow, 1, kScopeChildren);
    std::optional<CPFileStream> file = CreateCurrencyFile();
    if (!file)
        return;
    CPTabCrStream out(*file, true);
    WriteLine(out, Text("Nom"), Text("Taux"), Text("Base"));
    if (rows)
        WriteRows(result, out, [](std::array<CPPString, 3>& cells) { return std::pair(cells[1], cells[2]); });
    file->Close();
}

void FetchCurrencyConverterTable(const std::string& site) {
    CPHtmlWebSession session;
    CPHtmlWebPage page;
    GetFirstPage(session, Address(site, "ict"), page);
    page.Parse();
    if (!page.FindItem(kHtmlItemForm, 1, kScopeAfter))
        return;
    CPHtmlWebSession form(page, page.GetMarker());
    static constexpr FormField kFields[] = {
        {"\"currency\"", "EUR+Euro", FieldWay::kSet}, {"\"historical\"", "false", FieldWay::kSet},
        {"\"month\"", "01", FieldWay::kSet},          {"\"day\"", "01", FieldWay::kSet},
        {"\"year\"", "2000", FieldWay::kSet},         {"\"template\"", "", FieldWay::kSet},
    };
    FillForm(form, kFields);
    CPHtmlWebPage result;
    if (!form.PostCurrentPage(result))
        return;
    std::optional<CPFileStream> file = CreateCurrencyFile();
    if (!file)
        return;
    CPTabCrStream out(*file, true);
    WriteLine(out, Text("Nom"), Text("Taux"), Text("Base"));
    result.Parse();
    // The third row inside the table: the siblings' scope from the table would never reach it.
    if (result.FindItem(kHtmlItemTable, 2, kScopeChildren) &&
        result.FindItem(kHtmlItemRow, 3, kHtmlScopeDescendants)) {
        WriteRows(result, out, [](std::array<CPPString, 3>& cells) {
            RemoveLineBreaks(cells[0]);
            RemoveLineBreaks(cells[2]);
            return std::pair(cells[0], cells[2]);
        });
    }
    file->Close();
}
