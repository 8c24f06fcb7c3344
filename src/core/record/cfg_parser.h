#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/record/date_time.h"
#include "core/record/load_error.h"
#include "core/record/record_config.h"

namespace faultscope {

// A configuration file that breaks one of the record model's rules (a revision other than 1999,
// channel counts that do not add up, a missing unit, a scale out of range); what() names the rule.
// The loader tells it apart from a plain LoadError only by the words it puts before it.
class ConfigRuleError : public LoadError {
  public:
    using LoadError::LoadError;
};

// The configuration of the lines of a configuration file. Raises ConfigRuleError when the file
// breaks one of the record model's rules, and LoadError when a field does not convert, a line is
// missing, or a date line is malformed.
[[nodiscard]] RecordConfig ParseCfgFile(const std::vector<std::string>& lines);

// Converts a date-time line: day/month/year,hour:minute:second.fraction (month and day are
// swapped when the month is above 12). Raises LoadError.
DateTime CfgStrToDateTime(std::string_view text);

}  // namespace faultscope
