// The compiled program: the machine steps a loaded program became, stored flat and contiguous.
#include "language/compiled_program.h"

#include <algorithm>

namespace vantor {

static_assert(sizeof(CPunchPoint) <= 48, "a step must stay compact: a matrix can make a million of them");

void CompiledProgram::ReserveMore(std::size_t more)
{
    const std::size_t needed = steps_.size() + more;
    // The room reserved beyond the size was planned for the lines still to come, so it is kept
    // on top of `more`. Never less than doubling, or many small patterns in a row would copy the
    // list each time.
    if (needed > steps_.capacity())
        steps_.reserve(std::max(steps_.capacity() + more, 2 * steps_.capacity()));
}

StepKind CompiledProgram::KeepPrompt(std::string text)
{
    prompts_.push_back(std::move(text));
    return StepKind(prompts_.back());
}

void CompiledProgram::Clear()
{
    decltype(steps_)().swap(steps_);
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
