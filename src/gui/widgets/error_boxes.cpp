#include "gui/widgets/error_boxes.h"

#include <exception>
#include <new>

#include "core/base/error.h"

namespace faultscope {
namespace {

QString TextOf(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

}  // namespace

std::optional<QString> FailureOf(const std::function<void()>& command, Failures failures) {
    if (failures == Failures::Core) {
        try {
            command();
        } catch (const Error& e) {
            return TextOf(e);
        }
        return std::nullopt;
    }
    try {
        command();
    } catch (const std::bad_alloc& e) {
        if (failures == Failures::AnyWithMemory) {
            return QString::fromUtf8(kOutOfMemoryText);
        }
        return TextOf(e);
    } catch (const std::exception& e) {
        return TextOf(e);
    }
    return std::nullopt;
}

bool RunShowingErrors(MessageSink& messages, const std::function<void()>& command,
                      const ErrorBox& box) {
    const std::optional<QString> failure = FailureOf(command, box.failures);
    if (failure) {
        messages.Show(MessageIcon::Error, box.caption, *failure);
    }
    return !failure;
}

}  // namespace faultscope
