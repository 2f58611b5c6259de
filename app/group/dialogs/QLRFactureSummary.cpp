#include "app/group/dialogs/QLRFactureSummary.h"

#include "framework/foundation/text/CPPString.h"
#include "model/records/Facture.h"

#include <cstring>

void FillFactureSummary(const Facture& facture, FactureSummary& summary) {
    std::memset(&summary, 0, sizeof summary);
    const FactureHeader& header = facture.header;
    summary.etat = header.etat;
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

namespace {

// Byte offsets of the request in the summary: a byte, a 16-bit account, three bytes, a double.
constexpr std::size_t kRequestAccount = 2;
constexpr std::size_t kRequestPlanned = 4;
constexpr std::size_t kRequestPayment = 5;
constexpr std::size_t kRequestBalance = 6;
constexpr std::size_t kRequestAmount = 8;

}  // namespace

void SetFactureOperationRequest(FactureSummary& summary, const FactureOperationRequest& request) {
    auto* bytes = reinterpret_cast<unsigned char*>(&summary);
    bytes[0] = request.createOperation;
    std::memcpy(bytes + kRequestAccount, &request.account, sizeof request.account);
    bytes[kRequestPlanned] = request.planned;
    bytes[kRequestPayment] = request.addPayment;
    bytes[kRequestBalance] = request.paymentIsBalance;
    std::memcpy(bytes + kRequestAmount, &request.paymentAmount, sizeof request.paymentAmount);
}

FactureOperationRequest GetFactureOperationRequest(const FactureSummary& summary) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&summary);
    FactureOperationRequest request;
    request.createOperation = bytes[0];
    std::memcpy(&request.account, bytes + kRequestAccount, sizeof request.account);
    request.planned = bytes[kRequestPlanned];
    request.addPayment = bytes[kRequestPayment];
    request.paymentIsBalance = bytes[kRequestBalance];
    std::memcpy(&request.paymentAmount, bytes + kRequestAmount, sizeof request.paymentAmount);
    return request;
}
