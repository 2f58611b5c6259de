/*
 * Turns Mac Roman Pascal strings into HTML entity text and back, in place, with one table serving
 * both directions. Encoding looks a character up by its code, decoding looks a name up by its
 * spelling. ASCII letters and digits bypass the table; any other character the table lacks is left
 * out of the encoded text.
 */
#include "framework/foundation/text/HTMLEntities.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"

#include <cstring>

namespace {

// The name holds the leading '&' and the closing ';', so encoding appends it as it stands and
// decoding compares the whole token.
struct Entity {
    const char* name;
    unsigned char c;  // Mac Roman
};

// "&nbsp;" stands for the plain space and "&brvbar;" for "|", so every space goes out as
// "&nbsp;". Names are matched in this order.
constexpr Entity kEntities[] = {
    {"&AElig;", 0xAE},   {"&Aacute;", 0xE7}, {"&Acirc;", 0xE5},  {"&Agrave;", 0xCB},
    {"&Aring;", 0x81},   {"&Atilde;", 0xCC}, {"&Auml;", 0x80},   {"&Ccedil;", 0x82},
    {"&Eacute;", 0x83},  {"&Ecirc;", 0xE6},  {"&Egrave;", 0xE9}, {"&Euml;", 0xE8},
    {"&Iacute;", 0xEA},  {"&Icirc;", 0xEB},  {"&Igrave;", 0xED}, {"&Iuml;", 0xEC},
    {"&Ntilde;", 0x84},  {"&Oacute;", 0xEE}, {"&Ocirc;", 0xEF},  {"&Ograve;", 0xF1},
    {"&Oslash;", 0xAF},  {"&Otilde;", 0xCD}, {"&Ouml;", 0x85},   {"&Uacute;", 0xF2},
    {"&Ucirc;", 0xF3},   {"&Ugrave;", 0xF4}, {"&Uuml;", 0x86},   {"&aacute;", 0x87},
    {"&acirc;", 0x89},   {"&aelig;", 0xBE},  {"&agrave;", 0x88}, {"&apos;", '\''},
    {"&aring;", 0x8C},   {"&atilde;", 0x8B}, {"&auml;", 0x8A},   {"&brvbar;", '|'},
    {"&ccedil;", 0x8D},  {"&cent;", 0xA2},   {"&comma;", ','},   {"&copy;", 0xA9},
    {"&deg;", 0xA1},     {"&dollar;", '$'},  {"&eacute;", 0x8E}, {"&ecirc;", 0x90},
    {"&egrave;", 0x8F},  {"&euml;", 0x91},   {"&gt;", '>'},      {"&iacute;", 0x92},
    {"&icirc;", 0x94},   {"&igrave;", 0x93}, {"&iquest;", 0xC0}, {"&iuml;", 0x95},
    {"&laquo;", 0xC7},   {"&lt;", '<'},      {"&mdash;", 0xD1},  {"&micro;", 0xB5},
    {"&middot;", 0xE1},  {"&nbsp;", ' '},    {"&ndash;", 0xD0},  {"&not;", 0xC2},
    {"&ntilde;", 0x96},  {"&oacute;", 0x97}, {"&ocirc;", 0x99},  {"&ograve;", 0x98},
    {"&oslash;", 0xBF},  {"&otilde;", 0x9B}, {"&ouml;", 0x9A},   {"&para;", 0xA6},
    {"&percnt;", '%'},   {"&plusmn;", 0xB1}, {"&pound;", 0xA3},  {"&quot;", '"'},
    {"&raquo;", 0xC8},   {"&reg;", 0xA8},    {"&sect;", 0xA4},   {"&szlig;", 0xA7},
    {"&tilde;", 0xF7},   {"&trade;", 0xAA},  {"&uacute;", 0x9C}, {"&ucirc;", 0x9E},
    {"&ugrave;", 0x9D},  {"&uuml;", 0x9F},   {"&yen;", 0xB4},    {"&yuml;", 0xD8},
    {"&amp;", '&'},
};

const Entity* EntityFor(unsigned char c) {
    for (const Entity& entity : kEntities)
        if (entity.c == c)
            return &entity;
    return nullptr;
}

// The text is a slice of a Pascal string with no terminating zero, hence the explicit size. Equal
// lengths are required before the bytes are compared, and case counts: "&Eacute;" gives 0x83,
// "&eacute;" 0x8E.
const Entity* EntityNamed(const unsigned char* text, int size) {
    for (const Entity& entity : kEntities)
        if (std::strlen(entity.name) == static_cast<std::size_t>(size) &&
            std::memcmp(entity.name, text, static_cast<std::size_t>(size)) == 0)
            return &entity;
    return nullptr;
}

// ASCII only: the locale must not let accented letters through unencoded.
bool IsPlainAlphanumeric(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// The result is built apart because one character can become eight, which would overwrite input
// not yet read.
void EncodeHTMLEntities(StringPtr s) {
    CPPString out;
    for (int i = 1; i <= s[0]; ++i) {
        if (IsPlainAlphanumeric(s[i]))
            out += CPPString::FromChar(s[i]);
        else if (const Entity* entity = EntityFor(s[i]))
            out += CPPString::FromCString(entity->name);
    }
    out.CopyTo(s);
}

void DecodeHTMLEntities(StringPtr s) {
    // The result is never longer than the text, so it is written over it.
    const int length = s[0];
    int kept = 0;
    for (int i = 1; i <= length;) {
        if (s[i] != '&') {
            s[++kept] = s[i++];
            continue;
        }
        // Without a ';' the token runs to the end of the text. A token that matches no name writes
        // nothing: "AT&T" becomes "AT".
        int last = i;
        while (last < length && s[last] != ';')
            ++last;
        if (const Entity* entity = EntityNamed(s + i, last - i + 1))
            s[++kept] = entity->c;
        // Resumes after the token, so decoded output is not read again: "&amp;lt;" gives "&lt;",
        // not "<".
        i = last + 1;
    }
    s[0] = static_cast<unsigned char>(kept);
}

// Conversion must come first, as the table is keyed by Mac Roman: a Windows "é" (0xE9) would
// otherwise match "&Egrave;".
void WindowsToHTMLEntities(StringPtr s) {
    WindowsToMacPString(s);
    EncodeHTMLEntities(s);
}
