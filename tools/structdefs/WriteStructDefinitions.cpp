/*
 * Turns the catalog into the dictionary file. WriteStructDefinitions builds the catalog, formats
 * each structure and its fields through the two line writers into a memory stream, then copies the
 * finished bytes to the file.
 */
#include "tools/structdefs/WriteStructDefinitions.h"

#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/memory/Handles.h"
#include "tools/structdefs/StructCatalog.h"

namespace {

void WriteNameField(const char* name, CPTabCrStream& stream) {
    stream.WriteField(CPPString::FromCStringTruncated(name, CPPString::kMaxLength), false);
}

// NumToPString takes a signed number, so values must stay within 2147483647 to print as positive.
void WriteNumberField(std::uint32_t n, CPTabCrStream& stream, bool endOfRecord) {
    Str255 text;
    NumToPString(static_cast<std::int32_t>(n), text);
    stream.WriteField(text, endOfRecord);
}

}  // namespace

void WriteStructLine(const char* name, CPTabCrStream& stream, std::uint32_t size) {
    WriteNameField(name, stream);
    WriteNumberField(size, stream, true);
}

// The structure's name is repeated on each field line, so a line can be read alone: size 8 at
// offset 16 ends in "8 TAB 16".
void WriteStructFieldLine(const char* structName, const char* fieldName, CPTabCrStream& stream, std::uint32_t size,
                          std::uint32_t offset) {
    WriteNameField(structName, stream);
    WriteNameField(fieldName, stream);
    WriteNumberField(size, stream, false);
    WriteNumberField(offset, stream, true);
}

void WriteStructDefinitions(const CPFileSpec& file) {
    // The lines are made in memory and reach the file in one write: field by field, the file
    // would see thousands of tiny writes.
    const StructCatalog catalog = BuildStructCatalog();
    CPHandleStream text(true, true);
    CPTabCrStream records(text, true);
    // The definitions point into catalog, which must live through this loop.
    for (const StructDefinition* definition : DescribedStructs(catalog)) {
        WriteStructLine(definition->name, records, static_cast<std::uint32_t>(definition->size));
        for (const StructFieldLine& field : definition->fields)
            WriteStructFieldLine(definition->name, field.path, records, static_cast<std::uint32_t>(field.size),
                                 static_cast<std::uint32_t>(field.offset));
    }
    // The file is first touched here, so a duplicate description, which throws earlier, leaves an
    // existing file unchanged.
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    std::uint32_t length = text.GetSize();
    stream.Write(platform::HandleData(text.GetHandle()), length);
}
