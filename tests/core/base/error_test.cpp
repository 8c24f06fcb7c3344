#include "core/base/error.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>

#include "core/fault/zone_characteristic.h"
#include "core/fault/zone_points_file.h"
#include "core/formula/formula_error.h"
#include "core/record/cfg_parser.h"
#include "core/record/load_error.h"
#include "core/session/record_cut.h"
#include "core/settings/settings_error.h"

namespace faultscope {
namespace {

// What one catch of Error, as a window makes it, reads; a note when the error slips past.
std::string CaughtAsError(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const Error& e) {
        return e.what();
    } catch (...) {
        return "not an Error";
    }
    return "nothing raised";
}

TEST(Error, EveryTypedErrorOfTheCoreIsCaughtAsOneWithItsText) {
    const struct {
        const char* type;
        std::function<void()> raise;
    } cases[] = {
        {"LoadError", [] { throw LoadError("Ошибка загрузки"); }},
        {"ConfigRuleError", [] { throw ConfigRuleError("Ошибка загрузки"); }},
        {"FormulaError", [] { throw FormulaError("Ошибка загрузки", 3); }},
        {"FormulaBoxError", [] { throw FormulaBoxError("Ошибка загрузки"); }},
        {"SettingsError", [] { throw SettingsError("Ошибка загрузки"); }},
        {"CutError", [] { throw CutError("Ошибка загрузки"); }},
        {"PointsFileError", [] { throw PointsFileError(QStringLiteral("Ошибка загрузки")); }},
        {"ZoneError", [] { throw ZoneError("Ошибка загрузки"); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaughtAsError(c.raise), "Ошибка загрузки") << c.type;
    }
}

TEST(Error, ACancelledLoadIsNoErrorForTheUser) {
    EXPECT_EQ(CaughtAsError([] { throw LoadCancelled(); }), "not an Error");
}

}  // namespace
}  // namespace faultscope
