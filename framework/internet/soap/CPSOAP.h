#pragma once
// A SOAP 1.1 exchange over HTTP: the server, a method call with its string parameters, and the
// answer, a result's parameters or a fault. A call is one POST of the envelope to the service
// address through the network policy, and waits for the answer (no run loop meanwhile).

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPSOAPMethod;
class CPSOAPAnswer;

class CPSOAPServer {
public:
    // Without a port name (null), the service name followed by "Port".
    CPSOAPServer(ConstStringPtr soapAddress, ConstStringPtr wsdlAddress, ConstStringPtr serviceName,
                 ConstStringPtr portName = nullptr);
    virtual ~CPSOAPServer() = default;

    // Sends the method to the service address and reads what comes back into the answer: true
    // when a result or a fault came back; false when nothing was sent (an address the network
    // policy refuses), the transport failed or the reply holds no SOAP envelope.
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

    // The block's bytes (UTF-8 text) travel as the string parameter of that name, after those
    // added before; false, and nothing added, without a block.
    bool AddParameter(ConstStringPtr name, Handle block);

    ConstStringPtr GetMethodName() const { return mMethodName; }
    ConstStringPtr GetNamespace() const { return mNamespace; }
    // The request's envelope: the method element in its namespace holding the parameters.
    std::string MakeEnvelope() const;
    // The request's SOAPAction: the namespace and the method's name.
    std::string MakeAction() const;

private:
    Str255 mMethodName = {0};
    Str255 mNamespace = {0};
    std::vector<std::pair<std::string, std::string>> mParameters;  // name, UTF-8 text
};

class CPSOAPAnswer {
public:
    CPSOAPAnswer() = default;
    virtual ~CPSOAPAnswer() = default;

    // Reads a reply's body: false, and the answer left empty, when it holds no SOAP envelope
    // with a body.
    bool ReadEnvelope(std::string_view bytes);

    // Whether the answer is a fault, with the number its "faultcode" names (0 for a code without
    // one); `faultCode` is left as it was otherwise.
    bool IsFault(std::int32_t* faultCode) const;
    // The fault's text, Mac Roman; false when there is none.
    bool GetFaultString(StringPtr text) const;
    // A new block (the caller's) holding the UTF-8 text of the result's parameter of that name,
    // found ignoring case; false when the answer has none.
    bool GetParameter(ConstStringPtr name, Handle& block) const;

private:
    bool mFault = false;
    std::int32_t mFaultCode = 0;
    std::string mFaultString;                                       // UTF-8
    std::vector<std::pair<std::string, std::string>> mParameters;  // name, UTF-8 text
};
