#pragma once
// A stream over a string, for building or reading text in memory.

#include <base/Stream.h>

class TStringStream : public TStream {
public:
    // A stream over data, positioned at its start.
    explicit TStringStream(String data = String()) : FData(std::move(data)) {}

    Integer Read(void* buffer, Integer count) override;
    // Overwrites at the position and extends the string past its end; the bytes after the
    // written ones stay.
    Integer Write(const void* buffer, Integer count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    // The length of the string.
    Int64 GetSize() override { return static_cast<Int64>(FData.size()); }
    void SetSize(Int64 size) override;

    // Reads up to count bytes at the position.
    String ReadString(Integer count);
    // Writes the bytes of s at the position.
    void WriteString(const String& s);
    // The string the stream holds.
    const String& DataString() const { return FData; }

private:
    String FData;
    Int64 FPosition = 0;
};
