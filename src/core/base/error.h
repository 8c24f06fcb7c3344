#pragma once

#include <stdexcept>

namespace faultscope {

// What the user reads when a record does not fit in memory, in the windows and on the command
// line alike.
inline constexpr char kOutOfMemoryText[] = "Недостаточно памяти для загрузки осциллограммы";

// The base of every error the core raises: what() is the text the user reads (UTF-8), or, for
// the formula evaluator's own failures, the text a caller words into one. A window or the command
// line that shows any failure of the core catches this one type.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace faultscope
