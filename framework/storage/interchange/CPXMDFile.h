#pragma once
// The tagged-text interchange file (".xmd"): one element per line, each line ending in CR (CR LF
// in the Windows form), indented by one TAB per level (shown here as blanks):
//
//   <XMD>
//       <HEADER>
//           <VERSION>1</VERSION>
//           ...
//       </HEADER>
//       <CATE>
//           <COUNT>1</COUNT>
//           <RESOURCE>
//               <ID>128</ID>
//               <DATA>
//                   <Nom>Loyer</Nom>
//   ...
//   </XMD>
//
// Records travel field by field as text through their data structure, so a file stays readable
// when record layouts change. Texts are Mac Roman on our side; in a value CR, LF and TAB are
// written "<CR>", "<LF>" and "<TAB>" so that a value never spans lines.
//
// The writers take the nesting level from the caller (blocks move it) and report nothing of their
// own; stream errors pass through. The readers answer false for a file that breaks the structure
// and keep what they already stored; a field text the structure refuses throws from it.

#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPDataStructure;
class CPResourceStructure;
class CPStream;

// The file's character set.
enum : std::int16_t {
    kXmdMac = 1,
    kXmdWindows = 2,
    kXmdUTF8 = 3,
};

// A value takes at most this many bytes in the file, after conversion and escapes.
constexpr std::size_t kXmdMaxValueBytes = 255;

// A transfer file is read through a window of this size: a file of hundreds of megabytes is read
// in place without a buffer of its size, which costs more to make and fill than its lines to read.
constexpr std::uint32_t kXmdReadWindow = 256 * 1024;

// ---- Writing ----------------------------------------------------------------------------------

// From the block start "XMD" to the block end "HEADER", dated today; the caller goes on at level 1.
void WriteXmdHeader(CPStream& stream, ConstStringPtr creator, ConstStringPtr contentType,
                    ConstStringPtr contentVersion, std::int16_t charset);
// A block start: the level grows by one after it.
void WriteXmdOpenTag(CPStream& stream, std::int16_t& level, ConstStringPtr tag, std::int16_t charset);
// A block end: the level shrinks by one before it.
void WriteXmdCloseTag(CPStream& stream, std::int16_t& level, ConstStringPtr tag, std::int16_t charset);
inline void WriteXmdCloseTagAlt(CPStream& stream, std::int16_t& level, ConstStringPtr tag, std::int16_t charset) {
    WriteXmdCloseTag(stream, level, tag, charset);
}

// A value line; a value longer than 255 bytes in the file is cut before the first character or
// escape that would pass them.
void WriteXmdValue(CPStream& stream, std::int16_t level, ConstStringPtr tag, ConstStringPtr text,
                   std::int16_t charset);
// The two ends of a value line.
void WriteXmdValueOpen(CPStream& stream, std::int16_t level, ConstStringPtr tag, std::int16_t charset);
void WriteXmdValueClose(CPStream& stream, ConstStringPtr tag, std::int16_t charset);

void WriteXmdNumber(CPStream& stream, std::int16_t level, ConstStringPtr tag, std::int32_t number,
                    std::int16_t charset);
inline void WriteXmdNumberAlt(CPStream& stream, std::int16_t level, ConstStringPtr tag, std::int32_t number,
                              std::int16_t charset) {
    WriteXmdNumber(stream, level, tag, number, charset);
}
// With the locale's decimal separator and no grouping; negative decimals drop trailing zeros.
void WriteXmdDouble(CPStream& stream, std::int16_t level, ConstStringPtr tag, std::int16_t decimals, double number,
                    std::int16_t charset);
// "YES" or "NO".
void WriteXmdBool(CPStream& stream, std::int16_t level, ConstStringPtr tag, bool flag, std::int16_t charset);
// A block start followed by its "COUNT" value.
void WriteXmdCountBlock(CPStream& stream, std::int16_t& level, ConstStringPtr tag, std::int32_t count,
                        std::int16_t charset);
// The "DATA" block of one record: each field's display name and text, in field order. With `raw`,
// a linked field gives the linked record's id instead of its name. For a resource structure the
// record is a pointer to its 16-bit id.
void WriteXmdData(CPStream& stream, std::int16_t& level, const void* record, CPDataStructure& structure,
                  std::int16_t charset, bool raw);
// The tags of a structure's fields as the "DATA" blocks write them, worked out once for many
// records of that structure in that character set.
class CPXmdFieldTags {
public:
    struct Tag;

    CPXmdFieldTags(CPDataStructure& structure, std::int16_t charset);
    ~CPXmdFieldTags();
    CPXmdFieldTags(const CPXmdFieldTags&) = delete;
    CPXmdFieldTags& operator=(const CPXmdFieldTags&) = delete;

    std::vector<Tag>& Tags() { return mTags; }
    std::int16_t Charset() const { return mCharset; }
    // The lines of one record before they are written, kept for the next record.
    std::string& Lines() { return mLines; }

private:
    std::vector<Tag> mTags;
    std::int16_t mCharset;
    std::string mLines;
};
// The same block with tags worked out before, the structure's own in the file's character set.
void WriteXmdData(CPStream& stream, std::int16_t& level, const void* record, CPDataStructure& structure,
                  CPXmdFieldTags& tags, bool raw);
// The block of a whole set, tagged with its type: "COUNT", then a "RESOURCE" with "ID" and "DATA"
// for each record in index order.
void WriteXmdResourceSet(CPStream& stream, std::int16_t& level, OSType type, CPResourceStructure& structure,
                         std::int16_t charset, bool raw);
// The block end "XMD", not indented.
void WriteXmdEnd(CPStream& stream, std::int16_t charset);

// ---- Reading ----------------------------------------------------------------------------------
// A Windows file's texts come back in Mac Roman; any other file is read as Mac Roman. With a
// character set other than kXmdMac or kXmdWindows, tag and value come back empty.

// One line, up to its CR, read whole however long it is. True for a well-formed element: a block
// start or end (`tagOnly`, `closing` telling which; the tag without brackets or slash) or a value
// line (the value unescaped, kept to 255 bytes). `atEnd` tells whether the stream is now at its end.
bool ReadXmdLine(CPStream& stream, std::int16_t charset, StringPtr tag, bool& tagOnly, bool& closing,
                 StringPtr value, bool& atEnd);
// The header, read as Mac text. The creator comes back empty, the character set kXmdMac and the
// date 0 when the header does not give them; the content type and version keep the caller's
// contents. False when the file does not start with "XMD" and "HEADER", its version is not 1, or
// it ends before the header's block end.
bool ReadXmdHeader(CPStream& stream, StringPtr creator, StringPtr contentType, StringPtr contentVersion,
                   std::int16_t& charset, CPDate& date);
// The next line must be the value "COUNT".
bool ReadXmdCount(CPStream& stream, std::int16_t charset, std::int32_t& count, bool& atEnd);
// A "DATA" block: the value of each field whose display name is the tag exactly is set into the
// record; other lines are passed over, and a line that cannot be read ends the block. False when
// the block does not start or the file ends inside it.
bool ReadXmdData(CPStream& stream, void* record, CPDataStructure& structure, std::int16_t charset, bool& atEnd);
// A set block whose type tag the caller has read: an existing id is updated in place, a new one
// added with the set's default name before its fields are read. Records the file does not
// mention stay. A new record under id 0 or a negative id, which no new record can take, is
// passed over and counted in `skipped` when given. False for a misplaced line, an id that is not a 16-bit
// number, or a file that ends before the records it counts.
bool ReadXmdResourceSet(CPStream& stream, CPResourceStructure& structure, std::int16_t charset, bool& atEnd,
                        std::int32_t* skipped = nullptr);
// After the content: nothing to read.
bool ReadXmdEnd(CPStream& stream, std::int16_t charset);

// ---- Documents' blocks ------------------------------------------------------------------------

// One line as a document's reader walks the file: what ReadXmdLine gives, kept between calls.
struct CPXmdLine {
    Str255 tag = {0};
    Str255 value = {0};
    bool tagOnly = false;
    bool closing = false;
    bool atEnd = false;

    bool Read(CPStream& stream, std::int16_t charset);
    bool Is(const char* name) const;
    bool IsOpening(const char* name) const { return tagOnly && !closing && Is(name); }
    bool IsClosing(const char* name) const { return tagOnly && closing && Is(name); }
    bool IsValue(const char* name) const { return !tagOnly && Is(name); }

    // The next line, which must be this block start, block end or value line; false at the end.
    enum class Kind { kOpening, kClosing, kValue };
    bool Next(CPStream& stream, std::int16_t charset, Kind kind, const char* name);
};

// A note's text as value lines: a line is closed before a character once it holds 200
// characters or more; CR, LF and TAB go in as "<CR>", "<LF>" and "<TAB>", never split. No
// line for an empty text.
std::vector<std::string> XmdNoteLines(const std::uint8_t* bytes, std::uint32_t size);
// A "NOTE" block: the count of the note's lines, then each as a "TEXT" value.
void WriteXmdNoteBlock(CPStream& stream, std::int16_t& level, std::int16_t charset, const std::uint8_t* bytes,
                       std::uint32_t size);
// The next lines must be a "NOTE" block; its lines come back joined, their tokens characters
// again, with their count.
bool ReadXmdNoteBlock(CPStream& stream, std::int16_t charset, CPXmdLine& line, std::string& text,
                      std::int32_t& count);
