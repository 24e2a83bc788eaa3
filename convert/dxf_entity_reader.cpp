// Finding the ENTITIES section and reading its entities as group pairs.
#include "convert/dxf_entity_reader.h"

namespace vantor {
namespace {

// Walks a drawing pair by pair, first to the ENTITIES section and then entity by entity until the
// section ends. FindEntities has to succeed before Next is called, since Next takes the first
// group 0 it meets as an entity. All pairs come through Read, which hands out a pair put back
// earlier before it asks for a new one. Once the end state leaves Open, Next returns false, and
// the end state and stop line tell how the reading finished.
bool Is(const DxfPair& pair, int code, std::string_view value)
{
    return pair.code == code && pair.value == value;
}

} // namespace

std::optional<std::string_view> DxfEntity::First(int code) const
{
    for (const DxfPair& pair : pairs) {
        if (pair.code == code) {
            return pair.value;
        }
    }
    return std::nullopt;
}

DxfRead DxfEntityReader::Read(DxfPair& pair)
{
    if (pending_) {
        pair = *pending_;
        pending_.reset();
        return DxfRead::Pair;
    }
    return pairs_.Next(pair);
}

bool DxfEntityReader::FindEntities()
{
    DxfPair pair;
    // True only while the previous pair was a group 0 SECTION, so the name has to follow at once.
    // After SECTION and then HEADER the flag drops and the search goes on; a group 2 ENTITIES
    // elsewhere does not count.
    bool afterSection = false;
    for (;;) {
        const DxfRead read = Read(pair);
        if (read == DxfRead::End) {
            return false;
        }
        if (read == DxfRead::Unreadable) {
            afterSection = false;
            continue;
        }
        if (afterSection && Is(pair, 2, "ENTITIES")) {
            return true;
        }
        afterSection = Is(pair, 0, "SECTION");
    }
}

void DxfEntityReader::Stop(DxfSectionEnd end)
{
    end_ = end;
    stopLine_ = pairs_.LineNumber();
}

// Pairs between the section's name and its first entity belong to no entity and are passed over.
bool DxfEntityReader::StartEntity(DxfEntity& entity)
{
    DxfPair pair;
    for (;;) {
        const DxfRead read = Read(pair);
        if (read == DxfRead::End) {
            Stop(DxfSectionEnd::FileEnded);
            return false;
        }
        if (read == DxfRead::Unreadable) {
            Stop(DxfSectionEnd::Unreadable);
            return false;
        }
        if (pair.code != 0) {
            continue;
        }
        if (pair.value == "ENDSEC" || pair.value == "EOF") {
            // An EOF met here is already consumed, so it is remembered; otherwise FindsEndOfFile
            // would look for a second one.
            endOfFileSeen_ = pair.value == "EOF";
            Stop(DxfSectionEnd::Ended);
            return false;
        }
        entity.type = pair.value;
        entity.line = pair.line;
        // The caller's entity is reused, so the pairs and the cut-off mark of the previous one
        // have to go.
        entity.pairs.clear();
        entity.cutOff = false;
        return true;
    }
}

bool DxfEntityReader::Next(DxfEntity& entity)
{
    if (end_ != DxfSectionEnd::Open || !StartEntity(entity)) {
        return false;
    }
    DxfPair pair;
    for (;;) {
        const DxfRead read = Read(pair);
        if (read == DxfRead::Pair && pair.code == 0) {
            // This group 0 belongs to the next entity or is the section's end. Without putting it
            // back, a CIRCLE straight after another CIRCLE would be skipped.
            pending_ = pair;
            return true;
        }
        if (read == DxfRead::Pair) {
            entity.pairs.push_back(pair);
            continue;
        }
        // The entity is handed over cut off; the next call ends the section.
        entity.cutOff = true;
        Stop(read == DxfRead::End ? DxfSectionEnd::FileEnded : DxfSectionEnd::Unreadable);
        return true;
    }
}

bool DxfEntityReader::FindsEndOfFile()
{
    // A section that is still open, or that was broken off, has no proper end for the closing EOF
    // to follow.
    if (end_ != DxfSectionEnd::Ended) {
        return false;
    }
    DxfPair pair;
    while (!endOfFileSeen_) {
        const DxfRead read = Read(pair);
        if (read == DxfRead::End) {
            return false;
        }
        // Unreadable lines after the section are passed over; only the end of the text stops the
        // search without success.
        endOfFileSeen_ = read == DxfRead::Pair && Is(pair, 0, "EOF");
    }
    return true;
}

} // namespace vantor
