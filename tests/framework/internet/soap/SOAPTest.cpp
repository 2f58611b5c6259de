// The SOAP descriptors carry no transport: every call fails and leaves its outputs alone.

#include "framework/internet/soap/CPSOAP.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

TEST(SOAPServer, PortNameFollowsTheServiceName) {
    const CPSOAPServer server(P("https://s/soap"), P("https://s/wsdl"), P("S"));
    EXPECT_EQ(Bytes(server.GetPortName()), "SPort");
    EXPECT_EQ(Bytes(server.GetSOAPAddress()), "https://s/soap");
    EXPECT_EQ(Bytes(server.GetWSDLAddress()), "https://s/wsdl");
    EXPECT_EQ(Bytes(server.GetServiceName()), "S");
    const CPSOAPServer named(P("a"), P("w"), P("S"), P("Autre"));
    EXPECT_EQ(Bytes(named.GetPortName()), "Autre");
    const std::string longName(253, 'n');
    const CPSOAPServer cut(P("a"), P("w"), P(longName));
    EXPECT_EQ(Bytes(cut.GetPortName()), longName + "Po") << "cut at 255 characters";
}

TEST(SOAPServer, EveryCallFailsAndTouchesNothing) {
    CPSOAPServer server(P("https://s/soap"), P("https://s/wsdl"), P("S"));
    CPSOAPMethod method(P("getContacts"), P("urn:carnet"));
    CPSOAPAnswer answer;
    const char body[] = "<x/>";
    EXPECT_FALSE(method.AddParameter(body, sizeof body - 1));
    EXPECT_FALSE(server.Call(method, answer));
    std::int32_t fault = 12;
    EXPECT_FALSE(answer.IsFault(&fault));
    EXPECT_EQ(fault, 12);
    CPPString text = P("avant");
    EXPECT_FALSE(answer.GetFaultString(text.GetPtr()));
    EXPECT_EQ(Bytes(text.GetPtr()), "avant");
    EXPECT_FALSE(answer.GetParameter(P("result"), text.GetPtr()));
    EXPECT_EQ(Bytes(text.GetPtr()), "avant");
    EXPECT_EQ(Bytes(method.GetMethodName()), "getContacts");
    EXPECT_EQ(Bytes(method.GetNamespace()), "urn:carnet");
}

}  // namespace
