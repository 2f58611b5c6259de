#pragma once
// The variables of a quote's, delivery note's or invoice's templates: the document, its client,
// its lines and totals, the seller and the artist-author withholding, each as the text a
// template prints. Names compare without regard to case or accents; the line and rate variables
// end in the number of their line or rate, which the document maker appends in a table. Every
// total is computed afresh for each variable asked: a document being edited is never stale.

#include "framework/graphics/docmaker/CPDocVariablesProvider.h"

class Facture;
class QLRUserPreferences;

class QLRFactureVariables : public CPDocVariablesProvider {
public:
    // Neither is owned; both outlive the provider.
    QLRFactureVariables(const Facture& facture, QLRUserPreferences& group);

    // True for a known name, even when its value is empty. Output kind 3 writes amounts,
    // quantities and prices without grouping their digits.
    bool GetVariable(ConstStringPtr name, StringPtr value, int kind) override;

private:
    const Facture& mFacture;
    QLRUserPreferences& mGroup;
};
