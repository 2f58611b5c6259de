#pragma once
// The documents' network services over the internet framework: downloads, reachability and the
// maker's share-price service. The program installs them once at start-up.

#include "model/context/QLRInternetServices.h"

class QLRFrameworkInternetServices : public QLRInternetServices {
public:
    // Addresses are UTF-8; one longer than a Pascal string holds fails rather than being cut.
    bool DownloadUrlToHandle(const std::string& address, Handle& handle) override;
    bool DownloadUrlToFile(const std::string& address, const CPFileSpec& file, OSType creator, OSType type) override;
    bool IsInternetReachable() override;
    // The maker's host may carry a port: the name alone is looked up.
    bool IsHostReachable(const std::string& host) override;
    bool LookupSharePrice(ConstStringPtr name, ConstStringPtr isin, double& price, StringPtr outName,
                          std::string& pageAddress, std::string& errorText) override;
};

// Installs the services and lets the network gate through to the maker's host, now and each time
// the host changes.
void InstallFrameworkInternetServices();
