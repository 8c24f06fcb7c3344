#include "gui/dialogs/visibility_template_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "core/settings/ini_store.h"
#include "core/viewtemplate/cut_brackets.h"
#include "gui/chart/chart_test_support.h"
#include "gui/dialogs/template_name_dialog.h"
#include "support/modal_dialog.h"
#include "support/read_only_folder.h"
#include "support/recorded_messages.h"

namespace faultscope {
namespace {

// Types `text` key by key; the test library's own typing knows only ASCII.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Saves a picture of `widget` as NAME.png in the folder named by FAULTSCOPE_SHOT_DIR, when set.
void Shoot(QWidget* widget, const char* name) {
    const QString folder = qEnvironmentVariable("FAULTSCOPE_SHOT_DIR");
    if (!folder.isEmpty()) {
        widget->grab().save(QDir(folder).filePath(QString(name) + ".png"));
    }
}

// Names a new template in the dialog the frame opens and presses "Добавить".
void NameTemplate(const QString& name) {
    test::OnModal<TemplateNameDialog>([name](TemplateNameDialog* dialog) {
        auto* add = dialog->findChild<QPushButton*>("btnOk");
        ASSERT_NE(add, nullptr);
        Type(dialog->NameEdit(), name);
        QTest::mouseClick(add, Qt::LeftButton);
    });
}

class VisibilityTemplatePanelTest : public ::testing::Test {
  protected:
    void TearDown() override { frame_.reset(); }

    QString IniPath() const { return dir_.filePath("Config.ini"); }
    void WriteIni(const QByteArray& text) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString IniText() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A frame over the settings as the file holds them now, built as the channel dialog does.
    void MakeFrame(const QString& section = kAnalogTemplateSection) {
        frame_.reset();
        ini_ = std::make_unique<IniStore>(IniPath());
        frame_ = std::make_unique<VisibilityTemplatePanel>(ini_.get(), nullptr, &recorded_);
        frame_->setObjectName(section);
        frame_->SetSectionName(frame_->objectName());
        frame_->SetOnNew([this](VisibilityTemplatePanel* sender, QStringList& list) {
            EXPECT_EQ(sender, frame_.get());
            list += visible_;
        });
        frame_->SetOnApply([this](VisibilityTemplatePanel* sender, const QStringList& names) {
            EXPECT_EQ(sender, frame_.get());
            applied_.push_back(names);
        });
        frame_->LoadList();
        frame_->show();
        QApplication::processEvents();
        list_ = frame_->findChild<QListWidget*>("lst");
        addButton_ = frame_->findChild<QToolButton*>("btnAdd");
        deleteButton_ = frame_->findChild<QToolButton*>("btnDel");
        applyButton_ = frame_->findChild<QToolButton*>("btnApply");
        ASSERT_NE(list_, nullptr);
        ASSERT_NE(addButton_, nullptr);
        ASSERT_NE(deleteButton_, nullptr);
        ASSERT_NE(applyButton_, nullptr);
    }

    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < list_->count(); ++i) {
            names.push_back(list_->item(i)->text());
        }
        return names;
    }
    void ClickItem(int row) {
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {},
                          list_->visualItemRect(list_->item(row)).center());
    }
    void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir dir_;
    std::unique_ptr<IniStore> ini_;
    std::unique_ptr<VisibilityTemplatePanel> frame_;
    // The frame's parts, found by their object names when it is made.
    QListWidget* list_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QToolButton* deleteButton_ = nullptr;
    QToolButton* applyButton_ = nullptr;
    QStringList visible_;
    std::vector<QStringList> applied_;
    test::RecordedMessages recorded_;
    std::vector<test::RecordedMessages::Message>& messages_ = recorded_.shown;
};

TEST_F(VisibilityTemplatePanelTest, ShowsItsGroupAndThreeHintedButtons) {
    WriteIni("[ATemplateLst]\nЛиния=Ia|Ib|Ic|\nШины=Ua|Ub|Uc|\n");
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    Shoot(frame_.get(), "template_list");
    const auto* group = frame_->findChild<QGroupBox*>("grp");
    const auto* buttonPanel = frame_->findChild<QWidget*>("pnlBtn");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(buttonPanel, nullptr);
    EXPECT_EQ(group->title(), "Шаблоны видимости:");
    EXPECT_EQ(buttonPanel->height(), 28);
    const struct {
        QToolButton* button;
        const char* hint;
    } buttons[] = {{addButton_, "Добавить шаблон"},
                   {deleteButton_, "Удалить шаблон"},
                   {applyButton_, "Применить шаблон"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->size(), QSize(24, 24));
        EXPECT_TRUE(b.button->autoRaise());
        EXPECT_FALSE(b.button->icon().isNull());
    }
    EXPECT_EQ(list_->count(), 2);
}

TEST_F(VisibilityTemplatePanelTest, AddingWritesTheVisibleNamesAndReplacesATemplateOfTheSameName) {
    WriteIni("[ATemplateLst]\nСтарый=Ua|\n");
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    visible_ = {"Ia", "", "Ib"};
    NameTemplate("Линия");
    Click(addButton_);
    EXPECT_EQ(Names(), QStringList({"Старый", "Линия"}));
    EXPECT_EQ(frame_->TemplateList(), QStringList({"Старый=Ua|", "Линия=Ia|Ib|"}));
    EXPECT_TRUE(IniText().contains("Линия=Ia|Ib|\n")) << IniText().toStdString();

    visible_ = {"I0"};
    NameTemplate("  ЛИНИЯ ");
    Click(addButton_);
    EXPECT_EQ(Names(), QStringList({"Старый", "Линия"}));
    EXPECT_TRUE(IniText().contains("[ATemplateLst]\nСтарый=Ua|\nЛиния=I0|\n"))
        << IniText().toStdString();
    EXPECT_TRUE(messages_.empty());
}

TEST_F(VisibilityTemplatePanelTest, ApplyingSplitsTheValueAtEveryBar) {
    WriteIni("[ATemplateLst]\nT1=Ia|Ib|\nПусто=\n[DTemplateLst]\nD=Q1|\n");
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    EXPECT_EQ(Names(), QStringList({"T1", "Пусто"}));
    Click(applyButton_);
    EXPECT_TRUE(applied_.empty()) << "nothing selected";
    ClickItem(0);
    Click(applyButton_);
    ClickItem(1);  // the first click of a double click
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {},
                       list_->visualItemRect(list_->item(1)).center());
    ASSERT_EQ(applied_.size(), 2U);
    EXPECT_EQ(applied_[0], QStringList({"Ia", "Ib", ""}));
    EXPECT_EQ(applied_[1], QStringList({""}));

    ASSERT_NO_FATAL_FAILURE(MakeFrame(kDigitalTemplateSection));
    EXPECT_EQ(Names(), QStringList({"D"}));
}

TEST_F(VisibilityTemplatePanelTest, DeletingAsksFirstAndRemovesTheLineFromTheFile) {
    WriteIni("[ATemplateLst]\nT1=Ia|\nT2=Ib|\n");
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    ClickItem(0);
    for (const bool answer : {false, true}) {
        recorded_.answer = answer;
        Click(deleteButton_);
        ASSERT_EQ(recorded_.asked.size(), answer ? 2u : 1u);
        EXPECT_EQ(recorded_.asked.back().icon, MessageIcon::Warning);
        EXPECT_EQ(recorded_.asked.back().caption, "Внимание");
        EXPECT_EQ(recorded_.asked.back().text, "Вы уверены что хотите удалить шаблон видимости?");
        if (!answer) {
            EXPECT_EQ(Names(), QStringList({"T1", "T2"}));
            EXPECT_TRUE(IniText().contains("T1=Ia|"));
        }
    }
    EXPECT_EQ(Names(), QStringList({"T2"}));
    EXPECT_EQ(frame_->TemplateList(), QStringList({"T2=Ib|"}));
    EXPECT_FALSE(IniText().contains("T1"));
    EXPECT_TRUE(IniText().contains("T2=Ib|"));
}

TEST_F(VisibilityTemplatePanelTest, TheNameDialogStaysOpenUntilTheNameIsUsable) {
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    visible_ = {"Ia"};
    bool stayedOpen = false;
    test::OnModal<TemplateNameDialog>([&](TemplateNameDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Новый шаблон");
        EXPECT_EQ(dialog->size(), QSize(229, 85));
        auto* add = dialog->findChild<QPushButton*>("btnOk");
        auto* cancel = dialog->findChild<QPushButton*>("btnCancel");
        ASSERT_NE(add, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(add->isDefault());
        EXPECT_EQ(add->text(), "Добавить");
        Shoot(dialog, "template_new");
        QTest::mouseClick(add, Qt::LeftButton);
        Type(dialog->NameEdit(), "a=b");
        QTest::mouseClick(add, Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    Click(addButton_);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages_.size(), 2U);
    EXPECT_EQ(messages_[0].text, "Введите имя шаблона");
    EXPECT_EQ(messages_[0].caption, "Внимание");
    EXPECT_EQ(messages_[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages_[1].text.contains("\"=\""));
    EXPECT_EQ(list_->count(), 0);
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(VisibilityTemplatePanelTest, WithoutVisibleChannelsNothingIsAskedOrWritten) {
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    Click(addButton_);
    ASSERT_EQ(messages_.size(), 1U);
    EXPECT_EQ(messages_[0].text, "Невозможно создать шаблон, поскольку нет видимых каналов.");
    EXPECT_EQ(messages_[0].caption, "Внимание");
    EXPECT_EQ(messages_[0].icon, MessageIcon::Information);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(VisibilityTemplatePanelTest, BarsAndAtSignsInNamesSurviveTheFile) {
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    visible_ = {"A|B", "C@D", "E\\F"};
    NameTemplate("x|y@z");
    Click(addButton_);
    EXPECT_TRUE(IniText().contains("x|y@z=A\\|B|C@D|E\\\\F|\n")) << IniText().toStdString();
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    ClickItem(0);
    Click(applyButton_);
    ASSERT_EQ(applied_.size(), 1U);
    EXPECT_EQ(applied_[0], QStringList({"A|B", "C@D", "E\\F", ""}));
}

TEST_F(VisibilityTemplatePanelTest, AFileThatCannotBeWrittenIsReportedAndTheTemplateKept) {
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    visible_ = {"Ia"};
    {
        test::ReadOnlyFolder readOnly(dir_.path());
        if (QFileInfo(dir_.path()).isWritable()) {
            GTEST_SKIP() << "permissions do not bind this user";
        }
        NameTemplate("T");
        Click(addButton_);
    }
    ASSERT_EQ(messages_.size(), 1U);
    EXPECT_EQ(messages_[0].caption, "Ошибка");
    EXPECT_EQ(Names(), QStringList({"T"}));
    ini_->UpdateFile();
    EXPECT_TRUE(IniText().contains("T=Ia|"));
}

// A template made on one record applies to another whose channel names differ only in their
// bracketed parts, as the channel dialog wires the frame: it keeps the cut names of the visible
// items and shows the items the names match.
TEST_F(VisibilityTemplatePanelTest, ATemplateFromOneRecordShowsTheSameChannelsOfAnother) {
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    const QStringList first = {"Ia (ВЛ-220)", "Ib (ВЛ-220)", "Ic (ВЛ-220)"};
    for (const QString& item : {first[0], first[2]}) {
        visible_.push_back(CutBrackets(item));
    }
    NameTemplate("Линия");
    Click(addButton_);

    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    const QStringList second = {"Ic (ВЛ-110)", "(резерв)", "Ia (ВЛ-110)", "Ib (ВЛ-110)",
                                "Ia (ВЛ-110)"};
    ClickItem(0);
    Click(applyButton_);
    ASSERT_EQ(applied_.size(), 1U);
    EXPECT_EQ(MatchTemplateNames(second, applied_[0]),
              std::vector<bool>({true, true, true, false, false}));
}

}  // namespace
}  // namespace faultscope
