#pragma once
// A document as it was before a change, with the choices made in the document editor about its
// account operation: whether one is wanted, in which account, planned or committed, and a
// payment being recorded (settling the document, or a part of it). Kept in memory only.

#include <cstddef>
#include <cstdint>

class Facture;

#pragma pack(push, 2)
struct FactureSummary {
    // The choices; cleared by FillFactureSummary.
    std::uint8_t create;
    std::uint8_t payment;
    std::uint32_t account;
    std::uint8_t planned;
    std::uint8_t settle;
    double paymentAmount;
    // The document before.
    std::uint8_t etat;
    unsigned char numero[13];
    unsigned char no_devis[13];
    unsigned char no_bl[13];
    std::uint8_t prevu;
    std::uint8_t reserved3[7];
    double total_ttc;
    std::uint8_t soldee;
    std::uint8_t reserved4;
    std::uint16_t mode;
    std::uint16_t mois;
    std::uint16_t affaire;
    std::uint16_t affectation;
    std::uint8_t precompte;
    std::uint8_t reserved5;
};
#pragma pack(pop)

static_assert(sizeof(FactureSummary) == 84);
static_assert(offsetof(FactureSummary, account) == 2);
static_assert(offsetof(FactureSummary, planned) == 6);
static_assert(offsetof(FactureSummary, paymentAmount) == 8);
static_assert(offsetof(FactureSummary, etat) == 16);
static_assert(offsetof(FactureSummary, numero) == 17);
static_assert(offsetof(FactureSummary, no_devis) == 30);
static_assert(offsetof(FactureSummary, no_bl) == 43);
static_assert(offsetof(FactureSummary, prevu) == 56);
static_assert(offsetof(FactureSummary, total_ttc) == 64);
static_assert(offsetof(FactureSummary, soldee) == 72);
static_assert(offsetof(FactureSummary, mode) == 74);
static_assert(offsetof(FactureSummary, mois) == 76);
static_assert(offsetof(FactureSummary, affaire) == 78);
static_assert(offsetof(FactureSummary, affectation) == 80);
static_assert(offsetof(FactureSummary, precompte) == 82);

void FillFactureSummary(const Facture& facture, FactureSummary& summary);

// The operation the editor asks for, kept in the summary's choices, the very fields the operation's
// sync reads: whether to make it, in which account, planned, with a payment, of the whole
// balance, and the amount paid.
struct FactureOperationRequest {
    std::uint8_t createOperation = 0;
    std::uint16_t account = 0;
    std::uint8_t planned = 0;
    std::uint8_t addPayment = 0;
    std::uint8_t paymentIsBalance = 0;
    double paymentAmount = 0.0;
};
void SetFactureOperationRequest(FactureSummary& summary, const FactureOperationRequest& request);
FactureOperationRequest GetFactureOperationRequest(const FactureSummary& summary);
inline void FillFactureSummary(FactureSummary& summary, const Facture& facture) {
    FillFactureSummary(facture, summary);
}
