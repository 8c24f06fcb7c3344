#pragma once

#include <stdexcept>
#include <string>

#include "core/base/error.h"

namespace faultscope {

// An error that carries the message the user is shown (UTF-8).
class LoadError : public Error {
  public:
    using Error::Error;
};

// Raised when the user closes a record window while its record is still loading. Not an Error:
// it carries nothing for the user to read, so a catch of every failure never shows it.
class LoadCancelled : public std::runtime_error {
  public:
    LoadCancelled() : std::runtime_error("load cancelled") {}
};

}  // namespace faultscope
