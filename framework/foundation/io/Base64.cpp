#include "framework/foundation/io/Base64.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The sextet of an alphabet character, or -1.
int Sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Encodes three bytes at a time; after each group, when a line length is set and the line has
// reached it, writes the line end (after the last group too only when `breakAfterLast`).
std::string Encode(const ByteVector& data, std::size_t lineLength, std::string_view lineEnd, bool breakAfterLast) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4 + (lineLength ? data.size() / lineLength * 2 + 2 : 0));
    std::size_t onLine = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t left = data.size() - i;
        const std::uint32_t group = (static_cast<std::uint32_t>(data[i]) << 16) |
                                    (left > 1 ? static_cast<std::uint32_t>(data[i + 1]) << 8 : 0) |
                                    (left > 2 ? data[i + 2] : 0);
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += left > 2 ? kAlphabet[group & 0x3F] : '=';
        onLine += 4;
        if (lineLength != 0 && onLine >= lineLength) {
            const bool last = i + 3 >= data.size();
            if (!last || breakAfterLast)
                text += lineEnd;
            onLine = 0;
        }
    }
    return text;
}

// Collects sextets and gives out bytes, three for every four.
class SextetGroup {
public:
    explicit SextetGroup(ByteVector& out) : mOut(out) {}
    void Add(int sextet) {
        mGroup = (mGroup << 6) | static_cast<std::uint32_t>(sextet);
        if (++mCollected == 4) {
            mOut.push_back(static_cast<std::uint8_t>(mGroup >> 16));
            mOut.push_back(static_cast<std::uint8_t>(mGroup >> 8));
            mOut.push_back(static_cast<std::uint8_t>(mGroup));
            mGroup = 0;
            mCollected = 0;
        }
    }
    // The bytes of an unfinished group: one for two sextets, two for three; with
    // `loneSextetByte`, a single sextet gives a byte too.
    void Flush(bool loneSextetByte) {
        if (mCollected == 1 && loneSextetByte)
            mOut.push_back(static_cast<std::uint8_t>(mGroup << 2));
        else if (mCollected == 2)
            mOut.push_back(static_cast<std::uint8_t>(mGroup >> 4));
        else if (mCollected == 3) {
            mOut.push_back(static_cast<std::uint8_t>(mGroup >> 10));
            mOut.push_back(static_cast<std::uint8_t>(mGroup >> 2));
        }
        mGroup = 0;
        mCollected = 0;
    }

private:
    ByteVector& mOut;
    std::uint32_t mGroup = 0;
    int mCollected = 0;
};

// Skips characters outside the alphabet; "=" ends the text and flushes what its group holds.
ByteVector DecodeSkipping(std::string_view text) {
    ByteVector data;
    data.reserve(text.size() / 4 * 3);
    SextetGroup group(data);
    for (unsigned char c : text) {
        if (c == '=') {
            group.Flush(true);
            return data;
        }
        const int sextet = Sextet(c);
        if (sextet >= 0)
            group.Add(sextet);
    }
    return data;
}

// Stops at the first character outside the alphabet ("=" and the end included).
ByteVector DecodeUntilStranger(const char* text) {
    ByteVector data;
    SextetGroup group(data);
    for (; *text != '\0'; ++text) {
        const int sextet = Sextet(static_cast<unsigned char>(*text));
        if (sextet < 0)
            break;
        group.Add(sextet);
    }
    group.Flush(false);
    return data;
}

std::size_t LeadingAlphabetLength(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0' && Sextet(static_cast<unsigned char>(text[n])) >= 0)
        ++n;
    return n;
}

// Whole groups of four, padding only at the end and only where it belongs; else nothing.
ByteVector DecodeStrict(std::string_view text) {
    if (text.size() % 4 != 0)
        return {};
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const std::string_view body = text.substr(0, text.size() - padding);
    for (unsigned char c : body)
        if (Sextet(c) < 0)
            return {};
    return DecodeSkipping(text);
}

}  // namespace

std::string Base64EncodingWithLineLength(const ByteVector& data, std::size_t lineLength) {
    return Encode(data, lineLength, "\n", true);
}

std::string Base64Encoding(const ByteVector& data) {
    return Base64EncodingWithLineLength(data, 0);
}

ByteVector DataWithBase64EncodedString(const char* text) {
    if (text == nullptr)
        return {};
    return DecodeSkipping(text);
}

std::string EncodeBase64ToStringWithNewlines(const ByteVector& data, bool newlines) {
    return Encode(data, newlines ? 64 : 0, "\r\n", false);
}

std::string EncodeBase64ToString(const ByteVector& data) {
    return EncodeBase64ToStringWithNewlines(data, true);
}

ByteVector DecodeBase64ToDataWithNewlines(std::string_view text, bool newlines) {
    return newlines ? DecodeSkipping(text) : DecodeStrict(text);
}

ByteVector DecodeBase64ToData(std::string_view text) {
    return DecodeBase64ToDataWithNewlines(text, true);
}

bool HasPrefixBytes(const ByteVector& data, const void* bytes, std::size_t length) {
    if (bytes == nullptr || length == 0 || data.size() < length)
        return false;
    return std::memcmp(data.data(), bytes, length) == 0;
}

bool HasSuffixBytes(const ByteVector& data, const void* bytes, std::size_t length) {
    if (bytes == nullptr || length == 0 || data.size() < length)
        return false;
    return std::memcmp(data.data() + data.size() - length, bytes, length) == 0;
}

std::size_t Base64DecodedLength(const char* text) {
    return (LeadingAlphabetLength(text) + 3) / 4 * 3 + 1;
}

std::size_t Base64Decode(const char* text, std::uint8_t* output) {
    const ByteVector data = DecodeUntilStranger(text);
    if (!data.empty())  // an empty vector's data may be null, which memcpy may not take
        std::memcpy(output, data.data(), data.size());
    output[data.size()] = 0;
    return data.size();
}

std::size_t Base64EncodedLength(std::size_t count) {
    return (count + 2) / 3 * 4 + 1;
}

std::size_t Base64Encode(const std::uint8_t* bytes, std::size_t count, char* output) {
    const std::string text = Encode(ByteVector(bytes, bytes + count), 0, "", false);
    std::memcpy(output, text.data(), text.size());
    output[text.size()] = '\0';
    return text.size() + 1;
}
