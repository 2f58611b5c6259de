#pragma once
// What the preference pages share: our French texts as the items take them, and the text fields
// read into the records' Pascal strings, cut to the record's width.

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/views/CPTextControls.h"

#include <string_view>

namespace qlr_prefs_form {

inline CPPString Text(std::string_view utf8) {
    Str255 text;
    UTF8TextToMacRomanPString(utf8, text);
    return CPPString::FromPString(text);
}

inline void ShowField(CPTextField* field, ConstStringPtr text) {
    field->SetText(text, 255, false);
}

inline CPPString FieldText(CPTextField* field) {
    Str255 text;
    field->GetText(text, 255);
    return CPPString::FromPString(text);
}

// The record keeps `width` characters at most.
inline void StoreField(CPTextField* field, unsigned char* record, int width) {
    CopyPString(record, FieldText(field).GetPtr(), width);
}

}  // namespace qlr_prefs_form
