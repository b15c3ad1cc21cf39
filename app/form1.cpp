#include "form1.h"

#include "applicationsetup.h"
#include "commoncontrols.h"
#include "findmessages.h"
#include "findtask.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace {

// Positions and sizes as the window was drawn, in twips (1440 to the inch).
struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};
constexpr QSize kClientTwips(3960, 1080);
constexpr TwipRect kRTwips{1969, 600, 1215, 285};
constexpr TwipRect kTrouverTwips{2633, 75, 1215, 375};
constexpr TwipRect kBTwips{1313, 120, 1215, 285};
constexpr TwipRect kATwips{113, 120, 1095, 285};
constexpr TwipRect kLabel1Twips{776, 645, 1020, 195};
constexpr double kTwipsPerPixel = 15;

QString title()
{
    return QStringLiteral("Calcul de ZOLK");
}

// The smallest scale of the twip grid at which `widget` shows its content
// whole in a box of `box` twips (1 is 15 twips a pixel).
double scaleToFit(const QSize& needed, const TwipRect& box)
{
    return std::max(needed.width() * kTwipsPerPixel / box.width, needed.height() * kTwipsPerPixel / box.height);
}

QSize neededSize(const QLineEdit* field)
{
    // Qt's line edit keeps 2 pixels of margin each side of its text, inside its frame.
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const QMargins margins = field->textMargins();
    const int width = field->fontMetrics().horizontalAdvance(field->text()) + 2 * frame + 4 + margins.left()
        + margins.right() + 1;
    return {width, field->minimumSizeHint().height()};
}

QRect toPixels(const TwipRect& twips, double scale)
{
    const auto px = [scale](int value) { return qRound(value * scale / kTwipsPerPixel); };
    return {px(twips.left), px(twips.top), px(twips.width), px(twips.height)};
}

// Input that must not reach the window while a press is being worked on.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    m_commonControls = InitCommonControls();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(title());
    setWindowIcon(programIcon());
    createControls();
    placeControls();
    m_a->setFocus();

    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, &Form1::updateProgress);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    const auto field = [this](const char* name, const QString& text, const QString& accessibleName) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(accessibleName);
        edit->setMaxLength(std::numeric_limits<int>::max()); // the fields set no limit of their own
        edit->installEventFilter(this);
        return edit;
    };
    m_r = field("r", QStringLiteral("Résultat"), QStringLiteral("Résultat"));

    m_trouver = new QPushButton(QStringLiteral("&Trouver"), this);
    m_trouver->setObjectName(QStringLiteral("Trouver"));
    m_trouver->setAutoDefault(false);
    m_trouver->setDefault(false);
    m_trouver->installEventFilter(this);
    connect(m_trouver, &QPushButton::clicked, this, &Form1::startFind);

    m_b = field("b", QStringLiteral("ZOLK 2"), QStringLiteral("Second nombre"));
    m_a = field("a", QStringLiteral("ZOLK 1"), QStringLiteral("Premier nombre"));

    m_label1 = new QLabel(QStringLiteral("Le ZOLK est :"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label1->setBuddy(m_r);

    setTabOrder(m_a, m_b);
    setTabOrder(m_b, m_trouver);
    setTabOrder(m_trouver, m_r);
}

// The layout is drawn in twips at 15 a pixel, for a smaller default font than
// most desktops have now; the whole grid grows together, just enough that
// every text shows whole.
void Form1::placeControls()
{
    const double scale = std::max({1.0, scaleToFit(neededSize(m_a), kATwips), scaleToFit(neededSize(m_b), kBTwips),
        scaleToFit(neededSize(m_r), kRTwips), scaleToFit(m_trouver->sizeHint(), kTrouverTwips),
        scaleToFit(m_label1->sizeHint(), kLabel1Twips)});
    m_r->setGeometry(toPixels(kRTwips, scale));
    m_trouver->setGeometry(toPixels(kTrouverTwips, scale));
    m_b->setGeometry(toPixels(kBTwips, scale));
    m_a->setGeometry(toPixels(kATwips, scale));
    // The label sizes itself to its caption.
    m_label1->move(toPixels(kLabel1Twips, scale).topLeft());
    m_label1->resize(m_label1->sizeHint());

    const QSize client(qRound(kClientTwips.width() * scale / kTwipsPerPixel),
        qRound(kClientTwips.height() * scale / kTwipsPerPixel));
    setFixedSize(client);
    if (const QScreen* screen = this->screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, screen->availableGeometry()));
}

void Form1::startFind()
{
    if (m_task)
        return;
    m_textA = m_a->text();
    m_textB = m_b->text();
    m_task = new FindTask(m_textA.toStdString(), m_textB.toStdString(), this);
    connect(m_task, &FindTask::finished, this, &Form1::finishFind);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QTimer::singleShot(kProgressDelayMs, this, &Form1::showProgress);
}

void Form1::showProgress()
{
    if (!m_task || m_progressDialog)
        return;
    m_progressDialog = new QProgressDialog(QStringLiteral("Calcul en cours…"), QStringLiteral("Annuler"), 0, 0, this);
    m_progressDialog->setObjectName(QStringLiteral("progressDialog"));
    m_progressDialog->setWindowTitle(title());
    // Not modal: a modal dialog would keep the window from being closed.
    m_progressDialog->setWindowModality(Qt::NonModal);
    m_progressDialog->setAutoClose(false);
    m_progressDialog->setAutoReset(false);
    m_progressDialog->setMinimumDuration(0);
    m_progressDialog->setMinimumWidth(m_progressDialog->fontMetrics().horizontalAdvance(title()) * 3);
    connect(m_progressDialog, &QProgressDialog::canceled, this, &Form1::cancelFind);
    // Esc rejects the dialog, which hides it without a close event and so
    // without `canceled`: the run would go on with no way to stop it.
    connect(m_progressDialog, &QProgressDialog::rejected, this, &Form1::cancelFind);
    updateProgress();
    m_progressDialog->show();
    m_progressTimer.start();
}

void Form1::updateProgress()
{
    if (!m_task || !m_progressDialog)
        return;
    const std::uint64_t total = m_task->progress().estimatedTotal.load(std::memory_order_relaxed);
    if (total == 0)
        return; // a busy bar until the length of the run is known
    constexpr int kSteps = 1000;
    const std::uint64_t done = std::min(m_task->progress().passes.load(std::memory_order_relaxed), total);
    m_progressDialog->setMaximum(kSteps);
    m_progressDialog->setValue(static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kSteps));
}

void Form1::cancelFind()
{
    if (m_task)
        m_task->stop();
}

void Form1::finishFind(const zolk::FindOutcome& outcome)
{
    endFind();
    if (outcome.status == zolk::FindStatus::Found) {
        m_r->setText(outcome.operand == zolk::FindOperand::A ? m_textA : QString::fromStdString(outcome.text));
    } else if (outcome.status != zolk::FindStatus::Stopped) {
        showFailure(outcome);
    }
}

void Form1::endFind()
{
    m_progressTimer.stop();
    if (m_progressDialog) {
        delete m_progressDialog;
        activateWindow(); // back from the dialog, ready for the next press
    }
    delete m_task;
    m_task = nullptr;
    QApplication::restoreOverrideCursor();
}

void Form1::showFailure(const zolk::FindOutcome& outcome)
{
    const QString culprit = outcome.operand == zolk::FindOperand::A ? m_textA
        : outcome.operand == zolk::FindOperand::B                   ? m_textB
                                                                    : QString();
    const FindMessage message = findMessage(outcome.status, culprit, outcome.passes);
    auto* box = new QMessageBox(QMessageBox::Warning, title(), message.headline, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("failureMessage"));
    // The user's text is shown as it is, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message.detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (m_task)
        endFind();
    event->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (m_task && isInput(event->type())) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
