// The compiled program: the machine steps a loaded program became, stored flat and contiguous.
#include "language/compiled_program.h"

#include <algorithm>

namespace vantor {

static_assert(sizeof(CPunchPoint) <= 48, "a step must stay compact: a matrix can make a million of them");

void CompiledProgram::ReserveMore(std::size_t more)
{
    const std::size_t needed = steps_.size() + more;
    // Never less than doubling, or many small patterns in a row would copy the list each time.
    if (needed > steps_.capacity())
        steps_.reserve(std::max(needed, 2 * steps_.capacity()));
}

StepKind CompiledProgram::KeepPrompt(std::string text)
{
    prompts_.push_back(std::move(text));
    return StepKind(prompts_.back());
}

void CompiledProgram::Clear()
{
    std::vector<CPunchPoint>().swap(steps_);
    prompts_.clear();
}

std::size_t CompiledProgram::BytesUsed() const
{
    std::size_t bytes = steps_.capacity() * sizeof(CPunchPoint);
    for (const std::string& prompt : prompts_)
        bytes += prompt.capacity() + sizeof(std::string);
    return bytes;
}

} // namespace vantor
