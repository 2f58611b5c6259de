/*
 * Reads a file into a string of its own and hands it over only when the length read matches the
 * file's size, so a short read counts as failure.
 */
#include "app/services/mail/MailFiles.h"

#include "framework/foundation/io/CPFileStream.h"

bool ReadMailFileBytes(const CPFileSpec& file, std::string& bytes) {
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(file);
        stream.Open(CPFileStream::kRead);
        std::string read(stream.GetSize(), '\0');
        std::uint32_t length = static_cast<std::uint32_t>(read.size());
        stream.Read(read.data(), length);
        stream.Close();
        if (length != read.size())
            return false;
        bytes = std::move(read);
        return true;
    } catch (...) {
        return false;
    }
}
