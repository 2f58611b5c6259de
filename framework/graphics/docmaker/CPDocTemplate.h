#pragma once
// Documents of the user's own (".pages" packages, Word and Excel XML and binary documents, any
// other file) filled from fields written between guillemets: «NOM» becomes the value of NOM.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <vector>

namespace doc_field_mode {
constexpr int kBinary = 0;
constexpr int kXml = 2;
constexpr int kPackage = 3;
}  // namespace doc_field_mode

// True when it supplies a value (Mac Roman, at most 255 characters) for the name.
using CPDocFieldCallback = bool (*)(ConstStringPtr name, StringPtr value, void* data, int mode);

// A copy of the template at the destination with its fields filled; false when nothing could be
// done or a file error occurred (reported). The destination may get the template's extension.
bool FillDocumentTemplate(const CPFileSpec& templateFile, CPFileSpec& destination, CPDocFieldCallback callback,
                          void* data);

// The fields of a binary block, filled in place; the block keeps its size, each value cut or
// padded with spaces to its field's width.
void ReplaceDelimitedVariables(std::vector<std::uint8_t>& block, bool windowsText, CPDocFieldCallback callback,
                               void* data, unsigned char opening, unsigned char closing);
// Word and Excel XML text (UTF-8, fields between C2 AB and C2 BB outside tags), filled.
std::vector<std::uint8_t> FillXmlFields(const std::vector<std::uint8_t>& text, CPDocFieldCallback callback,
                                        void* data);
// A package's index.xml (fields between "&#xAB;" and "&#xBB;", or C7 and C8 in attribute values).
std::vector<std::uint8_t> FillPackageFields(const std::vector<std::uint8_t>& text, CPDocFieldCallback callback,
                                            void* data);
