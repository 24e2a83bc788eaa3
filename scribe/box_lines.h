// Which source line each box of a load is about, from what the load's stages left in the document.
#pragma once

#include "app/program_document.h"
#include "platform/testing/recording_prompter.h"
#include "scribe/check_box.h"

#include <vector>

namespace vantor::scribe {

// `shown` are the boxes of one load of `doc`, in order. The stages number lines in their own
// ways (the checker by source line, the parser by checked line, the structure check and the
// expansion by statement, the compiler by source line from 1): each is mapped to the source line.
std::vector<CheckBox> LocateBoxes(const CMardekDoc& doc, const std::vector<RecordedMessage>& shown);

} // namespace vantor::scribe
