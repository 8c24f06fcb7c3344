#pragma once

#include <QStringList>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "core/formula/formula_channel.h"
#include "core/session/record_session.h"
#include "core/viewtemplate/view_template.h"

namespace faultscope::cli {

// The formula channels saved with a record, made again over it.
struct TemplateChannels {
    const FormulaChannelStore* store = nullptr;
    std::vector<SavedChart> saved;  // the definition of (*store)[i]
    QStringList failed;             // the template's channels that could not be made

    [[nodiscard]] std::size_t size() const noexcept { return store != nullptr ? store->size() : 0; }
};

// Makes the formula channels of the record's template as the window does when it opens the
// record; what cannot be made is told on `err` and left out. The template keeps `say` for as
// long as the session lives.
[[nodiscard]] TemplateChannels MakeTemplateChannels(RecordSession& session, MessageSink& say,
                                                    std::ostream& err);

// A formula channel of the template by its exact name, or by its name without blanks around.
[[nodiscard]] const AnalogColumns* FindMadeChannel(const TemplateChannels& made,
                                                   const std::string& id);

}  // namespace faultscope::cli
