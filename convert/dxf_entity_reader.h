// The entities of a DXF drawing's ENTITIES section, one at a time, each with its group pairs.
#pragma once

#include "convert/dxf_pair_reader.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vantor {

// An entity starts with a group 0 whose value is its type; its pairs run to the next group 0.
// Only that value is a type: a layer, a text or a block named CIRCLE is a value of another group.
struct DxfEntity {
    std::string_view type;
    std::size_t line = 0;         // the line of the group 0 that starts it
    std::vector<DxfPair> pairs;   // in file order, without the starting group 0
    bool cutOff = false;          // the file ended, or could no longer be read, inside it

    // The value of the entity's first pair with this group code.
    std::optional<std::string_view> First(int code) const;
};

enum class DxfSectionEnd {
    Open,        // still being read
    Ended,       // by its ENDSEC (or the file's EOF)
    FileEnded,   // the text ended inside the section
    Unreadable,  // a group code line that is not a number stopped the reading
};

class DxfEntityReader {
public:
    explicit DxfEntityReader(std::string_view drawing) : pairs_(drawing) {}

    // Reads up to the start of the ENTITIES section (a group 0 SECTION followed by a group 2
    // ENTITIES); false when the text holds none. Lines that are not group codes are passed over
    // here, as they would be by any reader looking for the section.
    bool FindEntities();

    // The next entity of the section (`entity`'s buffers are reused); false at the section's end.
    bool Next(DxfEntity& entity);

    DxfSectionEnd SectionEnd() const { return end_; }
    // The line where the reading stopped: the unreadable line, or the file's last line.
    std::size_t StopLine() const { return stopLine_; }

    // After the section's end: true when the file's closing group 0 EOF follows.
    bool FindsEndOfFile();

private:
    DxfRead Read(DxfPair& pair);
    bool StartEntity(DxfEntity& entity);
    void Stop(DxfSectionEnd end);

    DxfPairReader pairs_;
    std::optional<DxfPair> pending_;  // a pair read ahead: the group 0 that ended an entity
    DxfSectionEnd end_ = DxfSectionEnd::Open;
    std::size_t stopLine_ = 0;
    bool endOfFileSeen_ = false;
};

} // namespace vantor
