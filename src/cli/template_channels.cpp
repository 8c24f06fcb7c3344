#include "cli/template_channels.h"

#include "cli/command_support.h"
#include "core/settings/ini_store.h"

namespace faultscope::cli {

const AnalogColumns* FindMadeChannel(const TemplateChannels& made, const std::string& id) {
    for (const bool trimmed : {false, true}) {
        for (std::size_t i = 0; i < made.size(); ++i) {
            const std::string& name = (*made.store)[i].info.ch_id;
            if (trimmed
                    ? QString::fromStdString(name).trimmed() == QString::fromStdString(id).trimmed()
                    : name == id) {
                return &(*made.store)[i].columns;
            }
        }
    }
    return nullptr;
}

TemplateChannels MakeTemplateChannels(RecordSession& session, MessageSink& say, std::ostream& err) {
    session.OpenTemplate(say);
    session.MakeSavedFormulaChannels();
    TemplateChannels made{.store = &session.FormulaChannels()};
    for (std::size_t i = 0; i < made.size(); ++i) {
        const QString name = QString::fromStdString((*made.store)[i].info.ch_id);
        made.saved.push_back(
            ReadSavedChart(session.Template()->Ini(), name).value_or(SavedChart{}));
    }
    const IniStore& ini = session.Template()->Ini();
    for (const QString& key : ini.ReadSection(kChartCreateSection)) {
        const QString name = ini.ReadString(kChartCreateSection, key);
        if (FindMadeChannel(made, name.toStdString()) == nullptr) {
            made.failed.append(name);
            err << "faultscope-cli: the template's channel " << name.toStdString()
                << " was not made\n";
        }
    }
    PrintWarnings(session.TakeTraceWarnings(), err);
    return made;
}

}  // namespace faultscope::cli
