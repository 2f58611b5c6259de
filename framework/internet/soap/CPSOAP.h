#pragma once
// The descriptors of a SOAP exchange: the server, a method call and its answer. They carry no
// transport: every call fails before anything is sent, and an answer reports nothing, so a client
// built on them ends in its own failure path.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPSOAPMethod;
class CPSOAPAnswer;

class CPSOAPServer {
public:
    // Without a port name (null), the service name followed by "Port".
    CPSOAPServer(ConstStringPtr soapAddress, ConstStringPtr wsdlAddress, ConstStringPtr serviceName,
                 ConstStringPtr portName = nullptr);
    virtual ~CPSOAPServer() = default;

    // False: nothing is sent.
    bool Call(CPSOAPMethod& method, CPSOAPAnswer& answer);

    ConstStringPtr GetSOAPAddress() const { return mSOAPAddress; }
    ConstStringPtr GetWSDLAddress() const { return mWSDLAddress; }
    ConstStringPtr GetServiceName() const { return mServiceName; }
    ConstStringPtr GetPortName() const { return mPortName; }

private:
    Str255 mSOAPAddress = {0};
    Str255 mWSDLAddress = {0};
    Str255 mServiceName = {0};
    Str255 mPortName = {0};
};

class CPSOAPMethod {
public:
    CPSOAPMethod(ConstStringPtr methodName, ConstStringPtr methodNamespace);
    virtual ~CPSOAPMethod() = default;

    // False: the request's body is not kept.
    bool AddParameter(const void* bytes, std::int32_t length);

    ConstStringPtr GetMethodName() const { return mMethodName; }
    ConstStringPtr GetNamespace() const { return mNamespace; }

private:
    Str255 mMethodName = {0};
    Str255 mNamespace = {0};
};

class CPSOAPAnswer {
public:
    CPSOAPAnswer() = default;
    virtual ~CPSOAPAnswer() = default;

    // Each answers false and leaves its outputs as they were.
    bool IsFault(std::int32_t* faultCode) const;
    bool GetFaultString(StringPtr text) const;
    bool GetParameter(ConstStringPtr elementName, StringPtr result) const;
};
