// Encoding and checking one block of the counter store.
#include "platform/posix/counter_record.h"

#include <array>
#include <cstring>

namespace vantor {

namespace {

// Turns a counter state into a self-checking block and back. Encoding builds the "name=value"
// lines, puts length and sequence in front, and stores the checksum last because it covers all of
// them. Decoding goes through magic, length and checksum before it parses a line, so each step
// relies only on what the previous ones proved. Both directions call BlockCrc, which keeps them
// agreed on the bytes covered.
constexpr std::string_view kMagic = "VCNT";
// magic (4), payload length (4), sequence (8), CRC-32 (4); the payload follows.
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kCrcOffset = 16;

// Each entry is the result of shifting one byte value through the reflected polynomial bit by bit,
// so Crc32 needs one lookup per byte instead of eight steps.
std::array<std::uint32_t, 256> CrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Lowest byte first, whatever the machine's byte order: 300 in 4 bytes becomes 2C 01 00 00. The
// target bytes must already exist in `out`.
void PutLittleEndian(std::string& out, std::size_t at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetLittleEndian(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

// The checksum covers the header with its CRC field as zeros, and the payload.
std::uint32_t BlockCrc(std::string_view block, std::size_t payloadLength)
{
    // Works on a copy, so the stored checksum in the caller's block stays in place for the
    // comparison.
    std::string covered(block.substr(0, kHeaderSize + payloadLength));
    PutLittleEndian(covered, kCrcOffset, 0, 4);
    return Crc32(covered);
}

bool ParsePayload(std::string_view payload, std::map<std::string, std::uint32_t>& values)
{
    while (!payload.empty()) {
        const std::size_t end = payload.find('\n');
        const std::size_t equals = payload.find('=');
        // An '=' beyond the line break belongs to a later line, so this line has none.
        if (end == std::string_view::npos || equals == std::string_view::npos || equals > end)
            return false;
        std::uint64_t value = 0;
        const std::string_view digits = payload.substr(equals + 1, end - equals - 1);
        // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow the 64-bit
        // sum; the range check below rejects the rest, such as 4294967296.
        if (digits.empty() || digits.size() > 10)
            return false;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (value > 0xFFFFFFFFu)
            return false;
        values[std::string(payload.substr(0, equals))] = static_cast<std::uint32_t>(value);
        payload.remove_prefix(end + 1);
    }
    return true;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::optional<std::string> EncodeCounterRecord(const CounterRecord& record)
{
    std::string payload;
    for (const auto& [name, value] : record.Values) {
        // Either character in a name would make ParsePayload split the line in the wrong place.
        if (name.find_first_of("=\n") != std::string::npos)
            return std::nullopt;
        payload += name;
        payload += '=';
        payload += std::to_string(value);
        payload += '\n';
    }
    if (kHeaderSize + payload.size() > kCounterRecordSize)
        return std::nullopt;
    std::string block(kCounterRecordSize, '\0');
    block.replace(0, kMagic.size(), kMagic);
    PutLittleEndian(block, 4, payload.size(), 4);
    PutLittleEndian(block, 8, record.Sequence, 8);
    block.replace(kHeaderSize, payload.size(), payload);
    PutLittleEndian(block, kCrcOffset, BlockCrc(block, payload.size()), 4);
    return block;
}

std::optional<CounterRecord> DecodeCounterRecord(std::string_view block)
{
    if (block.size() < kHeaderSize || block.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    const std::size_t length = GetLittleEndian(block, 4, 4);
    // The size check above keeps this subtraction from wrapping; the bound must hold before
    // BlockCrc and the parser use the length.
    if (length > block.size() - kHeaderSize)
        return std::nullopt;
    if (GetLittleEndian(block, kCrcOffset, 4) != BlockCrc(block, length))
        return std::nullopt;
    CounterRecord record;
    record.Sequence = GetLittleEndian(block, 8, 8);
    if (!ParsePayload(block.substr(kHeaderSize, length), record.Values))
        return std::nullopt;
    return record;
}

} // namespace vantor
