#include "app/exchange/bankimport/formats/StatementFields.h"

#include <string>

namespace {

// The field's bytes from its first, a double quote, to the end of the file: whether a lone quote
// closes it (a doubled one is a quote of the text).
bool QuotedFieldCloses(const std::string& bytes) {
    for (std::size_t index = 1; index < bytes.size(); ++index) {
        if (bytes[index] != '"')
            continue;
        if (index + 1 < bytes.size() && bytes[index + 1] == '"')
            ++index;
        else
            return true;
    }
    return false;
}

}  // namespace

bool ReadStatementField(CPFormattedStream& stream, StatementField& field) {
    if (StatementAtEnd(stream))
        return false;
    const std::uint32_t start = stream.GetPosition();
    field.endOfStream = stream.ReadField(field.text, field.endOfRecord);
    field.lineUnended = false;
    if (!StatementAtEnd(stream))
        return true;
    const std::uint32_t end = stream.GetPosition();
    std::string bytes(end - start, '\0');
    stream.SetPosition(static_cast<std::int32_t>(start), CPStream::kFromStart);
    bytes.resize(stream.ReadData(bytes.data(), end - start));
    field.lineUnended = bytes.empty() || (bytes.back() != '\r' && bytes.back() != '\n');
    // Only the separated-values reader takes quotes; a line end between them is text.
    if (dynamic_cast<CPCSVStream*>(&stream) != nullptr && !bytes.empty() && bytes[0] == '"' &&
        !QuotedFieldCloses(bytes))
        RefuseDamagedStatement();
    return true;
}
