#include "gui/widgets/message_boxes.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/record/load_error.h"
#include "core/session/record_cut.h"
#include "core/settings/settings_error.h"
#include "gui/chart/chart_test_support.h"
#include "gui/widgets/error_boxes.h"
#include "support/modal_dialog.h"
#include "support/recorded_messages.h"

namespace faultscope {
namespace {

// What the box showed and which button it had as default and for Escape.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
};

// Reads the next box and presses `press` on it.
void OnBox(SeenBox& seen, QMessageBox::StandardButton press) {
    test::OnModal<QMessageBox>([&seen, press](QMessageBox* box) {
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.escapeButton = box->standardButton(box->escapeButton());
        seen.parent = box->parentWidget();
        QTest::mouseClick(box->button(press), Qt::LeftButton);
    });
}

TEST(MessageBoxes, ShowsEachIconWithItsCaptionOrTheProgramsTitle) {
    QWidget owner;
    MessageBoxes boxes(&owner);
    const struct {
        MessageIcon icon;
        QString caption;
        QMessageBox::Icon shown;
        QString title;
    } cases[] = {
        {MessageIcon::Error, "Ошибка", QMessageBox::Critical, "Ошибка"},
        {MessageIcon::Warning, "Внимание", QMessageBox::Warning, "Внимание"},
        {MessageIcon::Information, "Внимание", QMessageBox::Information, "Внимание"},
        {MessageIcon::None, {}, QMessageBox::NoIcon, QApplication::applicationName()},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        OnBox(seen, QMessageBox::Ok);
        boxes.Show(c.icon, c.caption, "текст");
        EXPECT_EQ(seen.icon, c.shown) << c.title.toStdString();
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, "текст");
        EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(seen.parent, &owner);
    }
}

TEST(MessageBoxes, AQuestionDefaultsToNoAndAnswersWhatWasPressed) {
    MessageBoxes boxes;
    for (const auto press : {QMessageBox::No, QMessageBox::Yes}) {
        SeenBox seen;
        OnBox(seen, press);
        const bool yes = boxes.AskYesNo(MessageIcon::Warning, "Внимание", "Удалить?");
        EXPECT_EQ(yes, press == QMessageBox::Yes);
        EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(seen.defaultButton, QMessageBox::No);
        EXPECT_EQ(seen.escapeButton, QMessageBox::No);
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
    }
}

TEST(MessageBoxes, WindowsWithoutASinkOfTheirOwnShareTheDefaultBoxes) {
    MessageSink* none = nullptr;
    EXPECT_EQ(&MessagesOr(none), &DefaultMessageBoxes());
    MessageCallback own({});
    EXPECT_EQ(&MessagesOr(&own), &own);
}

TEST(ErrorBoxes, ShowWhatACommandThrowsInOneErrorBox) {
    const QString memory = "Недостаточно памяти для загрузки осциллограммы";
    const struct {
        const char* name;
        std::function<void()> command;
        ErrorBox box;
        std::optional<QString> shown;  // the text of the one box, or none
    } cases[] = {
        {"finished", [] {}, {}, std::nullopt},
        {"settings", [] { throw SettingsError("Нет доступа"); }, {}, "Нет доступа"},
        {"cut, program title", [] { throw CutError("Пусто"); }, {.caption = {}}, "Пусто"},
        {"load, any",
         [] { throw LoadError("Нет файла"); },
         {.failures = Failures::Any},
         "Нет файла"},
        {"out of range",
         [] { throw std::out_of_range("Вне"); },
         {.failures = Failures::Any},
         "Вне"},
        {"memory, any",
         [] { throw std::bad_alloc(); },
         {.failures = Failures::Any},
         QString::fromUtf8(std::bad_alloc().what())},
        {"memory, worded",
         [] { throw std::bad_alloc(); },
         {.failures = Failures::AnyWithMemory},
         memory},
        {"out of range, worded",
         [] { throw std::out_of_range("Вне"); },
         {.failures = Failures::AnyWithMemory},
         "Вне"},
    };
    for (const auto& c : cases) {
        test::RecordedMessages messages;
        const bool finished = RunShowingErrors(messages, c.command, c.box);
        EXPECT_EQ(finished, !c.shown) << c.name;
        ASSERT_EQ(messages.shown.size(), c.shown ? 1U : 0U) << c.name;
        if (c.shown) {
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error) << c.name;
            EXPECT_EQ(messages.shown[0].caption, c.box.caption) << c.name;
            EXPECT_EQ(messages.shown[0].text, *c.shown) << c.name;
        }
    }
}

TEST(ErrorBoxes, ByDefaultShowTheCoresErrorsUnderErrorAndLetOthersGoOnUp) {
    test::RecordedMessages messages;
    EXPECT_FALSE(RunShowingErrors(messages, [] { throw SettingsError("Нет доступа"); }));
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].caption, "Ошибка");
    EXPECT_THROW(RunShowingErrors(messages, [] { throw std::out_of_range("Вне"); }),
                 std::out_of_range);
    EXPECT_THROW(RunShowingErrors(messages, [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_THROW(RunShowingErrors(messages, [] { throw LoadCancelled(); }), LoadCancelled);
    EXPECT_EQ(messages.shown.size(), 1U);
}

}  // namespace
}  // namespace faultscope
