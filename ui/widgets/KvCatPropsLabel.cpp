#include "ui/widgets/KvCatPropsLabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>

#include "model/CCategory.h"
#include "ui/CFolderChooser.h"
#include "ui/widgets/KvAppPushButton.h"

namespace {
// Wide enough that the title bar and its rules always span the panel.
const int kRuleWidth = 3000;

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}
} // namespace

KvCatPropsLabel::KvCatPropsLabel(QWidget* parent, CCategory* category) : QLabel(parent), m_pCategory(category)
{
    UpdateCategory(category);
}

void KvCatPropsLabel::Init()
{
    InitCtrls();
    connect(m_pChangeButton, &QPushButton::clicked, this, &KvCatPropsLabel::ClickedChangeButtonSlot);
    connect(m_pPathEdit, &QLineEdit::textChanged, this, &KvCatPropsLabel::PathTextChangeSlot);
    m_bInit = true;
    UpdateCategory(m_pCategory);
    retranslate();
}

void KvCatPropsLabel::InitCtrls()
{
    setStyleSheet("background-color: rgb(240, 240, 250)");
    setMinimumHeight(110);

    m_pMainGrid = new QGridLayout(this);
    m_pMainGrid->setSpacing(0);
    m_pMainGrid->setContentsMargins(0, 0, 0, 0);
    m_pMainGrid->setRowStretch(1, 1);
    m_pMainGrid->addLayout(BuildTitleGrid(), 0, 0);
    m_pMainGrid->addLayout(BuildBodyGrid(), 1, 0);
}

QGridLayout* KvCatPropsLabel::BuildTitleGrid()
{
    auto* topRule = new QLabel(this);
    topRule->setStyleSheet("background-color: rgb(28, 28, 34)");
    topRule->setFixedHeight(1);

    m_pTitleBar = new QLabel(this);
    m_pTitleBar->setObjectName("titleBar");
    m_pTitleBar->setContentsMargins(15, 5, 8, 5);
    m_pTitleBar->setStyleSheet("background-color: rgb(195, 195, 205)");

    m_pBottomRule = new QLabel(this);
    m_pBottomRule->setStyleSheet("background-color: rgb(128, 128, 134)");
    m_pBottomRule->setFixedHeight(1);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    const QList<QLabel*> parts = {topRule, m_pTitleBar, m_pBottomRule};
    for (int row = 0; row < parts.size(); ++row) {
        parts[row]->setMinimumWidth(kRuleWidth);
        grid->addWidget(parts[row], row, 0, Qt::AlignLeft);
    }
    return grid;
}

QGridLayout* KvCatPropsLabel::BuildBodyGrid()
{
    m_pNameCaption = new QLabel(this);
    m_pNameCaption->setContentsMargins(5, 10, 10, 0);
    m_pNameValue = new QLabel(this);
    m_pNameValue->setObjectName("nameValue");
    m_pNameValue->setContentsMargins(10, 10, 10, 0);
    m_pPathCaption = new QLabel(this);
    m_pPathCaption->setObjectName("pathCaption");
    m_pPathCaption->setContentsMargins(5, 10, 10, 10);
    m_pPathEdit = new QLineEdit(this);
    m_pPathEdit->setObjectName("pathEdit");
    m_pPathEdit->setEnabled(false);
    m_pPathEdit->setContentsMargins(10, 0, 20, 0);
    m_pChangeButton = new KvAppPushButton(this);
    m_pChangeButton->setObjectName("changeButton");
    m_pChangeButton->setContentsMargins(10, 10, 10, 10);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(10, 0, 15, 10);
    grid->setColumnMinimumWidth(0, 40);
    grid->setColumnMinimumWidth(1, 80);
    grid->setColumnMinimumWidth(2, 60);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    grid->addWidget(m_pNameCaption, 0, 0);
    grid->addWidget(m_pNameValue, 0, 1);
    grid->addWidget(m_pPathCaption, 1, 0);
    grid->addWidget(m_pPathEdit, 1, 1);
    grid->addWidget(m_pChangeButton, 1, 2);
    return grid;
}

void KvCatPropsLabel::UpdateCategory(CCategory* category)
{
    m_strName.clear();
    m_pCategory = category;
    if (!category)
        return;
    m_strName = category->m_strName;
    if (!m_bInit)
        return;
    const bool hasFolder = CheckStdCategory();
    m_pPathCaption->setVisible(hasFolder);
    m_pPathEdit->setVisible(hasFolder);
    m_pChangeButton->setVisible(hasFolder);
    // Setting the same text emits no change, so the colour is refreshed here as well.
    m_pPathEdit->setText(category->m_strPath);
    CheckCategoryDir();
}

bool KvCatPropsLabel::CheckStdCategory() const
{
    return m_strName != "All" && m_strName != "Selected";
}

bool KvCatPropsLabel::CheckCategoryDir()
{
    const bool ok = m_pCategory && m_pCategory->CheckPath();
    if (m_pPathEdit)
        setTextColor(m_pPathEdit, ok ? QColor(0, 100, 0) : QColor(255, 0, 0));
    return ok;
}

void KvCatPropsLabel::ChangeSelectedCategorySlot(CCategory* category)
{
    UpdateCategory(category);
    retranslate();
}

void KvCatPropsLabel::ClickedChangeButtonSlot()
{
    if (!m_pCategory)
        return;
    const QString start = m_pCategory->m_strPath.isEmpty() ? QStringLiteral("/home") : m_pCategory->m_strPath;
    const QString folder = CFolderChooser::GetExistingDirectory(this, translate("Open Directory"), start);
    if (folder.isEmpty())
        return;
    m_pPathEdit->setText(folder);
    // The same folder chosen again changes no text; it is stored and checked all the same.
    PathTextChangeSlot(folder);
    emit UpdatePath();
}

void KvCatPropsLabel::PathTextChangeSlot(QString text)
{
    if (!m_pCategory)
        return;
    m_pCategory->m_strPath = text;
    CheckCategoryDir();
}

void KvCatPropsLabel::retranslate()
{
    if (!m_bInit)
        return;
    m_pTitleBar->setText(translate("Category-Properties"));
    m_pNameValue->setText(translate(m_strName.toLatin1().constData()));
    m_pNameCaption->setText(translate("Name:"));
    m_pPathCaption->setText(translate("Path:"));
    m_pChangeButton->setText(translate("Change"));
}

void KvCatPropsLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}
