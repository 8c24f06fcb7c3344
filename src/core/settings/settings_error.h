#pragma once

#include "core/base/error.h"

namespace faultscope {

// A settings file that could not be read or written; the message (UTF-8) is the one the user sees.
class SettingsError : public Error {
  public:
    using Error::Error;
};

}  // namespace faultscope
