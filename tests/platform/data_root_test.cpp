/*
 * Sets the real process environment for each row and checks which folder the lookup answers with:
 * a non-empty variable just as it stands, otherwise the fixed default.
 */
#include "platform/data_root.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantor {
namespace {

TEST(DataRoot, EnvironmentVariableWinsWhenSetAndNotEmpty)
{
    const struct {
        const char* name;
        const char* value;  // nullptr: unset
        const char* root;
    } cases[] = {
        {"set", "/srv/machine data", "/srv/machine data"},
        {"unset", nullptr, "/var/lib/vantor"},
        {"empty", "", "/var/lib/vantor"},
        {"kept as given, trailing slash and all", "/data/", "/data/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // setenv cannot express an unset variable, so a null value removes what the row before
        // left.
        if (c.value)
            ::setenv("VANTOR_DATA_ROOT", c.value, 1);
        else
            ::unsetenv("VANTOR_DATA_ROOT");
        EXPECT_EQ(ResolveDataRoot(), c.root);
    }
    ::unsetenv("VANTOR_DATA_ROOT");
}

} // namespace
} // namespace vantor
