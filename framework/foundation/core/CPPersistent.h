#pragma once
// Objects that write themselves to a stream and read themselves back.

struct CPDataEncoding;
class CPStream;

class CPPersistent {
public:
    virtual ~CPPersistent() = default;
    virtual void Read(CPStream& stream, const CPDataEncoding& encoding) = 0;
    virtual void Write(CPStream& stream, const CPDataEncoding& encoding) = 0;
};
