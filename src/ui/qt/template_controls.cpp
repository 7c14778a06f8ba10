#include "ui/qt/template_controls.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/window_texts.h"
#include "i18n/translate.h"
#include "resource.h"
#include "ui/qt/file_list.h"
#include "ui/qt/path_label.h"

namespace {

QWidget* CreateButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QWidget* CreateList(QWidget* parent) {
    auto* list = new FileListView(parent);
    list->setAccessibleName(QString::fromUtf8(Tr(kListAccessibleNameUtf8)));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows keep one height whether or not they show a warning mark.
    list->setIconSize(QSize(list->fontMetrics().height(), list->fontMetrics().height()));
    list->setFrameShape(QFrame::StyledPanel);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setTextElideMode(Qt::ElideNone);
    list->setUniformItemSizes(true);
    list->setFocusPolicy(Qt::StrongFocus);
    // The list does not take drops itself: they go to the dialog.
    list->setAcceptDrops(false);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    return list;
}

QWidget* CreateLabel(const TemplateControl& control, const QString& text, QWidget* parent) {
    auto* label = control.id == IDC_STATUS ? new PathLabel(text, parent) : new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // paths are never markup
    const Qt::Alignment horizontal = control.kind == ControlKind::RightText ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(horizontal | (control.centreVertically ? Qt::AlignVCenter : Qt::AlignTop));
    // The notes wrap where the window gets narrower than the template.
    label->setWordWrap(control.id == kStaticId);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* CreateBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setAccessibleName(QString::fromUtf8(Tr(kProgressAccessibleNameUtf8)));
    bar->setTextVisible(false);  // msctls_progress32 shows no text
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

}  // namespace

QWidget* CreateTemplateControl(const TemplateControl& control, QWidget* parent) {
    const QString text = QString::fromUtf8(Tr(control.text));
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::PushButton: widget = CreateButton(text, parent); break;
        case ControlKind::ListBox: widget = CreateList(parent); break;
        case ControlKind::LeftText:
        case ControlKind::RightText: widget = CreateLabel(control, text, parent); break;
        case ControlKind::ProgressBar: widget = CreateBar(parent); break;
    }
    widget->setObjectName(QString::fromUtf8(control.objectName));
    return widget;
}
