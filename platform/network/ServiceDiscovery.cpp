/*
 * Holds the parts of service discovery that do not depend on a backend: log text for services and
 * errors, the building of error dictionaries, and the choice of the discovery in use. A
 * replacement, while set, takes precedence over the Avahi one.
 */
#include "platform/network/ServiceDiscovery.h"

namespace platform {

// An empty domain is written as "local.", so name "Printer" and type "_ipp._tcp." give
// "<NetService Printer._ipp._tcp.local.>" until a host is known.
std::string NetService::Description() const {
    std::string text = "<NetService " + name + "." + type + (domain.empty() ? std::string("local.") : domain);
    if (!host.empty())
        text += " " + host + ":" + std::to_string(port);
    return text + ">";
}

PlistValue MakeNetworkError(const std::string& domain, std::int64_t code, const std::string& text) {
    PlistValue error = PlistValue::MakeDictionary();
    error.Set("domain", PlistValue::Text(domain));
    error.Set("code", PlistValue::Integer(code));
    if (!text.empty())
        error.Set("text", PlistValue::Text(text));
    return error;
}

std::string DescribeNetworkError(const PlistValue& error) {
    const PlistValue::Entries* entries = error.AsDictionary();
    if (entries == nullptr)
        return "(null)";
    std::string text = "{";
    for (const auto& [key, value] : *entries) {
        // A size above 1 means an entry already follows the brace. A value neither text nor
        // integer leaves nothing after the equals sign.
        text += (text.size() > 1 ? "; " : " ") + key + " = ";
        if (const std::string* s = value.AsText())
            text += "\"" + *s + "\"";
        else if (const std::int64_t* n = value.AsInteger())
            text += std::to_string(*n);
    }
    return text + " }";
}

namespace {
ServiceDiscovery* gServiceDiscoveryOverride = nullptr;
}  // namespace

ServiceDiscovery& CurrentServiceDiscovery() {
    // Checked first, so a replacement set before first use keeps the Avahi discovery from being
    // made.
    if (gServiceDiscoveryOverride != nullptr)
        return *gServiceDiscoveryOverride;
    // Made on first use and kept for the process: its thread only runs once something is asked.
    static std::unique_ptr<ServiceDiscovery> system = MakeAvahiServiceDiscovery();
    return *system;
}

// The caller keeps the object alive until it is replaced or reset.
void SetServiceDiscovery(ServiceDiscovery* discovery) {
    gServiceDiscoveryOverride = discovery;
}

}  // namespace platform
