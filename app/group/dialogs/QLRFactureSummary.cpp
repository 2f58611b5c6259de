/*
 * Carries a document's header fields, and the operation choices made about it, in one flat
 * FactureSummary. FillFactureSummary clears the whole struct, choices included, so it has to run
 * before SetFactureOperationRequest. GetFactureOperationRequest then reads the same choice fields
 * back.
 */
#include "app/group/dialogs/QLRFactureSummary.h"

#include "framework/foundation/text/CPPString.h"
#include "model/records/Facture.h"

#include <cstring>

void FillFactureSummary(const Facture& facture, FactureSummary& summary) {
    std::memset(&summary, 0, sizeof summary);
    const FactureHeader& header = facture.header;
    summary.etat = header.etat;
    // The number fields are 13 bytes long, a length byte and twelve characters, hence the limit of
    // 12.
    CopyPString(summary.numero, header.numero, 12);
    CopyPString(summary.no_devis, header.no_devis, 12);
    CopyPString(summary.no_bl, header.no_bl, 12);
    summary.prevu = header.prevu != 0 ? 1 : 0;
    summary.total_ttc = header.total_ttc;
    summary.soldee = header.soldee != 0 ? 1 : 0;
    summary.mode = header.mode;
    summary.mois = header.mois;
    summary.affaire = header.affaire;
    summary.affectation = header.affectation;
    summary.precompte = header.precompte != 0 ? 1 : 0;
}

void SetFactureOperationRequest(FactureSummary& summary, const FactureOperationRequest& request) {
    summary.create = request.createOperation;
    summary.account = request.account;
    summary.planned = request.planned;
    summary.payment = request.addPayment;
    summary.settle = request.paymentIsBalance;
    summary.paymentAmount = request.paymentAmount;
}

FactureOperationRequest GetFactureOperationRequest(const FactureSummary& summary) {
    FactureOperationRequest request;
    request.createOperation = summary.create;
    // The summary keeps the account on 32 bits and the request on 16: an account stored by
    // SetFactureOperationRequest comes back unchanged, while a value above 65535 would keep only
    // its low 16 bits.
    request.account = static_cast<std::uint16_t>(summary.account);
    request.planned = summary.planned;
    request.addPayment = summary.payment;
    request.paymentIsBalance = summary.settle;
    request.paymentAmount = summary.paymentAmount;
    return request;
}
