#pragma once
// Base64 text (RFC 4648 alphabet, "=" padding) from and to bytes. One core; each entry point
// keeps its own rules on line breaks and on characters outside the alphabet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using ByteVector = std::vector<std::uint8_t>;

// The framework's own encoder: with a line length n (0: none), an LF follows the group that
// brings the line to n characters or more, the last one included.
std::string Base64EncodingWithLineLength(const ByteVector& data, std::size_t lineLength);
std::string Base64Encoding(const ByteVector& data);

// The framework's own decoder: characters outside the alphabet are skipped, "=" ends the text,
// and a group left incomplete without "=" is dropped. No text gives no data.
ByteVector DataWithBase64EncodedString(const char* text);

// The codec: with `newlines`, lines of 64 characters separated by CR LF, else one line.
std::string EncodeBase64ToStringWithNewlines(const ByteVector& data, bool newlines);
std::string EncodeBase64ToString(const ByteVector& data);

// The codec: with `newlines`, characters outside the alphabet are skipped; without it such a
// character, or padding out of place, gives empty data.
ByteVector DecodeBase64ToDataWithNewlines(std::string_view text, bool newlines);
ByteVector DecodeBase64ToData(std::string_view text);

// Whether the data begins (ends) with the bytes; false for no bytes or a length of 0.
bool HasPrefixBytes(const ByteVector& data, const void* bytes, std::size_t length);
bool HasSuffixBytes(const ByteVector& data, const void* bytes, std::size_t length);

// Zero-terminated buffers, as stored data keeps them.
// Room for the bytes of the text's leading alphabet characters, and a terminating zero.
std::size_t Base64DecodedLength(const char* text);
// Decodes up to the first character outside the alphabet ("=" and the end included), writes a
// zero after the bytes and returns their count. `output` holds Base64DecodedLength(text) bytes.
std::size_t Base64Decode(const char* text, std::uint8_t* output);
std::size_t Base64EncodedLength(std::size_t count);
// Writes the padded text and a terminating zero; returns the length written, zero included.
// `output` holds Base64EncodedLength(count) bytes.
std::size_t Base64Encode(const std::uint8_t* bytes, std::size_t count, char* output);
