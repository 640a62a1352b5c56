#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/number_text.h"

namespace calc {
namespace {

// Sets an environment variable for the scope and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* saved = std::getenv(name)) saved_ = saved;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// The build generates ru_RU.UTF-8 into CALC87_TEST_LOCALES, so the comma comes from a real
// user locale; LC_ALL outranks whatever LANG or LC_NUMERIC the run has.
TEST(DecimalMark, FromTheUserLocale) {
    const ScopedEnvironment locales("LOCPATH", CALC87_TEST_LOCALES);
    const struct {
        const char* locale;
        char mark;
    } cases[] = {
        {"ru_RU.UTF-8", ','}, {"C", '.'}, {"no_SUCH.locale", '.'},  // unreadable: falls back to "."
    };
    for (const auto& c : cases) {
        const ScopedEnvironment user("LC_ALL", c.locale);
        SetDecimalMark('#');
        RefreshDecimalMark();
        EXPECT_EQ(DecimalMark(), c.mark) << c.locale;
    }
    SetDecimalMark('.');
}

}  // namespace
}  // namespace calc
