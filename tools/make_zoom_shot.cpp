// Writes a picture of a record zoomed to one cycle of its nominal frequency after the trigger,
// the cursor in the middle of it: how a record of millions of samples looks at the scale of its
// samples. With --fundamental, the curves of the fundamental's RMS are shown too, analysed for
// every channel as the window does. Run under a virtual X server:
//   xvfb-run -a -s "-screen 0 1920x1000x24" build/release/tools/make_zoom_shot BIG.cfg zoom.png
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "gui/app/main_window.h"
#include "gui/app/record_window.h"
#include "gui/document/record_document.h"
#include "gui/views/time_line.h"
#include "screenshot_support.h"

int main(int argc, char** argv) {
    using namespace faultscope;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Faultscope");
    const bool fundamental = argc == 4 && std::strcmp(argv[3], "--fundamental") == 0;
    if (argc != 3 && !fundamental) {
        std::fprintf(stderr, "usage: make_zoom_shot RECORD.cfg OUT.png [--fundamental]\n");
        return 2;
    }
    MainWindow main(nullptr);
    main.setGeometry(0, 0, 1900, 1000);
    main.show();
    RecordWindow* window = tools::OpenMaximized(main, QString::fromLocal8Bit(argv[1]));
    if (window == nullptr) {
        return 1;
    }
    RecordDocument* doc = window->Document();
    if (fundamental) {
        doc->SetHarmonicVisible(1, true);
    }
    const double cycleMs = 1000.0 / doc->ConfigFile().freq;
    doc->TimeLineView()->ShowRange(0.0, cycleMs);
    doc->MoveCursorTo(cycleMs / 2.0);
    return tools::SaveScreenWhenSettled(QString::fromLocal8Bit(argv[2]));
}
