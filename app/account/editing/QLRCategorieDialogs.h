#pragma once
// The category and allocation editors (dialogs 1002 and 1003) and the chooser of the group's
// named colours they share. A category's kind ties it to a fixed accounting code among eighteen.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/context/QLREditorServices.h"

#include <cstdint>

bool EditCategorieDialog(StringPtr name, Categorie& record, bool hasFamily, std::int16_t& familyID, bool focusNumber,
                         const QLRNumberFormat& format, Point* colorPosition);
bool EditAffectationDialog(StringPtr name, Affectation& record, const QLRNumberFormat& format, Point* colorPosition);
// A budget line of the group (dialog 1102): its name and colour.
bool EditPosteDialog(StringPtr name, Poste& record, Point* colorPosition);

// One of the current group's colours, the given one preselected: true with its id, colour and
// name. `key` and `modifiers` go to the chooser unchanged.
bool ChooseUserColor(std::int16_t& colorID, RGBColor& color, StringPtr name, unsigned char& key,
                     std::uint16_t& modifiers, Point* position);

// The kind (1 to 18) a category shows, and the type and account number a kind writes back
// (`typed` the account-number field, kept by kinds 8, 15 and 18).
std::int16_t CategorieKindOf(const Categorie& record);
void ApplyCategorieKind(std::int16_t kind, ConstStringPtr typed, Categorie& record);
