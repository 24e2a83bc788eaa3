// The blocks of the counter file: what is read back, and what is taken for no record at all.
#include "platform/posix/counter_record.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// 0xFFFFEC78 is -5000 held as an unsigned 32-bit value (4294967296 - 5000). Beside it stand a zero
// and a non-ASCII name, which must come back as exactly as the plain ones.
const CounterRecord kRecord{41, {{"--", 21}, {"已钻孔数", 17}, {"axisActposX", 0xFFFFEC78}, {"GJY", 0}}};

TEST(CounterRecord, ABlockReadsBackAsWritten)
{
    const std::optional<std::string> block = EncodeCounterRecord(kRecord);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->size(), kCounterRecordSize);
    const std::optional<CounterRecord> read = DecodeCounterRecord(*block);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Sequence, 41u);
    EXPECT_EQ(read->Values, kRecord.Values);
}

TEST(CounterRecord, ABlockThatIsNotWholeIsNoRecord)
{
    const std::string block = EncodeCounterRecord(kRecord).value();
    // The rows take bytes 0 to 19 as the header, with the sequence at byte 8, and the values from
    // byte 20. If the layout changes, these offsets must move with it, or a row damages something
    // other than its name says.
    const std::size_t payloadStart = 20;
    struct Row {
        std::string name;
        std::string bytes;
    };
    std::string flippedValue = block;
    flippedValue[payloadStart + 3] ^= 0x01;
    std::string flippedSequence = block;
    flippedSequence[8] ^= 0x01;
    // Header and payload are each intact, from sequences 41 and 42, so only a check that ties the
    // two together can refuse the pair.
    std::string newHeaderOldPayload = EncodeCounterRecord({42, {{"--", 22}}}).value();
    newHeaderOldPayload.replace(0, 20, block.substr(0, 20));
    const Row rows[] = {
        {"NeverWritten", std::string(kCounterRecordSize, '\0')},
        {"CutShortInTheHeader", block.substr(0, 12)},
        {"CutShortInTheValues", block.substr(0, payloadStart + 10)},
        {"OneBitOfAValueFlipped", flippedValue},
        {"OneBitOfTheSequenceFlipped", flippedSequence},
        {"HeaderOfOneSavePayloadOfAnother", newHeaderOldPayload},
        {"Text", std::string("VCNT") + std::string(kCounterRecordSize - 4, 'x')},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecodeCounterRecord(row.bytes), std::nullopt) << row.name;
}

TEST(CounterRecord, ValuesThatCannotBeKeptAreRefusedWhole)
{
    EXPECT_EQ(EncodeCounterRecord({1, {{"a=b", 1}}}), std::nullopt);
    EXPECT_EQ(EncodeCounterRecord({1, {{"two\nlines", 1}}}), std::nullopt);
    // A name as long as the whole block leaves no room for the header.
    EXPECT_EQ(EncodeCounterRecord({1, {{std::string(kCounterRecordSize, 'n'), 1}}}), std::nullopt);
}

TEST(CounterRecord, ChecksumIsTheStandardCrc32)
{
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

} // namespace
} // namespace vantor
