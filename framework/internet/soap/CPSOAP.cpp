/*
 * Builds a SOAP request as an XML tree, posts it and picks the reply apart. A caller fills a
 * method with parameters, hands it to the server's Call with an answer object, and then asks the
 * answer for a fault or for parameters by name. Names, addresses and the fault text cross this
 * interface as Pascal strings in Mac Roman, while the parameter texts stay UTF-8 throughout.
 * Reading is lenient about names: prefixes are dropped and letter case is ignored.
 */
#include "framework/internet/soap/CPSOAP.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/network/HttpRequest.h"
#include "platform/xml/XmlText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

using platform::XmlNode;
using platform::XmlNodeKind;

namespace {

constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// The length byte is at most 255, so the text fits any Str255 destination. Null is taken as an
// empty text.
void CopySOAPText(ConstStringPtr source, StringPtr dest) {
    const int length = source != nullptr ? source[0] : 0;
    std::memcpy(dest + 1, source + (source != nullptr ? 1 : 0), static_cast<std::size_t>(length));
    dest[0] = static_cast<unsigned char>(length);
}

std::string SOAPText(ConstStringPtr macRoman) {
    return platform::MacRomanToXmlText(std::string_view(reinterpret_cast<const char*>(macRoman + 1), macRoman[0]));
}

// The parent owns the new element through a unique_ptr, so the returned reference stays good when
// the parent's list of children grows later.
XmlNode& AddElement(XmlNode& parent, const std::string& name) {
    auto element = std::make_unique<XmlNode>();
    element->name = name;
    parent.children.push_back(std::move(element));
    return *parent.children.back();
}

void AddText(XmlNode& element, const std::string& text) {
    auto node = std::make_unique<XmlNode>();
    node->kind = XmlNodeKind::Text;
    node->text = text;
    element.children.push_back(std::move(node));
}

// Names are read without their namespace prefix, whatever prefix the server chose.
std::string LocalName(const std::string& name) {
    // "soap:Body" gives "Body"; a name without a colon comes back whole.
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Equal ignoring the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsNamed(const XmlNode& node, std::string_view name) {
    return node.kind == XmlNodeKind::Element && SameLetters(LocalName(node.name), name);
}

const XmlNode* ChildNamed(const XmlNode& parent, std::string_view name) {
    for (const auto& child : parent.children)
        if (IsNamed(*child, name))
            return child.get();
    return nullptr;
}

const XmlNode* FirstElement(const XmlNode& parent) {
    for (const auto& child : parent.children)
        if (child->kind == XmlNodeKind::Element)
            return child.get();
    return nullptr;
}

// The texts directly inside an element (a parameter holds one text, or one CDATA section).
std::string TextOf(const XmlNode* element) {
    // Several text nodes are joined in order, and text inside nested elements is left out. A null
    // element gives an empty text, so callers can pass the result of ChildNamed unchecked.
    std::string text;
    if (element != nullptr)
        for (const auto& child : element->children)
            if (child->kind == XmlNodeKind::Text)
                text += child->text;
    return text;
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
    // The service name must already be copied, as the port name is built from it. "Rates" gives
    // "RatesPort"; with a name of 253 characters only 2 of the 4 letters still fit, and the length
    // stops at 255.
    CopySOAPText(mServiceName, mPortName);
    const int added = std::min(4, 255 - mPortName[0]);
    std::memcpy(mPortName + 1 + mPortName[0], "Port", static_cast<std::size_t>(added));
    mPortName[0] = static_cast<unsigned char>(mPortName[0] + added);
}

bool CPSOAPServer::Call(CPSOAPMethod& method, CPSOAPAnswer& answer) {
    platform::HttpRequest request;
    request.method = "POST";
    request.address = SOAPText(mSOAPAddress);
    request.fields = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", method.MakeAction()}};
    request.body = method.MakeEnvelope();
    const platform::HttpAnswer reply = platform::SendHttpRequest(request);
    // Without a response ReadEnvelope is not run, and the answer keeps whatever an earlier call
    // left in it: test the result before reading the answer.
    return reply.Responded() && answer.ReadEnvelope(reply.body);
}

CPSOAPMethod::CPSOAPMethod(ConstStringPtr methodName, ConstStringPtr methodNamespace) {
    CopySOAPText(methodName, mMethodName);
    CopySOAPText(methodNamespace, mNamespace);
}

bool CPSOAPMethod::AddParameter(ConstStringPtr name, Handle block) {
    if (block == nullptr)
        return false;
    // The bytes are copied, zero bytes included, since the length comes from the handle. The block
    // is not disposed of here.
    const auto* bytes = reinterpret_cast<const char*>(platform::HandleData(block));
    mParameters.emplace_back(SOAPText(name), std::string(bytes, platform::GetHandleSize(block)));
    return true;
}

std::string CPSOAPMethod::MakeEnvelope() const {
    // Document, envelope, body, call, then one element per parameter in the order they were added.
    // The parameter elements carry neither prefix nor namespace of their own; only the call
    // element uses "m:".
    XmlNode document;
    document.kind = XmlNodeKind::Document;
    XmlNode& envelope = AddElement(document, "soap:Envelope");
    envelope.attributes.push_back({"xmlns:soap", kEnvelopeNamespace});
    XmlNode& body = AddElement(envelope, "soap:Body");
    XmlNode& call = AddElement(body, "m:" + SOAPText(mMethodName));
    call.attributes.push_back({"xmlns:m", SOAPText(mNamespace)});
    for (const auto& [name, text] : mParameters)
        AddText(AddElement(call, name), text);
    return platform::SerializeXml(document);
}

std::string CPSOAPMethod::MakeAction() const {
    // The quotes are part of the header's value: namespace "urn:a" and method "Get" give
    // "urn:a#Get" with the quotes around it.
    return "\"" + SOAPText(mNamespace) + "#" + SOAPText(mMethodName) + "\"";
}

bool CPSOAPAnswer::ReadEnvelope(std::string_view bytes) {
    *this = CPSOAPAnswer();
    XmlNode document;
    if (!platform::ParseXml(bytes.data(), bytes.size(), document))
        return false;
    const XmlNode* envelope = FirstElement(document);
    const XmlNode* body =
        envelope != nullptr && IsNamed(*envelope, "Envelope") ? ChildNamed(*envelope, "Body") : nullptr;
    if (body == nullptr)
        return false;
    // The first element of the body is either the fault or the result, and its name is compared
    // with "Fault" alone. An empty body is a valid answer with no parameters.
    const XmlNode* content = FirstElement(*body);
    if (content == nullptr)
        return true;
    if (IsNamed(*content, "Fault")) {
        mFault = true;
        Str255 code;
        // A code such as "soap:Client" loses its prefix first. It is cut to 255 bytes to fit the
        // Pascal string that the number is read from.
        CPPString::FromCString(LocalName(TextOf(ChildNamed(*content, "faultcode"))).substr(0, 255).c_str())
            .CopyTo(code);
        mFaultCode = PStringToNum(code);
        mFaultString = TextOf(ChildNamed(*content, "faultstring"));
        return true;
    }
    // Only the direct children become parameters; a child that holds nested elements keeps just
    // its own text.
    for (const auto& child : content->children)
        if (child->kind == XmlNodeKind::Element)
            mParameters.emplace_back(LocalName(child->name), TextOf(child.get()));
    return true;
}

bool CPSOAPAnswer::IsFault(std::int32_t* faultCode) const {
    if (!mFault)
        return false;
    if (faultCode != nullptr)
        *faultCode = mFaultCode;
    return true;
}

bool CPSOAPAnswer::GetFaultString(StringPtr text) const {
    if (!mFault || mFaultString.empty())
        return false;
    // Kept in UTF-8 until asked for, then converted before the cut, so the 255 limit counts Mac
    // Roman characters. The caller's text is left as it was when there is no fault text.
    std::string macRoman;
    platform::XmlTextToMacRoman(mFaultString, macRoman);
    CPPString::FromCStringTruncated(macRoman.c_str(), 255).CopyTo(text);
    return true;
}

bool CPSOAPAnswer::GetParameter(ConstStringPtr name, Handle& block) const {
    // When several parameters share a name the first one wins. The block is assigned only on a
    // match.
    for (const auto& [parameterName, text] : mParameters) {
        if (SameLetters(parameterName, SOAPText(name))) {
            block = NewHandleFromData(text.data(), static_cast<std::uint32_t>(text.size()));
            return true;
        }
    }
    return false;
}
