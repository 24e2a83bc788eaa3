// One saved state of the counter store: every value by name, numbered, with a checksum, in a
// block of fixed size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// The store file is two such blocks; each save writes a whole one.
inline constexpr std::size_t kCounterRecordSize = 4096;

struct CounterRecord {
    std::uint64_t Sequence = 0;  // higher is newer
    std::map<std::string, std::uint32_t> Values;
};

// The block for `record`: a header (magic, sequence, length, CRC-32 of all of it) and the values
// as "name=value" lines, padded with zeros to kCounterRecordSize. Nothing when the values do not
// fit the block, or a name holds '=' or a line break.
std::optional<std::string> EncodeCounterRecord(const CounterRecord& record);

// The record in `block`, or nothing when it is not one whole record: a block cut short by a
// power loss, never written, or damaged fails its checksum.
std::optional<CounterRecord> DecodeCounterRecord(std::string_view block);

// CRC-32 (IEEE 802.3, as zlib computes it) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

} // namespace vantor
