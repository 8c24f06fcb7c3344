// Vector diagrams of the demo record opened from the main window, following clicks on the
// strips, copied as pictures, with a zone and a user polygon from their dialog.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>
#include <map>

#include "core/fault/phasor_math.h"
#include "core/fault/zone_characteristic.h"
#include "core/fault/zone_points_file.h"
#include "gui/chart/arrow_series.h"
#include "gui/chart/axis.h"
#include "gui/chart/chart.h"
#include "gui/chart/point_series.h"
#include "gui/chart/vertical_line.h"
#include "gui/dialogs/zone_dialog.h"
#include "gui/views/analog_strip.h"
#include "gui/views/analog_strip_list.h"
#include "gui/views/phasor_diagram.h"
#include "gui/views/phasor_source.h"
#include "support/main_window_fixture.h"

namespace faultscope {
namespace {

class PhasorDiagramWindowTest : public test::MainWindowFixture {
  protected:
    QString RecordToOpen() const override { return test::DemoRecord(); }
    PhasorDiagram* Open(const char* action = "actRoundOscil") {
        const std::size_t before = doc_->PhasorDiagrams().size();
        Trigger(action);
        EXPECT_EQ(doc_->PhasorDiagrams().size(), before + 1);
        return doc_->PhasorDiagrams().back();
    }
    void ClickStrip(double ms) {
        Chart* cht = doc_->AnalogStrips()->Strips()[0]->ChartWidget();
        QTest::mouseClick(cht, Qt::LeftButton, {}, QPoint(std::lround(cht->XToPixel(ms)), 30));
    }
    // Each arrow is the RMS of the fundamental at the cursor in the direction of its angle,
    // scaled so that the largest of its kind (the demo's currents in A, voltages in kV) is as
    // long as the largest of all.
    void ExpectArrowsAtCursor(const PhasorDiagram& d, bool rms = true) {
        const auto& strips = doc_->AnalogStrips()->Strips();
        const auto& arrows = d.PhasorArrows()->Arrows();
        ASSERT_EQ(arrows.size(), strips.size());
        std::map<QuantityKind, double> kindMax;
        double largest = 0.0;
        for (const AnalogStrip* strip : strips) {
            const PhasorReading r = *PhasorAtCursor(*strip);
            const double m = std::abs(rms ? r.rms1 : r.value);
            double& kind = kindMax[KindOfUnit(strip->Info().uu)];
            kind = std::max(kind, m);
            largest = std::max(largest, m);
        }
        EXPECT_EQ(kindMax.size(), 2u);
        for (std::size_t i = 0; i < strips.size(); ++i) {
            const PhasorReading r = *PhasorAtCursor(*strips[i]);
            const double m =
                (rms ? r.rms1 : r.value) * largest / kindMax[KindOfUnit(strips[i]->Info().uu)];
            const double phi = r.angle * M_PI / 180.0;
            EXPECT_NEAR(arrows[i].to.x(), m * std::cos(phi), 1e-9 * (1 + std::abs(m)));
            EXPECT_NEAR(arrows[i].to.y(), m * std::sin(phi), 1e-9 * (1 + std::abs(m)));
        }
    }
};

TEST_F(PhasorDiagramWindowTest, ADiagramFollowsTheCursorWhileItsBoxIsTicked) {
    PhasorDiagram* d = Open();
    // The caption names the record the diagram belongs to.
    EXPECT_EQ(d->windowTitle(), "Круговая диаграмма — " + window_->windowTitle());
    EXPECT_EQ(d->Items().size(), doc_->AnalogStrips()->Strips().size());
    ExpectArrowsAtCursor(*d);
    ClickStrip(30.0);
    ASSERT_NEAR(doc_->AnalogStrips()->Strips()[0]->Cursor()->Value(), 30.0, 0.5);
    ExpectArrowsAtCursor(*d);
    const auto* cursorTime = d->findChild<QLabel*>("pnlT");
    const auto* phasorPanel = d->findChild<QWidget*>("pnlROscil");
    auto* halfTurn = d->findChild<QRadioButton*>("rb180");
    ASSERT_NE(cursorTime, nullptr);
    ASSERT_NE(phasorPanel, nullptr);
    ASSERT_NE(halfTurn, nullptr);
    auto* followCursor = phasorPanel->findChild<QCheckBox*>("chk", Qt::FindDirectChildrenOnly);
    ASSERT_NE(followCursor, nullptr);
    EXPECT_EQ(cursorTime->text(), "T=30.0");
    // The scale is the longest arrow.
    double longest = 0.0;
    for (const auto& arrow : d->PhasorArrows()->Arrows()) {
        longest = std::max(longest, std::hypot(arrow.to.x(), arrow.to.y()));
    }
    EXPECT_NEAR(d->ChartWidget()->LeftAxis()->Maximum(), 1.1 * longest, 1e-9 * longest);

    // Cleared, it stays at its sample; a new angle mode redraws it at the strips' cursor.
    followCursor->click();
    const auto before = d->PhasorArrows()->Arrows();
    ClickStrip(120.0);
    EXPECT_EQ(d->PhasorArrows()->Arrows().front().to, before.front().to);
    EXPECT_EQ(cursorTime->text(), "T=30.0");
    halfTurn->click();
    ExpectArrowsAtCursor(*d);
    EXPECT_EQ(cursorTime->text(), "T=120.0");
}

TEST_F(PhasorDiagramWindowTest, InstantaneousDiagramsAndClosingOneOfSeveral) {
    PhasorDiagram* rms = Open();
    PhasorDiagram* values = Open("actRoundOscilCurentValue");
    ClickStrip(10.0);
    ExpectArrowsAtCursor(*values, false);
    ExpectArrowsAtCursor(*rms, true);
    values->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(doc_->PhasorDiagrams().size(), 1u);
    EXPECT_EQ(doc_->PhasorDiagrams().front(), rms);
    ClickStrip(20.0);  // the closed one is no longer asked
    ExpectArrowsAtCursor(*rms, true);
}

TEST_F(PhasorDiagramWindowTest, CtrlAltROnlyResetsTheValueZoom) {
    Trigger("actYZoomIn");
    const double zoomed = doc_->AnalogStrips()->Zoom().max;
    QTest::keyClick(main_.get(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_GT(doc_->AnalogStrips()->Zoom().max, zoomed);
    EXPECT_TRUE(doc_->PhasorDiagrams().empty());
    EXPECT_TRUE(main_->Action("actRoundOscil")->shortcut().isEmpty());
    EXPECT_EQ(main_->findChild<QMenu*>("pmRoundOscil")->actions().front(),
              main_->Action("actRoundOscilCurentValue"));
}

TEST_F(PhasorDiagramWindowTest, NoShownChannelIsToldAndOpensNothing) {
    for (AnalogStrip* strip : doc_->AnalogStrips()->Strips()) {
        strip->hide();
    }
    Trigger("actRoundOscil");
    EXPECT_TRUE(doc_->PhasorDiagrams().empty());
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts.front(), "Не выбрано не одного канала");
}

TEST_F(PhasorDiagramWindowTest, RebuiltWithNoShownChannelItIsToldAndCloses) {
    PhasorDiagram* d = Open();
    for (AnalogStrip* strip : doc_->AnalogStrips()->Strips()) {
        strip->hide();
    }
    auto* refresh = d->findChild<QToolButton*>("imgUpdate");
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    QApplication::processEvents();
    EXPECT_TRUE(doc_->PhasorDiagrams().empty());
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_EQ(messages_.texts.front(), "Не выбрано не одного канала");
}

TEST_F(PhasorDiagramWindowTest, TheLegendNamesUnitsAndShowsWholeValues) {
    PhasorDiagram* d = Open();
    d->resize(437, 300);
    QApplication::processEvents();
    ASSERT_EQ(d->Items().size(), 8u);
    EXPECT_EQ(d->Items()[0]->findChild<QLabel*>("lblName")->text(),
              "IA ВЛ-110, А");  // the record's units are Cyrillic
    EXPECT_EQ(d->Items()[3]->findChild<QLabel*>("lblName")->text(), "UA СШ-110, кВ");
    for (const PhasorLegendRow* item : d->Items()) {
        const auto* value = item->findChild<QLabel*>("lblValue");
        ASSERT_NE(value, nullptr);
        EXPECT_GE(value->width(),
                  value->fontMetrics().horizontalAdvance(QStringLiteral("5357.5∠0°")))
            << value->text().toStdString();
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text()))
            << value->text().toStdString();
    }
}

TEST_F(PhasorDiagramWindowTest, ToolWindowsOpenOverTheirRecordAndHideWhileAnotherIsActive) {
    PhasorDiagram* first = Open();
    PhasorDiagram* second = Open();
    const QRect screen = window_->screen()->availableGeometry();
    const QRect record(window_->mapToGlobal(QPoint(0, 0)), window_->size());
    for (const PhasorDiagram* d : {first, second}) {
        EXPECT_TRUE(screen.contains(d->geometry()));
        EXPECT_TRUE(record.intersects(d->geometry()));
    }
    EXPECT_NE(first->pos(), second->pos());  // cascaded, not on one spot
    first->ZonesButton()->click();
    ASSERT_NE(ZoneDialogOf(first), nullptr);
    EXPECT_TRUE(screen.contains(ZoneDialogOf(first)->geometry()));

    // Focus in a tool window leaves the area without an active window: nothing hides.
    emit Area()->subWindowActivated(nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(ZoneDialogOf(first)->isVisible());

    // Another record comes forward: this one's tool windows go and come back with it.
    QMdiSubWindow* mineFrame = Area()->activeSubWindow();
    OpenLoaded(test::DemoRecord());
    QApplication::processEvents();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(ZoneDialogOf(first)->isVisible());
    Area()->setActiveSubWindow(mineFrame);
    QApplication::processEvents();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(ZoneDialogOf(first)->isVisible());
    // Minimised, the record takes them along.
    mineFrame->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(first->isVisible());
}

TEST_F(PhasorDiagramWindowTest, CtrlCPutsThePictureOnTheClipboard) {
    PhasorDiagram* d = Open();
    QApplication::clipboard()->clear();
    d->activateWindow();
    QTest::keyClick(d, Qt::Key_C, Qt::ControlModifier);
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), d->grab().size());
}

class ZoneDialogTest : public PhasorDiagramWindowTest {
  protected:
    void SetUp() override {
        PhasorDiagramWindowTest::SetUp();
        diagram_ = Open();
        diagram_->ZonesButton()->click();
        dialog_ = ZoneDialogOf(diagram_);
        ASSERT_NE(dialog_, nullptr);
        dialog_->SetFileChooser([this](QWidget*, bool) { return chosen_; });
    }
    static void Type(QDoubleSpinBox* field, double value) {
        field->selectAll();
        QTest::keyClicks(field, QLocale().toString(value));
        QTest::keyClick(field, Qt::Key_Enter);
    }
    void AddRow(double x, double y) {
        auto* table = dialog_->findChild<QTableWidget*>("tbl");
        ASSERT_NE(table, nullptr);
        dialog_->Navigator("btnInsert")->click();
        table->item(0, 1)->setText(QString::number(x));
        table->item(0, 2)->setText(QString::number(y));
        dialog_->Navigator("btnPost")->click();
    }
    std::vector<ZonePoint> Drawn() const {
        std::vector<ZonePoint> points;
        for (const QPointF& p : diagram_->PolygonSeries()->Points()) {
            points.push_back({p.x(), p.y()});
        }
        return points;
    }

    PhasorDiagram* diagram_ = nullptr;
    ZoneDialog* dialog_ = nullptr;
    QString chosen_;
};

TEST_F(ZoneDialogTest, EachTypeDrawsThePointsOfItsFormulaAndTheDiagramFitsThem) {
    EXPECT_EQ(dialog_->windowTitle(), "Добавить — " + window_->windowTitle());
    diagram_->ZonesButton()->click();  // the same dialog again
    EXPECT_EQ(ZoneDialogOf(diagram_), dialog_);
    const double phasors = diagram_->GetMaxValue();
    const double z = 2.0 * phasors;
    dialog_->TypeBox()->setCurrentIndex(0);
    EXPECT_TRUE(diagram_->ZoneSeries()->Points().empty());  // choosing a type alone draws nothing
    Type(dialog_->Field("seZWork"), std::round(z));
    const Zone circle = ComputeZone(ZoneType::Circle, {.zWork = std::round(z)});
    ASSERT_EQ(diagram_->ZoneSeries()->Points().size(), 3591u);
    for (std::size_t i = 0; i < circle.zone.size(); i += 500) {
        EXPECT_EQ(diagram_->ZoneSeries()->Points()[i].at,
                  QPointF(circle.zone[i].x, circle.zone[i].y));
        EXPECT_EQ(diagram_->ZoneDropOffSeries()->Points()[i].at,
                  QPointF(circle.zoneOff[i].x, circle.zoneOff[i].y));
    }
    EXPECT_EQ(diagram_->ZoneSeries()->Points()[0].color, QColor(255, 0, 0));
    EXPECT_EQ(diagram_->ZoneDropOffSeries()->Points()[0].color, QColor(0, 128, 0));
    EXPECT_NEAR(diagram_->ChartWidget()->LeftAxis()->Maximum(), 1.1 * ZoneScale(circle.zone),
                1e-9 * z);

    dialog_->TypeBox()->setCurrentIndex(2);
    Type(dialog_->Field("seFpr"), 60.0);
    Type(dialog_->Field("seRpr"), 10.0);
    Type(dialog_->Field("seXy"), 10.0);
    const Zone polygon = ComputeZone(ZoneType::Polygon, {.rpr = 10, .fpr = 60, .xy = 10});
    ASSERT_EQ(diagram_->ZoneSeries()->Points().size(), 3591u);
    EXPECT_EQ(diagram_->ZoneSeries()->Points()[3000].at,
              QPointF(polygon.zone[3000].x, polygon.zone[3000].y));
    // A small zone leaves the scale to the phasors.
    EXPECT_NEAR(diagram_->ChartWidget()->LeftAxis()->Maximum(), 1.1 * phasors, 1e-9 * phasors);

    dialog_->TypeBox()->setCurrentIndex(1);
    Type(dialog_->Field("seK"), 0.0);
    EXPECT_TRUE(diagram_->ZoneSeries()->Points().empty());
    const auto* error = dialog_->findChild<QLabel*>("lblError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisibleTo(dialog_));
    EXPECT_TRUE(error->text().contains("K"));
}

TEST_F(ZoneDialogTest, EnterInAFieldAppliesAndNeverAsksForAFile) {
    int asked = 0;
    dialog_->SetFileChooser([&asked](QWidget*, bool) {
        ++asked;
        return QString();
    });
    auto* save = dialog_->findChild<QPushButton*>("btnSavePoints");
    ASSERT_NE(save, nullptr);
    save->click();  // once clicked, a button could become the default
    asked = 0;
    dialog_->TypeBox()->setCurrentIndex(0);
    Type(dialog_->Field("seZWork"), 50.0);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(diagram_->ZoneSeries()->Points().empty());
}

TEST_F(ZoneDialogTest, PointNumbersStopAtTheLargestIntInsteadOfOverflowing) {
    QFile file(dir_.filePath("last.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"FDBS": {"points": [{"N": 2147483645, "X": 1, "Y": 2}]}})");
    file.close();
    chosen_ = file.fileName();
    auto* load = dialog_->findChild<QPushButton*>("btnLoad");
    const auto* table = dialog_->findChild<QTableWidget*>("tbl");
    ASSERT_NE(load, nullptr);
    ASSERT_NE(table, nullptr);
    load->click();
    ASSERT_EQ(dialog_->Rows().size(), 1u);
    AddRow(3, 4);
    ASSERT_EQ(dialog_->Rows().size(), 2u);
    EXPECT_EQ(dialog_->Rows().back().id, 2147483646);
    const int rows = table->rowCount();
    dialog_->Navigator("btnInsert")->click();
    EXPECT_EQ(table->rowCount(), rows);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ZoneDialogTest, AUserPolygonIsSavedLoadedBackAndABrokenFileRefused) {
    AddRow(1, 1);
    AddRow(2, 2);
    AddRow(3, 3);
    EXPECT_EQ(Drawn(), (std::vector<ZonePoint>{{3, 3}, {2, 2}, {1, 1}, {3, 3}}));
    const auto* table = dialog_->findChild<QTableWidget*>("tbl");
    auto* save = dialog_->findChild<QPushButton*>("btnSavePoints");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(table->item(0, 0)->text(), "3");  // the highest number on top
    chosen_ = dir_.filePath("zone.json");
    save->click();
    const std::vector<ZoneTableRow> saved = dialog_->Rows();

    // A new dialog starts empty; the old one took its polygon away with it.
    dialog_->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(diagram_->PolygonSeries()->Points().empty());
    EXPECT_FALSE(diagram_->ZoneSeries() == nullptr);
    diagram_->ZonesButton()->click();
    dialog_ = ZoneDialogOf(diagram_);
    ASSERT_NE(dialog_, nullptr);
    dialog_->SetFileChooser([this](QWidget*, bool) { return chosen_; });
    EXPECT_TRUE(dialog_->Rows().empty());
    auto* load = dialog_->findChild<QPushButton*>("btnLoad");
    ASSERT_NE(load, nullptr);
    load->click();
    EXPECT_EQ(dialog_->Rows(), saved);
    EXPECT_EQ(Drawn(), (std::vector<ZonePoint>{{3, 3}, {2, 2}, {1, 1}, {3, 3}}));
    AddRow(5, 0);  // numbering goes on after the loaded rows
    EXPECT_EQ(dialog_->Rows().back().id, 4);

    QFile broken(dir_.filePath("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"FDBS": {"points": [{"N": 1, "X": "a", "Y": 2}]}})");
    broken.close();
    const std::vector<ZoneTableRow> before = dialog_->Rows();
    chosen_ = broken.fileName();
    load->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialog_->Rows(), before);
    // Cancelling the file choice still redraws the polygon.
    diagram_->PolygonSeries()->Clear();
    chosen_.clear();
    load->click();
    EXPECT_EQ(Drawn().size(), before.size() + 1);
}

}  // namespace
}  // namespace faultscope
