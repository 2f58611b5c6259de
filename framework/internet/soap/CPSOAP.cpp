#include "framework/internet/soap/CPSOAP.h"

#include <algorithm>
#include <cstring>

namespace {

void CopySOAPText(ConstStringPtr source, StringPtr dest) {
    const int length = source != nullptr ? source[0] : 0;
    std::memcpy(dest + 1, source + (source != nullptr ? 1 : 0), static_cast<std::size_t>(length));
    dest[0] = static_cast<unsigned char>(length);
}

}  // namespace

CPSOAPServer::CPSOAPServer(ConstStringPtr soapAddress, ConstStringPtr wsdlAddress, ConstStringPtr serviceName,
                           ConstStringPtr portName) {
    CopySOAPText(soapAddress, mSOAPAddress);
    CopySOAPText(wsdlAddress, mWSDLAddress);
    CopySOAPText(serviceName, mServiceName);
    if (portName != nullptr) {
        CopySOAPText(portName, mPortName);
        return;
    }
    CopySOAPText(mServiceName, mPortName);
    const int added = std::min(4, 255 - mPortName[0]);
    std::memcpy(mPortName + 1 + mPortName[0], "Port", static_cast<std::size_t>(added));
    mPortName[0] = static_cast<unsigned char>(mPortName[0] + added);
}

bool CPSOAPServer::Call(CPSOAPMethod&, CPSOAPAnswer&) {
    return false;
}

CPSOAPMethod::CPSOAPMethod(ConstStringPtr methodName, ConstStringPtr methodNamespace) {
    CopySOAPText(methodName, mMethodName);
    CopySOAPText(methodNamespace, mNamespace);
}

bool CPSOAPMethod::AddParameter(const void*, std::int32_t) {
    return false;
}

bool CPSOAPAnswer::IsFault(std::int32_t*) const {
    return false;
}

bool CPSOAPAnswer::GetFaultString(StringPtr) const {
    return false;
}

bool CPSOAPAnswer::GetParameter(ConstStringPtr, StringPtr) const {
    return false;
}
