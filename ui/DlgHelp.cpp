/*
 * Builds and runs the about dialog: version, notice, links, manual, two fold-out areas and the
 * diagnostics buttons. Init() creates the controls, gives them their texts through retranslate()
 * and then connects them; a later language change runs retranslate() again. Both folds go through
 * Fold(), which caps an area by the height the screen still has and changes the dialog's height
 * with it. The licence area gives up height when the content outgrows the screen. Licence, manual
 * and configured texts are looked up by the two-letter language first, with a general or English
 * one as fallback.
 */
#include "ui/DlgHelp.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSaveFile>
#include <QIcon>
#include <QScrollArea>
#include <QSettings>
#include <QUrl>

#include "core/Application.h"
#include "core/CFolderLayout.h"
#include "core/CMessageBox.h"
#include "core/CProgramInfo.h"
#include "diagnostics/CDiagnosticsReport.h"
#include "model/CProduct.h"
#include "platform/CSystemOpener.h"
#include "ui/CFileChooser.h"
#include "ui/widgets/KvDefaultLabel.h"
#include "ui/widgets/KvLinkLabel.h"
#include "ui/widgets/KvMessageLabel.h"
#include "ui/widgets/KvPushButton.h"

namespace {
constexpr int kDialogWidth = 600;
constexpr int kDialogHeight = 450;
constexpr int kLicenseAreaHeight = 300;
// The least height of the component list; ComponentsAreaHeight() asks for more when the text needs
// it.
constexpr int kComponentsAreaHeight = 80;
// An area the screen leaves less room for still shows a few lines (and scrolls).
constexpr int kLeastAreaHeight = 60;
constexpr int kGap = 15;
constexpr int kDiagnosticsButtonWidth = 110;
// The stems are completed with a language and an extension, so German gives "Manual_de.pdf" and
// "LicenseKestrova_de.txt".
const QString kManualStem = QStringLiteral("Manual");
const QString kLicenseStem = QStringLiteral("LicenseKestrova");
const QString kHelpConfigFile = QStringLiteral("help.ini");
// Stands in a configured text for the Qt version the program runs with.
const QString kQtVersionPlaceholder = QStringLiteral("$QtVersion");
const QString kFoldButtonStyle = QStringLiteral("QPushButton { text-align: left; padding: 2px; }");
const Qt::Alignment kLinkAlign = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter;

// An HTML link to `url` reading `text`; only web addresses become links, anything else stays text.
QString LinkHtml(const QString& url, const QString& text)
{
    // An empty text falls back to the address itself. Escaping comes before either return because
    // the result is shown as rich text, where a "<" or "&" from the configuration would otherwise
    // be read as markup.
    const QString shown = (text.isEmpty() ? url : text).toHtmlEscaped();
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != "https" && address.scheme() != "http"))
        return shown;
    return "<a href=\"" + address.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">" + shown + "</a>";
}

// The grid has no parent yet; the addLayout() call that nests it in the content grid takes
// ownership.
QGridLayout* NewRowGrid(int top)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, top, 0, 0);
    return grid;
}
} // namespace

DlgHelp::DlgHelp(QWidget* parent) : DlgBase(parent) {}

DlgHelp::~DlgHelp() = default;

void DlgHelp::Init(CDataModel* model, const QString& title)
{
    m_sizeDlg = QSize(kDialogWidth, kDialogHeight);
    resize(m_sizeDlg);
    // The base sets up the frame first, because InitCtrls() fills m_pContentLabel and changes the
    // Ok and Cancel buttons. InitSlots() comes last since it connects controls that InitCtrls()
    // creates.
    DlgBase::Init(model, title);
    InitCtrls();
    InitSlots();
}

void DlgHelp::CloseDlg(bool) {}

KvPushButton* DlgHelp::NewFoldButton(const QString& icon)
{
    auto* button = new KvPushButton(QIcon(icon), QString(), this);
    // Right-to-left layout puts the icon behind the text, and the style sheet keeps the text at
    // the left edge.
    button->setLayoutDirection(Qt::RightToLeft);
    button->setStyleSheet(kFoldButtonStyle);
    return button;
}

QScrollArea* DlgHelp::NewFoldArea(KvDefaultLabel* label, int height)
{
    auto* area = new QScrollArea(this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The area takes ownership of the label, which is why callers create it without a parent.
    // Being resizable, it gives the label the viewport's width, so the text wraps there and a long
    // one scrolls downwards.
    area->setWidget(label);
    area->setWidgetResizable(true);
    area->setFixedHeight(height);
    area->hide();
    return area;
}

void DlgHelp::InitCtrls()
{
    m_pVersionLabel = new KvDefaultLabel(this);
    m_pVersionLabel->setContentsMargins(0, 0, 0, kGap);
    m_pNoticeLabel = new KvDefaultLabel(this);
    m_pNoticeLabel->setWordWrap(true);
    m_pHomepageLink = new KvLinkLabel(this, false);
    m_pHomepageLink->setTextFormat(Qt::RichText);
    m_pHomepageLink->setOpenExternalLinks(true);
    m_pHomepageLink->setContentsMargins(0, 0, 0, kGap);

    m_pShowLicenseButton = NewFoldButton(":/images/unten.png");
    m_pHideLicenseButton = NewFoldButton(":/images/oben.png");
    // The fold starts closed, the state Fold() expects: the area hidden, the show button usable,
    // the hide button hidden and disabled.
    m_pHideLicenseButton->hide();
    m_pHideLicenseButton->setEnabled(false);
    m_pLicenseLabel = new KvDefaultLabel;
    // Plain text keeps the licence as written, even where it contains something that looks like
    // markup.
    m_pLicenseLabel->setTextFormat(Qt::PlainText);
    m_pLicenseLabel->setContentsMargins(5, 5, 5, 5);
    m_pLicenseLabel->setText(GetLicenseText());
    m_pLicenseArea = NewFoldArea(m_pLicenseLabel, kLicenseAreaHeight);

    m_pManualLabel = new KvDefaultLabel(this);
    m_pManualLabel->setWordWrap(true);
    m_pManualLabel->setContentsMargins(0, kGap, 0, 0);
    // Unlike the other two links this one does not open external links itself; its click goes to
    // ClickedManualLinkSlot(), which looks for the file first.
    m_pManualLink = new KvLinkLabel(this, true);
    m_pManualLink->setTextFormat(Qt::RichText);
    m_pManualLink->setContentsMargins(0, 0, 0, kGap);
    m_pForumLabel = new KvDefaultLabel(this);
    m_pForumLink = new KvLinkLabel(this, false);
    m_pForumLink->setTextFormat(Qt::RichText);
    m_pForumLink->setOpenExternalLinks(true);
    m_pForumLink->setContentsMargins(0, 0, 0, kGap);

    m_pShowComponentsButton = NewFoldButton(":/images/unten.png");
    m_pHideComponentsButton = NewFoldButton(":/images/oben.png");
    m_pHideComponentsButton->hide();
    m_pHideComponentsButton->setEnabled(false);
    m_pComponentsLabel = new KvDefaultLabel;
    m_pComponentsLabel->setTextFormat(Qt::RichText);
    m_pComponentsLabel->setContentsMargins(5, 0, 0, 0);
    m_pComponentsArea = NewFoldArea(m_pComponentsLabel, kComponentsAreaHeight);

    m_pWarningLabel = new KvDefaultLabel(this);
    m_pWarningLabel->setWordWrap(true);
    m_pWarningLabel->setContentsMargins(0, kGap, 0, 0);

    m_pVersionLabel->setObjectName("versionLabel");
    m_pNoticeLabel->setObjectName("noticeLabel");
    m_pHomepageLink->setObjectName("homepageLink");
    m_pManualLink->setObjectName("manualLink");
    m_pForumLink->setObjectName("forumLink");
    m_pLicenseLabel->setObjectName("licenseLabel");
    m_pComponentsLabel->setObjectName("componentsLabel");
    m_pWarningLabel->setObjectName("warningLabel");

    auto* grid = new QGridLayout(m_pContentLabel);
    grid->setSpacing(0);
    grid->setContentsMargins(10, 10, 10, 10);
    // Row 11, the warning, is the one row that stretches. Spare height collects there, and the
    // rows above keep their places when the dialog is taller than its content.
    for (int row = 0; row <= 11; ++row)
        grid->setRowStretch(row, row == 11 ? 1 : 0);
    grid->addWidget(m_pVersionLabel, 2, 0);
    grid->addWidget(m_pNoticeLabel, 3, 0);
    grid->addWidget(m_pHomepageLink, 4, 0, kLinkAlign);
    grid->addWidget(m_pShowLicenseButton, 5, 0);
    // The show and hide buttons share one cell. Fold() keeps exactly one of them visible, so the
    // fold looks like a single button whose arrow turns.
    grid->addWidget(m_pHideLicenseButton, 5, 0);
    QGridLayout* license = NewRowGrid(kGap);
    license->addWidget(m_pLicenseArea, 0, 0);
    grid->addLayout(license, 6, 0);
    QGridLayout* manual = NewRowGrid(0);
    manual->addWidget(m_pManualLabel, 0, 0);
    manual->addWidget(m_pManualLink, 1, 0, kLinkAlign);
    grid->addLayout(manual, 7, 0);
    QGridLayout* forum = NewRowGrid(0);
    forum->addWidget(m_pForumLabel, 0, 0);
    forum->addWidget(m_pForumLink, 1, 0, kLinkAlign);
    grid->addLayout(forum, 8, 0);
    m_pShowComponentsButton->setContentsMargins(0, 0, 0, kGap);
    m_pHideComponentsButton->setContentsMargins(0, 0, 0, kGap);
    grid->addWidget(m_pShowComponentsButton, 9, 0);
    grid->addWidget(m_pHideComponentsButton, 9, 0);
    QGridLayout* components = NewRowGrid(kGap);
    components->addWidget(m_pComponentsArea, 0, 0);
    grid->addLayout(components, 10, 0);
    grid->addWidget(m_pWarningLabel, 11, 0, Qt::AlignTop);
    m_pDiagnosticsLabel = new KvMessageLabel(this);
    m_pDiagnosticsLabel->setObjectName("diagnosticsLabel");
    m_pDiagnosticsLabel->setWordWrap(true);
    m_pDiagnosticsLabel->setContentsMargins(0, 10, 0, 0);
    m_pDiagnosticsLabel->hide();
    grid->addWidget(m_pDiagnosticsLabel, 12, 0);
    // Must come before retranslate() below, which sets the texts of these buttons too.
    BuildDiagnosticsButtons();

    // An about box closes with one button.
    m_pOkButton->setVisible(true);
    m_pOkButton->setEnabled(true);
    m_pCancelButton->hide();
    // Last, because retranslate() checks only m_pVersionLabel and then uses the other controls
    // without a test; a control added here has to exist by this point.
    retranslate();
}

void DlgHelp::InitSlots()
{
    connect(m_pManualLink, &KvLinkLabel::SignalClicked, this, &DlgHelp::ClickedManualLinkSlot);
    connect(m_pShowComponentsButton, &QPushButton::clicked, this, &DlgHelp::ClickedShowSpanSlot);
    connect(m_pHideComponentsButton, &QPushButton::clicked, this, &DlgHelp::ClickedHideSpanSlot);
    connect(m_pShowLicenseButton, &QPushButton::clicked, this, &DlgHelp::ClickedShowLicenseSlot);
    connect(m_pHideLicenseButton, &QPushButton::clicked, this, &DlgHelp::ClickedHideLicenseSlot);
    connect(m_pCopyDiagnosticsButton, &QPushButton::clicked, this, &DlgHelp::ClickedCopyDiagnosticsSlot);
    connect(m_pSaveDiagnosticsButton, &QPushButton::clicked, this, &DlgHelp::ClickedSaveDiagnosticsSlot);
}

void DlgHelp::BuildDiagnosticsButtons()
{
    m_pCopyDiagnosticsButton = new KvPushButton(this);
    m_pCopyDiagnosticsButton->setObjectName("copyDiagnosticsButton");
    m_pSaveDiagnosticsButton = new KvPushButton(this);
    m_pSaveDiagnosticsButton->setObjectName("saveDiagnosticsButton");
    for (KvPushButton* button : {m_pCopyDiagnosticsButton, m_pSaveDiagnosticsButton})
        button->setMinimumWidth(kDiagnosticsButtonWidth);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(m_pCopyDiagnosticsButton);
    row->addWidget(m_pSaveDiagnosticsButton);
    // Cancel, whose cell this is, stays hidden in an about box.
    m_pButtonLayout->addLayout(row, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

void DlgHelp::retranslate()
{
    DlgBase::retranslate();
    if (!m_pVersionLabel)
        return; // the frame retranslates before the controls exist
    m_pVersionLabel->setText("Trevolan ( Version " + Application::st_strVersion + " )");
    const QString license = " " + translate("End User License Agreement");
    m_pShowLicenseButton->setText(license);
    m_pHideLicenseButton->setText(license);
    m_pManualLabel->setText(translate("If you have a problem with Trevolan please read the manual"));
    m_pManualLink->setText(translate("Open manual").toHtmlEscaped());
    m_pForumLabel->setText(translate("Or visit our"));
    const QString components = " " + translate("LGPL-licensed components");
    m_pShowComponentsButton->setText(components);
    m_pHideComponentsButton->setText(components);
    m_pWarningLabel->setText(translate("Legal warning."));
    m_pCopyDiagnosticsButton->setText(translate("Copy diagnostics"));
    m_pSaveDiagnosticsButton->setText(translate("Save\u2026"));
    // The new component list has to be in its label before RefitComponentsArea() measures it.
    SetConfigTexts();
    RefitComponentsArea();
}

void DlgHelp::RefitComponentsArea()
{
    // Another language's list may need more lines than the open area shows; the dialog then grows to
    // its content as after every language change.
    if (!m_pComponentsArea->isVisibleTo(this))
        return;
    // The open area's present height counts as room, as it is being replaced. At 80 high with 50
    // spare, a text needing 200 gets 130; one needing 100 gets 100.
    const int room = m_pComponentsArea->height() + SpareScreenHeight();
    m_pComponentsArea->setFixedHeight(qMax(kLeastAreaHeight, qMin(ComponentsAreaHeight(), room)));
}

void DlgHelp::SetConfigTexts()
{
    m_pNoticeLabel->setText(HelpConfigText("Notice"));
    // Without a configured notice the row is hidden and takes no space; a language that has one
    // shows it again.
    m_pNoticeLabel->setVisible(!m_pNoticeLabel->text().isEmpty());
    m_pHomepageLink->setText(LinkHtml(HelpConfigText("HomepageUrl"), HelpConfigText("HomepageText")));
    m_pForumLink->setText(LinkHtml(HelpConfigText("ForumUrl"), HelpConfigText("ForumText")));

    QString list = "<p>" + translate("The program includes the following components:").toHtmlEscaped() +
                   "</p><ul type=\"disc\">";
    for (const char* key : {"ComponentLibzip", "ComponentQt"}) {
        // The placeholder is replaced while the notice is still plain text; escaping follows when
        // the entry is added. A component without a notice gets no bullet.
        const QString notice = HelpConfigText(key).replace(kQtVersionPlaceholder, CProgramInfo::QtVersion());
        if (!notice.isEmpty())
            list += "<li>" + notice.toHtmlEscaped() + "</li>";
    }
    m_pComponentsLabel->setText(list + "</ul>");
}

QString DlgHelp::HelpConfigText(const QString& key)
{
    QSettings settings(CFolderLayout::BinFile(kHelpConfigFile), QSettings::IniFormat);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    settings.setIniCodec("UTF-8"); // Qt 6 reads every INI file as UTF-8
#endif
    settings.beginGroup("Help");
    const QString language = Application::GetTwoLetterLanguage();
    QVariant value;
    // The fallback depends on the key being absent, not on its text being empty: a present but
    // blank "Notice_de=" is used as it is and leaves the German notice empty.
    if (!language.isEmpty())
        value = settings.value(key + "_" + language);
    if (!value.isValid())
        value = settings.value(key);
    // An unquoted value with commas reads as a list; it is one text.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(", ");
    return value.toString();
}

QString DlgHelp::DokFilePath(const QString& fileName)
{
    QString path = CFolderLayout::DokFile(fileName);
    CProduct::ReplacePathCL(path);
    return path;
}

QString DlgHelp::GetLicenseText()
{
    QString path = DokFilePath(kLicenseStem + "_" + Application::GetTwoLetterLanguage() + ".txt");
    // When the English file is missing as well, path already holds its name, so that is the one
    // the message box shows.
    if (!QFile::exists(path))
        path = DokFilePath(kLicenseStem + "_en.txt");
    if (!QFile::exists(path)) {
        ShowMissingFile(path);
        return QString();
    }
    QFile file(path);
    // Text mode turns Windows line ends into plain newlines. A file that exists but cannot be
    // opened gives an empty text without a message box.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void DlgHelp::ShowMissingFile(const QString& path)
{
    CMessageBox::Show(nullptr, QMessageBox::NoIcon, QString(),
                      translate("File") + " " + path + " " + translate("not found"));
}

QString DlgHelp::ManualPath()
{
    // The manual in the language shown where there is one (dok/Manual_de.pdf), else the English one.
    const QString translated = DokFilePath(kManualStem + "_" + Application::GetTwoLetterLanguage() + ".pdf");
    // The English manual has no language suffix, so for English the suffixed name is skipped and
    // "Manual.pdf" is returned. The result may name a file that does not exist; the caller checks.
    if (Application::GetTwoLetterLanguage() != QLatin1String("en") && QFile::exists(translated))
        return translated;
    return DokFilePath(kManualStem + ".pdf");
}

void DlgHelp::ClickedManualLinkSlot()
{
    const QString path = ManualPath();
    if (!QFile::exists(path)) {
        ShowMissingFile(path);
        return;
    }
    // The opener gets the path as its one argument, so no character of it can change what is run.
    QString error;
    if (!CSystemOpener::Open(path, &error))
        CMessageBox::Critical(nullptr, translate("Error"), error);
}

void DlgHelp::Fold(KvPushButton* show, KvPushButton* hide, QScrollArea* area, bool open, int nHeight)
{
    // Asking for the state the area already has does nothing, otherwise the dialog would grow or
    // shrink twice for one fold. isVisibleTo() also answers correctly while the dialog itself is
    // not shown.
    if (open == area->isVisibleTo(this))
        return;
    show->setVisible(!open);
    hide->setVisible(open);
    hide->setEnabled(open);
    show->setEnabled(!open);
    if (open) {
        int room = SpareScreenHeight();
        // An open licence can be squeezed to its least height, so that part counts as room for the
        // component list. With 30 spare and a licence of 300, the room is 30 + 240 = 270.
        if (area != m_pLicenseArea && m_pLicenseArea->isVisibleTo(this))
            room += m_pLicenseArea->height() - kLeastAreaHeight;
        area->setFixedHeight(qMax(kLeastAreaHeight, qMin(nHeight, room)));
        area->setVisible(true);
        // The dialog grows with the area already visible, and only then is the licence cut back,
        // by what the whole content really exceeds.
        GrowForFoldOut(area->height());
        ShrinkLicenseToScreen();
    } else {
        area->setVisible(false);
        // A hidden area still reports its fixed height, so the dialog gives back the height the
        // area had when it closed, even if that was reduced meanwhile. nHeight plays no part in
        // closing.
        ShrinkForFoldIn(area->height());
    }
}

void DlgHelp::ShrinkLicenseToScreen()
{
    const QRect available = AvailableArea();
    if (!available.isValid() || !m_pLicenseArea->isVisibleTo(this))
        return;
    const int excess = ContentNeeds().height() - available.height();
    if (excess <= 0)
        return;
    // If the content needs 1000 and the screen has 900, a licence of 300 becomes 200. One of 120
    // stops at 60, and the content then still needs 940.
    m_pLicenseArea->setFixedHeight(qMax(kLeastAreaHeight, m_pLicenseArea->height() - excess));
    // The needs are asked for again because the licence is now lower. The dialog is held to the
    // screen's height unless its content needs more, which then wins.
    resize(width(), qMax(ContentNeeds().height(), qMin(this->height(), available.height())));
}

int DlgHelp::ComponentsAreaHeight() const
{
    // The area takes the content's whole width, inside the frame's and the content's margins (the
    // dialog may not be laid out yet).
    const QMargins outer = m_pBackgroundLabel->layout()->contentsMargins();
    const QMargins inner = m_pContentLabel->layout()->contentsMargins();
    const int frame = 2 * m_pComponentsArea->frameWidth();
    const int width = this->width() - outer.left() - outer.right() - inner.left() - inner.right() - frame;
    // The frame is taken off the width and added to the height, as the label sits inside it. With
    // a 1 pixel frame, text 150 high asks for 152, while text 40 high is raised to 80.
    return qMax(kComponentsAreaHeight, m_pComponentsLabel->heightForWidth(width) + frame);
}

void DlgHelp::ClickedShowLicenseSlot()
{
    Fold(m_pShowLicenseButton, m_pHideLicenseButton, m_pLicenseArea, true, kLicenseAreaHeight);
}

void DlgHelp::ClickedHideLicenseSlot()
{
    Fold(m_pShowLicenseButton, m_pHideLicenseButton, m_pLicenseArea, false, 0);
}

void DlgHelp::ClickedShowSpanSlot()
{
    // The height is worked out at each click, so it fits the language and dialog width of that
    // moment.
    Fold(m_pShowComponentsButton, m_pHideComponentsButton, m_pComponentsArea, true, ComponentsAreaHeight());
}

void DlgHelp::ClickedHideSpanSlot()
{
    Fold(m_pShowComponentsButton, m_pHideComponentsButton, m_pComponentsArea, false, 0);
}

void DlgHelp::ShowDiagnosticsOutcome(const QString& text, bool bError)
{
    // The label stays hidden until the first outcome; each later one replaces the text and the
    // error state of the one before.
    m_pDiagnosticsLabel->SetError(bError);
    m_pDiagnosticsLabel->setText(text);
    m_pDiagnosticsLabel->show();
}

void DlgHelp::ClickedCopyDiagnosticsSlot()
{
    QGuiApplication::clipboard()->setText(CDiagnosticsReport(m_pDataModel).Text());
    ShowDiagnosticsOutcome(translate("The diagnostics report is on the clipboard."), false);
}

void DlgHelp::ClickedSaveDiagnosticsSlot()
{
    const QString path = CFileChooser::GetSaveFileName(
        this, translate("Save diagnostics"), QDir::homePath() + "/" + CDiagnosticsReport::SuggestedFileName(),
        translate("Text files") + " (*.txt)");
    // An empty path means the chooser was cancelled; nothing is written and an earlier outcome
    // stays on show.
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray report = CDiagnosticsReport(m_pDataModel).Text().toUtf8();
    // QSaveFile writes to a temporary file and replaces the chosen one only in commit(), so a
    // failure leaves an existing report untouched. The conditions stop at the first failing step:
    // an incomplete write is never committed. The comparison is in bytes, hence the conversion to
    // UTF-8 beforehand.
    if (!file.open(QIODevice::WriteOnly) || file.write(report) != report.size() || !file.commit()) {
        ShowDiagnosticsOutcome(
            translate("The diagnostics report could not be saved: %1").arg(file.errorString()), true);
        return;
    }
    ShowDiagnosticsOutcome(
        translate("The diagnostics report is saved in %1.").arg(QDir::toNativeSeparators(path)), false);
}
