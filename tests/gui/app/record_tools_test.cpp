// The tool windows of a record, driven through the main window's commands: each opens once over
// its record, comes to the front again when asked for again, and hides with its record or not as
// its kind does.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

#include "support/main_window_fixture.h"

namespace faultscope {
namespace {

struct ToolCase {
    const char* action;
    const char* title;
    // The caption names the record, and the tool hides while another record is active.
    bool followsRecord;
};

const ToolCase kTools[] = {
    {"actEvents", "События", true},
    {"actImpedance", "Годограф сопротивления", true},
    {"actFaultLocation", "Место повреждения", true},
    {"actChanelView", "Настройка видимости каналов", false},
};

class RecordToolsTest : public test::MainWindowFixture {
  protected:
    QString RecordToOpen() const override { return test::DemoRecord(); }

    // The windows of `record` whose caption starts with `title`.
    static std::vector<QWidget*> Windows(const RecordWindow& record, const QString& title) {
        std::vector<QWidget*> found;
        for (QWidget* w : record.findChildren<QWidget*>()) {
            if (w->isWindow() && w->windowTitle().startsWith(title)) {
                found.push_back(w);
            }
        }
        return found;
    }
};

TEST_F(RecordToolsTest, EachToolOpensOnceOverItsRecordAndFollowsItAsItsKindDoes) {
    RecordWindow* record = window_;
    const QRect area(record->mapToGlobal(QPoint(0, 0)), record->size());
    std::vector<QWidget*> tools;
    for (const ToolCase& tool : kTools) {
        SCOPED_TRACE(tool.action);
        Trigger(tool.action);
        Trigger(tool.action);
        const std::vector<QWidget*> open = Windows(*record, tool.title);
        ASSERT_EQ(open.size(), 1u);
        QWidget* w = open.front();
        EXPECT_TRUE(w->isVisible());
        const QString named = QString(tool.title) + " — " + record->windowTitle();
        EXPECT_EQ(w->windowTitle(), tool.followsRecord ? named : QString(tool.title));
        EXPECT_TRUE(area.intersects(w->geometry()));
        tools.push_back(w);
    }

    QMdiSubWindow* mine = Area()->activeSubWindow();
    OpenLoaded(test::DemoRecord());
    QApplication::processEvents();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(tools[i]->isVisible(), !kTools[i].followsRecord) << kTools[i].action;
    }
    Area()->setActiveSubWindow(mine);
    QApplication::processEvents();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        EXPECT_TRUE(tools[i]->isVisible()) << kTools[i].action;
    }
}

}  // namespace
}  // namespace faultscope
