#pragma once
// The edit dialogs of the group's simple business records: a VAT rate (dialog 1500), a business
// case (1503), a category family (1103), an article (1505), a fixed asset (1507) and a directory
// (1508). Each answers true when the user accepted; otherwise the name and the record are left
// as they were, byte for byte.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/context/QLREditorServices.h"

#include <cstdint>

class QLRUserPreferences;
struct Article;
struct Immobilisation;
struct QLRExternLink;
struct TauxTVA;
struct UserAffaire;
struct UserCatFamily;

// `focusCompte` selects the account number rather than the name. `position` is where the colour
// chooser opens, kept between two openings.
// `position` is the group's remembered dialog position; the rate dialog has no colour to place.
bool EditTauxTVADialog(StringPtr name, TauxTVA& record, bool focusCompte, const QLRNumberFormat& format,
                       Point* position = nullptr);
bool EditAffaireDialog(StringPtr name, UserAffaire& record, const QLRNumberFormat& format, Point* position);
bool EditCatFamilyDialog(StringPtr name, UserCatFamily& record, bool focusCompte, Point* position);
// The VAT combo lists the group's sales rates, the category combo its categories.
bool EditArticleDialog(QLRUserPreferences& groupe, StringPtr name, Article& record, const QLRNumberFormat& format,
                       Point* position);
bool EditImmobilisationDialog(StringPtr name, Immobilisation& record, const QLRNumberFormat& format, Point* position);
bool EditExternLinkDialog(StringPtr name, QLRExternLink& record);

// Whether a VAT rate of the kind (menu 32's entry) takes a rate of its own.
bool TauxTVAKindHasRate(std::uint8_t kindCode);
