#include "app/exchange/bankimport/formats/OfxStatement.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/records/BankIdentity.h"

#include <string>

namespace {

std::string OfxText(ConstStringPtr text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void OfxCopyText(StringPtr destination, const std::string& text, std::size_t capacity) {
    const std::size_t length = std::min(text.size(), capacity);
    destination[0] = static_cast<unsigned char>(length);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), destination + 1);
}

bool OfxEndOfStream(CPFormattedStream& stream) { return stream.GetPosition() >= stream.GetSize(); }

unsigned char OfxUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Tags are plain ASCII: a case-blind search finds them.
std::size_t OfxFind(const std::string& line, const std::string& tag) {
    if (tag.empty() || tag.size() > line.size())
        return std::string::npos;
    for (std::size_t at = 0; at + tag.size() <= line.size(); ++at) {
        std::size_t index = 0;
        while (index < tag.size() && OfxUpper(static_cast<unsigned char>(line[at + index])) ==
                                         OfxUpper(static_cast<unsigned char>(tag[index])))
            ++index;
        if (index == tag.size())
            return at;
    }
    return std::string::npos;
}

bool OfxHas(const std::string& line, const std::string& tag) { return OfxFind(line, tag) != std::string::npos; }

// One line; a line that begins with a tag and holds "><" ends after that ">", and the next read
// starts at the following "<". False at the end of the stream.
bool ReadOfxLine(OfxReader& reader, std::string& line, bool& lastLine) {
    CPFormattedStream& stream = *reader.stream;
    if (OfxEndOfStream(stream))
        return false;
    const std::uint32_t start = stream.GetPosition();
    Str255 field;
    bool endOfRecord = false;
    stream.ReadField(field, endOfRecord);
    line = OfxText(field);
    if (!line.empty() && line[0] == '<') {
        const std::size_t join = line.find("><");
        if (join != std::string::npos) {
            line.resize(join + 1);
            stream.SetPosition(static_cast<std::int32_t>(start + join + 1), CPStream::kFromStart);
        }
    }
    lastLine = OfxEndOfStream(stream);
    return true;
}

std::string OfxTrimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string OfxSingleBlanks(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != ' ' || result.empty() || result.back() != ' ')
            result += c;
    return result;
}

// The transaction's label: the memo alone when it begins with the name, else both.
std::string OfxLabel(const OfxTransaction& transaction, bool memoMayRepeatName) {
    const std::string name = OfxText(transaction.name);
    const std::string memo = OfxText(transaction.memo);
    if (memoMayRepeatName && !name.empty() && !memo.empty() && memo.compare(0, name.size(), name) == 0)
        return memo;
    return name + (!name.empty() && !memo.empty() ? " " : "") + memo;
}

}  // namespace

OfxReader::OfxReader(CPFormattedStream& input) : stream(&input), copy(true, true), copyLines(copy, true) {
    input.SetPosition(0, CPStream::kFromStart);
    std::string line;
    bool lastLine = false;
    bool oneLine = false;
    while (!OfxEndOfStream(input)) {
        Str255 field;
        bool endOfRecord = false;
        input.ReadField(field, endOfRecord);
        line = OfxText(field);
        const std::size_t open = OfxFind(line, "<OFX>");
        if (open != std::string::npos) {
            lastLine = OfxEndOfStream(input);
            oneLine = (open + 5 < line.size() && line[open + 5] == '<') || lastLine;
            break;
        }
        if (OfxHas(line, "</OFX>"))
            break;
    }
    if (oneLine) {
        input.SetPosition(0, CPStream::kFromStart);
        const std::uint32_t size = input.GetSize();
        std::string bytes(size, '\0');
        std::uint32_t length = size;
        input.Read(bytes.data(), length);
        bytes.resize(length);
        std::string copied;
        copied.reserve(bytes.size() + bytes.size() / 8);
        for (char c : bytes) {
            if (c == '<')
                copied += '\r';
            copied += c;
        }
        std::uint32_t written = static_cast<std::uint32_t>(copied.size());
        copy.Write(copied.data(), written);
        stream = &copyLines;
    }
    stream->SetPosition(0, CPStream::kFromStart);
}

bool IsOfxFile(CPFormattedStream& stream) {
    bool yes = false;
    try {
        stream.SetPosition(0, CPStream::kFromStart);
        OfxReader reader(stream);
        yes = FindOfxTag(reader, "<OFX>", "</OFX>");
        stream.SetPosition(0, CPStream::kFromStart);
    } catch (...) {
        yes = false;
        try {
            stream.SetPosition(0, CPStream::kFromStart);
        } catch (...) {
        }
    }
    return yes;
}

bool FindOfxTag(OfxReader& reader, const char* tag, const char* stopTag) {
    std::string line;
    bool lastLine = false;
    while (ReadOfxLine(reader, line, lastLine)) {
        if (OfxHas(line, tag))
            return true;
        if (OfxHas(line, stopTag))
            return false;
    }
    return false;
}

bool ReadOfxElement(OfxReader& reader, StringPtr tag, StringPtr text, const char* stopTag) {
    std::string line;
    bool lastLine = false;
    do {
        if (!ReadOfxLine(reader, line, lastLine) || lastLine)
            return false;
    } while (line.empty());
    if (OfxHas(line, stopTag))
        return false;
    const std::size_t open = line.find('<');
    if (open == std::string::npos)
        return false;
    const std::size_t close = line.find('>', open);
    if (close == std::string::npos)
        return false;
    OfxCopyText(tag, line.substr(open, close - open + 1), 255);
    OfxCopyText(text, line.substr(close + 1), 255);
    return true;
}

bool ReadOfxTagValue(OfxReader& reader, const char* tag, const char* stopTag, StringPtr value, bool restorePosition) {
    const std::uint32_t start = reader.stream->GetPosition();
    bool found = false;
    std::string line;
    bool lastLine = false;
    while (ReadOfxLine(reader, line, lastLine)) {
        if (OfxHas(line, tag)) {
            found = true;
            break;
        }
        if (OfxHas(line, stopTag))
            break;
    }
    if (found) {
        line = OfxTrimmed(line);
        const std::size_t close = line.find('>');
        std::string text = close == std::string::npos ? std::string() : OfxTrimmed(line.substr(close + 1));
        const std::string tagText = tag;
        const std::string closing = tagText.substr(0, 1) + "/" + tagText.substr(1);
        const std::size_t end = OfxFind(text, closing);
        if (end != std::string::npos)
            text.resize(end);
        OfxCopyText(value, text, 255);
        if (LooksLikeUTF8(value))
            UTF8ToMacRomanPString(value);
    }
    if (restorePosition)
        reader.stream->SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    return found;
}

bool ReadOfxDate(OfxReader& reader, const char* tag, const char* stopTag, CPDate& date, bool restorePosition) {
    Str255 value;
    if (!ReadOfxTagValue(reader, tag, stopTag, value, restorePosition))
        return false;
    const std::string text = OfxText(value);
    if (text.size() >= 8 && PStringToNum(CPPString::FromCString(text.substr(0, 4).c_str()).GetPtr()) >= 2000) {
        const auto number = [&](std::size_t at, std::size_t count) {
            return static_cast<std::uint32_t>(
                PStringToNum(CPPString::FromCString(text.substr(at, count).c_str()).GetPtr()));
        };
        date = MakeCPDate(number(6, 2), number(4, 2), number(0, 4));
    } else {
        TextToCPDate(value, date, false);
    }
    return true;
}

bool ReadOfxAmount(OfxReader& reader, const char* tag, const char* stopTag, double& amount, bool restorePosition) {
    Str255 value;
    if (!ReadOfxTagValue(reader, tag, stopTag, value, restorePosition))
        return false;
    if (value[0] >= 3 && value[value[0] - 2] == '.')
        value[value[0] - 2] = ',';
    PStringToDouble(value, amount);
    return true;
}

bool ReadOfxHeader(OfxReader& reader) {
    reader.stream->SetPosition(0, CPStream::kFromStart);
    if (!FindOfxTag(reader, "<OFX>", "</OFX>"))
        return false;
    const std::uint32_t mark = reader.stream->GetPosition();
    if (FindOfxTag(reader, "<SIGNONMSGSRSV1>", "</OFX>")) {
        reader.version = 1;
        return FindOfxTag(reader, "</SIGNONMSGSRSV1>", "</OFX>");
    }
    reader.stream->SetPosition(static_cast<std::int32_t>(mark), CPStream::kFromStart);
    if (FindOfxTag(reader, "<SIGNONMSGSRSV2>", "</OFX>")) {
        reader.version = 2;
        return FindOfxTag(reader, "</SIGNONMSGSRSV2>", "</OFX>");
    }
    return false;
}

bool FindOfxMessageSet(OfxReader& reader, std::int16_t& kind) {
    static const struct {
        const char* tag;
        std::int16_t kind;
        std::int16_t version;
    } kSets[] = {{"<BANKMSGSRSV1>", kOfxBankStatement, 1},
                 {"<BANKMSGSRSV2>", kOfxBankStatement, 2},
                 {"<CREDITCARDMSGSRSV1>", kOfxCardStatement, 1},
                 {"<CREDITCARDMSGSRSV2>", kOfxCardStatement, 2}};
    kind = 0;
    for (;;) {
        Str255 tag;
        Str255 text;
        if (!ReadOfxElement(reader, tag, text, "</OFX>"))
            return false;
        const std::string name = OfxText(tag);
        for (const auto& set : kSets) {
            if (name.size() == std::string(set.tag).size() && OfxFind(name, set.tag) == 0) {
                kind = set.kind;
                reader.version = set.version;
                return true;
            }
        }
    }
}

namespace {

bool OfxKindAndVersionKnown(const OfxReader& reader, std::int16_t kind) {
    return (kind == 1 || kind == 2) && (reader.version == 1 || reader.version == 2);
}

const char* OfxMessageSetEnd(const OfxReader& reader, std::int16_t kind) {
    if (kind == kOfxBankStatement)
        return reader.version == 1 ? "</BANKMSGSRSV1>" : "</BANKMSGSRSV2>";
    return reader.version == 1 ? "</CREDITCARDMSGSRSV1>" : "</CREDITCARDMSGSRSV2>";
}

}  // namespace

bool ReadOfxStatementStart(OfxReader& reader, std::int16_t kind, OfxAccountInfo& info) {
    info = OfxAccountInfo();
    if (!OfxKindAndVersionKnown(reader, kind))
        return false;
    const bool bank = kind == kOfxBankStatement;
    if (!FindOfxTag(reader, bank ? "<STMTTRNRS>" : "<CCSTMTTRNRS>", OfxMessageSetEnd(reader, kind)))
        return false;
    if (!FindOfxTag(reader, bank ? "<STMTRS>" : "<CCSTMTRS>", bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>"))
        return false;
    const std::uint32_t mark = reader.stream->GetPosition();
    if (FindOfxTag(reader, bank ? "<BANKACCTFROM>" : "<CCACCTFROM>", bank ? "</STMTRS>" : "</CCSTMTRS>")) {
        const char* accountEnd = bank ? "</BANKACCTFROM>" : "</CCACCTFROM>";
        // Values may run to 255 characters; the fields keep 127.
        Str255 value;
        if (ReadOfxTagValue(reader, "<ACCTID>", accountEnd, value, true))
            CopyPString(info.accountId, value, 127);
        if (bank && ReadOfxTagValue(reader, "<ACCTTYPE>", accountEnd, value, true))
            CopyPString(info.accountType, value, 127);
    } else {
        reader.stream->SetPosition(static_cast<std::int32_t>(mark), CPStream::kFromStart);
    }
    return FindOfxTag(reader, "<BANKTRANLIST>", bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>");
}

bool ReadOfxTransaction(OfxReader& reader, OfxTransaction& transaction) {
    transaction = OfxTransaction();
    if (!FindOfxTag(reader, "<STMTTRN>", "</BANKTRANLIST>"))
        return false;
    static const char* const kEnd = "</STMTTRN>";
    ReadOfxAmount(reader, "<TRNAMT>", kEnd, transaction.amount, true);
    ReadOfxDate(reader, "<DTPOSTED>", kEnd, transaction.date, true);
    Str255 value;
    const auto text = [&](const char* tag, StringPtr field, bool singleBlanks) {
        if (!ReadOfxTagValue(reader, tag, kEnd, value, true))
            return;
        std::string read = OfxText(value);
        if (singleBlanks)
            read = OfxSingleBlanks(read);
        OfxCopyText(field, read, 127);
    };
    text("<NAME>", transaction.name, true);
    text("<MEMO>", transaction.memo, true);
    text("<CHECKNUM>", transaction.checkNumber, false);
    return FindOfxTag(reader, kEnd, "</BANKTRANLIST>");
}

bool ReadOfxLedgerBalance(OfxReader& reader, double& balance) {
    if (!FindOfxTag(reader, "<LEDGERBAL>", "</STMTTRNRS>"))
        return false;
    ReadOfxAmount(reader, "<BALAMT>", "</LEDGERBAL>", balance, true);
    return FindOfxTag(reader, "</LEDGERBAL>", "</STMTTRNRS>");
}

bool EndOfxStatement(OfxReader& reader, std::int16_t kind) {
    if (!OfxKindAndVersionKnown(reader, kind))
        return false;
    const bool bank = kind == kOfxBankStatement;
    if (!FindOfxTag(reader, bank ? "</STMTRS>" : "</CCSTMTRS>", bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>"))
        return false;
    return FindOfxTag(reader, bank ? "</STMTTRNRS>" : "</CCSTMTTRNRS>", OfxMessageSetEnd(reader, kind));
}

bool SkipToOfxMessageSetEnd(OfxReader& reader, std::int16_t kind) {
    if (!OfxKindAndVersionKnown(reader, kind))
        return false;
    return FindOfxTag(reader, OfxMessageSetEnd(reader, kind), "</OFX>");
}

void ImportOfxFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive) {
    OfxReader reader(input);
    QLRCompteBanqueInfos bank;
    module.GetCompte().GetBanqueInfos(bank);
    QLRImportFrame frame(module, store);
    if (!ReadOfxHeader(reader))
        return;
    bool hasBalance = false;
    double balance = 0.0;
    std::int16_t kind = 0;
    while (FindOfxMessageSet(reader, kind)) {
        OfxAccountInfo info;
        while (ReadOfxStatementStart(reader, kind, info)) {
            OfxTransaction transaction;
            Str255 label;
            if (kind == kOfxBankStatement) {
                if (bank.numeroCompte[0] == 0 || SameAccountNumber(info.accountId, bank.numeroCompte)) {
                    frame.BeginCardLines(nullptr);
                    while (ReadOfxTransaction(reader, transaction)) {
                        OfxCopyText(label, OfxLabel(transaction, true), 128);
                        frame.AddLine(transaction.date, label, transaction.amount, transaction.checkNumber, true, 20);
                    }
                    double read = 0.0;
                    hasBalance = ReadOfxLedgerBalance(reader, read);
                    balance = read;
                }
            } else {
                MarkCardLinesToSettle(module, info.accountId);
                while (ReadOfxTransaction(reader, transaction)) {
                    OfxCopyText(label, OfxLabel(transaction, false), 128);
                    frame.AddCardLine(transaction.date, label, transaction.amount, info.accountId);
                }
            }
            EndOfxStatement(reader, kind);
        }
    }
    frame.Finish();
    if (hasBalance)
        module.SetBankBalance(MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear()), balance);
    else
        frame.AskBalanceIfWanted(interactive);
}

bool DetectOfxStatement(QLRStatementSource& source) { return IsOfxFile(source.tab); }

void ImportOfxStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source) {
    ImportOfxFile(module, store, source.tab, source.interactive);
}
