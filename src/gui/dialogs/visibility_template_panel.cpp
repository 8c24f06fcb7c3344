#include "gui/dialogs/visibility_template_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/settings/ini_store.h"
#include "gui/dialogs/template_icons.h"
#include "gui/dialogs/template_name_dialog.h"
#include "gui/widgets/error_boxes.h"
#include "gui/widgets/message_boxes.h"

namespace faultscope {
namespace {

QToolButton* MakeToolButton(QWidget* parent, const char* name, TemplateListIcon icon,
                            const char* hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(16, 16));
    button->setIcon(MakeTemplateListIcon(icon));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

VisibilityTemplatePanel::VisibilityTemplatePanel(IniStore* ini, QWidget* parent,
                                                 MessageSink* messages)
    : QFrame(parent),
      ini_(ini),
      list_(new QListWidget),
      buttonPanel_(new QWidget),
      group_(new QGroupBox("Шаблоны видимости:", this)) {
    messages_ = messages;
    list_->setObjectName("lst");
    buttonPanel_->setObjectName("pnlBtn");
    group_->setObjectName("grp");
    BuildToolStrip();

    auto* inner = new QVBoxLayout(group_);
    inner->setContentsMargins(4, 4, 4, 4);
    inner->setSpacing(2);
    inner->addWidget(buttonPanel_);
    inner->addWidget(list_, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group_);
    resize(193, 279);

    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Apply(); });
    connect(applyButton_, &QToolButton::clicked, this, [this] { Apply(); });
    connect(deleteButton_, &QToolButton::clicked, this, [this] { DeleteChosenTemplate(); });
    connect(addButton_, &QToolButton::clicked, this, [this] { AddTemplateOfShown(); });
}

void VisibilityTemplatePanel::BuildToolStrip() {
    buttonPanel_->setFixedHeight(28);
    addButton_ = MakeToolButton(buttonPanel_, "btnAdd", TemplateListIcon::Add, "Добавить шаблон");
    deleteButton_ =
        MakeToolButton(buttonPanel_, "btnDel", TemplateListIcon::Delete, "Удалить шаблон");
    applyButton_ =
        MakeToolButton(buttonPanel_, "btnApply", TemplateListIcon::Apply, "Применить шаблон");
    auto* row = new QHBoxLayout(buttonPanel_);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    row->addWidget(addButton_);
    row->addWidget(deleteButton_);
    row->addWidget(applyButton_);
    row->addStretch(1);
}

void VisibilityTemplatePanel::LoadList() {
    if (ini_ == nullptr || sectionName_.isEmpty() || !ini_->SectionExists(sectionName_)) {
        return;
    }
    templateList_ = ReadTemplateList(*ini_, sectionName_);
    FillList();
}

void VisibilityTemplatePanel::FillList() {
    list_->clear();
    for (const QString& line : templateList_) {
        list_->addItem(TemplateLineName(line));
    }
}

void VisibilityTemplatePanel::Apply() {
    const int row = list_->currentRow();
    if (row < 0 || row >= templateList_.size() || !list_->currentItem()->isSelected()) {
        return;
    }
    DoApply(TemplateNames(TemplateLineValue(templateList_[row])));
}

void VisibilityTemplatePanel::DoApply(const QStringList& names) {
    if (onApply_) {
        onApply_(this, names);
    }
}

void VisibilityTemplatePanel::DoNew(QStringList& list) {
    if (onNew_) {
        onNew_(this, list);
    }
}

bool VisibilityTemplatePanel::Write(const std::function<void()>& write) {
    return RunShowingErrors(MessagesOr(messages_), write, {.failures = Failures::Any});
}

void VisibilityTemplatePanel::DeleteChosenTemplate() {
    const int row = list_->currentRow();
    if (ini_ == nullptr || row < 0 || row >= templateList_.size() ||
        !list_->currentItem()->isSelected()) {
        return;
    }
    if (!MessagesOr(messages_).AskYesNo(MessageIcon::Warning, "Внимание",
                                        "Вы уверены что хотите удалить шаблон видимости?")) {
        return;
    }
    const QString name = TemplateLineName(templateList_[row]);
    Write([&] { DeleteTemplate(*ini_, sectionName_, name); });
    ReloadList();
}

void VisibilityTemplatePanel::AddTemplateOfShown() {
    QStringList visible;
    DoNew(visible);
    if (visible.isEmpty()) {
        MessagesOr(messages_).Show(MessageIcon::Information, "Внимание",
                                   "Невозможно создать шаблон, поскольку нет видимых каналов.");
        return;
    }
    if (ini_ == nullptr) {
        return;
    }
    TemplateNameDialog dialog(this, messages_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.NameEdit()->text();
    Write([&] { WriteTemplate(*ini_, sectionName_, name, visible); });
    ReloadList();
}

void VisibilityTemplatePanel::ReloadList() {
    templateList_ = ReadTemplateList(*ini_, sectionName_);
    FillList();
}

}  // namespace faultscope
